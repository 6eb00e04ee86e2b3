/*
 * Builds the main tab screen in one pass from viewDidLoad. initNecessaryViews collapses the
 * platform's tab bar, then lays a grey bar of three buttons and a blue indicator line over the
 * bottom of the screen. initTabBarController then wraps each screen in a navigation container
 * whose delegate is this controller. Tab index i, button tag kFirstButtonTag + i and kTitles[i]
 * always match, which lets buttonClickAction and jumpToIndex turn a tag back into an index.
 * selectedBtn_ and lineImage_ are the state each selection updates; showTabBar and hiddenTabBar
 * only move and hide the bar.
 */
#include "tabs/QNMovieTabBarC.h"

#include "home/ZUHomePageViewController.h"
#include "numberlibrary/QNSearchCodeVC.h"
#include "tabs/QNAboutUsVC.h"
#include "tabs/QNTabBarItem.h"
#include "tabs/QNTabBarItemBtn.h"
#include "uikit/YWNavigationController.h"


#include "platform/foundation/NSStringReaders.h"
#include "platform/graphics/UIColor.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScreen.h"

#include <array>

namespace {

// The three titles in tab order; their count sets how many buttons are built and which indexes
// jumpToIndex accepts.
const std::array<QString, 3> kTitles = {QStringLiteral("首页"), QStringLiteral("手机号码库"), QStringLiteral("关于")};

CGRect screenBounds()
{
    return UIScreen::mainScreen()->bounds();
}

// Buttons 60 points wide, 20-point margins at both ends of the bar and two equal gaps between them.
CGRect buttonFrame(int index, double width)
{
    // Example for a 320-point-wide screen: each step is (320 - 220) * 0.5 + 60 = 110, so the
    // buttons start at x 20, 130 and 240, and the last ends at 300, leaving 20.
    return CGRectMake(20 + index * ((width - 180 - 40) * 0.5 + 60), 0, 60, QNMovieTabBarC::kTabBarHeight);
}

CGRect shownBarFrame()
{
    const CGRect s = screenBounds();
    return CGRectMake(0, s.size.height - QNMovieTabBarC::kTabBarHeight, s.size.width, QNMovieTabBarC::kTabBarHeight);
}

bool systemBelow7()
{
    return NSStringReaders::floatValue(UIDevice::currentDevice()->systemVersion()) < 7.0f;
}

std::shared_ptr<YWNavigationController> containerFor(const std::shared_ptr<UIViewController> &root,
                                                      const std::shared_ptr<QNMovieTabBarC> &delegate)
{
    auto container = UINavigationController::createWithRootViewController<YWNavigationController>(root);
    // A weak reference, so the containers do not keep the tab controller alive.
    container->setDelegate(std::weak_ptr<UINavigationControllerDelegate>(delegate));
    return container;
}

} // namespace

NS_REGISTER_CLASS(QNMovieTabBarC)

void QNMovieTabBarC::viewDidLoad()
{
    UITabBarController::viewDidLoad();
    initNecessaryViews();
}

void QNMovieTabBarC::initNecessaryViews()
{
    // Cleared first so that a second call does not leave an earlier bar's buttons in the array.
    tabBtnArray_.clear();
    // Must run before the custom bar is added below: it zeroes every subview that is not the
    // content area, and would zero the custom bar too.
    hiddenSystemTabBar();

    const CGRect screen = screenBounds();
    baseBottomView_ = UIImageView::create(shownBarFrame());
    baseBottomView_->setBackgroundColor(UIColor::colorWithRed(242.0 / 255.0, 242.0 / 255.0, 242.0 / 255.0, 1.0));
    baseBottomView_->setUserInteractionEnabled(true);

    const auto strongSelf = self<QNMovieTabBarC>();
    for (int i = 0; i < int(kTitles.size()); ++i) {
        // The image names carry the index: tab 0 uses "code_00_up" and "code_00_down.png".
        auto item = QNTabBarItem::tabBarItemWithNormalImage(QStringLiteral("code_0%1_up").arg(i),
                                                            QStringLiteral("code_0%1_down.png").arg(i));
        item->setTitle(kTitles[size_t(i)]);
        const CGRect frame = buttonFrame(i, screen.size.width);
        if (i == 0) {
            // The indicator line: a 2-point strip in the selected title's blue along the bar's bottom edge, under
            // the selected button (the first one at the start, so a tap on it moves nothing).
            lineImage_ = UIImageView::create(CGRectMake(0, 0, 65, 2));
            lineImage_->setBackgroundColor(UIColor::colorWithRed(31.0 / 255.0, 183.0 / 255.0, 1.0, 1.0));
            // Centred at y 48, the 2-point line spans y 47 to 49, the bar's last two points; under
            // the first button on a 320-point screen it runs from x 17.5 to 82.5.
            lineImage_->setCenter(CGPointMake(CGRectGetMidX(frame), 48));
            baseBottomView_->addSubview(lineImage_);
        }
        auto button = QNTabBarItemBtn::create(frame, *item);
        tabBtnArray_.push_back(button);
        button->setTag(kFirstButtonTag + i);
        button->addTarget(strongSelf, &QNMovieTabBarC::buttonClickAction, UIControlEventTouchUpInside,
                          QStringLiteral("buttonClickAction:"));
        baseBottomView_->addSubview(button);
        // Repeated after each button so the line stays drawn above the buttons added after it.
        baseBottomView_->bringSubviewToFront(lineImage_);
    }
    view()->addSubview(baseBottomView_);
    initTabBarController();
}

void QNMovieTabBarC::hiddenSystemTabBar()
{
    const CGRect screen = screenBounds();
    const NSClass *contentClass = NSClassFromString(QStringLiteral("UITransitionView"));
    for (const auto &subview : view()->subviews()) {
        if (isKindOfClass(subview.get(), contentClass))
            subview->setFrame(CGRectMake(0, 0, screen.size.width, screen.size.height));
        else
            subview->setFrame(CGRectZero);
    }
}

QString QNMovieTabBarC::homeLayoutResourceName()
{
    const UIScreenMode mode = UIScreen::mainScreen()->currentMode();
    if (mode.size.width == 640 && mode.size.height == 1136)
        return QStringLiteral("ZUHomePageViewController");
    return QStringLiteral("ZUHomePageViewController_4");
}

void QNMovieTabBarC::initTabBarController()
{
    const auto strongSelf = self<QNMovieTabBarC>();

    homeVC_ = UIViewController::createWithNibName<ZUHomePageViewController>(homeLayoutResourceName());
    auto home = containerFor(homeVC_, strongSelf);
    searchCodeVC_ = UIViewController::create<QNSearchCodeVC>();
    auto library = containerFor(searchCodeVC_, strongSelf);
    myCodeVC_ = UIViewController::create<QNAboutUsVC>();
    auto about = containerFor(myCodeVC_, strongSelf);

    // The order here is the tab index that the buttons' tags map to.
    setViewControllers({home, library, about});

    auto first = tabBtnArray_.empty() ? nullptr : tabBtnArray_.front();
    selectedBtn_ = first;
    if (first)
        first->setSelected(true);
}

void QNMovieTabBarC::buttonClickAction(QNTabBarItemBtn &button)
{
    const auto keep = self<QNMovieTabBarC>();
    lineImage_->setCenter(CGPointMake(button.center().x, lineImage_->center().y));
    // Runs before the early return, so tapping the already selected button still reselects its
    // tab; the tag minus 1000 gives the index, so tag 1002 selects tab 2.
    setSelectedIndex(button.tag() - kFirstButtonTag);
    auto previous = selectedBtn();
    // A tap on the selected button arrives only for the first button after start-up, which
    // initTabBarController leaves enabled; jumpToIndex can also land here. Either way nothing else
    // changes.
    if (previous.get() == &button)
        return;
    if (previous) {
        previous->setUserInteractionEnabled(true);
        previous->setSelected(false);
    }
    auto tapped = button.self<QNTabBarItemBtn>();
    selectedBtn_ = tapped;
    tapped->setUserInteractionEnabled(false);
    tapped->setSelected(true);
}

void QNMovieTabBarC::jumpToIndex(int index)
{
    Q_ASSERT_X(index >= 0 && index < int(kTitles.size()), "QNMovieTabBarC::jumpToIndex", "the index is 0, 1 or 2");
    // Looked up by tag among the bar's views; if the view found is not a tab button, or nothing is
    // found, the call does nothing.
    auto button = std::dynamic_pointer_cast<QNTabBarItemBtn>(baseBottomView_->viewWithTag(kFirstButtonTag + index));
    if (button)
        buttonClickAction(*button);
}

void QNMovieTabBarC::showTabBar()
{
    const double duration = systemBelow7() ? 0.29 : 0.35;
    // The pointer is copied into the block so the view lives until the animation ends.
    auto bar = baseBottomView_;
    UIView::animateWithDuration(duration, [bar] {
        // Unhidden at the start, because hiddenTabBar hides the bar only after its slide ends.
        bar->setHidden(false);
        bar->setFrame(shownBarFrame());
    });
}

void QNMovieTabBarC::hiddenTabBar()
{
    const double duration = systemBelow7() ? 0.25 : 0.35;
    const CGRect s = screenBounds();
    auto bar = baseBottomView_;
    // The top edge goes to the screen height plus 49, so y is 617 on a 568-point screen, a full
    // bar height below the bottom edge; the completion hides the bar whatever its finished flag
    // says.
    UIView::animateWithDuration(
        duration, [bar, s] { bar->setFrame(CGRectMake(0, s.size.height + kTabBarHeight, s.size.width, kTabBarHeight)); },
        [bar](bool) { bar->setHidden(true); });
}

void QNMovieTabBarC::willShowViewController(UINavigationController &, UIViewController &, bool) {}
