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
    EXPECT_TRUE(out.contains(QStringLiteral("xvfb-run")));
    EXPECT_TRUE(out.contains(QStringLiteral("QT_QPA_PLATFORM=vnc")));
}
