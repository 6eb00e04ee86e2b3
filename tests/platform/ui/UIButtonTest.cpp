/*
 * Tests UIButton's per-state values and its layout. Each title, title color and image is looked up
 * for the current state, and a state with no value of its own falls back to the normal one. The
 * image and title are centred as one row inside the content rect, and the title, content and
 * alignment settings move them. The title label and image view become subviews only once there is
 * content for them. The tests also check that a tap runs the button's action and that sizeThatFits
 * wraps the image plus insets.
 */
#include "UITestSupport.h"

#include "platform/graphics/NSString+Drawing.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QBuffer>
#include <QImage>

namespace {

class UIButtonTest : public UITestCase {};

// The image is encoded to PNG bytes and loaded with imageWithData, so every image here comes
// through the data path with a known size of w by h.
std::shared_ptr<UIImage> imageOfSize(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return UIImage::imageWithData(data);
}

// Drives the button into a state through its properties.
void enter(UIButton &button, UIControlState state)
{
    // The state is built from three properties. Enabled is the inverse of the Disabled bit.
    button.setHighlighted(state & UIControlStateHighlighted);
    button.setEnabled(!(state & UIControlStateDisabled));
    button.setSelected(state & UIControlStateSelected);
}

TEST_F(UIButtonTest, StatesWithoutTheirOwnValueFallBackToNormal)
{
    // The combined selected|highlighted state is one of the five states tried.
    const UIControlState states[] = {UIControlStateNormal, UIControlStateHighlighted, UIControlStateDisabled,
                                     UIControlStateSelected, UIControlStateSelected | UIControlStateHighlighted};
    // Which states have a title of their own in each case; the others show "normal".
    struct Case {
        const char *name;
        std::vector<UIControlState> own;
    };
    const Case cases[] = {
        {"normal only", {}},
        {"highlighted and selected", {UIControlStateHighlighted, UIControlStateSelected}},
        {"selected|highlighted", {UIControlStateSelected | UIControlStateHighlighted}},
        {"disabled", {UIControlStateDisabled}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(QStringLiteral("normal"), UIControlStateNormal);
        auto image = imageOfSize(4, 4);
        button->setImage(image, UIControlStateNormal);
        // Only the states listed in own get a title and a red title color. Every other state must
        // show the normal title and the default color.
        for (UIControlState s : c.own) {
            button->setTitle(QStringLiteral("own %1").arg(s), s);
            button->setTitleColor(UIColor::redColor(), s);
        }
        for (UIControlState s : states) {
            SCOPED_TRACE(s);
            // The match is exact. In the "highlighted and selected" case, the selected|highlighted
            // state is not in the list, so it is expected to show "normal" rather than either
            // single state's title.
            const bool own = std::find(c.own.begin(), c.own.end(), s) != c.own.end();
            enter(*button, s);
            ASSERT_EQ(button->state(), s);
            EXPECT_EQ(button->currentTitle(), own ? QStringLiteral("own %1").arg(s) : QStringLiteral("normal"));
            // White is the color expected for states without a color of their own, which is the
            // normal color of a custom button.
            EXPECT_TRUE(button->currentTitleColor()->isEqual(own ? UIColor::redColor() : UIColor::whiteColor()));
            // The image is set only for normal, so every state shows that same image.
            EXPECT_EQ(button->currentImage(), image);
            EXPECT_EQ(button->titleLabel()->text(), button->currentTitle());
        }
    }
}

TEST_F(UIButtonTest, ClearingAStatesValueFallsBackAgainAndNilNormalMeansNone)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    // A new button has no title and no background image.
    EXPECT_EQ(button->currentTitle(), std::nullopt);
    EXPECT_EQ(button->currentBackgroundImage(), nullptr);
    button->setTitle(QStringLiteral("a"), UIControlStateNormal);
    button->setTitle(QStringLiteral("b"), UIControlStateSelected);
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), QStringLiteral("b"));
    button->setTitle(std::nullopt, UIControlStateSelected);
    EXPECT_EQ(button->currentTitle(), QStringLiteral("a"));
    button->setTitle(QString(), UIControlStateSelected); // "" is a title of its own
    EXPECT_EQ(button->currentTitle(), QString());
}

TEST_F(UIButtonTest, ImageAndTitleAreCentredAsOneRowAndInsetsMoveThem)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 200, 60));
    button->setImage(imageOfSize(20, 10), UIControlStateNormal);
    button->setTitle(QStringLiteral("标题"), UIControlStateNormal);
    const CGSize title = NSStringDrawing::sizeWithFont(QStringLiteral("标题"), *button->titleLabel()->font());
    const CGRect content = button->contentRectForBounds(button->bounds());
    // The row is the 20-wide image followed by the title, centred in 200. For a 30-wide title,
    // rowStart is (200 - 20 - 30) / 2 = 75.
    const double rowStart = (200 - 20 - title.width) / 2;

    // The image's y of 25 centres its height of 10 in 60.
    EXPECT_EQ(button->imageRectForContentRect(content), CGRectMake(rowStart, 25, 20, 10));
    const CGRect titleRect = button->titleRectForContentRect(content);
    EXPECT_EQ(titleRect.origin.x, rowStart + 20);
    EXPECT_EQ(titleRect.size, title);
    EXPECT_EQ(titleRect.origin.y, (60 - title.height) / 2);

    button->layoutIfNeeded();
    // Layout places the label and image view exactly at the rects the rect methods return.
    EXPECT_EQ(button->titleLabel()->frame(), titleRect);
    EXPECT_EQ(button->imageView()->frame(), CGRectMake(rowStart, 25, 20, 10));

    // A left inset of 10 on a centred title moves it by 5; on a left-aligned one by 10.
    button->setTitleEdgeInsets(UIEdgeInsetsMake(0, 10, 0, 0));
    EXPECT_EQ(button->titleRectForContentRect(content).origin.x, rowStart + 20 + 5);
    button->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    // Left-aligned, the image starts at 0 and the title follows it, shifted by the whole inset: 20
    // + 10.
    EXPECT_EQ(button->titleRectForContentRect(content).origin.x, 10 + 20);
    EXPECT_EQ(button->imageRectForContentRect(content).origin.x, 0);

    // Content insets shrink the area for both.
    button->setContentEdgeInsets(UIEdgeInsetsMake(0, 7, 0, 0));
    const CGRect inset = button->contentRectForBounds(button->bounds());
    // A left content inset of 7 leaves 200 - 7 = 193 points of width, starting at x 7.
    EXPECT_EQ(inset, CGRectMake(7, 0, 193, 60));
    EXPECT_EQ(button->imageRectForContentRect(inset).origin.x, 7);
}

TEST_F(UIButtonTest, TitleAndImageViewsJoinTheSubviewsOnlyWithContent)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    // With no content there are no subviews. A background image alone adds none either.
    EXPECT_TRUE(button->subviews().empty());
    button->setBackgroundImage(imageOfSize(4, 4), UIControlStateNormal);
    EXPECT_TRUE(button->subviews().empty());
    button->setTitle(QStringLiteral("x"), UIControlStateNormal);
    ASSERT_EQ(button->subviews().size(), 1u);
    EXPECT_EQ(button->subviews()[0], button->titleLabel());
    // The label takes no touches: a tap on the title reaches the button.
    button->setFrame(CGRectMake(0, 0, 100, 40));
    button->layoutIfNeeded();
    // A hit test at the label's centre returns the button itself, not the label.
    EXPECT_EQ(button->hitTest(button->titleLabel()->center(), nullptr), button);
}

TEST_F(UIButtonTest, TapOnATitledButtonRunsItsAction)
{
    auto window = makeWindow();
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 20, 44, 44));
    button->setTitle(QStringLiteral("关于"), UIControlStateNormal);
    window->addSubview(button);
    // Queued loop work is run before the touch begins.
    loop().runPending();
    int taps = 0;
    button->addTarget(nullptr, {}, [&](NSObject *, UIControl &, UIEvent *) { ++taps; }, UIControlEventTouchUpInside);
    // (22, 42) is the centre of the 44 by 44 frame that starts at y 20.
    auto touch = press(CGPointMake(22, 42));
    // While the finger is down, the title color is the one for the highlighted state.
    EXPECT_EQ(button->currentTitleColor(), button->titleColorForState(UIControlStateHighlighted));
    release(touch);
    EXPECT_EQ(taps, 1);
}

TEST_F(UIButtonTest, SizeThatFitsWrapsImageTitleAndInsets)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setImage(imageOfSize(20, 30), UIControlStateNormal);
    button->setContentEdgeInsets(UIEdgeInsetsMake(1, 2, 3, 4));
    // No title is set, so the size is the 20 by 30 image plus the insets: 20 + 2 + 4 = 26 wide and
    // 30 + 1 + 3 = 34 high.
    EXPECT_EQ(button->sizeThatFits(CGSizeZero), CGSizeMake(26, 34));
}

} // namespace
