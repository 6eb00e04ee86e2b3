/*
 * Checks the application delegate on its own. A launch by name must create it and register it with
 * the application, and its properties must keep what was set through the life-cycle callbacks.
 * initData must fill the four catalogue tables from the main bundle, leaving a table empty when
 * its resource is missing.
 */
#include "app/AppDelegate.h"

#include "app/DeviceTestCase.h"

#include "numberlibrary/SegmentCatalogue.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationMain.h"
#include "platform/ui/UIWindow.h"
#include "uikit/YWViewController.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fresh device: a launch by the class name runs the whole launch, the home screen's files included.
class AppDelegateTest : public DeviceTestCase {
protected:
    void SetUp() override
    {
        DeviceTestCase::SetUp();
        // A delegate left by an earlier test would make the first check of the launch test fail.
        app()->setDelegate(nullptr);
    }
    void write(const QString &resource, const PlistValue &root)
    {
        // Writes NAME.plist into the temporary bundle that the test points the main bundle at.
        ASSERT_TRUE(NSPropertyListSerialization::writeToFile(root, bundle_.path() + "/" + resource + ".plist"));
    }

    QTemporaryDir bundle_;
};

TEST_F(AppDelegateTest, ApplicationRunCreatesItByNameAndOthersReachItThroughTheApplication)
{
    EXPECT_FALSE(AppDelegate::shared()) << "no delegate yet";
    // The class is registered under its own name, which is what lets UIApplicationLaunch create it
    // from the string.
    const NSClass *cls = NSClassFromString(QStringLiteral("AppDelegate"));
    ASSERT_TRUE(cls);
    EXPECT_EQ(NSStringFromClass(*cls), QStringLiteral("AppDelegate"));

    QString error;
    ASSERT_TRUE(UIApplicationLaunch(std::nullopt, QStringLiteral("AppDelegate"), {}, &error)) << error.toStdString();
    const auto delegate = AppDelegate::shared();
    ASSERT_TRUE(delegate);
    EXPECT_EQ(delegate, UIApplication::sharedApplication()->delegate());
    EXPECT_EQ(UIApplication::sharedApplication()->nextResponder(), delegate) << "the end of the responder chain";

    // AppDelegate::shared() follows the application's current delegate and yields nothing when
    // that delegate is of another class.
    UIApplication::sharedApplication()->setDelegate(std::make_shared<UIApplicationDelegate>());
    EXPECT_FALSE(AppDelegate::shared()) << "another delegate class";
}

TEST_F(AppDelegateTest, PropertiesHoldWhatIsSetAndLifeCycleCallbacksChangeNothing)
{
    auto delegate = AppDelegate::create();
    EXPECT_FALSE(delegate->window());
    EXPECT_FALSE(delegate->pushRootVC());
    EXPECT_FALSE(delegate->shengFenDic());
    EXPECT_FALSE(delegate->shengArray());
    EXPECT_FALSE(delegate->haoDuan3Dic());
    EXPECT_FALSE(delegate->haoDuan7Dic());

    auto window = UIWindow::create(CGRectMake(0, 0, 320, 568));
    auto screen = UIViewController::create<YWViewController>();
    delegate->setWindow(window);
    delegate->setPushRootVC(screen);
    delegate->setShengArray(PlistArray{"北京市"});

    UIApplication &app = *UIApplication::sharedApplication();
    // Each life-cycle callback is called once, in the platform's order, before the properties are
    // checked again.
    delegate->applicationWillResignActive(app);
    delegate->applicationDidEnterBackground(app);
    delegate->applicationWillEnterForeground(app);
    delegate->applicationDidBecomeActive(app);
    delegate->applicationWillTerminate(app);
    EXPECT_EQ(delegate->window(), window);
    EXPECT_EQ(delegate->pushRootVC(), screen);
    EXPECT_EQ(delegate->shengArray(), PlistArray{"北京市"});
}

TEST_F(AppDelegateTest, InitDataFillsTheFourTablesAndLeavesAMissingOneAbsent)
{
    ASSERT_TRUE(bundle_.isValid());
    NSBundlePrivate::setMainBundlePath(bundle_.path());
    // A one-province city table, expected back unchanged as shengFenDic.
    const PlistDictionary cities{{"广东省", PlistArray{"深圳市", "广州市"}}};
    const PlistDictionary prefixes{{"联通", PlistArray{"186"}}};
    write(SegmentCatalogue::cityTableName(), cities);
    // The province list resource is a dictionary; its "shengfen" array is what shengArray ends up
    // holding.
    write(SegmentCatalogue::provinceListName(), PlistDictionary{{"shengfen", PlistArray{"广东省"}}});
    write(SegmentCatalogue::prefixTableName(), prefixes);

    auto delegate = AppDelegate::create();
    delegate->initData();
    EXPECT_EQ(delegate->shengFenDic(), cities);
    EXPECT_EQ(delegate->shengArray(), PlistArray{"广东省"});
    EXPECT_EQ(delegate->haoDuan3Dic(), prefixes);
    EXPECT_FALSE(delegate->haoDuan7Dic()) << "no segment table in the bundle";
}

TEST_F(AppDelegateTest, InitDataLoadsTheShippedCatalogue)
{
    // Uses the real resource directory given at build time, so this test checks the shipped data
    // and not just the loader.
    NSBundlePrivate::setMainBundlePath(QStringLiteral(SORVANE_BUNDLE_DIR));
    auto delegate = AppDelegate::create();
    delegate->initData();
    ASSERT_TRUE(delegate->shengArray());
    EXPECT_EQ(delegate->shengArray()->size(), 31u);
    ASSERT_TRUE(delegate->shengFenDic());
    ASSERT_TRUE(delegate->haoDuan3Dic());
    EXPECT_TRUE(delegate->haoDuan3Dic()->find(QStringLiteral("移动")));
    ASSERT_TRUE(delegate->haoDuan7Dic());
    EXPECT_GT(delegate->haoDuan7Dic()->count(), 300000);
}

} // namespace
