/*
 * Checks two UIButton subclasses. Whatever type is asked for, buttonWithType gives a custom button
 * with a zero frame that reports its own class name. UIMultibleStateButton starts at state index 0
 * with no images or titles. UIDataButton holds one value of any type in args, and releases it when
 * the value is replaced or the button ends.
 */
#include "uikit/UIDataButton.h"
#include "uikit/UIMultibleStateButton.h"

#include <gtest/gtest.h>

namespace {

// Sets the flag it was given when it is destroyed, so the test can see when the button lets go of
// it.
struct Payload {
    explicit Payload(bool *freed) : freed(freed) {}
    ~Payload() { *freed = true; }
    bool *freed;
};

TEST(UIDataButtonTest, AnyTypeGivesACustomButtonOfTheClass)
{
    for (UIButtonType type : {UIButtonTypeCustom, UIButtonTypeSystem, UIButtonTypeContactAdd}) {
        const auto data = UIDataButton::buttonWithType(type);
        EXPECT_EQ(data->buttonType(), UIButtonTypeCustom);
        EXPECT_EQ(data->frame(), CGRectZero);
        EXPECT_EQ(data->className(), QStringLiteral("UIDataButton"));
        const auto multi = UIMultibleStateButton::buttonWithType(type);
        EXPECT_EQ(multi->buttonType(), UIButtonTypeCustom);
        EXPECT_EQ(multi->frame(), CGRectZero);
        EXPECT_EQ(multi->className(), QStringLiteral("UIMultibleStateButton"));
        EXPECT_EQ(multi->currentStateIndex(), 0);
        EXPECT_TRUE(multi->imgAry().empty());
        EXPECT_TRUE(multi->titleAry().empty());
    }
}

TEST(UIDataButtonTest, ArgsAreHeldUntilReplacedOrTheButtonEnds)
{
    bool firstFreed = false, secondFreed = false;
    auto button = UIDataButton::buttonWithType(UIButtonTypeCustom);
    EXPECT_FALSE(button->args().has_value());
    // The temporary shared_ptr ends with this call, so the copy in args is the payload's only
    // owner.
    button->setArgs(std::make_shared<Payload>(&firstFreed));
    EXPECT_FALSE(firstFreed);
    button->setArgs(std::make_shared<Payload>(&secondFreed));
    EXPECT_TRUE(firstFreed);
    EXPECT_FALSE(secondFreed);
    button.reset();
    EXPECT_TRUE(secondFreed);

    auto text = UIDataButton::create();
    // Plain values are held too, and are read back with std::any_cast of the same type.
    text->setArgs(QStringLiteral("13800138000"));
    EXPECT_EQ(std::any_cast<QString>(text->args()), QStringLiteral("13800138000"));
}

} // namespace
