// The real window under Xvfb: the window driver (tests/hostapp/windowdriver) clicks, drags, types and pastes
// through the X server, and the window's pixels must come to match the headless renderings of the same steps.
// The status bar's strip is left out of the comparison: the window's clock is the real one.

#include "support/ProgramProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kProgram = QStringLiteral(SORVANE_BUNDLE_DIR "/../tests/hostapp/sorvane_hostapp");
const QString kDriver = QStringLiteral(SORVANE_BUNDLE_DIR "/../tests/hostapp/sorvane_windowdriver");

bool runHeadless(const QTemporaryDir &work, const QStringList &arguments, QString *output)
{
    const ProgramRun run = runProgram(
        kProgram, QStringList{QStringLiteral("--device"), work.filePath(QStringLiteral("headless"))} + arguments,
        work.path());
    *output = run.standardError;
    return run.exitCode == 0;
}

} // namespace

TEST(HostWindow, TakesClicksDragsKeysAndPastesLikeTheHeadlessRunner)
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
    // The same steps, headless: the screen after launch, after editing, and after scrolling the list.
    ASSERT_TRUE(runHeadless(work, {QStringLiteral("--screenshot"), QStringLiteral("launch.png")}, &log)) << log.toStdString();
    ASSERT_TRUE(writeTextFile(work, QStringLiteral("form.script"),
                            QStringLiteral("tap \"请输入号码\"\ntype \"123\"\npaste \"456\"\ntap \"确定\"\n"
                                           "expect \"结果：123456\"\nwait 2\nscreenshot form.png\n")));
    ASSERT_TRUE(runHeadless(work, {QStringLiteral("--script"), QStringLiteral("form.script")}, &log)) << log.toStdString();
    ASSERT_TRUE(writeTextFile(work, QStringLiteral("list.script"),
                            QStringLiteral("tap \"列表\"\nscroll 160 400 -200\nscreenshot list.png\n")));
    ASSERT_TRUE(runHeadless(work, {QStringLiteral("--script"), QStringLiteral("list.script")}, &log)) << log.toStdString();

    // The window at zoom 1 shows screen pixels one to one (640 × 1136 for the default model, scale 2): a point
    // is two window pixels. The field is at (20, 84, 280, 36), the button "确定" at (20, 136, 135, 40), the list's
    // tab in the right half of the tab bar, the table below the 64-point top bar.
    QProcess driver;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    driver.setProcessEnvironment(env);
    driver.setWorkingDirectory(work.path());
    driver.setProcessChannelMode(QProcess::MergedChannels);
    driver.start(xvfbRun,
                 {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x1400x24"), kDriver,
                  QStringLiteral("--ignore-top"), QStringLiteral("40"), QStringLiteral("--grabs"), work.path(),
                  kProgram, QStringLiteral("--device"), work.filePath(QStringLiteral("window")),
                  QStringLiteral("--zoom"), QStringLiteral("1"), QStringLiteral("--"),
                  QStringLiteral("match"), QStringLiteral("launch.png"),
                  QStringLiteral("click"), QStringLiteral("320"), QStringLiteral("204"),
                  QStringLiteral("type"), QStringLiteral("123"),
                  QStringLiteral("clipboard"), QStringLiteral("456"),
                  QStringLiteral("key"), QStringLiteral("ctrl+v"),
                  QStringLiteral("click"), QStringLiteral("175"), QStringLiteral("312"),
                  QStringLiteral("match"), QStringLiteral("form.png"),
                  QStringLiteral("click"), QStringLiteral("480"), QStringLiteral("1087"),
                  QStringLiteral("drag"), QStringLiteral("320"), QStringLiteral("800"), QStringLiteral("-400"),
                  QStringLiteral("match"), QStringLiteral("list.png")});
    ASSERT_TRUE(driver.waitForStarted(10000));
    ASSERT_TRUE(driver.waitForFinished(180000)) << "the window test did not finish";
    EXPECT_EQ(driver.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(driver.exitCode(), 0) << driver.readAll().toStdString();
}
