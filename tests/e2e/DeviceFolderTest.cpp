// The program and its device folder as processes meet them: property lists that are FIFOs.

#include "support/ProgramProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(SORVANE_BUNDLE_DIR "/sorvane");

// Long enough for any launch on a loaded machine; a run still going then is stopped and fails its case.
constexpr int kRunBoundMs = 60000;

QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// A run bounded in time: exit code -1 when it did not end by itself (it is stopped then).
ProgramRun runBounded(const QStringList &arguments, const QString &workingDirectory,
                      const QProcessEnvironment &env = environment())
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.setProcessEnvironment(env);
    process.start(kProgram, arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000)) {
        run.standardError = QStringLiteral("cannot start ") + kProgram;
        return run;
    }
    if (!process.waitForFinished(kRunBoundMs)) {
        process.kill();
        process.waitForFinished();
        run.standardError = QString::fromUtf8(process.readAllStandardError()) + QStringLiteral("<still running: stopped>");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool makeFifo(const QString &path)
{
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

} // namespace

TEST(DeviceFolder, APropertyListThatIsAFifoReadsAsUnreadable)
{
    ASSERT_TRUE(QFile::exists(kProgram)) << "build the program first: " << kProgram.toStdString();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(writeTextFile(work, QStringLiteral("home.script"), QStringLiteral("expect \"沙盘剩余号码\"\n")));
    const QString device = work.filePath(QStringLiteral("device"));
    const QStringList arguments{"--device", device, "--contacts-access", "granted", "--script", "home.script"};
    // Every property list a launch leaves in the folder, and a link to a FIFO in place of the sandbox list.
    const ProgramRun first = runBounded(arguments, work.path());
    ASSERT_EQ(first.exitCode, 0) << first.standardError.toStdString();
    QStringList lists;
    for (QDirIterator it(device, {QStringLiteral("*.plist")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        lists << it.next();
    lists.sort();
    ASSERT_GE(lists.size(), 6) << lists.join(' ').toStdString();
    lists << QStringLiteral("link");

    for (const QString &list : lists) {
        QString target = list;
        if (list == u"link") {
            target = device + QStringLiteral("/Containers/Sorvane/Documents/Context/allNumber.plist");
            QFile::remove(target);
            ASSERT_TRUE(makeFifo(work.filePath(QStringLiteral("fifo"))));
            ASSERT_TRUE(QFile::link(work.filePath(QStringLiteral("fifo")), target));
        } else {
            ASSERT_TRUE(makeFifo(target)) << target.toStdString();
        }
        const ProgramRun run = runBounded(arguments, work.path());
        EXPECT_EQ(run.exitCode, 0) << QDir(device).relativeFilePath(target).toStdString() << ": "
                                   << run.standardError.toStdString();
        QFile::remove(target);
    }
}
