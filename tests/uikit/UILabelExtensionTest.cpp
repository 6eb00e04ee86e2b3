/*
 * Tests the label helpers: two factory methods that set frame, font, colours, alignment and
 * shadow; three vertical-alignment calls that resize a label's frame to its measured text height;
 * and a timed setText that shows a text for a given time and then puts the earlier one back. Each
 * SetUp switches the main run loop to a virtual clock, so advance moves time forward by exactly
 * the given seconds and fires whatever falls due, with no real waiting. The reverts are checked
 * against a second call, tracking mode, a second label and the label's lifetime.
 */
#include "uikit/UILabelExtension.h"

#include "uikit/NSStringExtension.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

class UILabelExtensionTest : public ::testing::Test {
protected:
    void SetUp() override { loop().useVirtualClock(true); }
    static NSRunLoop &loop() { return NSRunLoop::mainRunLoop(); }

    // The fixed 100 by 30 frame gives every text the same width to lay out in.
    static std::shared_ptr<UILabel> labelWithText(const QString &text)
    {
        auto label = UILabel::create(CGRectMake(0, 0, 100, 30));
        label->setText(text);
        return label;
    }
    // The texts the label shows, sampled every 0.1 s over `seconds`, without repeats.
    static QStringList textsOver(const UILabel &label, double seconds)
    {
        QStringList seen;
        // The sample count is seconds times ten, rounded to the nearest whole number. For example,
        // 3 s gives int(30.5) = 30 samples, at 0, 0.1, … 2.9 s. The +0.5 keeps float error such as
        // 29.9999 from dropping a sample. Each sample is read before its advance, so the loop ends
        // having moved exactly `seconds`.
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i) {
            // A nil text is recorded as "(nil)", so it shows up as its own entry in the sequence.
            const QString text = label.text().value_or(QStringLiteral("(nil)"));
            // Only changes are recorded, so the list reads as the order in which texts appeared.
            if (seen.isEmpty() || seen.last() != text)
                seen.append(text);
            loop().advance(0.1);
        }
        return seen;
    }
};

TEST_F(UILabelExtensionTest, Factories)
{
    const auto white = UILabelExtension::whiteLabelWithSize(14, CGRectMake(1, 2, 30, 40));
    EXPECT_EQ(white->frame(), CGRectMake(1, 2, 30, 40));
    EXPECT_EQ(white->font()->fontName(), QStringLiteral("Helvetica"));
    EXPECT_EQ(white->font()->pointSize(), 14);
    EXPECT_TRUE(white->textColor()->isEqual(UIColor::whiteColor()));
    EXPECT_TRUE(white->backgroundColor()->isEqual(UIColor::clearColor()));

    const auto title = UILabelExtension::tittleViewLabelWithFrame(CGRectMake(0, 0, 200, 44), QStringLiteral("标题"));
    EXPECT_EQ(title->frame(), CGRectMake(0, 0, 200, 44));
    EXPECT_EQ(title->text(), QStringLiteral("标题"));
    EXPECT_TRUE(title->textColor()->isEqual(UIColor::colorWithRed(1, 1, 1, 1)));
    EXPECT_TRUE(title->backgroundColor()->isEqual(UIColor::clearColor()));
    EXPECT_EQ(title->textAlignment(), NSTextAlignmentCenter);
    EXPECT_EQ(title->font()->fontName(), QStringLiteral("Helvetica-Bold"));
    EXPECT_TRUE(title->font()->isBold());
    EXPECT_EQ(title->font()->pointSize(), 18);
    EXPECT_TRUE(title->shadowColor()->isEqual(UIColor::blackColor()));
    EXPECT_EQ(title->shadowOffset(), CGSizeMake(0, -1));
    // A nil title leaves the label's text nil rather than an empty string.
    EXPECT_FALSE(UILabelExtension::tittleViewLabelWithFrame(CGRectZero, std::nullopt)->text());
}

TEST_F(UILabelExtensionTest, HeightFitting)
{
    auto label = UILabel::create();
    label->setNumberOfLines(0);
    label->setText(QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"));
    label->setFrame(CGRectMake(10, 20, 100, 100));
    // This is the reference height. It uses the same measuring call with width 100, a
    // near-unbounded height of 333333 and 0 lines, meaning no line limit. The alignment calls are
    // expected to produce this value.
    const double h =
        NSStringExtension::heightForString(label->text(), CGSizeMake(100, 333333), label->font(), 0).size.height;
    // These guards keep the cases below meaningful: the thirty characters must take real height in
    // 100 points and must not reach the 333333 cap.
    ASSERT_GT(h, 40);
    ASSERT_LT(h, 333333);

    // Each row gives the expected frames for one starting height. With 60 spare points, the top
    // call keeps y 20 and shrinks the height to h. The bottom call moves y to 20+60 = 80, so the
    // bottom edge stays put. The centre call keeps y 20 with height h. When the frame is 30 short,
    // top and bottom leave it unchanged, while centre still sets height h.
    const struct {
        double height;
        CGRect top, bottom, certer;
    } cases[] = {
        {h + 60, CGRectMake(10, 20, 100, h), CGRectMake(10, 80, 100, h), CGRectMake(10, 20, 100, h)},
        {h, CGRectMake(10, 20, 100, h), CGRectMake(10, 20, 100, h), CGRectMake(10, 20, 100, h)},
        {h - 30, CGRectMake(10, 20, 100, h - 30), CGRectMake(10, 20, 100, h - 30), CGRectMake(10, 20, 100, h)},
    };
    for (const auto &c : cases) {
        // Each alignment starts again from the same frame, because every call rewrites it.
        label->setFrame(CGRectMake(10, 20, 100, c.height));
        UILabelExtension::verticalAlignmentTop(*label);
        EXPECT_EQ(label->frame(), c.top) << c.height;
        label->setFrame(CGRectMake(10, 20, 100, c.height));
        UILabelExtension::verticalAlignmentBottom(*label);
        EXPECT_EQ(label->frame(), c.bottom) << c.height;
        label->setFrame(CGRectMake(10, 20, 100, c.height));
        UILabelExtension::verticalAlignmentCerter(*label);
        EXPECT_EQ(label->frame(), c.certer) << c.height;
    }

    // The label's line count limits the measurement; no text measures 0.
    label->setNumberOfLines(1);
    label->setFrame(CGRectMake(10, 20, 100, 100));
    UILabelExtension::verticalAlignmentTop(*label);
    // With one line allowed, the frame height equals the one-line measurement, which falls below
    // the multi-line h.
    EXPECT_EQ(label->frame().size.height,
              NSStringExtension::heightForString(label->text(), CGSizeMake(100, 333333), label->font(), 1).size.height);
    EXPECT_LT(label->frame().size.height, h);
    label->setText(std::nullopt);
    UILabelExtension::verticalAlignmentCerter(*label);
    EXPECT_EQ(label->frame(), CGRectMake(10, 20, 100, 0));
}

TEST_F(UILabelExtensionTest, TemporaryTextComesBackAfterItsTime)
{
    auto label = labelWithText(QStringLiteral("A"));
    // This shows B for 2 seconds and keeps the earlier A to put back.
    UILabelExtension::setText(*label, QStringLiteral("B"), 2);
    EXPECT_EQ(label->text(), QStringLiteral("B"));
    // At 1.999 s the revert has not fired. The last 0.001 s brings time to exactly 2 s, so the
    // revert fires on its due time, not after it.
    loop().advance(1.999);
    EXPECT_EQ(label->text(), QStringLiteral("B"));
    loop().advance(0.001);
    EXPECT_EQ(label->text(), QStringLiteral("A"));

    // A label without text gets its nil back.
    auto empty = UILabel::create();
    UILabelExtension::setText(*empty, QStringLiteral("B"), 1);
    loop().advance(1);
    EXPECT_FALSE(empty->text());
}

TEST_F(UILabelExtensionTest, SecondCallPutsTheEarlierTextBackFirst)
{
    auto label = labelWithText(QStringLiteral("A"));
    UILabelExtension::setText(*label, QStringLiteral("B"), 2);
    loop().advance(1);
    // The second call, at 1 s, comes while B is still showing. By the test's name, it puts A back
    // before showing C, so A is the text its own revert restores.
    UILabelExtension::setText(*label, QStringLiteral("C"), 2);
    EXPECT_EQ(label->text(), QStringLiteral("C"));
    // Sampled from 1 s to 4 s, the label goes from C to A and to nothing else.
    EXPECT_EQ(textsOver(*label, 3), (QStringList{"C", "A"}));
    loop().advance(5);
    EXPECT_EQ(label->text(), QStringLiteral("A")) << "B never comes back";

    // The revert keeps the label alive until it has run.
    std::weak_ptr<UILabel> weak;
    {
        auto transient = labelWithText(QStringLiteral("A"));
        weak = transient;
        UILabelExtension::setText(*transient, QStringLiteral("B"), 1);
    }
    // The local pointer is gone here, so the pending revert is what keeps the label alive.
    EXPECT_FALSE(weak.expired());
    loop().advance(1);
    // Once the revert has run at 1 s, nothing holds the label any more.
    EXPECT_TRUE(weak.expired());
}

TEST_F(UILabelExtensionTest, RevertWaitsWhileAScrollViewIsDragged)
{
    auto label = labelWithText(QStringLiteral("A"));
    UILabelExtension::setText(*label, QStringLiteral("B"), 1);
    // Tracking mode holds the due revert back, even 3 s after it fell due. The first advance after
    // returning to the default mode runs it.
    loop().setCurrentMode(NSRunLoopMode::Tracking);
    loop().advance(3);
    EXPECT_EQ(label->text(), QStringLiteral("B"));
    loop().setCurrentMode(NSRunLoopMode::Default);
    loop().advance(0.01);
    EXPECT_EQ(label->text(), QStringLiteral("A"));
}

TEST_F(UILabelExtensionTest, TemporaryTextOnASecondLabelEndsTheFirstOnItsOwnLabel)
{
    auto first = labelWithText(QStringLiteral("A"));
    auto second = labelWithText(QStringLiteral("X"));
    UILabelExtension::setText(*first, QStringLiteral("B"), 2);
    loop().advance(1);
    UILabelExtension::setText(*second, QStringLiteral("Y"), 2);
    // Starting timed text on the second label ends the first label's timed text at once, so the
    // first label shows A again at 1 s.
    EXPECT_EQ(first->text(), QStringLiteral("A"));
    EXPECT_EQ(second->text(), QStringLiteral("Y"));
    loop().advance(2);
    // At 3 s the second label is back to X and the first label stays A: no text crosses from one
    // label to the other.
    EXPECT_EQ(first->text(), QStringLiteral("A"));
    EXPECT_EQ(second->text(), QStringLiteral("X"));
}

TEST_F(UILabelExtensionTest, RevertTextSetsTheText)
{
    auto label = labelWithText(QStringLiteral("A"));
    // revertText sets the text directly. That text is then what a later timed setText saves and
    // brings back.
    UILabelExtension::revertText(*label, QStringLiteral("Z"));
    EXPECT_EQ(label->text(), QStringLiteral("Z"));
    UILabelExtension::setText(*label, QStringLiteral("B"), 1);
    loop().advance(1);
    EXPECT_EQ(label->text(), QStringLiteral("Z"));
}

} // namespace
