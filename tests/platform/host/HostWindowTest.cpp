// The real window under Xvfb: the window driver (tests/hostapp/windowdriver) clicks, drags, types and pastes
// through the X server, and the window's pixels must come to match the headless renderings of the same steps.
// The status bar's strip is left out of the comparison: the window's clock is the real one.

#include "support/WindowDriver.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

const QString kProgram = QStringLiteral(SORVANE_BUNDLE_DIR "/../tests/hostapp/sorvane_hostapp");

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
    if (const QString why = windowDriverUnavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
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
    const ProgramRun run = runWindowDriver(
        work.path(), kProgram, {QStringLiteral("--device"), work.filePath(QStringLiteral("window"))},
        {QStringLiteral("match"), QStringLiteral("launch.png"),
         QStringLiteral("click"), QStringLiteral("320"), QStringLiteral("204"),
         QStringLiteral("type"), QStringLiteral("123"),
         QStringLiteral("clipboard"), QStringLiteral("456"),
         QStringLiteral("key"), QStringLiteral("ctrl+v"),
         QStringLiteral("click"), QStringLiteral("175"), QStringLiteral("312"),
         QStringLiteral("match"), QStringLiteral("form.png"),
         QStringLiteral("click"), QStringLiteral("480"), QStringLiteral("1087"),
         QStringLiteral("drag"), QStringLiteral("320"), QStringLiteral("800"), QStringLiteral("-400"),
         QStringLiteral("match"), QStringLiteral("list.png")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
}
