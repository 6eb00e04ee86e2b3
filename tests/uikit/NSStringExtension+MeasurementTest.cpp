/*
 * Tests heightForString, which measures text with one shared label, measuringLabel. It sets the
 * label's frame to the bounds, its font and its line count, then asks for the label's text rect,
 * so results match a real label. Empty or missing text returns a zero rect without touching that
 * label. The results are never negative, even for zero or negative bounds.
 */
#include "uikit/NSStringExtension.h"
#include "uikit/NSStringExtension_p.h"

#include "platform/graphics/NSString+Drawing.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

#include <gtest/gtest.h>

namespace {

TEST(NSStringExtensionMeasurementTest, MeasuresAsALabelOfTheBoundingSize)
{
    const auto font = UIFont::systemFontOfSize(15);
    const QString text = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
    // Rounded up, because the measured heights come out as whole multiples of the line height.
    const double lineHeight = std::ceil(font->lineHeight());
    const double oneLineWidth = NSStringDrawing::sizeWithFont(text, *font).width;
    // The text must be wider than 100, so that a 100-point bound forces wrapping.
    ASSERT_GT(oneLineWidth, 100);

    const CGRect wrapped = NSStringExtension::heightForString(text, CGSizeMake(100, 1000), font);
    EXPECT_EQ(wrapped.origin, CGPointZero);
    EXPECT_LE(wrapped.size.width, 100);
    EXPECT_GE(wrapped.size.height, 3 * lineHeight) << "twenty ideographs of 15 points need three lines in 100";

    // The line count caps the height: 2 gives exactly two lines, although the text needs three.
    const CGRect twoLines = NSStringExtension::heightForString(text, CGSizeMake(100, 1000), font, 2);
    EXPECT_EQ(twoLines.size.height, 2 * lineHeight);
    EXPECT_EQ(NSStringExtension::heightForString(text, CGSizeMake(100, 1000), font, 1).size.height, lineHeight);

    // The bounding height keeps only the lines that fit (at least one).
    EXPECT_EQ(NSStringExtension::heightForString(text, CGSizeMake(100, lineHeight * 2), font).size.height,
              2 * lineHeight);

    // Wide enough: one line of the text's own width.
    const CGRect wide = NSStringExtension::heightForString(text, CGSizeMake(1000, 1000), font);
    // The width is rounded up to a whole point as well.
    EXPECT_EQ(wide.size, CGSizeMake(std::ceil(oneLineWidth), lineHeight));

    // Equal to what a label of that frame reports.
    auto label = UILabel::create(CGRectMake(0, 0, 100, 1000));
    label->setFont(font);
    label->setText(text);
    label->setNumberOfLines(0);
    // The label has the same frame, font and text, with unlimited lines; the two rects must be
    // identical.
    EXPECT_EQ(wrapped, label->textRectForBounds(label->frame(), 0));
}

TEST(NSStringExtensionMeasurementTest, EmptyTextGivesZeroWithoutTouchingTheSharedLabel)
{
    const auto font = UIFont::systemFontOfSize(12);
    NSStringExtension::heightForString(QStringLiteral("first"), CGSizeMake(200, 40), font, 1);
    // Taken after one measurement, so the later checks can tell whether empty text changed the
    // label.
    const auto label = NSStringExtension::measuringLabel();
    ASSERT_TRUE(label);

    EXPECT_EQ(NSStringExtension::heightForString(QString(), CGSizeMake(300, 300), font), CGRectZero);
    EXPECT_EQ(NSStringExtension::heightForString(std::nullopt, CGSizeMake(300, 300), font), CGRectZero);
    EXPECT_EQ(label->text(), QStringLiteral("first"));
    EXPECT_EQ(label->frame(), CGRectMake(0, 0, 200, 40));
    EXPECT_EQ(label->numberOfLines(), 1);

    // A null font still measures, and the call updates the label's text, frame and line count.
    NSStringExtension::heightForString(QStringLiteral("second"), CGSizeMake(50, 60), nullptr, 3);
    EXPECT_EQ(NSStringExtension::measuringLabel(), label) << "one label for every measurement";
    EXPECT_EQ(label->text(), QStringLiteral("second"));
    EXPECT_EQ(label->frame(), CGRectMake(0, 0, 50, 60));
    EXPECT_EQ(label->numberOfLines(), 3);
}

TEST(NSStringExtensionMeasurementTest, NoNegativeWidthOrHeight)
{
    const auto font = UIFont::systemFontOfSize(14);
    const CGSize sizes[] = {{0, 0}, {-50, 20}, {20, -50}, {-10, -10}, {1, 1}};
    for (const CGSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        // Each line count, 0, 1 and -3, is tried against every size, including negative bounds.
        for (const int lines : {0, 1, -3}) {
            const CGRect rect = NSStringExtension::heightForString(QStringLiteral("文字 text"), size, font, lines);
            EXPECT_GE(rect.size.width, 0);
            EXPECT_GE(rect.size.height, 0);
        }
    }
}

} // namespace
