#pragma once
// Helpers for the property-list and file tests: a scratch folder and /usr/bin/python3 runs.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace plisttest {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

struct PythonResult {
    int status = -1;
    std::string output;
};

// Runs a Python script with /usr/bin/python3; `args` are appended to the command line as they are (they are
// paths inside a temporary folder, quoted here).
inline PythonResult runPython(const QTemporaryDir &dir, const QByteArray &script, const QStringList &args = {})
{
    const QString scriptPath = dir.filePath(QStringLiteral("script.py"));
    writeAll(scriptPath, script);
    QString command = QStringLiteral("/usr/bin/python3 '%1'").arg(scriptPath);
    for (const QString &a : args)
        command += QStringLiteral(" '%1'").arg(a);
    command += QStringLiteral(" 2>&1");
    PythonResult r;
    FILE *p = ::popen(command.toUtf8().constData(), "r");
    if (!p)
        return r;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        r.output.append(buffer, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace plisttest
