/*
 * Checks the top bar that screens build: its frame and the frames of its parts, all derived from
 * the screen width, the colours and font of its title and hairline, and the two optional buttons.
 * A button exists only after createLeftButtonWithTitle or createRightButtonWithTitle has been
 * called. The left button is disabled and shows a logo, so its target is never reached, while the
 * right one is an ordinary enabled title button. hiddenRightButton acts only on a right button
 * that already exists.
 */
#include "uikit/YWNavigationBarView.h"

#include "FrameTestCase.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace {

class YWNavigationBarViewTest : public FrameTestCase {
protected:
    // Four visible characters followed by five U+0000 characters, nine in all; the bar is expected
    // to hand all nine to its label unchanged.
    static QString productTitle() { return QStringLiteral("岚舟助手") + QString(5, QChar(u'\0')); }
};

TEST_F(YWNavigationBarViewTest, GeometryFollowsTheScreenWidth)
{
    // Expected frames per device model. For iphone5 (320 wide) the title x is (320 - 150) / 2 =
    // 85, the right button x is 320 - 52 = 268 and the hairline y is 64 - 0.5 = 63.5. For iphone6
    // (375 wide) the same formulas give 112.5, 323 and 63.5.
    struct Case {
        const char *model;
        CGRect bar, title, line, left, right, reframedRight;
    } cases[] = {
        {"iphone5", {{0, 0}, {320, 64}}, {{85, 27}, {150, 30}}, {{0, 63.5}, {320, 0.5}}, {{0, 20}, {44, 44}},
         {{268, 20}, {44, 44}}, {{252, 20}, {60, 44}}},
        {"iphone6", {{0, 0}, {375, 64}}, {{112.5, 27}, {150, 30}}, {{0, 63.5}, {375, 0.5}}, {{0, 20}, {44, 44}},
         {{323, 20}, {44, 44}}, {{307, 20}, {60, 44}}},
    };
    for (const Case &c : cases) {
        // Each model is set before its bar is created, so the bar's frames are taken from this
        // model's width.
        UIScreen::mainScreen()->setModel(QString::fromLatin1(c.model));
        const double w = UIScreen::mainScreen()->bounds().size.width;
        auto bar = YWNavigationBarView::create(productTitle());
        bar->createLeftButtonWithTitle(QString());
        bar->createRightButtonWithTitle(QStringLiteral("选择地区"));
        EXPECT_EQ(bar->frame(), c.bar) << c.model;
        EXPECT_EQ(bar->titleLabel()->frame(), c.title) << c.model;
        EXPECT_EQ(bar->line()->frame(), c.line) << c.model;
        EXPECT_EQ(bar->leftButton()->frame(), c.left) << c.model;
        EXPECT_EQ(bar->rightButton()->frame(), c.right) << c.model;
        bar->rightButton()->setFrame(CGRectMake(w - 68, 20, 60, 44)); // as the screens reframe it
        // The bar is expected to keep a frame set from outside as it is: w - 68 gives 252 on the
        // 320-point screen and 307 on the 375-point one.
        EXPECT_EQ(bar->rightButton()->frame(), c.reframedRight) << c.model;
    }
}

TEST_F(YWNavigationBarViewTest, BarTitleAndHairline)
{
    auto bar = YWNavigationBarView::create(productTitle());
    EXPECT_TRUE(bar->isOpaque());
    double r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(bar->backgroundColor()->getRed(&r, &g, &b, &a));
    EXPECT_DOUBLE_EQ(r, 31.0 / 225.0) << "31/225, not 31/255";
    EXPECT_DOUBLE_EQ(g, 184.0 / 255.0);
    EXPECT_DOUBLE_EQ(b, 1.0);
    EXPECT_DOUBLE_EQ(a, 1.0);

    const auto &title = bar->titleLabel();
    EXPECT_EQ(title->text(), productTitle());
    EXPECT_EQ(title->text()->size(), 9) << "the trailing U+0000 characters reach the label";
    EXPECT_TRUE(title->textColor()->isEqual(UIColor::whiteColor()));
    EXPECT_TRUE(title->backgroundColor()->isEqual(UIColor::clearColor()));
    EXPECT_TRUE(title->font()->isEqual(*UIFont::boldSystemFontOfSize(17)));
    EXPECT_EQ(title->textAlignment(), NSTextAlignmentCenter);
    EXPECT_EQ(title->numberOfLines(), 1) << "a long title stays on one line, cut by the label";

    EXPECT_TRUE(bar->line()->backgroundColor()->isEqual(UIColor::colorWithWhite(0, 0.2)));
    EXPECT_FALSE(bar->leftButton());
    EXPECT_FALSE(bar->rightButton());
    // Without any create...Button call the bar holds just the title and the hairline, in that
    // order.
    ASSERT_EQ(bar->subviews().size(), 2u);
    EXPECT_EQ(bar->subviews()[0], title);
    EXPECT_EQ(bar->subviews()[1], bar->line()) << "the hairline above the title";
}

TEST_F(YWNavigationBarViewTest, LeftButtonShowsTheLogoAndNeverReacts)
{
    auto bar = YWNavigationBarView::create(QStringLiteral("选择地区"));
    bar->createLeftButtonWithTitle(QString());
    const auto &left = bar->leftButton();
    ASSERT_TRUE(left);
    EXPECT_EQ(bar->subviews().back(), left) << "above the title and the hairline";
    EXPECT_EQ(left->buttonType(), UIButtonTypeCustom);
    EXPECT_FALSE(left->isEnabled());
    EXPECT_EQ(left->tag(), YWNavigationBarView::kLeftButtonTag);
    EXPECT_EQ(left->tag(), 99901);
    EXPECT_TRUE(left->isExclusiveTouch());
    EXPECT_TRUE(left->backgroundColor()->isEqual(UIColor::clearColor()));
    EXPECT_EQ(left->titleForState(UIControlStateNormal), QString());
    EXPECT_TRUE(left->titleLabel()->font()->isEqual(*UIFont::systemFontOfSize(15)));
    EXPECT_EQ(left->titleEdgeInsets(), UIEdgeInsetsMake(0, 10, 0, 0));
    EXPECT_TRUE(left->titleColorForState(UIControlStateNormal)->isEqual(UIColor::whiteColor()));
    EXPECT_TRUE(left->titleColorForState(UIControlStateHighlighted)->isEqual(UIColor::lightGrayColor()));

    const auto logo = UIImage::imageNamed(QStringLiteral("0app"));
    const auto back = UIImage::imageNamed(QStringLiteral("icon_jiantou_back.png"));
    ASSERT_TRUE(logo) << "bundle image 0app";
    ASSERT_TRUE(back) << "bundle image icon_jiantou_back.png";
    EXPECT_EQ(left->backgroundImageForState(UIControlStateNormal), back);
    // Because the left button is disabled, its disabled-state image (the logo) is the current one
    // and the normal-state arrow never shows.
    EXPECT_EQ(left->backgroundImageForState(UIControlStateDisabled), logo);
    EXPECT_EQ(left->currentBackgroundImage(), logo) << "the logo is what shows";

    int taps = 0;
    left->addTarget(nullptr, QStringLiteral("leftButtonClick"),
                    [&](NSObject *, UIControl &, UIEvent *) { ++taps; }, UIControlEventTouchUpInside);
    auto window = makeWindow();
    window->addSubview(bar);
    // (22, 42) is the centre of the left button's frame {0, 20, 44, 44}, so the tap lands on it
    // and only the disabled state keeps the count at zero.
    tap(CGPointMake(22, 42));
    EXPECT_EQ(taps, 0) << "a screen's go-back action is never sent";
}

TEST_F(YWNavigationBarViewTest, RightButtonIsAPlainEnabledTitleButton)
{
    auto bar = YWNavigationBarView::create(QStringLiteral("选择号段"));
    bar->createRightButtonWithTitle(QStringLiteral("选择地区"));
    const auto &right = bar->rightButton();
    ASSERT_TRUE(right);
    EXPECT_TRUE(right->isEnabled());
    EXPECT_EQ(right->tag(), 99902);
    EXPECT_TRUE(right->isExclusiveTouch());
    EXPECT_EQ(right->currentTitle(), QStringLiteral("选择地区"));
    EXPECT_FALSE(right->backgroundImageForState(UIControlStateNormal));
    EXPECT_EQ(right->titleEdgeInsets(), UIEdgeInsetsZero);
    EXPECT_TRUE(right->titleColorForState(UIControlStateNormal)->isEqual(UIColor::whiteColor()));
    EXPECT_TRUE(right->titleColorForState(UIControlStateHighlighted)->isEqual(UIColor::lightGrayColor()));

    int taps = 0;
    right->addTarget(nullptr, QStringLiteral("rightButtonClick"),
                     [&](NSObject *, UIControl &, UIEvent *) { ++taps; }, UIControlEventTouchUpInside);
    auto window = makeWindow();
    window->addSubview(bar);
    // On a 320-point-wide screen the right button spans x 268 to 312, so 290 = 268 + 22 is its
    // centre.
    tap(CGPointMake(290, 42));
    EXPECT_EQ(taps, 1);
}

TEST_F(YWNavigationBarViewTest, HiddenRightButtonTogglesOnlyAnExistingButton)
{
    auto bar = YWNavigationBarView::create(QStringLiteral("标题"));
    // Called before any right button exists: it must neither create one nor add a subview.
    bar->hiddenRightButton(true);
    EXPECT_FALSE(bar->rightButton());
    EXPECT_EQ(bar->subviews().size(), 2u);

    bar->createRightButtonWithTitle(QStringLiteral("刷新"));
    bar->hiddenRightButton(true);
    EXPECT_TRUE(bar->rightButton()->isHidden());
    bar->hiddenRightButton(false);
    EXPECT_FALSE(bar->rightButton()->isHidden());
}

} // namespace
