#include "platform/ui/UIWindow.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIViewController.h"

// The root's view fills the window from the moment it is set. The root appears (viewWillAppear, viewDidAppear)
// when the window is visible: at once when it already is, else at the end of the first run-loop turn that finds
// it visible (the turn after makeKeyAndVisible), since the window tells no one when it is shown.

namespace {

void appear(const std::shared_ptr<UIViewController> &controller)
{
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
}

void appearWhenVisible(const std::shared_ptr<UIWindow> &window, const std::shared_ptr<UIViewController> &controller)
{
    auto observerId = std::make_shared<int>(0);
    std::weak_ptr<UIWindow> weakWindow = window;
    std::weak_ptr<UIViewController> weakController = controller;
    *observerId = NSRunLoop::mainRunLoop().addTickObserver([weakWindow, weakController, observerId] {
        auto window = weakWindow.lock();
        auto controller = weakController.lock();
        if (!window || !controller || window->rootViewController() != controller) {
            NSRunLoop::mainRunLoop().removeTickObserver(*observerId);
            return;
        }
        if (window->isHidden())
            return;
        NSRunLoop::mainRunLoop().removeTickObserver(*observerId);
        appear(controller);
    });
}

} // namespace

std::shared_ptr<UIViewController> UIWindow::rootViewController() const
{
    return rootViewController_;
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller)
{
    if (controller == rootViewController_)
        return;
    auto keepAlive = self<UIWindow>();
    auto old = rootViewController_;
    rootViewController_ = controller;
    if (old && old->isViewLoaded()) {
        old->beginAppearanceTransition(false, false);
        if (old->view()->superview().get() == this)
            old->view()->removeFromSuperview();
        old->endAppearanceTransition();
    }
    if (!controller)
        return;
    auto view = controller->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(view);
    if (!isHidden())
        appear(controller);
    else
        appearWhenVisible(keepAlive, controller);
}
