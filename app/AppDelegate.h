#pragma once
// The application delegate, registered as "AppDelegate": the one object that lives for the whole process. It
// holds the window, the base screen in view and the four tables of the segment catalogue. Other code reaches it
// as the shared application's delegate each time it needs it (shared()); nothing caches it or a table.

#include "numberlibrary/SegmentCatalogueSource.h"
#include "uikit/YWPushRootHolder.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIResponder.h"

#include <memory>
#include <optional>

class UIWindow;
class YWViewController;

class AppDelegate : public UIResponder,
                    public UIApplicationDelegate,
                    public YWPushRootHolder,
                    public SegmentCatalogueSource {
public:
    NS_CLASS_NAME(AppDelegate)

    static std::shared_ptr<AppDelegate> create();

    // UIApplication::sharedApplication()->delegate() as an AppDelegate; null while the delegate is none or
    // another class.
    static std::shared_ptr<AppDelegate> shared();

    // The launch, in this order: the temporary files of atomic writes stopped midway removed from Documents and
    // Documents/Context (NSFileManager::removeAtomicWriteLeftovers); the window on the main screen's bounds,
    // white; Documents/Number.plist written empty when no file is at that path (any file there is left alone; a
    // failed write is not looked at); the window's root a YWNavigationController holding a new QNMovieTabBarC;
    // initData(); the window key and visible. The launch options are not read. Always true.
    bool didFinishLaunchingWithOptions(UIApplication &application, const QVariantMap &launchOptions) override;

    // -initData: the catalogue load (SegmentCatalogue::load) into the four tables. A resource that is missing,
    // unreadable or malformed leaves only its own table absent.
    void initData();

    // Life-cycle callbacks: nothing is saved, refreshed or released at these moments.
    void applicationWillResignActive(UIApplication &application) override;
    void applicationDidEnterBackground(UIApplication &application) override;
    void applicationWillEnterForeground(UIApplication &application) override;
    void applicationDidBecomeActive(UIApplication &application) override;
    void applicationWillTerminate(UIApplication &application) override;

    const std::shared_ptr<UIWindow> &window() const { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) { window_ = std::move(window); }

    // The base screen that last came into view, empty once it has left (written by YWViewController only).
    const std::shared_ptr<YWViewController> &pushRootVC() const override { return pushRootVC_; }
    void setPushRootVC(std::shared_ptr<YWViewController> controller) override { pushRootVC_ = std::move(controller); }

    // Province -> array of its cities.
    const std::optional<PlistDictionary> &shengFenDic() const override { return shengFenDic_; }
    void setShengFenDic(std::optional<PlistDictionary> table) { shengFenDic_ = std::move(table); }
    // The provinces in display order.
    const std::optional<PlistArray> &shengArray() const override { return shengArray_; }
    void setShengArray(std::optional<PlistArray> table) { shengArray_ = std::move(table); }
    // Carrier -> array of three-digit prefixes.
    const std::optional<PlistDictionary> &haoDuan3Dic() const override { return haoDuan3Dic_; }
    void setHaoDuan3Dic(std::optional<PlistDictionary> table) { haoDuan3Dic_ = std::move(table); }
    // Seven-digit segment -> "province-city".
    const std::optional<StringDictionary> &haoDuan7Dic() const override { return haoDuan7Dic_; }
    void setHaoDuan7Dic(std::optional<StringDictionary> table) { haoDuan7Dic_ = std::move(table); }

protected:
    friend class NSObject; // NSObject::make
    AppDelegate() = default;

private:
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<YWViewController> pushRootVC_;
    std::optional<PlistDictionary> shengFenDic_;
    std::optional<PlistArray> shengArray_;
    std::optional<PlistDictionary> haoDuan3Dic_;
    std::optional<StringDictionary> haoDuan7Dic_;
};
