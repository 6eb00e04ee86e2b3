/*
 * Renders small view trees with Renderer and checks the result by probing single pixels or by
 * comparing with stored reference images through matchesReference. Each test builds its views in a
 * UITestCase fixture that holds one Renderer. renderView draws one view tree at a given scale,
 * while renderScreen draws the whole screen with its status bar. Most renders use scale 2, which
 * the at helper assumes when it turns points into pixels. The animation tests advance the main run
 * loop between renders and check isAnimating to see whether a render found something still moving.
 */
#include "platform/host/Renderer.h"

#include "ReferenceImage.h"

#include "platform/ui/UITestSupport.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CABasicAnimation.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Opaque unless an alpha is given.
std::shared_ptr<UIColor> rgb(double r, double g, double b, double a = 1) { return UIColor::colorWithRed(r, g, b, a); }

// A plain view with a background colour, the building block of most trees here.
std::shared_ptr<UIView> box(CGRect frame, std::shared_ptr<UIColor> color)
{
    auto v = UIView::create(frame);
    v->setBackgroundColor(std::move(color));
    return v;
}

// The colour at a point given in points, for an image at scale 2.
QColor at(const QImage &image, double x, double y) { return image.pixelColor(int(x * 2), int(y * 2)); }

::testing::AssertionResult near(QColor actual, QColor expected, int tolerance = 3)
{
    // Takes the largest of the three channel differences and compares it with the tolerance; alpha
    // is not compared.
    const int d = std::max({std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
                            std::abs(actual.blue() - expected.blue())});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.name().toStdString() << ", expected "
                                         << expected.name().toStdString();
}

// An image drawn in code: left half red, right half blue, w × h pixels at the given scale.
std::shared_ptr<UIImage> halves(int w, int h, double scale)
{
    // ARGB32 keeps the colours exact. The split is at w / 2 with integer division, so an odd width
    // gives its extra column to the blue half.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixelColor(x, y, Qt::blue);
    // The scale turns pixels into points: 40 × 20 pixels at scale 2 make a 20 × 10 point image.
    return UIImage::imageWithCGImage(CGImage::create(image), scale);
}

class RendererTest : public UITestCase {
protected:
    // Each test gets its own fixture, and so a fresh renderer.
    Renderer renderer;
};

} // namespace

TEST_F(RendererTest, BackgroundsHiddenClippingCornersAndBorders)
{
    auto root = box(CGRectMake(0, 0, 100, 100), UIColor::whiteColor());
    root->addSubview(box(CGRectMake(10, 10, 30, 30), rgb(1, 0, 0)));
    auto hidden = box(CGRectMake(50, 10, 30, 30), rgb(0, 0, 1));
    hidden->setHidden(true);
    root->addSubview(hidden);

    // The green child starts at (20, 20) inside the 30-point clipper and is 30 points wide, so
    // only its first 10 points in each direction lie inside the parent; in root points it covers x
    // 30 to 40.
    auto clipper = box(CGRectMake(10, 50, 30, 30), rgb(0, 0, 0));
    clipper->setClipsToBounds(true);
    clipper->addSubview(box(CGRectMake(20, 20, 30, 30), rgb(0, 1, 0)));
    root->addSubview(clipper);

    // A corner radius of 10 leaves the point (50.5, 50.5) outside the curve, where white shows
    // through; the 2-point red border covers y 50 to 52 along the top edge.
    auto rounded = box(CGRectMake(50, 50, 40, 40), rgb(0, 0, 0));
    rounded->layer()->setCornerRadius(10);
    rounded->layer()->setBorderWidth(2);
    rounded->layer()->setBorderColor(rgb(1, 0, 0));
    root->addSubview(rounded);

    // Scale 2 doubles the 100-point root to 200 pixels.
    const QImage image = renderer.renderView(*root, 2);
    ASSERT_EQ(image.size(), QSize(200, 200));
    struct Probe {
        double x, y;
        QColor expected;
        const char *what;
    } probes[] = {
        {25, 25, Qt::red, "plain background"},
        {65, 25, Qt::white, "hidden view draws nothing"},
        {15, 55, Qt::black, "clipping parent"},
        {35, 75, Qt::green, "child inside the parent's bounds"},
        {45, 75, Qt::white, "child cut at the parent's edge"},
        {50.5, 50.5, Qt::white, "rounded corner left out"},
        {70, 70, Qt::black, "inside the rounded box"},
        {70, 50.5, Qt::red, "border along the top edge"},
        {70, 52.5, Qt::black, "inside the 2-point border"},
    };
    for (const Probe &p : probes)
        EXPECT_TRUE(near(at(image, p.x, p.y), p.expected)) << p.what;
}

TEST_F(RendererTest, AlphaAppliesToTheGroupNotToEachView)
{
    auto root = box(CGRectMake(0, 0, 60, 20), UIColor::whiteColor());
    // The group and its child are both opaque black, and the 0.5 alpha is applied once to the
    // composite, so the overlapping part is the same grey (about 128) as the rest rather than
    // darker.
    auto group = box(CGRectMake(0, 0, 40, 20), rgb(0, 0, 0));
    group->setAlpha(0.5);
    group->addSubview(box(CGRectMake(20, 0, 20, 20), rgb(0, 0, 0)));
    root->addSubview(group);
    auto faint = box(CGRectMake(40, 0, 20, 20), rgb(0, 0, 0));
    // 0.005 × 255 is about 1.3, within the tolerance of 2 from white.
    faint->setAlpha(0.005);
    root->addSubview(faint);

    const QImage image = renderer.renderView(*root, 2);
    // Black at half opacity over white, the same where the child overlaps its parent.
    EXPECT_TRUE(near(at(image, 10, 10), QColor(128, 128, 128), 2));
    EXPECT_TRUE(near(at(image, 30, 10), QColor(128, 128, 128), 2));
    EXPECT_TRUE(near(at(image, 50, 10), Qt::white, 2));
}

TEST_F(RendererTest, RotationAnimationIsDrawnTurning)
{
    auto root = box(CGRectMake(0, 0, 60, 60), UIColor::whiteColor());
    // A horizontal bar 40 × 8 points centred on (30, 30); at rest it covers (12, 30) and leaves
    // (30, 12) white.
    auto bar = box(CGRectMake(10, 26, 40, 8), rgb(0, 0, 0));
    root->addSubview(bar);
    // Turns from 0 to pi in one second and repeats without end (HUGE_VALF), so after half a second
    // the bar has turned by pi/2 and stands upright.
    auto spin = CABasicAnimation::animationWithKeyPath(QStringLiteral("transform.rotation.z"));
    spin->setFromValue(0.0);
    spin->setToValue(std::numbers::pi);
    spin->setDuration(1);
    spin->setRepeatCount(HUGE_VALF);
    bar->layer()->addAnimation(spin, QStringLiteral("rotation"));

    const QImage start = renderer.renderView(*root, 2);
    EXPECT_TRUE(near(at(start, 12, 30), Qt::black));
    EXPECT_TRUE(near(at(start, 30, 12), Qt::white));

    NSRunLoop::mainRunLoop().advance(0.5); // a quarter turn
    const QImage turned = renderer.renderView(*root, 2);
    // A running animation keeps isAnimating true.
    EXPECT_TRUE(renderer.isAnimating());
    EXPECT_TRUE(near(at(turned, 12, 30), Qt::white));
    EXPECT_TRUE(near(at(turned, 30, 12), Qt::black));
    // Both ends of the upright bar, 18 points above and below the centre.
    EXPECT_TRUE(near(at(turned, 30, 48), Qt::black));
}

TEST_F(RendererTest, ScrollViewDrawsItsContentAtTheOffset)
{
    auto root = box(CGRectMake(0, 0, 100, 100), UIColor::whiteColor());
    auto scroll = UIScrollView::create(CGRectMake(0, 0, 100, 100));
    // At offset 120, content is drawn 120 points higher: the red block at content y 150 to 200
    // shows at 30 to 80, and the blue strip at 0 to 20 lies above the view.
    scroll->setContentSize({100, 400});
    scroll->addSubview(box(CGRectMake(0, 150, 100, 50), rgb(1, 0, 0)));
    scroll->addSubview(box(CGRectMake(0, 0, 100, 20), rgb(0, 0, 1)));
    root->addSubview(scroll);
    scroll->setContentOffset({0, 120});

    const QImage image = renderer.renderView(*root, 2);
    EXPECT_TRUE(near(at(image, 50, 25), Qt::white)) << "above the content block";
    EXPECT_TRUE(near(at(image, 50, 35), Qt::red)) << "content y 155 drawn at 35";
    EXPECT_TRUE(near(at(image, 50, 5), Qt::white)) << "content scrolled out above";
}

TEST_F(RendererTest, ImageViewContentModes)
{
    const auto image = halves(40, 20, 2); // 20 × 10 points
    // The 20 × 10 point image sits in a 40 × 40 view. Fit scales it by 2 to 40 × 20 at y 10 to 30.
    // Aspect fill scales it by 4 to 80 × 40 at x −20 to 60, so view x 15 falls at image x 8.75, in
    // the red half. Centre puts the natural size at (10, 15). Top left puts it at (0, 0), with its
    // blue half at x 10 to 20.
    struct Case {
        UIViewContentMode mode;
        double x, y;
        QColor expected;
        const char *what;
    } cases[] = {
        {UIViewContentModeScaleToFill, 5, 5, Qt::red, "fill: left half red at the top"},
        {UIViewContentModeScaleToFill, 35, 35, Qt::blue, "fill: right half blue at the bottom"},
        {UIViewContentModeScaleAspectFit, 20, 5, Qt::white, "fit: band above the image"},
        {UIViewContentModeScaleAspectFit, 5, 20, Qt::red, "fit: image in the middle band"},
        {UIViewContentModeScaleAspectFill, 15, 2, Qt::red, "fill aspect: image reaches the top"},
        {UIViewContentModeCenter, 5, 20, Qt::white, "centre: natural size leaves the side white"},
        {UIViewContentModeCenter, 15, 20, Qt::red, "centre: left half"},
        {UIViewContentModeTopLeft, 25, 5, Qt::white, "top left: natural size from the corner"},
        {UIViewContentModeTopLeft, 15, 5, Qt::blue, "top left: right half at x 10..20"},
    };
    for (const Case &c : cases) {
        // Each mode gets a fresh root and image view; only the image is shared.
        auto root = box(CGRectMake(0, 0, 40, 40), UIColor::whiteColor());
        auto view = UIImageView::create(CGRectMake(0, 0, 40, 40));
        view->setImage(image);
        view->setContentMode(c.mode);
        root->addSubview(view);
        EXPECT_TRUE(near(at(renderer.renderView(*root, 2), c.x, c.y), c.expected)) << c.what;
    }
}

TEST_F(RendererTest, ControlCharactersAreKeptButNotDrawn)
{
    auto make = [](const QString &text) {
        auto label = UILabel::create(CGRectMake(0, 0, 160, 30));
        label->setText(text);
        label->setTextAlignment(NSTextAlignmentCenter);
        label->setBackgroundColor(UIColor::whiteColor());
        return label;
    };
    // Five NUL characters are appended. The text keeps them (9 characters), but the rendering must
    // match the plain text pixel for pixel.
    const QString withNuls = QStringLiteral("岚舟助手") + QString(5, QChar(0));
    auto a = make(withNuls);
    auto b = make(QStringLiteral("岚舟助手"));
    EXPECT_EQ(a->text()->size(), 9);
    const QImage ia = renderer.renderView(*a, 2);
    const QImage ib = renderer.renderView(*b, 2);
    EXPECT_EQ(ImageComparison::compare(ia, ib, 0).differingPixels, 0);
    // Compared with an empty label to show that the two renders above are not both blank.
    EXPECT_NE(ia, renderer.renderView(*make(QString()), 2)) << "the text is drawn";
}

TEST_F(RendererTest, LabelsMatchReference)
{
    auto root = box(CGRectMake(0, 0, 200, 150), UIColor::whiteColor());
    auto title = UILabel::create(CGRectMake(0, 0, 200, 30));
    title->setText(QStringLiteral("选择地区"));
    title->setFont(UIFont::boldSystemFontOfSize(17));
    title->setTextAlignment(NSTextAlignmentCenter);
    title->setTextColor(UIColor::whiteColor());
    title->setBackgroundColor(rgb(31.0 / 225, 184.0 / 255, 1));
    root->addSubview(title);

    auto body = UILabel::create(CGRectMake(10, 35, 180, 40));
    body->setText(QStringLiteral("移动互联网掘金时代\n诚邀代理合作，欢迎联系！"));
    body->setFont(UIFont::systemFontOfSize(13));
    body->setTextColor(UIColor::colorWithWhite(0.4, 1));
    // Zero lines means no line limit, so both lines of the text can show.
    body->setNumberOfLines(0);
    root->addSubview(body);

    // A 100-point label holding longer text, so the cut-off drawing is part of the reference.
    auto cut = UILabel::create(CGRectMake(10, 80, 100, 20));
    cut->setText(QStringLiteral("A title wider than the label is cut"));
    cut->setFont(UIFont::systemFontOfSize(15));
    root->addSubview(cut);

    auto right = UILabel::create(CGRectMake(10, 105, 180, 20));
    right->setText(QStringLiteral("右对齐 12345"));
    right->setTextAlignment(NSTextAlignmentRight);
    // A red shadow offset by one point right and down, drawn under the right-aligned text.
    right->setShadowColor(rgb(1, 0, 0));
    right->setShadowOffset({1, 1});
    root->addSubview(right);

    // Compared with the labels reference within the tolerances matchesReference allows.
    EXPECT_TRUE(matchesReference(renderer.renderView(*root, 2), QStringLiteral("labels")));
}

TEST_F(RendererTest, ButtonStatesMatchReference)
{
    auto root = box(CGRectMake(0, 0, 200, 100), UIColor::whiteColor());
    // Every button gets the same setup: the red and blue background image, a white title, and a
    // light grey title when highlighted; only the state or the inset differs.
    auto make = [&](CGRect frame) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(frame);
        button->setBackgroundImage(halves(8, 8, 2), UIControlStateNormal);
        button->setTitle(QStringLiteral("确定"), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::lightGrayColor(), UIControlStateHighlighted);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
        root->addSubview(button);
        return button;
    };
    auto normal = make(CGRectMake(10, 10, 80, 30));
    auto highlighted = make(CGRectMake(110, 10, 80, 30));
    highlighted->setHighlighted(true);
    auto disabled = make(CGRectMake(10, 60, 80, 30));
    disabled->setEnabled(false);
    auto inset = make(CGRectMake(110, 60, 80, 30));
    // A left inset of 30 points moves the title away from the centre.
    inset->setTitleEdgeInsets(UIEdgeInsetsMake(0, 30, 0, 0));
    // Lays the buttons out before drawing so their title and image views have frames.
    root->layoutIfNeeded();

    const QImage image = renderer.renderView(*root, 2);
    EXPECT_TRUE(matchesReference(image, QStringLiteral("buttons")));
    // The highlighted button shows its image darkened (it has no highlighted image of its own).
    EXPECT_TRUE(near(at(image, 12, 12), Qt::red));
    // At the same spot on the highlighted button, the red channel must fall below 200.
    EXPECT_LT(at(image, 112, 12).red(), 200);
}

TEST_F(RendererTest, AButtonTintsItsOwnImageViewOnly)
{
    auto root = box(CGRectMake(0, 0, 200, 40), UIColor::whiteColor());
    // 16 × 16 pixels at scale 1 is 16 × 16 points, red on its left 8.
    const auto picture = halves(16, 16, 1);
    auto make = [&](double x) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, 0, 40, 40));
        button->setImage(picture, UIControlStateNormal);
        root->addSubview(button);
        return button;
    };
    auto normal = make(0);
    auto highlighted = make(50);
    highlighted->setHighlighted(true);
    auto disabled = make(100);
    disabled->setEnabled(false);
    // An image view the button does not own is drawn as it is, even showing the button's image.
    auto holder = make(150);
    holder->setHighlighted(true);
    holder->addSubview(UIImageView::create(picture)); // at the top left, clear of the button's centred one
    root->layoutIfNeeded();

    const QImage image = renderer.renderView(*root, 2);
    // In the red half of each image.
    const auto redOf = [&](const UIButton &button, const UIImageView &imageView) {
        const CGRect f = imageView.frame();
        return at(image, button.frame().origin.x + f.origin.x + 4, f.origin.y + 8);
    };
    EXPECT_TRUE(near(redOf(*normal, *normal->imageView()), Qt::red));
    // Highlighted red is expected near 155, a darkened red; disabled near (255, 127, 127), which
    // is red at about half opacity over white.
    EXPECT_TRUE(near(redOf(*highlighted, *highlighted->imageView()), QColor(155, 0, 0), 4)) << "darkened";
    EXPECT_TRUE(near(redOf(*disabled, *disabled->imageView()), QColor(255, 127, 127), 4)) << "dimmed over white";
    // The last subview is the image view added to holder, with its frame at the top left.
    const auto &extra = static_cast<const UIImageView &>(*holder->subviews().back());
    EXPECT_TRUE(near(redOf(*holder, extra), Qt::red));
}

TEST_F(RendererTest, TextFieldsMatchReference)
{
    // A key, visible window, so the last field can become first responder.
    auto window = UIWindow::create(CGRectMake(0, 0, 220, 120));
    window->setBackgroundColor(UIColor::colorWithWhite(0.9, 1));
    window->makeKeyAndVisible();
    struct Field {
        UITextBorderStyle style;
        QString text;
        QString placeholder;
    } fields[] = {
        {UITextBorderStyleRoundedRect, {}, QStringLiteral("请输入导入数量")},
        {UITextBorderStyleLine, QStringLiteral("13800138000"), {}},
        {UITextBorderStyleBezel, QStringLiteral("secret"), {}},
        {UITextBorderStyleNone, QStringLiteral("1380013"), QStringLiteral("unused")},
    };
    std::vector<std::shared_ptr<UITextField>> made;
    // Fields are 24 points high and stacked 28 points apart, starting at y 8.
    double y = 8;
    for (const Field &f : fields) {
        auto field = UITextField::create(CGRectMake(10, y, 200, 24));
        field->setBorderStyle(f.style);
        field->setText(f.text);
        if (!f.placeholder.isEmpty())
            field->setPlaceholder(f.placeholder);
        field->setFont(UIFont::systemFontOfSize(15));
        window->addSubview(field);
        made.push_back(field);
        y += 28;
    }
    // The third field, holding secret, is drawn as a secure entry.
    made[2]->setSecureTextEntry(true);
    // The borderless field takes focus, so its editing look becomes part of the reference.
    ASSERT_TRUE(made[3]->becomeFirstResponder());
    EXPECT_TRUE(matchesReference(renderer.renderView(*window, 2), QStringLiteral("textfields")));
}

TEST_F(RendererTest, StatusBarOverTheWindowsUnlessHidden)
{
    // A white window that fills the main screen, drawn under the status bar.
    auto window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->setBackgroundColor(UIColor::whiteColor());
    window->makeKeyAndVisible();
    // A fixed clock keeps the status bar's time the same on every run, so it can match the
    // reference.
    renderer.setClock([] { return QTime(9, 41, 30); });
    const auto app = UIApplication::sharedApplication();

    // The top 40 pixel rows, 20 points at scale 2, across the 640-pixel-wide screen.
    const QImage shown = renderer.renderScreen().copy(0, 0, 640, 40);
    EXPECT_TRUE(matchesReference(shown, QStringLiteral("statusbar")));
    // Point (8.75, 10) is pixel (17, 20).
    EXPECT_TRUE(near(at(shown, 8.75, 10), Qt::black)) << "the first signal dot";
    EXPECT_FALSE(renderer.isAnimating());

    app->setNetworkActivityIndicatorVisible(true);
    const QImage busy = renderer.renderScreen().copy(0, 0, 640, 40);
    EXPECT_TRUE(renderer.isAnimating()) << "the spinner turns";
    // Once the activity indicator shows, more than 20 pixels must differ by more than 8.
    EXPECT_GT(ImageComparison::compare(busy, shown, 8).differingPixels, 20);

    // With the status bar hidden, the strip must be exactly the window's white.
    app->setStatusBarHidden(true);
    const QImage hidden = renderer.renderScreen().copy(0, 0, 640, 40);
    QImage white(hidden.size(), hidden.format());
    white.fill(Qt::white);
    EXPECT_EQ(ImageComparison::compare(hidden, white, 0).differingPixels, 0);
}
