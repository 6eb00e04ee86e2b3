#pragma once
// The main tab screen: a tab container whose own tab bar is collapsed to nothing, with a 49-point bottom tab bar
// of its own laid over the bottom of the screen. Three tabs, each in its own navigation container: the home
// screen, the number library (its first screen the region chooser) and the about tab. A tapped button selects its
// tab and takes no touches until another tab is chosen; switching tabs keeps each tab's stack of screens.
//
// It is not a base screen: it has no top bar and leaves the status bar to the screens inside its tabs.

#include "platform/foundation/PlistValue.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QNAboutUsVC;
class QNSearchCodeVC;
class QNTabBarItemBtn;
class UIImageView;
class ZUHomePageViewController;

class QNMovieTabBarC : public UITabBarController, public UINavigationControllerDelegate {
public:
    NS_CLASS_NAME(QNMovieTabBarC)

    static constexpr double kTabBarHeight = 49;     // points
    static constexpr long kFirstButtonTag = 1000;   // tab i's button has the tag 1000 + i

    // The inherited step, then initNecessaryViews().
    void viewDidLoad() override;

    // Builds the bottom tab bar, then the tabs (initTabBarController()).
    void initNecessaryViews();
    // Gives the content area (the subview of the class named "UITransitionView") the whole screen and every other
    // subview of the view, the platform's tab bar, the zero rectangle.
    void hiddenSystemTabBar();
    // Creates the three tabs and marks the first button selected (it still takes touches).
    void initTabBarController();
    // The action of every tab button (touch up inside): selects the button's tab.
    void buttonClickAction(QNTabBarItemBtn &button);
    // Selects tab 0, 1 or 2 as a tap on its button would; another index is the caller's fault (asserted).
    void jumpToIndex(int index);
    // Slides the bottom tab bar into place and shows it.
    void showTabBar();
    // Slides the bottom tab bar below the screen and hides it when the slide ends.
    void hiddenTabBar();

    // Pushes and pops in the tabs leave the bottom tab bar where it is.
    void willShowViewController(UINavigationController &navigationController, UIViewController &viewController,
                                bool animated) override;

    // The home screen's layout resource for the main screen's current mode: "ZUHomePageViewController" for
    // exactly 640 x 1136 pixels, "ZUHomePageViewController_4" for every other mode.
    static QString homeLayoutResourceName();

    const std::shared_ptr<ZUHomePageViewController> &homeVC() const { return homeVC_; }
    void setHomeVC(std::shared_ptr<ZUHomePageViewController> vc) { homeVC_ = std::move(vc); }
    const std::shared_ptr<QNSearchCodeVC> &searchCodeVC() const { return searchCodeVC_; }
    void setSearchCodeVC(std::shared_ptr<QNSearchCodeVC> vc) { searchCodeVC_ = std::move(vc); }
    const std::shared_ptr<QNAboutUsVC> &myCodeVC() const { return myCodeVC_; }
    void setMyCodeVC(std::shared_ptr<QNAboutUsVC> vc) { myCodeVC_ = std::move(vc); }
    // Not owning: the button is owned by the bar and by tabBtnArray.
    std::shared_ptr<QNTabBarItemBtn> selectedBtn() const { return selectedBtn_.lock(); }
    void setSelectedBtn(const std::shared_ptr<QNTabBarItemBtn> &button) { selectedBtn_ = button; }
    const std::shared_ptr<UIImageView> &baseBottomView() const { return baseBottomView_; }
    void setBaseBottomView(std::shared_ptr<UIImageView> view) { baseBottomView_ = std::move(view); }
    const std::shared_ptr<UIImageView> &lineImage() const { return lineImage_; }
    void setLineImage(std::shared_ptr<UIImageView> view) { lineImage_ = std::move(view); }
    const std::vector<std::shared_ptr<QNTabBarItemBtn>> &tabBtnArray() const { return tabBtnArray_; }
    void setTabBtnArray(std::vector<std::shared_ptr<QNTabBarItemBtn>> buttons) { tabBtnArray_ = std::move(buttons); }
    // Kept for its accessors only: nothing sets or reads it.
    const std::optional<PlistDictionary> &movieShareMessageSetDic() const { return movieShareMessageSetDic_; }
    void setMovieShareMessageSetDic(std::optional<PlistDictionary> dic) { movieShareMessageSetDic_ = std::move(dic); }

protected:
    friend class NSObject; // NSObject::make
    QNMovieTabBarC() = default;

private:
    void selectButton(const std::shared_ptr<QNTabBarItemBtn> &button);

    std::shared_ptr<ZUHomePageViewController> homeVC_;
    std::shared_ptr<QNSearchCodeVC> searchCodeVC_;
    std::shared_ptr<QNAboutUsVC> myCodeVC_;
    std::weak_ptr<QNTabBarItemBtn> selectedBtn_;
    std::shared_ptr<UIImageView> baseBottomView_;
    std::shared_ptr<UIImageView> lineImage_;
    std::vector<std::shared_ptr<QNTabBarItemBtn>> tabBtnArray_;
    std::optional<PlistDictionary> movieShareMessageSetDic_;
};
