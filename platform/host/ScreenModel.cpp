/*
 * Keeps a fixed table of the simulated phone models. It looks models up by exact name, gives the
 * second entry as the default and joins all names with '|' for messages.
 */
#include "platform/host/ScreenModel.h"

#include <QStringList>

#include <array>

namespace {
const std::array<ScreenModel, 4> kModels{{
    {QStringLiteral("iphone4"), 320, 480, 2},
    {QStringLiteral("iphone5"), 320, 568, 2},
    {QStringLiteral("iphone6"), 375, 667, 2},
    {QStringLiteral("iphone6plus"), 414, 736, 3},
}};
}

std::optional<ScreenModel> ScreenModel::named(const QString &name)
{
    for (const ScreenModel &m : kModels)
        if (m.name == name)
            return m;
    return std::nullopt;
}

// The second entry of the table.
ScreenModel ScreenModel::defaultModel() { return kModels[1]; }

QString ScreenModel::knownNames()
{
    QStringList names;
    for (const ScreenModel &m : kModels)
        names << m.name;
    // Names joined in table order.
    return names.join(QLatin1Char('|'));
}
