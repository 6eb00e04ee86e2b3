// The program and its device folder as processes meet them: one program per folder (a second start is refused
// while the first runs, whatever the modes), property lists that are FIFOs, and a run that has nothing to say on
// standard error.

#include "platform/host/ScriptParser.h"

#include "support/ProgramProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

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

// Waits until `done` holds, for at most the run bound.
template <class Condition>
bool waitFor(Condition done)
{
    for (int waited = 0; waited < kRunBoundMs; waited += 20) {
        if (done())
            return true;
        QThread::msleep(20);
    }
    return done();
}

} // namespace

TEST(DeviceFolder, ASecondProgramOnTheFolderIsRefusedWhileTheFirstRuns)
{
    ASSERT_TRUE(QFile::exists(kProgram)) << "build the program first: " << kProgram.toStdString();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(writeTextFile(work, QStringLiteral("empty.script"), QString()));
    const QString device = work.filePath(QStringLiteral("device"));
    const QString launched = device + QStringLiteral("/Containers/Sorvane/Documents/Number.plist");
    const QString privacy = device + QStringLiteral("/Library/Privacy.plist");
    const QString fifo = work.filePath(QStringLiteral("fifo"));
    const QString inUse =
        QStringLiteral("sorvane: the device folder %1 is in use").arg(ScriptParser::quoted(device));

    // The first program, held running: the window until it is stopped; a script it reads from a FIFO until the
    // script comes; a screenshot it writes into a FIFO until someone reads it.
    struct First {
        const char *mode;
        QStringList arguments;
        std::function<void(QProcess &)> release;
    } firsts[] = {
        {"window", {}, [](QProcess &p) { p.kill(); }},
        {"script", {"--script", fifo},
         [&](QProcess &) {
             QFile f(fifo);
             if (f.open(QIODevice::WriteOnly))
                 f.write("expect \"沙盘剩余号码\"\n");
         }},
        {"screenshot", {"--screenshot", fifo},
         [&](QProcess &) {
             QFile f(fifo);
             if (f.open(QIODevice::ReadOnly))
                 f.readAll();
         }},
    };
    // The second start, in each mode; --contacts-access must not change the stored answer either.
    const QList<QStringList> seconds{
        {"--screenshot", "second.png"},
        {"--script", "empty.script"},
        {"--contacts-access", "denied", "--screenshot", "second.png"},
        {},
    };
    for (const First &first : firsts) {
        SCOPED_TRACE(first.mode);
        QDir(device).removeRecursively();
        ASSERT_TRUE(makeFifo(fifo));
        QProcess running;
        running.setWorkingDirectory(work.path());
        running.setProcessEnvironment(environment());
        running.start(kProgram, QStringList{"--device", device, "--contacts-access", "granted"} + first.arguments);
        ASSERT_TRUE(running.waitForStarted(10000));
        // Launched: the application has written its first file.
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(launched) || running.state() == QProcess::NotRunning; }));
        ASSERT_EQ(running.state(), QProcess::Running) << running.readAllStandardError().toStdString();
        QFile privacyFile(privacy);
        ASSERT_TRUE(privacyFile.open(QIODevice::ReadOnly));
        const QByteArray storedAnswer = privacyFile.readAll();
        privacyFile.close();

        for (const QStringList &second : seconds) {
            const ProgramRun run = runBounded(QStringList{"--device", device} + second, work.path());
            EXPECT_EQ(run.exitCode, 1) << second.join(' ').toStdString() << ": " << run.standardError.toStdString();
            EXPECT_TRUE(run.standardError.startsWith(inUse)) << run.standardError.toStdString();
            EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("second.png"))));
            ASSERT_TRUE(privacyFile.open(QIODevice::ReadOnly));
            EXPECT_EQ(privacyFile.readAll(), storedAnswer) << second.join(' ').toStdString();
            privacyFile.close();
        }
        EXPECT_EQ(running.state(), QProcess::Running);

        // Once the first has ended, stopped or not, the folder is free again.
        first.release(running);
        EXPECT_TRUE(running.waitForFinished(kRunBoundMs));
        if (QString(first.mode) != u"window") {
            EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();
        }
        const ProgramRun after = runBounded({"--device", device, "--screenshot", "after.png"}, work.path());
        EXPECT_EQ(after.exitCode, 0) << after.standardError.toStdString();
        EXPECT_TRUE(QFileInfo::exists(device + QStringLiteral("/sorvane.lock")));
        QFile::remove(work.filePath(QStringLiteral("after.png")));
    }
}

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

TEST(DeviceFolder, ACleanRunSaysNothingOnStandardError)
{
    ASSERT_TRUE(QFile::exists(kProgram)) << "build the program first: " << kProgram.toStdString();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(writeTextFile(work, QStringLiteral("home.script"),
                              QStringLiteral("expect \"沙盘剩余号码\"\ntap \"手机号码库\"\nwait 1\n")));
    // No runtime folder named, as under su or in a container; the temporary folder is the test's own.
    QProcessEnvironment env = environment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), work.path());
    const QString device = work.filePath(QStringLiteral("device"));
    const QList<QStringList> runs{
        {"--device", device, "--contacts-access", "granted", "--screenshot", "first.png"},
        {"--device", device, "--script", "home.script"},
        {"--device", device, "--model", "iphone6plus", "--screenshot", "again.png"},
    };
    for (const QStringList &arguments : runs) {
        const ProgramRun run = runBounded(arguments, work.path(), env);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.standardError.toStdString(), "") << arguments.join(' ').toStdString();
    }
    // Qt's runtime folder was made private to the user.
    struct stat st;
    const QByteArray runtime = QFile::encodeName(work.filePath(QStringLiteral("sorvane-runtime-%1").arg(::geteuid())));
    ASSERT_EQ(::lstat(runtime.constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST(DeviceFolder, AFolderNoOneCanWriteIntoIsLockedThroughItself)
{
    ASSERT_TRUE(QFile::exists(kProgram)) << "build the program first: " << kProgram.toStdString();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString mountPoint = work.filePath(QStringLiteral("mount"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    auto mount = [](const QStringList &arguments) { return QProcess::execute(QStringLiteral("mount"), arguments) == 0; };
    if (!mount({"-t", "tmpfs", "-o", "size=4m", "tmpfs", mountPoint}))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    struct Unmount {
        QString path;
        ~Unmount() { QProcess::execute(QStringLiteral("umount"), {path}); }
    } unmount{mountPoint};

    // A device laid out before, without a lock file, on a file system mounted read-only since.
    const QString device = mountPoint + QStringLiteral("/device");
    const ProgramRun layout =
        runBounded({"--device", device, "--contacts-access", "granted", "--screenshot", "first.png"}, work.path());
    ASSERT_EQ(layout.exitCode, 0) << layout.standardError.toStdString();
    ASSERT_TRUE(QFile::remove(device + QStringLiteral("/sorvane.lock")));
    ASSERT_TRUE(mount({"-o", "remount,ro", mountPoint}));

    // The first program reads its script from a FIFO: once it has opened it, it has the folder.
    const QString fifo = work.filePath(QStringLiteral("script.fifo"));
    ASSERT_TRUE(makeFifo(fifo));
    QProcess running;
    running.setWorkingDirectory(work.path());
    running.setProcessEnvironment(environment());
    running.start(kProgram, {"--device", device, "--script", fifo});
    ASSERT_TRUE(running.waitForStarted(10000));
    int writer = -1;
    ASSERT_TRUE(waitFor([&] {
        writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer >= 0 || running.state() == QProcess::NotRunning;
    }));
    ASSERT_GE(writer, 0) << running.readAllStandardError().toStdString();

    const ProgramRun second = runBounded({"--device", device, "--screenshot", "second.png"}, work.path());
    EXPECT_EQ(second.exitCode, 1) << second.standardError.toStdString();
    EXPECT_TRUE(second.standardError.contains(QStringLiteral("is in use"))) << second.standardError.toStdString();

    const QByteArray script = "expect \"沙盘剩余号码\"\n";
    EXPECT_EQ(::write(writer, script.constData(), size_t(script.size())), script.size());
    ::close(writer);
    EXPECT_TRUE(running.waitForFinished(kRunBoundMs));
    EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();
    const ProgramRun after = runBounded({"--device", device, "--screenshot", "after.png"}, work.path());
    EXPECT_EQ(after.exitCode, 0) << after.standardError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(device + QStringLiteral("/sorvane.lock")));
}
