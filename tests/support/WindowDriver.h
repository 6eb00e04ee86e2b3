#pragma once
// The window tests' driver (tests/hostapp/windowdriver): it starts a program under Xvfb, clicks, drags and types
// through the X server and compares the window's pixels with headless screenshots.

#include "support/ProgramProcess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

const QString kWindowDriver = QStringLiteral(SORVANE_BUNDLE_DIR "/../tests/hostapp/sorvane_windowdriver");

// Why the window tests cannot run here, or an empty text when they can.
inline QString windowDriverUnavailable()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        return QStringLiteral("xvfb-run is not installed");
    if (!QFile::exists(kWindowDriver))
        return QStringLiteral("the window driver was not built (no Xlib headers)");
    return {};
}

// Runs `program arguments` in a window at zoom 1 (one screen pixel a window pixel) on a 1024 × 1400 X server and
// the driver's `steps` against it; screenshots named by `match` steps are read from `work`. The status bar's
// 40-pixel strip is left out of every comparison (the window's clock is the real one). The driver's exit code and
// everything it printed (standard output and error) come back.
inline ProgramRun runWindowDriver(const QString &work, const QString &program, const QStringList &arguments,
                                  const QStringList &steps)
{
    QProcess driver;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    driver.setProcessEnvironment(env);
    driver.setWorkingDirectory(work);
    driver.setProcessChannelMode(QProcess::MergedChannels);
    driver.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
                 QStringList{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x1400x24"),
                             kWindowDriver, QStringLiteral("--ignore-top"), QStringLiteral("40"),
                             QStringLiteral("--grabs"), work, program} +
                     arguments + QStringList{QStringLiteral("--zoom"), QStringLiteral("1"), QStringLiteral("--")} +
                     steps);
    ProgramRun run;
    if (!driver.waitForStarted(10000)) {
        run.standardError = QStringLiteral("cannot start xvfb-run");
        return run;
    }
    if (!driver.waitForFinished(180000)) {
        run.standardError = QStringLiteral("the window test did not finish\n") + QString::fromUtf8(driver.readAll());
        return run;
    }
    run.exitCode = driver.exitStatus() == QProcess::NormalExit ? driver.exitCode() : -1;
    run.standardError = QString::fromUtf8(driver.readAll());
    return run;
}
