#include "app/AppDelegate.h"

#include "platform/ui/ClassRegistry.h"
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

void AppDelegate::initData()
{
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
