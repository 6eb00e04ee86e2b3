/*
 * Exercises the by-name class registry. Platform classes are looked up by their name string and
 * answer kind-of and member-of questions along the inheritance chain. They make instances where
 * they are able to, and report when they are not. A test-local class registers itself with the
 * registration macro, and a subclass registers through an explicit call that returns the same
 * record when repeated.
 */
#include "platform/ui/ClassRegistry.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITransitionView.h"

#include <gtest/gtest.h>

namespace {

// The test checks `initialized` to see that making an instance by name goes through this class's
// `create`, not just through the default constructor.
class RegisteredThing : public NSObject {
public:
    NS_CLASS_NAME(RegisteredThing)
    static std::shared_ptr<RegisteredThing> create()
    {
        auto thing = NSObject::make<RegisteredThing>();
        thing->initialized = true;
        return thing;
    }
    bool initialized = false;
    RegisteredThing() = default;
};

// This subclass is not registered by the macro; the third test registers it by hand.
class RegisteredSubThing : public RegisteredThing {
public:
    NS_CLASS_NAME(RegisteredSubThing)
};

} // namespace

// The registration macro is used at namespace scope, outside the anonymous namespace.
NS_REGISTER_CLASS(RegisteredThing)

namespace {

TEST(ClassRegistryTest, PlatformClassesAreFoundByNameAndTestSubclasses)
{
    const NSClass *view = NSClassFromString(QStringLiteral("UIView"));
    const NSClass *transition = NSClassFromString(QStringLiteral("UITransitionView"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(transition);
    EXPECT_EQ(NSStringFromClass(*transition), QStringLiteral("UITransitionView"));

    auto transitionView = UITransitionView::create();
    auto label = UILabel::create();
    // Kind-of accepts the class itself and every superclass, while member-of accepts only the
    // exact class.
    EXPECT_TRUE(isKindOfClass(transitionView.get(), transition));
    EXPECT_TRUE(isKindOfClass(transitionView.get(), view));
    EXPECT_FALSE(isKindOfClass(label.get(), transition));
    EXPECT_TRUE(isMemberOfClass(transitionView.get(), transition));
    EXPECT_FALSE(isMemberOfClass(transitionView.get(), view));

    // An unknown name yields no class, and a null class or a null object makes kind-of false.
    // Every view is still a kind of NSObject.
    EXPECT_FALSE(NSClassFromString(QStringLiteral("UINoSuchView")));
    EXPECT_FALSE(isKindOfClass(label.get(), NSClassFromString(QStringLiteral("UINoSuchView"))));
    EXPECT_FALSE(isKindOfClass(nullptr, view));
    EXPECT_TRUE(isKindOfClass(label.get(), NSClassFromString(QStringLiteral("NSObject"))));
}

TEST(ClassRegistryTest, ClassesMakeInstancesByName)
{
    auto button = std::dynamic_pointer_cast<UIButton>(NSClassFromString(QStringLiteral("UIButton"))->create());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->buttonType(), UIButtonTypeCustom);
    auto tabs = NSClassFromString(QStringLiteral("UITabBarController"))->create();
    EXPECT_EQ(tabs->className(), QStringLiteral("UITabBarController"));
    // UIResponder is registered but cannot make instances, and its `create` then returns null
    // instead of an object.
    EXPECT_FALSE(NSClassFromString(QStringLiteral("UIResponder"))->canCreate());
    EXPECT_FALSE(NSClassFromString(QStringLiteral("UIResponder"))->create());
}

TEST(ClassRegistryTest, ApplicationClassesRegisterThemselves)
{
    const NSClass *cls = NSClassFromString(QStringLiteral("RegisteredThing"));
    ASSERT_TRUE(cls);
    auto thing = std::dynamic_pointer_cast<RegisteredThing>(cls->create());
    ASSERT_TRUE(thing);
    EXPECT_TRUE(thing->initialized);
    EXPECT_EQ(ClassRegistry::classForType<RegisteredThing>(), cls);

    // Registering the same type and name twice returns the same class record, which the address
    // comparison checks.
    const NSClass &sub = ClassRegistry::registerClass<RegisteredSubThing>(QStringLiteral("RegisteredSubThing"));
    EXPECT_EQ(&ClassRegistry::registerClass<RegisteredSubThing>(QStringLiteral("RegisteredSubThing")), &sub);
    auto subThing = NSObject::make<RegisteredSubThing>();
    // A subclass instance counts as a kind of the parent's class, but a parent instance is not a
    // kind of the subclass.
    EXPECT_TRUE(isKindOfClass(subThing.get(), cls));
    EXPECT_FALSE(isKindOfClass(thing.get(), &sub));
}

} // namespace
