#include "platform/ui/UIWindow.h"

#include "platform/ui/UIViewController.h"

// The root's view fills the window and the root appears (viewWillAppear, viewDidAppear) once the window is
// visible: at once when it already is, else inside the setHidden(false) that shows it (makeKeyAndVisible). Until
// then the root's view is not loaded.

namespace {

void install(UIWindow &window, const std::shared_ptr<UIViewController> &controller)
{
    auto view = controller->view();
    view->setFrame(window.bounds());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    window.addSubview(view);
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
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
    const auto keep = self<UIWindow>();
    auto old = rootViewController_;
    const bool oldInstalled = old && !rootViewControllerPending_;
    rootViewController_ = controller;
    rootViewControllerPending_ = false;
    if (oldInstalled && old->isViewLoaded()) {
        old->beginAppearanceTransition(false, false);
        if (old->view()->superview().get() == this)
            old->view()->removeFromSuperview();
        old->endAppearanceTransition();
    }
    if (!controller)
        return;
    if (isHidden())
        rootViewControllerPending_ = true;
    else
        install(*this, controller);
}

void UIWindow::windowDidBecomeVisible()
{
    if (!rootViewControllerPending_)
        return;
    rootViewControllerPending_ = false;
    auto controller = rootViewController_;
    install(*this, controller);
}
