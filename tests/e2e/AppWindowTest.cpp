// The program's real window under Xvfb: the window driver (tests/hostapp/windowdriver) taps through the X server,
// and the window's pixels must come to match the headless renderings of the same steps. The status bar's strip
// is left out of the comparison: the window's clock is the real one.

#include "support/WindowDriver.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

const QString kProgram = QStringLiteral(SORVANE_BUNDLE_DIR "/sorvane");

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
    if (const QString why = windowDriverUnavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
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
    const ProgramRun run = runWindowDriver(
        work.path(), kProgram,
        {QStringLiteral("--device"), work.filePath(QStringLiteral("window")), QStringLiteral("--contacts-access"),
         QStringLiteral("granted")},
        {QStringLiteral("match"), QStringLiteral("launch.png"),
         QStringLiteral("click"), QStringLiteral("540"), QStringLiteral("1087"),
         QStringLiteral("match"), QStringLiteral("about.png"),
         QStringLiteral("click"), QStringLiteral("320"), QStringLiteral("1087"),
         QStringLiteral("click"), QStringLiteral("86"), QStringLiteral("456"),
         QStringLiteral("match"), QStringLiteral("city.png")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
}
