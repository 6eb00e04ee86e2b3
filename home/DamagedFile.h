#pragma once
// A file of the Context folder that stands at its path but does not read (cut short, not a property list, a value
// of the wrong shape, no read permission) is never written over: it is renamed to NAME.damaged (NAME.damaged-2,
// ... when that is taken) in its folder first, and the user is told once in an alert that names the copy.

#include <QString>

#include <optional>

class DamagedFile {
public:
    // True when something other than a folder stands at the path (a symbolic link counts by itself, dangling or
    // not). A folder in a file's place is no damaged file: writes to the path fail and say so.
    static bool present(const QString &path);
    // Renames the file aside and shows the alert; with `tell` false only standard error hears of it. Gives the
    // copy's path; nothing when the rename failed (the reason on standard error), so the file is still there.
    static std::optional<QString> keepAside(const QString &path, bool tell = true);
    // The alert's message for a file kept aside under `keptPath`.
    static QString message(const QString &path, const QString &keptPath);
};
