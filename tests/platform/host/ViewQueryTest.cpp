/*
 * Tests ViewQuery, which gathers the text shown on screen. shownTexts lists each visible text with
 * its view and its on-screen rect after clipping, and find filters that list by text. tapTarget
 * picks which of several matches a touch would reach, and hitView reports the view that a point
 * hits. A text is left out when its view or an ancestor is hidden, when its presented alpha is 0,
 * or when it is clipped away or off screen. A field shows its placeholder only while it is empty,
 * and a tab bar gives one entry per titled item in its slot.
 */
#include "platform/host/ViewQuery.h"

#include "platform/ui/UITestSupport.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/UIColor.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<UILabel> label(const QString &text, CGRect frame)
{
    auto l = UILabel::create(frame);
    l->setText(text);
    return l;
}

std::shared_ptr<UIButton> button(const QString &title, CGRect frame)
{
    auto b = UIButton::buttonWithType(UIButtonTypeCustom);
    b->setFrame(frame);
    b->setTitle(title, UIControlStateNormal);
    return b;
}

class ViewQueryTest : public UITestCase {
protected:
    void SetUp() override
    {
        UITestCase::SetUp();
        window = makeWindow();
    }
    std::shared_ptr<UIWindow> window;
};

} // namespace

TEST(ViewQueryText, NormalizedDropsControlCharactersAndOuterSpace)
{
    struct Case {
        QString in, out;
    } cases[] = {
        {QStringLiteral("  刷 新"), QStringLiteral("刷 新")},
        {QStringLiteral("岚舟助手") + QString(5, QChar(0)), QStringLiteral("岚舟助手")},
        {QStringLiteral("两行\n文字"), QStringLiteral("两行文字")},
        {QStringLiteral("\t a b \r\n"), QStringLiteral("a b")},
        {QString(3, QChar(0)), QString()},
    };
    // Control characters are dropped anywhere in the text, including NULs and inner newlines
    // ("两行\n文字" becomes "两行文字"). Outer whitespace is trimmed while inner spaces stay, and text
    // made only of NULs becomes empty.
    for (const Case &c : cases)
        EXPECT_EQ(ViewQuery::normalized(c.in), c.out) << c.in.toStdString();
}

TEST_F(ViewQueryTest, OnlyWhatIsOnScreenIsShown)
{
    auto hidden = label(QStringLiteral("hidden"), CGRectMake(0, 100, 100, 20));
    hidden->setHidden(true);
    window->addSubview(hidden);
    auto parent = UIView::create(CGRectMake(0, 130, 100, 20));
    parent->setHidden(true);
    parent->addSubview(label(QStringLiteral("in hidden parent"), CGRectMake(0, 0, 100, 20)));
    window->addSubview(parent);
    auto clear = label(QStringLiteral("transparent"), CGRectMake(0, 160, 100, 20));
    clear->setAlpha(0);
    window->addSubview(clear);
    auto clipper = UIView::create(CGRectMake(0, 190, 100, 20));
    clipper->setClipsToBounds(true);
    clipper->addSubview(label(QStringLiteral("clipped away"), CGRectMake(0, 30, 100, 20)));
    clipper->addSubview(label(QStringLiteral("inside clip"), CGRectMake(50, 0, 100, 20)));
    window->addSubview(clipper);
    window->addSubview(label(QStringLiteral("off screen"), CGRectMake(0, 600, 100, 20)));
    window->addSubview(button(QStringLiteral("按钮"), CGRectMake(0, 220, 100, 40)));
    auto field = UITextField::create(CGRectMake(0, 270, 200, 30));
    field->setPlaceholder(QStringLiteral("请输入"));
    window->addSubview(field);
    window->layoutIfNeeded();

    QStringList shown;
    for (const ShownText &s : ViewQuery::shownTexts())
        shown << s.text;
    // This list is the reverse of the order in which the views were added, frontmost first.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("请输入"), QStringLiteral("按钮"), QStringLiteral("inside clip")}));

    // The part of a view outside a clipping ancestor is not on screen.
    const auto inside = ViewQuery::find(QStringLiteral("inside clip"));
    ASSERT_EQ(inside.size(), 1u);
    // The clipper spans x 0–100 at y 190. The label's x 50–150 is cut to 50–100, giving (50, 190,
    // 50, 20).
    EXPECT_EQ(inside[0].visible, CGRectMake(50, 190, 50, 20));

    // A field shows its placeholder only while it is empty.
    field->setText(QStringLiteral("138"));
    EXPECT_TRUE(ViewQuery::find(QStringLiteral("请输入")).empty());
    EXPECT_EQ(ViewQuery::find(QStringLiteral("138")).size(), 1u);
}

TEST_F(ViewQueryTest, FadingViewCountsOnceItsPresentationShows)
{
    auto note = label(QStringLiteral("note"), CGRectMake(0, 100, 100, 20));
    note->setAlpha(0);
    window->addSubview(note);
    // The model alpha becomes 1 at once, but the presented alpha starts at 0.
    UIView::animateWithDuration(1, [note] { note->setAlpha(1); });
    EXPECT_TRUE(ViewQuery::find(QStringLiteral("note")).empty()) << "the model is 1 but nothing shows yet";
    // Halfway through the animation the presented alpha is above 0, so the label counts as shown.
    NSRunLoop::mainRunLoop().advance(0.5);
    EXPECT_EQ(ViewQuery::find(QStringLiteral("note")).size(), 1u);
}

TEST_F(ViewQueryTest, TapTargetIsTheFrontmostViewATouchReaches)
{
    auto back = button(QStringLiteral("好"), CGRectMake(0, 100, 100, 40));
    auto front = button(QStringLiteral("好"), CGRectMake(50, 100, 100, 40));
    window->addSubview(back);
    window->addSubview(front);
    auto covered = label(QStringLiteral("under"), CGRectMake(0, 200, 100, 20));
    window->addSubview(covered);
    window->addSubview(UIView::create(CGRectMake(0, 190, 320, 40))); // takes touches over the label
    auto inButton = button(QStringLiteral("外"), CGRectMake(0, 300, 200, 40));
    inButton->addSubview(label(QStringLiteral("内"), CGRectMake(10, 10, 50, 20)));
    window->addSubview(inButton);
    window->layoutIfNeeded();

    // Both buttons read "好". The later one is on top and overlaps the earlier one over x 50–100.
    const auto twins = ViewQuery::find(QStringLiteral("好"));
    ASSERT_EQ(twins.size(), 2u);
    const ShownText *target = ViewQuery::tapTarget(twins);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->view, front);

    const auto under = ViewQuery::find(QStringLiteral("under"));
    // The plain view added after the label spans y 190–230 and covers the label at y 200–220, so
    // no touch reaches it and no target is returned.
    EXPECT_FALSE(ViewQuery::tapTarget(under));

    const auto inners = ViewQuery::find(QStringLiteral("内"));
    const ShownText *inner = ViewQuery::tapTarget(inners);
    ASSERT_TRUE(inner) << "a label that takes no touches is tapped through the button holding it";
    // The label sits at (10, 310, 50, 20), so its midpoint is (35, 320), and the touch there is
    // taken by the button holding it.
    EXPECT_EQ(ViewQuery::hitView({CGRectGetMidX(inner->visible), CGRectGetMidY(inner->visible)}), inButton);
}

TEST_F(ViewQueryTest, TabBarShowsEachItemTitleInItsSlot)
{
    // Three 100-point slots in a 200-point clipping parent: the third is clipped away.
    auto parent = UIView::create(CGRectMake(10, 400, 200, 49));
    parent->setClipsToBounds(true);
    auto bar = UITabBar::create(CGRectMake(0, 0, 300, 49));
    bar->setItems({UITabBarItem::create(QStringLiteral("首页"), nullptr, 0), UITabBarItem::create(std::nullopt, nullptr, 1),
                   UITabBarItem::create(QStringLiteral("关于"), nullptr, 2)});
    parent->addSubview(bar);
    window->addSubview(parent);
    auto untitled = UITabBar::create(CGRectMake(0, 300, 320, 49));
    untitled->setItems({UITabBarItem::create(QStringLiteral(" \t"), nullptr, 0)});
    window->addSubview(untitled);
    window->layoutIfNeeded();

    // Exactly one entry: the untitled item shows nothing, the third slot is clipped, and the
    // whitespace-only title normalizes to nothing.
    const auto shown = ViewQuery::shownTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].view, bar);
    EXPECT_EQ(shown[0].text, QStringLiteral("首页"));
    // The first slot spans x 0–100 of the bar, offset by the parent's (10, 400).
    EXPECT_EQ(shown[0].visible, CGRectMake(10, 400, 100, 49));
    EXPECT_TRUE(ViewQuery::find(QStringLiteral("关于")).empty());
}
