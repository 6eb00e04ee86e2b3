#pragma once
// Files the host writes on request (screenshots, view-tree dumps): a regular file is replaced atomically; a
// device or pipe (/dev/null, /dev/stdout) is written in place. A fault names its real cause.

#include <QByteArray>
#include <QString>

class OutputFile {
public:
    // Writes `bytes` to `path` (relative to the current directory); on a fault sets `error` to
    // "cannot write PATH: reason" and returns false.
    static bool write(const QString &path, const QByteArray &bytes, QString *error);
};
