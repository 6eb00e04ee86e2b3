#pragma once
// A text dump of the visible windows' view trees, one view a line, indented by depth: class, frame in screen
// points, hidden, alpha and the text the view shows, as its kind says (ViewKinds.cpp; control characters written
// as \uXXXX).

#include <QString>

class UIView;

class ViewTreeDump {
public:
    static QString dumpScreen();
    static QString dumpView(const UIView &view);
    // Writes dumpScreen() as UTF-8 to path; false with error on a fault.
    static bool write(const QString &path, QString *error);
};
