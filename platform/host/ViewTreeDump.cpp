/*
 * Writes view trees as text, one line per view, recursing through subviews in order with two
 * spaces of indent per level. Each line has the class name, the view's bounds as a screen rect,
 * hidden and alpha, then any attributes its ViewKind supplies, quoted and escaped.
 */
#include "platform/host/ViewTreeDump.h"

#include "platform/host/OutputFile.h"
#include "platform/host/ViewKinds.h"
#include "platform/host/ViewQuery.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

namespace {

// 'g' with ten significant digits prints 320 as 320 and 0.5 as 0.5, with no trailing zeros.
QString number(double v) { return QString::number(v, 'g', 10); }

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

void dump(const UIView &view, int depth, QString &out)
{
    const CGRect r = ViewQuery::screenRect(view, view.bounds());
    out += QString(depth * 2, QLatin1Char(' '));
    out += view.className();
    // Hidden views are still written, with their whole subtrees, and alpha is the view's alpha()
    // rather than the presentation alpha that the shown-texts walk tests.
    out += QStringLiteral(" (%1, %2, %3, %4) hidden=%5 alpha=%6")
               .arg(number(r.origin.x), number(r.origin.y), number(r.size.width), number(r.size.height),
                    view.isHidden() ? QStringLiteral("YES") : QStringLiteral("NO"), number(view.alpha()));
    if (const auto attributes = ViewKind::of(view).dumpAttributes)
        for (const ViewKind::Attribute &a : attributes(view)) {
            out += QLatin1Char(' ') + QLatin1String(a.name) + QLatin1Char('=');
            if (const auto *text = std::get_if<QString>(&a.value)) {
                out += quoted(*text);
                continue;
            }
            // A list attribute is written as its quoted items joined by ", " inside brackets.
            QStringList texts;
            for (const QString &text : std::get<QStringList>(a.value))
                texts << quoted(text);
            out += QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
    out += QLatin1Char('\n');
    for (const auto &sub : view.subviews())
        dump(*sub, depth + 1, out);
}

} // namespace

QString ViewTreeDump::dumpView(const UIView &view)
{
    QString out;
    dump(view, 0, out);
    return out;
}

QString ViewTreeDump::dumpScreen()
{
    QString out;
    for (const auto &window : UIApplication::sharedApplication()->windows())
        dump(*window, 0, out);
    return out;
}

bool ViewTreeDump::write(const QString &path, QString *error)
{
    return OutputFile::write(path, dumpScreen().toUtf8(), error);
}
