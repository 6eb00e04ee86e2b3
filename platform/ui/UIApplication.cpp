/*
 * Holds the state of the one shared application: its delegate, shown windows, key window, first
 * responder, status bar, ignore count and touches in play. The instance is made on first use and
 * registers reset() with ProcessReset. startRuntime adds a run-loop tick observer that calls
 * layoutWindows. Windows report being shown or hidden through windowVisibilityChanged, which keeps
 * weak entries with a show order that windows() sorts by level on each call. The keyboard methods
 * forward to the first responder only when it implements UIKeyInput.
 */
#include "platform/ui/UIApplication.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/ProcessReset_p.h"
#include "platform/ui/UIPasteboard.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>

const std::shared_ptr<UIApplication> &UIApplication::sharedApplication()
{
    // The local static is initialised once, so the reset hook is registered only once. The hook
    // calls sharedApplication() when it runs, not while the instance is being built.
    static const std::shared_ptr<UIApplication> application = [] {
        ProcessReset::add(ProcessReset::Application, [] { sharedApplication()->reset(); });
        return NSObject::make<UIApplication>();
    }();
    return application;
}

void UIApplication::startRuntime()
{
    const auto &app = sharedApplication();
    // A nonzero observer handle means the observer is already installed, so later calls return
    // here.
    if (app->tickObserver_)
        return;
    // Layout closes every turn of the run loop, before the host renders.
    app->tickObserver_ = NSRunLoop::mainRunLoop().addTickObserver([] { sharedApplication()->layoutWindows(); });
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const
{
    // Keeps a pointer to each entry so the sort can read its show order. Hidden windows and
    // destroyed windows are left out.
    std::vector<std::pair<const WindowEntry *, std::shared_ptr<UIWindow>>> live;
    for (const auto &entry : windows_)
        if (auto window = entry.window.lock(); window && !window->isHidden())
            live.emplace_back(&entry, std::move(window));
    // Sorts by level first, then by show order. For example, level-0 windows shown as order 3 and
    // order 5, plus a level-1 window shown as order 1, come out as order 3, order 5, then the
    // level-1 window at the back of the vector, which is the front of the screen.
    std::stable_sort(live.begin(), live.end(), [](const auto &a, const auto &b) {
        if (a.second->windowLevel() != b.second->windowLevel())
            return a.second->windowLevel() < b.second->windowLevel();
        return a.first->order < b.first->order;
    });
    std::vector<std::shared_ptr<UIWindow>> result;
    result.reserve(live.size());
    for (auto &item : live)
        result.push_back(std::move(item.second));
    return result;
}

void UIApplication::windowVisibilityChanged(UIWindow &window, bool visible)
{
    // Expired entries are pruned first, so the search below compares only live windows.
    std::erase_if(windows_, [](const WindowEntry &e) { return e.window.expired(); });
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [&](const WindowEntry &e) { return e.window.lock().get() == &window; });
    if (visible) {
        // Showing a window that is already listed keeps its first order, so it does not move
        // forward.
        if (it == windows_.end())
            windows_.push_back({window.self<UIWindow>(), nextWindowOrder_++});
        return;
    }
    // A window that is hidden and then shown again gets a new, higher order, which puts it in
    // front of its level.
    if (it != windows_.end())
        windows_.erase(it);
    // A hidden key window hands the key status to the frontmost window still shown.
    if (keyWindow_.lock().get() == &window) {
        // back() is the frontmost shown window. With none left, the key window becomes empty.
        auto shown = windows();
        keyWindow_ = shown.empty() ? std::weak_ptr<UIWindow>() : std::weak_ptr<UIWindow>(shown.back());
    }
}

void UIApplication::windowLevelChanged(UIWindow &)
{
    // windows() orders by level when asked; nothing is cached.
}

void UIApplication::makeKey(const std::shared_ptr<UIWindow> &window)
{
    // Visibility is not checked here.
    keyWindow_ = window;
}

void UIApplication::setStatusBarHidden(bool hidden, bool animated)
{
    setStatusBarHidden(hidden, animated ? UIStatusBarAnimationFade : UIStatusBarAnimationNone);
}

void UIApplication::setStatusBarHidden(bool hidden, UIStatusBarAnimation animation)
{
    statusBarHidden_ = hidden;
    lastStatusBarAnimation_ = animation;
}

CGRect UIApplication::statusBarFrame() const
{
    if (statusBarHidden_)
        return CGRectZero;
    // Spans the main screen's width at kStatusBarHeight points. The status bar animation plays no
    // part in this rectangle.
    return {{0, 0}, {UIScreen::mainScreen()->bounds().size.width, kStatusBarHeight}};
}

void UIApplication::endIgnoringInteractionEvents()
{
    // The count stops at zero: two begins followed by three ends leave 0, not -1.
    if (ignoringInteractionEvents_ > 0)
        --ignoringInteractionEvents_;
}

bool UIApplication::insertText(const QString &text)
{
    auto responder = firstResponder();
    // The responder must also derive from UIKeyInput; a responder that takes no text yields false.
    auto input = dynamic_cast<UIKeyInput *>(responder.get());
    if (!input)
        return false;
    input->insertText(text);
    return true;
}

bool UIApplication::deleteBackward()
{
    auto responder = firstResponder();
    auto input = dynamic_cast<UIKeyInput *>(responder.get());
    if (!input)
        return false;
    input->deleteBackward();
    return true;
}

bool UIApplication::returnKey()
{
    auto responder = firstResponder();
    auto input = dynamic_cast<UIKeyInput *>(responder.get());
    if (!input)
        return false;
    input->returnKey();
    return true;
}

bool UIApplication::paste(const QString &text)
{
    // The text goes onto the pasteboard before the responder is checked, so it stays there even
    // when paste returns false.
    UIPasteboard::generalPasteboard()->setString(text);
    auto responder = firstResponder();
    auto input = dynamic_cast<UIKeyInput *>(responder.get());
    if (!input)
        return false;
    input->paste();
    return true;
}

void UIApplication::layoutWindows()
{
    // A layoutSubviews may ask for more layout; a second pass settles what the first one asked for, the rest
    // waits for the next turn. A pass over views that need nothing visits only the windows.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto &window : windows())
            window->layoutIfNeeded();
}

void UIApplication::reset()
{
    windows_.clear();
    keyWindow_.reset();
    firstResponder_.reset();
    touches_.clear();
    statusBarHidden_ = false;
    lastStatusBarAnimation_ = UIStatusBarAnimationNone;
    networkActivityIndicatorVisible_ = false;
    ignoringInteractionEvents_ = 0;
    // The old delegate is moved into a local, so it is destroyed when reset returns, after
    // everything else has been cleared.
    auto dropped = std::move(delegate_);
    delegate_.reset();
    UIView::setAnimationsEnabled(true);
}

std::shared_ptr<UIResponder> UIApplication::nextResponder() const
{
    // Null when there is no delegate or when the delegate is not a UIResponder.
    return std::dynamic_pointer_cast<UIResponder>(delegate_);
}
