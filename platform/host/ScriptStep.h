#pragma once
// One step of a host script (one line of the file).

#include <QString>

struct ScriptStep {
    enum class Kind {
        TapText,    // tap "TEXT"
        TapPoint,   // tap X Y
        Type,       // type "TEXT"
        Paste,      // paste "TEXT"
        Key,        // key return|backspace
        Scroll,     // scroll X Y DY
        Wait,       // wait S
        Expect,     // expect "TEXT"
        ExpectNot,  // expect-not "TEXT"
        Screenshot, // screenshot FILE
        Dump,       // dump FILE
    };
    enum class KeyName { Return, Backspace };

    Kind kind = Kind::Wait;
    int line = 0;        // 1-based line in the script
    QString text;        // TEXT, or FILE for Screenshot and Dump
    double x = 0, y = 0; // screen points
    double dy = 0;       // points the finger moves down (negative: up)
    double seconds = 0;
    KeyName key = KeyName::Return;
};
