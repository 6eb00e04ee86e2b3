// The program's real window under Xvfb: the window driver (tests/hostapp/windowdriver) taps through the X server,
// and the window's pixels must come to match the headless renderings of the same steps. The status bar's strip
// is left out of the comparison: the window's clock is the real one.

#include "support/ProgramProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kProgram = QStringLiteral(SORVANE_BUNDLE_DIR "/sorvane");
const QString kDriver = QStringLiteral(SORVANE_BUNDLE_DIR "/../tests/hostapp/sorvane_windowdriver");

bool runHeadless(const QTemporaryDir &work, const QString &device, const QStringList &arguments, QString *output)
{
    const ProgramRun run = runProgram(kProgram,
                                      QStringList{QStringLiteral("--device"), work.filePath(device),
                                                  QStringLiteral("--contacts-access"), QStringLiteral("granted")} +
                                          arguments,
                                      work.path());
    *output = run.standardError;
    return run.exitCode == 0;
}

} // namespace

TEST(AppWindow, TapsOnATabAndAButtonReachTheApplication)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";
    if (!QFile::exists(kDriver))
        GTEST_SKIP() << "the window driver was not built (no Xlib headers)";
    ASSERT_TRUE(QFile::exists(kProgram)) << "build the program first";

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QString log;
    // The same steps, headless, each on a device of its own as the window's is: the screen after launch, after a
    // tap on the about tab, and after a tap on the number library's tab and on the city button "保定市".
    ASSERT_TRUE(runHeadless(work, QStringLiteral("launch"), {QStringLiteral("--screenshot"), QStringLiteral("launch.png")}, &log))
        << log.toStdString();
    ASSERT_TRUE(writeTextFile(work, QStringLiteral("about.script"),
                            QStringLiteral("tap \"关于\"\nwait 1\nscreenshot about.png\n")));
    ASSERT_TRUE(runHeadless(work, QStringLiteral("about"), {QStringLiteral("--script"), QStringLiteral("about.script")}, &log))
        << log.toStdString();
    ASSERT_TRUE(writeTextFile(work, QStringLiteral("city.script"),
                            QStringLiteral("tap \"关于\"\nwait 1\ntap \"手机号码库\"\nwait 1\ntap \"保定市\"\nwait 1\n"
                                           "expect \"已选城市:\"\nscreenshot city.png\n")));
    ASSERT_TRUE(runHeadless(work, QStringLiteral("city"), {QStringLiteral("--script"), QStringLiteral("city.script")}, &log))
        << log.toStdString();

    // At zoom 1 the window shows screen pixels one to one (640 x 1136, scale 2): a point is two window pixels.
    // The about tab's button is at (240, 519, 60, 49) in points, the number library's at (130, 519, 60, 49), the
    // city button "保定市" at (25, 218, 36, 20).
    QProcess driver;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    driver.setProcessEnvironment(env);
    driver.setWorkingDirectory(work.path());
    driver.setProcessChannelMode(QProcess::MergedChannels);
    driver.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x1400x24"), kDriver,
                           QStringLiteral("--ignore-top"), QStringLiteral("40"), QStringLiteral("--grabs"), work.path(),
                           kProgram, QStringLiteral("--device"), work.filePath(QStringLiteral("window")),
                           QStringLiteral("--contacts-access"), QStringLiteral("granted"), QStringLiteral("--zoom"),
                           QStringLiteral("1"), QStringLiteral("--"),
                           QStringLiteral("match"), QStringLiteral("launch.png"),
                           QStringLiteral("click"), QStringLiteral("540"), QStringLiteral("1087"),
                           QStringLiteral("match"), QStringLiteral("about.png"),
                           QStringLiteral("click"), QStringLiteral("320"), QStringLiteral("1087"),
                           QStringLiteral("click"), QStringLiteral("86"), QStringLiteral("456"),
                           QStringLiteral("match"), QStringLiteral("city.png")});
    ASSERT_TRUE(driver.waitForStarted(10000));
    ASSERT_TRUE(driver.waitForFinished(180000)) << "the window test did not finish";
    EXPECT_EQ(driver.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(driver.exitCode(), 0) << driver.readAll().toStdString();
}
