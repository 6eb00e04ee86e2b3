#include "platform/graphics/GuiApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

void ensureGuiApplication()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app) {
        if (!qobject_cast<QGuiApplication *>(app))
            qFatal("A QCoreApplication without GUI exists; fonts and text layout need a QGuiApplication");
        return;
    }
    // QGuiApplication keeps references to argc and argv for its whole life; it lives until the process ends.
    static int argc = 3;
    static char arg0[] = "sorvane", arg1[] = "-platform", arg2[] = "offscreen";
    static char *argv[] = {arg0, arg1, arg2, nullptr};
    new QGuiApplication(argc, argv);
}
