#include "platform/host/ViewTreeDump.h"

#include "platform/host/OutputFile.h"
#include "platform/host/ViewQuery.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"


namespace {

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
    out += QStringLiteral(" (%1, %2, %3, %4) hidden=%5 alpha=%6")
               .arg(number(r.origin.x), number(r.origin.y), number(r.size.width), number(r.size.height),
                    view.isHidden() ? QStringLiteral("YES") : QStringLiteral("NO"), number(view.alpha()));
    if (const auto *label = dynamic_cast<const UILabel *>(&view); label && label->text())
        out += QStringLiteral(" text=") + quoted(*label->text());
    else if (const auto *button = dynamic_cast<const UIButton *>(&view); button && button->currentTitle())
        out += QStringLiteral(" title=") + quoted(*button->currentTitle());
    else if (const auto *field = dynamic_cast<const UITextField *>(&view)) {
        out += QStringLiteral(" text=") + quoted(field->text());
        if (field->placeholder())
            out += QStringLiteral(" placeholder=") + quoted(*field->placeholder());
    }
    if (const auto *bar = dynamic_cast<const UITabBar *>(&view)) {
        QStringList titles;
        for (const auto &item : bar->items())
            titles << quoted(item->title().value_or(QString()));
        out += QStringLiteral(" items=[") + titles.join(QStringLiteral(", ")) + QLatin1Char(']');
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
