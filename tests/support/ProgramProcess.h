#pragma once
// Running a built program as its own process, for the tests that drive the host headless or through a window.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct ProgramRun {
    int exitCode = -1; // -1 when it could not start or did not exit normally
    QString standardError;
};

inline ProgramRun runProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000)) {
        run.standardError = QStringLiteral("cannot start ") + program;
        return run;
    }
    process.waitForFinished(120000);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Writes `text` as UTF-8 to NAME in the folder; true when all of it was written.
inline bool writeTextFile(const QTemporaryDir &folder, const QString &name, const QString &text)
{
    QFile f(folder.filePath(name));
    const QByteArray bytes = text.toUtf8();
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
