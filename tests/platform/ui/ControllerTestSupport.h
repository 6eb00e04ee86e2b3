#pragma once
// Controllers that write their life-cycle calls into a shared log ("home:willAppear"), for the tests of the
// view controllers and their containers.

#include "UITestSupport.h"

#include "platform/ui/UIViewController.h"

#include <QStringList>

#include <memory>

class LoggingController : public UIViewController {
public:
    NS_CLASS_NAME(LoggingController)

    static std::shared_ptr<LoggingController> make(const QString &name, QStringList *log)
    {
        auto controller = NSObject::make<LoggingController>();
        controller->name_ = name;
        controller->log_ = log;
        controller->init();
        return controller;
    }

    void init() override
    {
        note(QStringLiteral("init"));
        UIViewController::init();
    }
    void initWithNibName(const std::optional<QString> &nibName, const NSBundle *bundle) override
    {
        note(QStringLiteral("initWithNibName"));
        UIViewController::initWithNibName(nibName, bundle);
    }
    void loadView() override
    {
        note(QStringLiteral("loadView"));
        UIViewController::loadView();
    }
    void viewDidLoad() override { note(QStringLiteral("viewDidLoad")); }
    void viewWillAppear(bool) override { note(QStringLiteral("willAppear")); }
    void viewDidAppear(bool) override { note(QStringLiteral("didAppear")); }
    void viewWillDisappear(bool) override { note(QStringLiteral("willDisappear")); }
    void viewDidDisappear(bool) override { note(QStringLiteral("didDisappear")); }

    const QString &name() const { return name_; }

private:
    void note(const QString &what)
    {
        if (log_)
            log_->append(name_ + u':' + what);
    }
    QString name_;
    QStringList *log_ = nullptr;
};

class ControllerTestCase : public UITestCase {
protected:
    // The log without the given entries' kinds (e.g. only the appearance calls).
    QStringList appearance() const
    {
        QStringList out;
        for (const QString &entry : log)
            if (entry.contains(QStringLiteral("Appear")) || entry.contains(QStringLiteral("Disappear")))
                out << entry;
        return out;
    }

    // A visible window whose root is `root`, with the root's appearance run.
    std::shared_ptr<UIWindow> show(const std::shared_ptr<UIViewController> &root)
    {
        auto window = makeWindow();
        window->setRootViewController(root);
        return window;
    }

    QStringList log;
};
