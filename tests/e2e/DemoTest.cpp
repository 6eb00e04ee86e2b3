// The demonstration that ./scripts/run.sh runs where no display is (scripts/demo.sh): it goes the main road
// headless, saves its screenshots and tells where they and the device folder are.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

TEST(Demonstration, GoesTheMainRoadAndTellsWhereItsFilesAre)
{
    QTemporaryDir demo;
    ASSERT_TRUE(demo.isValid());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SORVANE_BUILD_DIR"), QStringLiteral(SORVANE_BUNDLE_DIR "/.."));
    env.insert(QStringLiteral("SORVANE_DEMO_DIR"), demo.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SORVANE_SOURCE_DIR "/scripts/demo.sh"), {QStringLiteral("--model"), QStringLiteral("iphone4")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    SCOPED_TRACE(out.toStdString() + QString::fromUtf8(p.readAllStandardError()).toStdString());
    EXPECT_EQ(p.exitCode(), 0);

    const QStringList shots = QDir(demo.filePath(QStringLiteral("screenshots"))).entryList({QStringLiteral("*.png")});
    EXPECT_EQ(shots.size(), 9);
    EXPECT_TRUE(out.contains(QStringLiteral("Screenshots:    ") + demo.filePath(QStringLiteral("screenshots"))));
    EXPECT_TRUE(out.contains(QStringLiteral("Device folder:  ") + demo.filePath(QStringLiteral("device"))));
    EXPECT_TRUE(out.contains(QStringLiteral("Contacts:       30 in the address book")));

    // How to open the window on that folder: first over VNC, at the size of the model it was given, with the
    // options it was given, and how to reach it; no window that nobody can see.
    const QString hints = out.mid(out.indexOf(QStringLiteral("Open the window")));
    QStringList commands;
    for (const QString &line : hints.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral(SORVANE_BUNDLE_DIR "/sorvane ")))
            commands << line.trimmed();
    ASSERT_FALSE(commands.isEmpty()) << hints.toStdString();
    EXPECT_TRUE(commands[0].startsWith(QStringLiteral("QT_QPA_PLATFORM=vnc:size=640x960:port=5900 ")))
        << commands[0].toStdString();
    for (const QString &command : commands) {
        EXPECT_TRUE(command.contains(QStringLiteral(" --model iphone4 "))) << command.toStdString();
        EXPECT_TRUE(command.contains(QStringLiteral(" --device ") + demo.filePath(QStringLiteral("device"))))
            << command.toStdString();
    }
    EXPECT_TRUE(hints.contains(QStringLiteral("VNC viewer")) && hints.contains(QStringLiteral("localhost:5900")))
        << hints.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("xvfb-run")));
}
