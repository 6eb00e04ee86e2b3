/*
 * Tests the launch path. UIApplicationMain hands control to the runner installed with
 * UIApplicationSetRunner and returns whatever the runner returns. The runner decides when to call
 * the launch callback. That callback makes the delegate class registered with ClassRegistry by
 * name, installs it and calls didFinishLaunchingWithOptions. UIApplicationLaunch is also checked
 * for the exact error messages it reports for unknown, wrong and unsupported classes.
 */
#include "ControllerTestSupport.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UIApplicationMain.h"

namespace {

class TestAppDelegate : public UIResponder, public UIApplicationDelegate {
public:
    NS_CLASS_NAME(TestAppDelegate)
    static std::shared_ptr<TestAppDelegate> create() { return NSObject::make<TestAppDelegate>(); }
    // A static counter, because the library makes the delegate instance by name and the test never
    // holds it before launch. The test resets it to 0 before launching.
    static int launches;
    bool didFinishLaunchingWithOptions(UIApplication &application, const QVariantMap &) override
    {
        ++launches;
        // This records whether the application already had this object as its delegate when
        // didFinishLaunchingWithOptions was called.
        sawItselfAsDelegate = application.delegate().get() == this;
        return true;
    }
    bool sawItselfAsDelegate = false;
};
int TestAppDelegate::launches = 0;

// It can be made by name but is not an application delegate, so launching with it must fail.
class NotADelegate : public NSObject {
public:
    NS_CLASS_NAME(NotADelegate)
    static std::shared_ptr<NotADelegate> create() { return NSObject::make<NotADelegate>(); }
    NotADelegate() = default;
};

class UIApplicationMainTest : public ControllerTestCase {
protected:
    void TearDown() override
    {
        // The runner lambda captures the test's locals by reference. Clearing it keeps a later
        // test from calling it after those locals are gone.
        UIApplicationSetRunner({});
        ControllerTestCase::TearDown();
    }
};

TEST_F(UIApplicationMainTest, MainHandsTheLaunchToTheRunnerWhichMakesTheDelegateByName)
{
    // registerClass returns a class value, and NSStringFromClass turns it back into the name to
    // pass to UIApplicationMain.
    const QString name = NSStringFromClass(ClassRegistry::registerClass<TestAppDelegate>(QStringLiteral("TestAppDelegate")));
    TestAppDelegate::launches = 0;
    int seenArgc = 0;
    UIApplicationSetRunner([&](int argc, char **, const std::function<bool()> &launch) {
        seenArgc = argc;
        EXPECT_EQ(TestAppDelegate::launches, 0); // the runner decides when
        // The launch callback's result picks the exit code: 7 if the launch succeeded, 1 if it
        // failed. UIApplicationMain returns that code unchanged.
        return launch() ? 7 : 1;
    });
    char arg0[] = "sorvane";
    char *argv[] = {arg0, nullptr};
    // std::nullopt as the principal class means the default application class.
    EXPECT_EQ(UIApplicationMain(1, argv, std::nullopt, name), 7);
    EXPECT_EQ(seenArgc, 1);
    EXPECT_EQ(TestAppDelegate::launches, 1);
    auto delegate = std::dynamic_pointer_cast<TestAppDelegate>(app()->delegate());
    ASSERT_TRUE(delegate);
    EXPECT_TRUE(delegate->sawItselfAsDelegate);
}

TEST_F(UIApplicationMainTest, UnknownOrWrongClassesLaunchNothing)
{
    ClassRegistry::registerClass<NotADelegate>(QStringLiteral("NotADelegate"));
    ClassRegistry::registerClass<TestAppDelegate>(QStringLiteral("TestAppDelegate"));
    const std::vector<std::tuple<std::optional<QString>, QString, QString>> cases{
        {std::nullopt, "NoSuchDelegate", "no class \"NoSuchDelegate\" can be made by name: register it with ClassRegistry"},
        {std::nullopt, "NotADelegate", "class \"NotADelegate\" is not an application delegate"},
        {QStringLiteral("MyApplication"), "TestAppDelegate",
         "unsupported application class \"MyApplication\": only UIApplication exists"},
    };
    // Each case must fail, report exactly its message and leave the application with no delegate.
    for (const auto &[principal, delegateName, message] : cases) {
        QString error;
        EXPECT_FALSE(UIApplicationLaunch(principal, delegateName, {}, &error));
        EXPECT_EQ(error, message);
        EXPECT_FALSE(app()->delegate());
    }
    QString error;
    // Naming UIApplication explicitly as the principal class is accepted.
    EXPECT_TRUE(UIApplicationLaunch(QStringLiteral("UIApplication"), QStringLiteral("TestAppDelegate"), {}, &error));
}

} // namespace
