/*
 * Checks a label's platform defaults, how it measures single-line and wrapped text, and how it
 * shrinks its font when text is wider than the label. Each test builds its own label with
 * UILabel::create. Heights are compared with NSStringDrawing's own line measurement rather than
 * fixed numbers.
 */
#include "UITestSupport.h"

#include "platform/graphics/NSString+Drawing.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

namespace {

class UILabelTest : public UITestCase {};

TEST_F(UILabelTest, DefaultsAreThePlatforms)
{
    auto label = UILabel::create(CGRectMake(0, 0, 100, 20));
    EXPECT_EQ(label->text(), std::nullopt);
    EXPECT_TRUE(label->font()->isEqual(*UIFont::systemFontOfSize(17)));
    EXPECT_TRUE(label->textColor()->isEqual(UIColor::blackColor()));
    EXPECT_EQ(label->textAlignment(), NSTextAlignmentLeft);
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_EQ(label->lineBreakMode(), NSLineBreakByTruncatingTail);
    EXPECT_EQ(label->shadowColor(), nullptr);
    EXPECT_EQ(label->shadowOffset(), CGSizeMake(0, -1));
    EXPECT_FALSE(label->isUserInteractionEnabled());
    // Setting null restores the default 17-point system font rather than leaving the label without
    // one.
    label->setFont(nullptr);
    EXPECT_TRUE(label->font()->isEqual(*UIFont::systemFontOfSize(17)));
}

TEST_F(UILabelTest, TextRectAndSizeFollowTheLineLimit)
{
    auto label = UILabel::create(CGRectMake(0, 0, 80, 200));
    label->setFont(UIFont::systemFontOfSize(15));
    const QString text = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
    label->setText(text);
    const auto &font = *label->font();
    // One line's height at this font, measured with a wide limit and clipping so the glyph can't
    // wrap. The checks below round it up with ceil.
    const double line = NSStringDrawing::layoutText(QStringLiteral("一"), font, 1000, 1, NSLineBreakByClipping)
                            .lineHeight;

    // One line: sizeThatFits measures the whole text on one line; the text rectangle holds the truncated line
    // within the bounds' width.
    const CGSize oneLine = label->sizeThatFits(CGSizeMake(80, 200));
    // Twenty characters at 15 points don't fit in 80 points, so the unconstrained one-line width
    // exceeds the bounds.
    EXPECT_GT(oneLine.width, 80);
    EXPECT_EQ(oneLine.height, std::ceil(line));
    const CGRect truncated = label->textRectForBounds(label->bounds(), 1);
    EXPECT_LE(truncated.size.width, 80);
    // Above 60 shows that the truncated line still fills most of the width.
    EXPECT_GT(truncated.size.width, 60);
    EXPECT_EQ(truncated.size.height, std::ceil(line));

    label->setNumberOfLines(0);
    label->setLineBreakMode(NSLineBreakByCharWrapping);
    const CGSize wrapped = label->sizeThatFits(CGSizeMake(80, 1e9));
    EXPECT_LE(wrapped.width, 80);
    // The one point of slack allows for rounding. The twenty characters wrap to at least three
    // lines in 80 points.
    EXPECT_GE(wrapped.height, std::ceil(3 * line) - 1);
    // A limit of two lines caps the height at two line heights, though the text needs more and the
    // bounds are 200 tall.
    EXPECT_EQ(label->textRectForBounds(label->bounds(), 2).size.height, std::ceil(2 * line));
    // Only the lines that fit in the bounds' height (at least one).
    EXPECT_EQ(label->textRectForBounds(CGRectMake(5, 6, 80, line * 1.5), 0),
              CGRectMake(5, 6, wrapped.width, std::ceil(line)));

    label->setText(std::nullopt);
    // With no text the fitting size is zero, not one empty line.
    EXPECT_EQ(label->sizeThatFits(CGSizeMake(80, 100)), CGSizeZero);
}

TEST_F(UILabelTest, ShrinksTheFontToFitWidthWhenAsked)
{
    auto label = UILabel::create(CGRectMake(0, 0, 50, 20));
    label->setText(QStringLiteral("a long line of text"));
    // Without adjustsFontSizeToFitWidth the label's own font comes back, even though the text is
    // wider than 50.
    EXPECT_EQ(label->fontForWidth(50), label->font());
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    // The 17-point font can shrink no further than the minimum scale, 17 × 0.5 = 8.5. That
    // smallest size is returned when even it overflows.
    EXPECT_EQ(label->fontForWidth(50)->pointSize(), 17 * 0.5);
    // Text that already fits keeps the original font object.
    EXPECT_EQ(label->fontForWidth(10000), label->font());

    // Five characters of 12 in 54 points would fit at 10.8, which draws at 11 and overflows; 10 fits.
    label->setFont(UIFont::systemFontOfSize(12));
    label->setText(QStringLiteral("巴音郭楞州"));
    const auto fitted = label->fontForWidth(54);
    EXPECT_EQ(fitted->pointSize(), 10);
    // The fitted font is checked by measuring the text with it.
    EXPECT_LE(NSStringDrawing::sizeWithFont(*label->text(), *fitted).width, 54);
}

} // namespace
