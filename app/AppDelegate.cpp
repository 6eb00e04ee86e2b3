/*
 * Implements the delegate's launch and its catalogue hand-over. The launch cleans up stopped
 * atomic writes, builds the window, seeds Number.plist, sets the tab-bar root inside the
 * navigation controller, and loads the four catalogue tables before the window is shown. initData
 * reads the catalogue once per call and moves each table into its field. shared() looks the
 * delegate up through UIApplication on every call and keeps no copy.
 */
#include "app/AppDelegate.h"

#include "home/DocumentFiles.h"
#include "numberlibrary/SegmentCatalogue.h"
#include "tabs/QNMovieTabBarC.h"
#include "uikit/YWNavigationController.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/graphics/UIColor.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

NS_REGISTER_CLASS(AppDelegate)

std::shared_ptr<AppDelegate> AppDelegate::create()
{
    return NSObject::make<AppDelegate>();
}

std::shared_ptr<AppDelegate> AppDelegate::shared()
{
    return std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
}

bool AppDelegate::didFinishLaunchingWithOptions(UIApplication &, const QVariantMap &)
{
    // What atomic writes stopped midway left behind. The host holds the device folder's lock by now: no other
    // program writes there.
    for (const QString &folder : {DocumentFiles::documentsPath(), DocumentFiles::contextFolderPath()})
        NSFileManager::defaultManager()->removeAtomicWriteLeftovers(folder);

    window_ = UIWindow::create(UIScreen::mainScreen()->bounds());
    window_->setBackgroundColor(UIColor::whiteColor());

    const QString numberFile =
        NSStringPathExtensions::stringByAppendingPathComponent(NSHomeDirectory(), QStringLiteral("/Documents/Number.plist"));
    // The empty dictionary is written only when no file exists, so a Number.plist saved in an
    // earlier run survives each relaunch; the true argument asks for an atomic write.
    if (!NSFileManager::defaultManager()->fileExistsAtPath(numberFile))
        NSPropertyListSerialization::writeToFile(PlistDictionary{}, numberFile, true);

    auto tabs = UIViewController::create<QNMovieTabBarC>();
    window_->setRootViewController(UINavigationController::createWithRootViewController<YWNavigationController>(tabs));

    // The tables are filled before the window becomes visible, so anything that reads them at that
    // point finds them loaded.
    initData();
    window_->makeKeyAndVisible();
    return true;
}

void AppDelegate::initData()
{
    // A single load feeds all four fields. Each move leaves the catalogue's member moved-from, and
    // the catalogue is dropped at return. An absent table (nullopt) replaces whatever a previous
    // call had set, so no stale table outlives a reload.
    SegmentCatalogue catalogue = SegmentCatalogue::load();
    shengFenDic_ = std::move(catalogue.shengFenDic);
    shengArray_ = std::move(catalogue.shengArray);
    haoDuan3Dic_ = std::move(catalogue.haoDuan3Dic);
    haoDuan7Dic_ = std::move(catalogue.haoDuan7Dic);
}

void AppDelegate::applicationWillResignActive(UIApplication &) {}
void AppDelegate::applicationDidEnterBackground(UIApplication &) {}
void AppDelegate::applicationWillEnterForeground(UIApplication &) {}
void AppDelegate::applicationDidBecomeActive(UIApplication &) {}
void AppDelegate::applicationWillTerminate(UIApplication &) {}
