/*
 * Checks the toast view in two ways. QNToastSizing::boxSize turns a text's measured single-line
 * size into a box, and asks for a wrapped height only when the line is too wide. QNToast::create
 * builds a hidden, centred box that holds one label and adds it to the host. The fixture's run
 * loop is advanced by hand, so show(), the fade-in, the close at the given duration and the
 * fade-out with removal are each checked at set instants. Weak pointers show that, once the test's
 * own pointer is gone, something scheduled by show() keeps the toast alive until it is removed.
 */
#include "uikit/QNToast.h"
#include "uikit/QNToast_p.h"

#include "FrameTestCase.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

#include <cmath>

namespace {

class QNToastTest : public FrameTestCase {
protected:
    // Expects the toast's only subview to be its label. Gives null when there are no subviews or
    // the one subview is not a UILabel, so callers assert on the result before using it.
    static std::shared_ptr<UILabel> labelOf(const QNToast &toast)
    {
        EXPECT_EQ(toast.subviews().size(), 1u);
        return toast.subviews().empty() ? nullptr : std::dynamic_pointer_cast<UILabel>(toast.subviews().front());
    }
    // Reads the alpha shown on screen during an animation, as opposed to the model alpha() that
    // show() changes at once.
    static double presentedAlpha(const UIView &view) { return view.presentationAlpha(); }
};

// One boxSize case: the text's size measured on one line, the height the wrapped-text callback
// returns, and the box expected.
struct SizingCase {
    const char *what;
    CGSize singleLine;
    double wrappedHeight; // negative: the wrapped height must not be asked for
    CGSize box;
};

TEST(QNToastSizingTest, BoxFollowsTheMeasuredText)
{
    // Each side of the box is the text side rounded up plus 10 points of margin on each side, so
    // 74.3 x 17.9 gives 75 + 20 by 18 + 20 = 95 x 38. A width of 180 or more wraps: the width is
    // fixed at 200 and the wrapped height is rounded up, capped at 100 and given 20, so 36 gives
    // 56 and 560 gives 120. 17.0000001 gives 37 because it becomes exactly 17 as a float before
    // rounding up.
    const SizingCase cases[] = {
        {"short line", {74.3, 17.9}, -1, {95, 38}},
        {"just under the wrap width", {179.9, 17.9}, -1, {200, 38}},
        {"whole points stay", {75, 18}, -1, {95, 38}},
        {"narrowed to float first", {74.3, 17.0000001}, -1, {95, 37}},
        {"empty text", {0, 0}, -1, {20, 20}},
        {"wraps from exactly 180", {180, 17.9}, 36, {200, 56}},
        {"wrapped just under the cap", {400, 17.9}, 99.9, {200, 120}},
        {"wrapped at the cap", {400, 17.9}, 100, {200, 120}},
        {"wrapped past the cap", {4000, 17.9}, 560, {200, 120}},
    };
    for (const SizingCase &c : cases) {
        bool asked = false;
        // The callback records whether boxSize asked for the wrapped height, so the check below
        // can tell that it is asked only in the wrapping cases.
        const CGSize box = QNToastSizing::boxSize(c.singleLine, [&] {
            asked = true;
            return c.wrappedHeight;
        });
        EXPECT_EQ(box, c.box) << c.what;
        EXPECT_EQ(asked, c.wrappedHeight >= 0) << c.what;
    }
}

TEST_F(QNToastTest, BuiltInvisibleCentredInTheHostWithItsLabel)
{
    // This model gives the 320 x 480 host that the centring checks below divide by two.
    UIScreen::mainScreen()->setModel(QStringLiteral("iphone4"));
    auto window = makeWindow();
    // A sibling already in the host, so the check below proves the toast goes on top rather than
    // merely being the only subview.
    auto other = UIView::create(CGRectMake(0, 0, 10, 10));
    window->addSubview(other);

    auto toast = QNToast::create(window, QStringLiteral("已成功导入通讯录"), 1.5f);

    ASSERT_EQ(window->subviews().back(), toast) << "added above the host's other subviews at once";
    const CGRect frame = toast->frame();
    EXPECT_EQ(frame.size.width, std::floor(frame.size.width)) << "whole points";
    EXPECT_EQ(frame.size.height, std::floor(frame.size.height));
    EXPECT_LT(frame.size.width, 200) << "a short text stays on one line";
    EXPECT_EQ(frame.origin.x, (320 - frame.size.width) / 2);
    EXPECT_EQ(frame.origin.y, (480 - frame.size.height) / 2);
    // The toast is created hidden: alpha stays 0 until show().
    EXPECT_EQ(toast->alpha(), 0);
    EXPECT_EQ(toast->duration(), 1.5f);
    EXPECT_EQ(toast->layer()->cornerRadius(), 6);
    EXPECT_TRUE(toast->backgroundColor()->isEqual(UIColor::colorWithWhite(0, 0.8)));

    auto label = labelOf(*toast);
    ASSERT_TRUE(label);
    // The label is inset 10 points on every side, which is where the 20 added to each side of the
    // box comes from.
    EXPECT_EQ(label->frame(), CGRectMake(10, 10, frame.size.width - 20, frame.size.height - 20));
    EXPECT_EQ(label->text(), QStringLiteral("已成功导入通讯录"));
    EXPECT_TRUE(label->textColor()->isEqual(UIColor::whiteColor()));
    EXPECT_TRUE(label->backgroundColor()->isEqual(UIColor::clearColor()));
    EXPECT_TRUE(label->font()->isEqual(*UIFont::systemFontOfSize(15)));
    EXPECT_EQ(label->textAlignment(), NSTextAlignmentCenter);
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->lineBreakMode(), NSLineBreakByCharWrapping);
}

TEST_F(QNToastTest, LongTextsWrapAtTheFixedWidthUpToTheCap)
{
    auto window = makeWindow();
    const QString sentence = QStringLiteral("号段格式不正确，请输入以1开头的7位数字号段");
    auto twoLines = QNToast::create(window, sentence, 1.5f);
    // Twelve copies of the sentence wrap to far more than 100 points of height, so the box reaches
    // its cap of 200 x 120.
    auto capped = QNToast::create(window, sentence.repeated(12), 1.5f);

    EXPECT_EQ(twoLines->frame().size.width, 200);
    EXPECT_GT(twoLines->frame().size.height, 38);
    EXPECT_LT(twoLines->frame().size.height, 120);
    EXPECT_EQ(capped->frame().size, CGSizeMake(200, 120));
    // (320 - 200) / 2 = 60 and (568 - 120) / 2 = 224, so the host from makeWindow here is 320 x
    // 568.
    EXPECT_EQ(capped->frame().origin, CGPointMake(60, 224));
    EXPECT_EQ(labelOf(*capped)->frame(), CGRectMake(10, 10, 180, 100));
}

TEST_F(QNToastTest, EmptyTextGivesABoxOfMarginsOnly)
{
    auto window = makeWindow();
    auto toast = QNToast::create(window, QString(), 1.5f);
    // Only the margins remain: a 20 x 20 box at ((320 - 20) / 2, (568 - 20) / 2) = (150, 274).
    EXPECT_EQ(toast->frame(), CGRectMake(150, 274, 20, 20));
    EXPECT_EQ(labelOf(*toast)->text(), QString());
}

TEST_F(QNToastTest, FadesInStaysFadesOutAndIsRemoved)
{
    auto window = makeWindow();
    std::weak_ptr<QNToast> weak;
    {
        // The only strong pointer ends with this block; the weak one then tells whether anything
        // scheduled by show() still holds the toast.
        auto toast = QNToast::create(window, QStringLiteral("恭喜您, 已经导入成功."), 1.5f);
        weak = toast;
        toast->show();
        EXPECT_EQ(toast->alpha(), 1) << "the model value changes at once";
        EXPECT_EQ(presentedAlpha(*toast), 0);
    }
    // At 0.25 s, half-way through a 0.5 s fade-in, the shown alpha lies strictly between 0 and 1.
    loop().advance(0.25);
    ASSERT_FALSE(weak.expired());
    EXPECT_GT(presentedAlpha(*weak.lock()), 0.1);
    EXPECT_LT(presentedAlpha(*weak.lock()), 0.9);
    loop().advance(0.25);
    EXPECT_DOUBLE_EQ(presentedAlpha(*weak.lock()), 1);

    // 1.49 s after show().
    loop().advance(0.99);
    EXPECT_EQ(weak.lock()->alpha(), 1) << "fully shown until 1.5 s";
    // At 1.51 s the close has begun: the model alpha is already 0 while the shown alpha has barely
    // started to fall.
    loop().advance(0.02);
    EXPECT_EQ(weak.lock()->alpha(), 0) << "closing from 1.5 s";
    EXPECT_GT(presentedAlpha(*weak.lock()), 0.9);

    // At 1.98 s the 0.5 s fade-out is not yet over.
    loop().advance(0.47);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock()->superview(), window) << "still in the host during the fade-out";
    loop().advance(0.02);
    EXPECT_TRUE(weak.expired()) << "removed at 2.0 s, and nothing else holds it";
    EXPECT_TRUE(window->subviews().empty());
}

TEST_F(QNToastTest, CloseTimerFiresWhileTheUserDrags)
{
    auto window = makeWindow();
    std::weak_ptr<QNToast> weak;
    {
        auto toast = QNToast::create(window, QStringLiteral("提示"), 1.5f);
        weak = toast;
        toast->show();
    }
    // Tracking mode stands for the user dragging; the close must still happen in it.
    loop().setCurrentMode(NSRunLoopMode::Tracking);
    loop().advance(1.6);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock()->alpha(), 0) << "the timer runs in the common modes";
    loop().advance(0.5);
    EXPECT_TRUE(weak.expired());
}

TEST_F(QNToastTest, GivenDurationSetsWhenTheFadeOutStarts)
{
    auto window = makeWindow();
    auto toast = QNToast::create(window, QStringLiteral("提示"), 3.0f);
    toast->show();
    // The fade-out starts at the given 3.0 s rather than 1.5 s: the toast is still shown at 2.9 s,
    // closing at 3.1 s and gone by 3.6 s.
    loop().advance(2.9);
    EXPECT_EQ(toast->alpha(), 1);
    loop().advance(0.2);
    EXPECT_EQ(toast->alpha(), 0);
    loop().advance(0.5);
    EXPECT_FALSE(toast->superview());
}

TEST_F(QNToastTest, WithoutAHostNothingShowsAndTheToastStillCloses)
{
    std::weak_ptr<QNToast> weak;
    {
        auto toast = QNToast::create(nullptr, QStringLiteral("提示"), 1.5f);
        weak = toast;
        const CGSize box = toast->frame().size;
        // With no host there is nothing to centre in, so the expected origin is minus half the
        // box.
        EXPECT_EQ(toast->frame().origin, CGPointMake(-box.width / 2, -box.height / 2)) << "centred in a zero host";
        EXPECT_FALSE(toast->superview());
        toast->show();
    }
    // At 1.0 s the toast would already be gone if only the test's pointer had held it.
    loop().advance(1.0);
    EXPECT_FALSE(weak.expired()) << "its close timer holds it";
    // At 2.1 s both the close at 1.5 s and the 0.5 s fade-out are over.
    loop().advance(1.1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(QNToastTest, TwoToastsLieOverOneAnotherAndCloseOnTheirOwnTimers)
{
    auto window = makeWindow();
    auto first = QNToast::create(window, QStringLiteral("第一条"), 1.5f);
    first->show();
    // The second toast starts 0.3 s later, so its whole schedule runs 0.3 s behind the first.
    loop().advance(0.3);
    auto second = QNToast::create(window, QStringLiteral("第二条"), 1.5f);
    second->show();

    ASSERT_EQ(window->subviews().size(), 2u);
    EXPECT_EQ(window->subviews()[0], first);
    EXPECT_EQ(window->subviews()[1], second) << "the later above the earlier";
    // Same host and same centring, so the second lies exactly over the first.
    EXPECT_EQ(first->center(), second->center());

    loop().advance(1.75); // 2.05 s: the first is gone, the second fades out until 2.3 s
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(second->superview(), window);
    // At 2.35 s the second toast is past its removal at 2.3 s.
    loop().advance(0.3);
    EXPECT_FALSE(second->superview());
}

TEST_F(QNToastTest, ATapNeitherDismissesNorShortensIt)
{
    auto window = makeWindow();
    auto toast = QNToast::create(window, QStringLiteral("提示"), 1.5f);
    toast->show();
    loop().advance(0.6);
    // The tap comes at 0.6 s. At 1.45 s the toast is still fully shown and in the host, and by
    // 2.05 s it has left as if never touched.
    tap(toast->center());
    loop().advance(0.85);
    EXPECT_EQ(toast->alpha(), 1);
    EXPECT_EQ(toast->superview(), window);
    loop().advance(0.6);
    EXPECT_FALSE(toast->superview());
}

} // namespace
