// The host's program run as a user runs it, with the host's test application (sorvane_hostapp, the command line of
// `sorvane`): headless scripts (tests/e2e/hostapp), screenshots and the command line.

#include "ReferenceImage.h"

#include "platform/host/ScriptParser.h"

#include "support/ProgramProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The built test application, located relative to the bundle directory; SORVANE_BUNDLE_DIR and
// SORVANE_SOURCE_DIR are string literals that the preprocessor joins to the suffix.
const QString kProgram = QStringLiteral(SORVANE_BUNDLE_DIR "/../tests/hostapp/sorvane_hostapp");
// A folder of NAME.script and NAME.expected pairs, one parameterised test per pair.
const QString kScripts = QStringLiteral(SORVANE_SOURCE_DIR "/tests/e2e/hostapp");

// Fixes the program and forwards to the support runner with the same arguments and working
// directory.
ProgramRun runProgram(const QStringList &arguments, const QString &workingDirectory)
{
    return runProgram(kProgram, arguments, workingDirectory);
}

// Lists the *.script files in name order and chops the seven characters of ".script", so
// tap.script gives the parameter tap. It runs when the suite is instantiated, before any test.
std::vector<std::string> scriptNames()
{
    std::vector<std::string> names;
    for (const QString &f : QDir(kScripts).entryList({QStringLiteral("*.script")}, QDir::Files, QDir::Name))
        names.push_back(f.chopped(7).toStdString());
    return names;
}

class HostScript : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(HostScript, GivesTheExpectedResults)
{
    // Fails with a hint instead of a puzzling process error when the program has not been built.
    ASSERT_TRUE(QFile::exists(kProgram)) << "build the program first: " << kProgram.toStdString();
    const QString name = QString::fromStdString(GetParam());
    const QString script = kScripts + QLatin1Char('/') + name + QStringLiteral(".script");
    QFile expectedFile(kScripts + QLatin1Char('/') + name + QStringLiteral(".expected"));
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly)) << "missing " << expectedFile.fileName().toStdString();

    // Each script gets a fresh temporary folder that is both the working directory and the parent
    // of the device folder, so runs share no state; the folder is removed when work goes out of
    // scope.
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const ProgramRun run = runProgram({QStringLiteral("--device"), work.filePath(QStringLiteral("device")),
                                QStringLiteral("--script"), script},
                               work.path());
    // Attaches the program's standard error to every failure reported below.
    SCOPED_TRACE(run.standardError.toStdString());

    // Set by an exit line; each .expected file must state an exit code.
    bool sawExit = false;
    // Blank lines and lines beginning with # are skipped. The first space splits every other line
    // into a keyword and the rest.
    const QStringList lines = QString::fromUtf8(expectedFile.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString keyword = line.section(QLatin1Char(' '), 0, 0);
        // section from field 1 to the end keeps everything after the keyword, inner spaces
        // included.
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (keyword == QLatin1String("exit")) {
            sawExit = true;
            // toInt yields 0 for text that is not a number, so a malformed exit line expects exit
            // code 0.
            EXPECT_EQ(run.exitCode, rest.toInt());
        } else if (keyword == QLatin1String("stderr-contains")) {
            QString wanted = rest;
            // {script} lets an expectation mention the absolute script path without knowing where
            // the source tree is.
            wanted.replace(QStringLiteral("{script}"), script);
            EXPECT_TRUE(run.standardError.contains(wanted)) << "stderr lacks: " << wanted.toStdString();
        } else if (keyword == QLatin1String("image")) {
            // image FILE NAME: FILE is read from the working folder and compared with the
            // reference image NAME.
            const QString file = rest.section(QLatin1Char(' '), 0, 0);
            const QImage image(work.filePath(file));
            ASSERT_FALSE(image.isNull()) << "the script wrote no image " << file.toStdString();
            EXPECT_TRUE(matchesReference(image, rest.section(QLatin1Char(' '), 1)));
        } else if (keyword == QLatin1String("file-contains")) {
            // file-contains FILE TEXT: the text after the file name is searched for as it stands,
            // spaces included.
            const QString file = rest.section(QLatin1Char(' '), 0, 0);
            QFile written(work.filePath(file));
            ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the script wrote no " << file.toStdString();
            const QString wanted = rest.section(QLatin1Char(' '), 1);
            EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(wanted)) << "lacks: " << wanted.toStdString();
        } else {
            // An unknown keyword is reported, and the loop still checks the lines after it.
            ADD_FAILURE() << "unknown expectation: " << line.toStdString();
        }
    }
    EXPECT_TRUE(sawExit) << "the expectations name no exit code";
}

// Test names are the script names with every non-alphanumeric character replaced by _, since gtest
// parameter names may hold only letters, digits and underscores; a-b.c would become a_b_c.
INSTANTIATE_TEST_SUITE_P(E2E, HostScript, ::testing::ValuesIn(scriptNames()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string n;
                             for (char c : info.param)
                                 n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

TEST(HostProgram, ScreenshotHasTheModelsPixelSize)
{
    struct Case {
        const char *model;
        QSize size;
    } cases[] = {{"iphone4", {640, 960}}, {"iphone5", {640, 1136}}, {"iphone6plus", {1242, 2208}}};
    QTemporaryDir work;
    // All runs share one work folder and device folder, and each run overwrites s.png, so after
    // the loop s.png holds the last model's screenshot, the one compared with the reference.
    for (const Case &c : cases) {
        const ProgramRun run = runProgram({"--device", work.filePath("device"), "--model", c.model, "--screenshot", "s.png"},
                                   work.path());
        EXPECT_EQ(run.exitCode, 0) << c.model << run.standardError.toStdString();
        EXPECT_EQ(QImage(work.filePath("s.png")).size(), c.size) << c.model;
    }
    EXPECT_TRUE(matchesReference(QImage(work.filePath("s.png")), QStringLiteral("e2e-launch-iphone6plus")));
}

TEST(HostProgram, DeviceFolderIsLaidOutOnFirstUse)
{
    QTemporaryDir work;
    const QString device = work.filePath("phone");
    const ProgramRun run = runProgram({"--device", device, "--contacts-access", "denied", "--screenshot", "s.png"},
                               work.path());
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // The folders and the privacy file expected in a new device folder after its first run.
    for (const char *folder : {"Library/AddressBook", "Containers/Sorvane/Documents",
                               "Containers/Sorvane/Library/Preferences", "Containers/Sorvane/tmp"})
        EXPECT_TRUE(QDir(device + QLatin1Char('/') + QLatin1String(folder)).exists()) << folder;
    EXPECT_TRUE(QFile::exists(device + QStringLiteral("/Library/Privacy.plist")));
}

TEST(HostProgram, FaultsAreReportedWithoutRunning)
{
    QTemporaryDir work;
    // An empty regular file, used as a --device value that exists but is not a folder.
    QFile blocker(work.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Argument errors are expected to exit with 2 and failures met while running with 1; each
    // message only needs to appear somewhere in standard error. /dev/zero is a script refused for
    // its size, and the work folder itself is a script that is a folder.
    struct Case {
        QStringList args;
        int exitCode;
        const char *message;
    } cases[] = {
        {{"--model", "iphone7"}, 2, "sorvane: unknown model \"iphone7\""},
        {{"--device", work.filePath("file"), "--screenshot", "s.png"}, 1, "is not a folder"},
        {{"--device", work.filePath("d"), "--script", work.filePath("missing.script")}, 1,
         "sorvane: cannot read"},
        {{"--device", work.filePath("d"), "--screenshot", work.filePath("no/such/folder/s.png")}, 1,
         "no folder"},
        {{"--device", work.filePath("d"), "--script", "/dev/zero"}, 1,
         "sorvane: /dev/zero is not a script: it is larger than 4194304 bytes"},
        {{"--device", work.filePath("d"), "--script", work.path()}, 1, "it is a folder"},
        {{"--system-version", "latest"}, 2, "--system-version needs a version number"},
    };
    for (const Case &c : cases) {
        const ProgramRun run = runProgram(c.args, work.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.standardError.contains(QString::fromUtf8(c.message)))
            << c.args.join(' ').toStdString() << ": " << run.standardError.toStdString();
    }
}

TEST(HostProgram, GarbageSettingsAreReplacedWithAWarning)
{
    QTemporaryDir work;
    const QString device = work.filePath("phone");
    // The Library folder is made by hand so garbage can be put where the settings file goes.
    ASSERT_TRUE(QDir().mkpath(device + "/Library"));
    QFile privacy(device + "/Library/Privacy.plist");
    ASSERT_TRUE(privacy.open(QIODevice::WriteOnly));
    // Bytes that are no property list. The run must still succeed, warn, and write a new file
    // holding the access given on the command line.
    privacy.write("\x7f" "ELF garbage");
    privacy.close();
    const ProgramRun run = runProgram({"--device", device, "--contacts-access", "granted", "--screenshot", "s.png"},
                                      work.path());
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains("Privacy.plist is not a property list of settings; it is replaced"))
        << run.standardError.toStdString();
    ASSERT_TRUE(privacy.open(QIODevice::ReadOnly));
    // The new file records the granted access as a string value.
    EXPECT_TRUE(privacy.readAll().contains("<string>granted</string>"));
}

TEST(HostProgram, AFolderThatCannotBeMadeIsReportedWithTheReason)
{
    QTemporaryDir work;
    QFile blocker(work.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // folder is the path named in the message, which in the third case lies deeper than the device
    // folder given. The 300-character name in the second case is longer than a single path
    // component may be on common file systems.
    const struct {
        QString device;
        QString folder; // the one that cannot be made
        // The system's error text, expected at the end of the message.
        const char *reason;
    } cases[] = {
        {work.filePath("file/phone"), work.filePath("file/phone"), "Not a directory"},
        {work.filePath(QString(300, u'd')), work.filePath(QString(300, u'd')), "File name too long"},
        {work.filePath("phone"), work.filePath("phone/Library/AddressBook"), "Not a directory"},
    };
    // The third: the device folder holds a file named Library.
    ASSERT_TRUE(QDir().mkpath(work.filePath("phone")));
    QFile library(work.filePath("phone/Library"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.close();
    for (const auto &c : cases) {
        // One run per case in the same working folder; the whole of standard error must be exactly
        // the one message line.
        const ProgramRun run = runProgram({"--device", c.device, "--screenshot", "s.png"}, work.path());
        EXPECT_EQ(run.exitCode, 1) << c.device.toStdString();
        // A long path is cut, as quoted texts are in every message.
        const QString message = QStringLiteral("sorvane: cannot create the folder %1: %2\n")
                                    .arg(ScriptParser::quoted(c.folder), QString::fromUtf8(c.reason));
        // The expected text is built with ScriptParser::quoted, so it is quoted and cut by the
        // same function the messages use.
        EXPECT_EQ(run.standardError.toStdString(), message.toStdString());
    }
}

TEST(HostProgram, PathsThatAreNotUtf8AreRefused)
{
    QTemporaryDir work;
    // The script named in the second case, which must remain the only entry in the folder after
    // each run.
    ASSERT_TRUE(writeTextFile(work, "empty.script", QString()));
    // Through the shell, which passes the bytes as they are (QProcess would pass UTF-8).
    const struct {
        const char *arguments;
        const char *message;
    } cases[] = {
        {R"x(--device "$(printf 'phone\377')" --screenshot s.png)x",
         R"x(sorvane: --device needs a path in UTF-8, not "phone\xff")x"},
        {R"x(--device=$(printf 'phone\377') --script empty.script)x",
         R"x(sorvane: --device needs a path in UTF-8, not "phone\xff")x"},
        {R"x(--device phone --script "$(printf 'empty\377.script')")x",
         R"x(sorvane: --script needs a path in UTF-8, not "empty\xff.script")x"},
        {R"x(--device phone --screenshot "$(printf 's\303.png')")x",
         R"x(sorvane: --screenshot needs a path in UTF-8, not "s\xc3.png")x"},
    };
    for (const auto &c : cases) {
        QProcess shell;
        shell.setWorkingDirectory(work.path());
        // With sh -c, the word after the command string becomes $0, so exec "$0" replaces the
        // shell with the program. printf turns the octal escapes into raw bytes, e.g. \377 into
        // the byte 0xff.
        shell.start("/bin/sh", {"-c", QStringLiteral("exec \"$0\" ") + QString::fromUtf8(c.arguments), kProgram});
        // Waits up to 120 seconds for the shell to finish.
        ASSERT_TRUE(shell.waitForFinished(120000));
        // Exit code 2, as for other argument errors.
        EXPECT_EQ(shell.exitCode(), 2) << c.arguments;
        const QString standardError = QString::fromUtf8(shell.readAllStandardError());
        // Only the start of standard error is checked: the message and its newline must come
        // first.
        EXPECT_TRUE(standardError.startsWith(QString::fromUtf8(c.message) + "\n")) << standardError.toStdString();
        // Nothing was made under another name.
        EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"empty.script"})
            << c.arguments;
    }
}
