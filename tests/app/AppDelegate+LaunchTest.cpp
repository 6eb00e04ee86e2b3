// The launch steps of the application delegate, run the way the program runs them (UIApplicationLaunch by the
// class name), each in a fresh home directory.

#include "app/AppDelegate.h"

#include "app/DeviceTestCase.h"

#include "numberlibrary/SegmentCatalogue.h"
#include "tabs/QNMovieTabBarC.h"
#include "uikit/YWNavigationController.h"

#include "platform/foundation/NSBundle_p.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessReset_p.h"
#include "platform/graphics/UIColor.h"
#include "platform/ui/UIApplicationMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test launches through UIApplicationLaunch, so AppDelegate::shared() afterwards yields the
// delegate that the launch made.
class AppDelegateLaunchTest : public DeviceTestCase {
protected:
    void SetUp() override
    {
        DeviceTestCase::SetUp();
        // Clears any delegate left by a previous test, so an old delegate cannot stand in for one
        // that a failed launch did not make.
        app()->setDelegate(nullptr);
    }
    std::shared_ptr<AppDelegate> launch(const QVariantMap &options = {})
    {
        QString error;
        // A failed launch is recorded and the test goes on, so the caller's asserts on the
        // returned delegate are what stop it.
        EXPECT_TRUE(UIApplicationLaunch(std::nullopt, QStringLiteral("AppDelegate"), options, &error))
            << error.toStdString();
        return AppDelegate::shared();
    }
    QString numberFile() const { return home() + QStringLiteral("/Documents/Number.plist"); }
    void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as "<missing>", which keeps a deleted file apart from
        // the empty-file case below.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(AppDelegateLaunchTest, FirstLaunchShowsTheTabScreenInAWhiteKeyWindowWithTheCatalogueLoaded)
{
    // A URL option is passed to show that it does not change the first screen.
    auto delegate = launch({{QStringLiteral("UIApplicationLaunchOptionsURLKey"), QStringLiteral("file:///x.xls")}});
    ASSERT_TRUE(delegate);
    auto window = delegate->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->frame(), UIScreen::mainScreen()->bounds());
    EXPECT_TRUE(window->backgroundColor()->isEqual(UIColor::whiteColor()));
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_FALSE(window->isHidden());

    auto root = std::dynamic_pointer_cast<YWNavigationController>(window->rootViewController());
    ASSERT_TRUE(root) << "the root is the application's navigation container";
    EXPECT_TRUE(root->isNavigationBarHidden());
    ASSERT_EQ(root->viewControllers().size(), 1u);
    auto tabs = std::dynamic_pointer_cast<QNMovieTabBarC>(root->topViewController());
    ASSERT_TRUE(tabs);
    EXPECT_TRUE(tabs->isViewLoaded()) << "shown at once";
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_FALSE(tabs->nibName()) << "made with the plain initializer";

    ASSERT_TRUE(delegate->shengArray());
    EXPECT_EQ(delegate->shengArray()->size(), 31u);
    EXPECT_TRUE(delegate->shengFenDic());
    EXPECT_TRUE(delegate->haoDuan3Dic());
    EXPECT_TRUE(delegate->haoDuan7Dic());

    // Compared as a parsed property list, not as bytes.
    EXPECT_EQ(NSPropertyListSerialization::propertyListWithContentsOfFile(numberFile()), PlistValue(PlistDictionary{}))
        << "Number.plist is created empty";
}

TEST_F(AppDelegateLaunchTest, AnyFileAlreadyAtNumberPlistIsLeftUntouched)
{
    // An ordinary dictionary, an array root, bytes that are no property list (the explicit length
    // keeps the NUL) and an empty file; none of them may be replaced.
    const QByteArray cases[] = {
        NSPropertyListSerialization::dataWithPropertyList(PlistValue(PlistDictionary{{"a", "1"}})),
        NSPropertyListSerialization::dataWithPropertyList(PlistValue(PlistArray{"x"})),
        QByteArray("not a property list \xff\x00", 22),
        QByteArray(),
    };
    for (const QByteArray &bytes : cases) {
        // Resets alerts and the application between launches, so each case is a fresh launch
        // rather than a second launch in the same process.
        ProcessReset::reset(ProcessReset::Alerts);
        ProcessReset::reset(ProcessReset::Application);
        writeBytes(numberFile(), bytes);
        ASSERT_TRUE(launch());
        // Byte-for-byte equal: the launch neither rewrites nor reformats a file that already
        // exists.
        EXPECT_EQ(readBytes(numberFile()), bytes);
    }
}

TEST_F(AppDelegateLaunchTest, LaunchGoesOnWithoutADocumentsFolderOrACatalogueResource)
{
    // Without Documents, the write of Number.plist cannot succeed.
    ASSERT_TRUE(QDir(home() + QStringLiteral("/Documents")).removeRecursively());
    QTemporaryDir bundle;
    ASSERT_TRUE(bundle.isValid());
    // Only three catalogue resources are copied; the fourth, the one behind haoDuan7Dic, is left
    // out.
    for (const QString &name : {SegmentCatalogue::cityTableName(), SegmentCatalogue::provinceListName(),
                                SegmentCatalogue::prefixTableName()})
        ASSERT_TRUE(QFile::copy(QStringLiteral(SORVANE_BUNDLE_DIR "/") + name + QStringLiteral(".plist"),
                                bundle.path() + QLatin1Char('/') + name + QStringLiteral(".plist")));
    // The launch then reads its resources from this temporary bundle.
    NSBundlePrivate::setMainBundlePath(bundle.path());

    auto delegate = launch();
    ASSERT_TRUE(delegate);
    EXPECT_FALSE(QFile::exists(numberFile())) << "the failed write is not looked at";
    EXPECT_TRUE(delegate->window()->isKeyWindow());
    auto root = std::dynamic_pointer_cast<UINavigationController>(delegate->window()->rootViewController());
    ASSERT_TRUE(root);
    EXPECT_TRUE(std::dynamic_pointer_cast<QNMovieTabBarC>(root->topViewController()));
    EXPECT_TRUE(delegate->shengArray());
    EXPECT_FALSE(delegate->haoDuan7Dic()) << "the missing resource leaves its table empty";
}

} // namespace
