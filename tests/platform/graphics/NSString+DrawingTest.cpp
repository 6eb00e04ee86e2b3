/*
 * Checks the NSStringDrawing functions with a 15-point system font. The tests cover rounded-up
 * single-line sizes, layoutText wrapping by words or by characters, hard breaks, line limits that
 * stop or truncate, height limits that keep only whole lines, and boundingRectWithSize with and
 * without the line-fragment option. Widths are built from QFontMetricsF advances of the same font,
 * so most cases hold for any metrics; the first test pins exact figures. Each layout line carries
 * its text, location, length, width and a truncated flag.
 */
#include "platform/graphics/NSString+Drawing.h"

#include "platform/graphics/UIFont.h"

#include <QFontMetricsF>
#include <QStringList>
#include <gtest/gtest.h>

#include <cfloat>

using namespace NSStringDrawing;

// Prints QString values in gtest failure messages as quoted UTF-8 instead of raw bytes.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class NSStringDrawingTest : public ::testing::Test {
protected:
    std::shared_ptr<UIFont> font = UIFont::systemFontOfSize(15);
    // Advance of s in the fixture font; the tests add a little slack to it to build widths that
    // just fit a given prefix.
    double advance(const QString &s) const { return QFontMetricsF(font->qFont()).horizontalAdvance(s); }
    static QStringList texts(const NSTextLayout &layout)
    {
        QStringList out;
        for (const NSTextLine &line : layout.lines)
            out << line.text;
        return out;
    }
};

TEST_F(NSStringDrawingTest, OneLineSizeIsRoundedUpAndPinned)
{
    // Pinned font: these figures only change when the font or its sizing changes.
    EXPECT_EQ(sizeWithFont("Hello", *font), CGSizeMake(35, 18));
    EXPECT_EQ(sizeWithFont(QString::fromUtf8("你好"), *font), CGSizeMake(30, 18));

    // sizeWithAttributes gives the size before rounding, with a height of exactly lineHeight.
    CGSize raw = sizeWithAttributes("Hello", {font});
    EXPECT_NEAR(raw.width, 34.94, 0.01);
    EXPECT_DOUBLE_EQ(raw.height, font->lineHeight());
}

TEST_F(NSStringDrawingTest, OneLineGrowsWithTheText)
{
    QString text;
    double previous = 0;
    // Each appended piece, spaces and wide characters included, must make the rounded width
    // strictly larger while the height stays at one rounded line.
    for (QString piece : {"a", "b", " ", "中", "W", "国", "."}) {
        text += piece;
        CGSize size = sizeWithFont(text, *font);
        EXPECT_GT(size.width, previous) << text.toStdString();
        EXPECT_EQ(size.height, std::ceil(font->lineHeight()));
        EXPECT_EQ(size.width, std::ceil(size.width));
        previous = size.width;
    }
    // Without a bounding size the text never wraps, however long it is.
    EXPECT_EQ(sizeWithFont(QString(200, QChar('x')), *font).height, std::ceil(font->lineHeight()))
        << "one line never wraps";
}

TEST_F(NSStringDrawingTest, EmptyTextMeasuresZero)
{
    // Every entry point measures empty text as zero, and layoutText returns no lines at all rather
    // than one empty line.
    EXPECT_EQ(sizeWithFont("", *font), CGSizeZero);
    EXPECT_EQ(sizeWithFont("", *font, CGSizeMake(100, 100)), CGSizeZero);
    EXPECT_EQ(sizeWithAttributes("", {font}), CGSizeZero);
    EXPECT_EQ(boundingRectWithSize("", CGSizeMake(100, 100), NSStringDrawingUsesLineFragmentOrigin, {font}),
              CGRectZero);
    EXPECT_TRUE(layoutText("", *font, 100, 0, NSLineBreakByWordWrapping).lines.empty());
}

TEST_F(NSStringDrawingTest, ControlCharactersAreKeptAndMeasureZero)
{
    const QString plain = "abcd";
    // Each variant is "abcd" with control characters inserted (NUL, other C0 codes, DEL, tab), and
    // each must measure as wide as plain "abcd".
    const QString controls[] = {
        QString("ab") + QChar(0) + "cd",
        QString("ab") + QChar(0) + QChar(0) + QChar(0) + "cd",
        QString("a") + QChar(1) + "b" + QChar(0x1b) + "cd" + QChar(0x7f),
        QString("ab\tcd"),
        QString(QChar(0)) + "abcd",
    };
    for (const QString &text : controls) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_DOUBLE_EQ(sizeWithAttributes(text, {font}).width, sizeWithAttributes(plain, {font}).width);
        NSTextLayout layout = layoutText(text, *font, 1000, 0, NSLineBreakByWordWrapping);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].text, plain) << "nothing to draw for control characters";
        // Line text drops the control characters but the length still counts them, so location and
        // length keep indexing the original string.
        EXPECT_EQ(layout.lines[0].length, text.size()) << "the line still covers them";
    }
    EXPECT_EQ(sizeWithFont(QString(QChar(0)), *font), CGSizeMake(0, std::ceil(font->lineHeight())));
    // One line: a hard break is just another zero-width character.
    EXPECT_EQ(sizeWithFont("ab\ncd", *font), sizeWithFont(plain, *font));
}

TEST_F(NSStringDrawingTest, WrapsByWordsOrByCharacters)
{
    const QString text = "hello world";
    // Room for "hello w" but not for "hello world".
    const double width = advance("hello w") + 0.5;

    NSTextLayout words = layoutText(text, *font, width, 0, NSLineBreakByWordWrapping);
    EXPECT_EQ(texts(words), QStringList({"hello ", "world"}));
    // The second line starts at index 6, right after "hello ".
    EXPECT_EQ(words.lines[1].location, 6);
    EXPECT_NEAR(words.lines[0].width, advance("hello"), 0.01) << "trailing space not counted";

    NSTextLayout chars = layoutText(text, *font, width, 0, NSLineBreakByCharWrapping);
    EXPECT_EQ(texts(chars), QStringList({"hello w", "orld"}));

    // A word longer than the line breaks between characters even when wrapping by words.
    NSTextLayout longWord = layoutText("ab mmmmmmmmmmmm", *font, advance("mmmmm") + 0.5, 0, NSLineBreakByWordWrapping);
    // "ab " fits on the first line, then the twelve m's split 5, 5 and 2.
    EXPECT_EQ(texts(longWord), QStringList({"ab ", "mmmmm", "mmmmm", "mm"}));

    EXPECT_DOUBLE_EQ(words.size.height, 2 * font->lineHeight());
    EXPECT_LE(words.size.width, width);
    // With an unbounded height the size is the widest line ("world") by two line heights, with the
    // width and the total height each rounded up.
    EXPECT_EQ(sizeWithFont(text, *font, CGSizeMake(width, DBL_MAX), NSLineBreakByWordWrapping),
              CGSizeMake(std::ceil(advance("world")), std::ceil(2 * font->lineHeight())));
}

TEST_F(NSStringDrawingTest, TextFitsInTheWidthItMeasured)
{
    // "w" draws past its advance; the layout must still keep the text on one line in its own measured width.
    for (const QString &text : QStringList{"hellow", "www", QString::fromUtf8("导入w"), "a b c d"}) {
        SCOPED_TRACE(text.toStdString());
        CGSize size = sizeWithFont(text, *font);
        // In exactly its measured width, the text lays out on one line; one-line tail truncation
        // adds no ellipsis; measuring again in that width gives the same size.
        EXPECT_EQ(layoutText(text, *font, size.width, 0, NSLineBreakByWordWrapping).lines.size(), 1u);
        EXPECT_EQ(layoutText(text, *font, size.width, 1, NSLineBreakByTruncatingTail).lines[0].text, text);
        EXPECT_EQ(sizeWithFont(text, *font, CGSizeMake(size.width, DBL_MAX)), size);
    }
}

TEST_F(NSStringDrawingTest, ChineseTextWrapsBetweenAnyCharactersInTheToastWidth)
{
    const QString text = QString::fromUtf8("请输入正确的号段格式，号段为七位数字，以一开头，例如一三八零零一三");
    // 180 points, wrapping between any characters.
    NSTextLayout layout = layoutText(text, *font, 180, 0, NSLineBreakByCharWrapping);
    ASSERT_EQ(layout.lines.size(), 3u);
    long covered = 0;
    for (const NSTextLine &line : layout.lines) {
        // Lines are contiguous: each starts where the previous one ended, and together they cover
        // the whole text.
        EXPECT_EQ(line.location, covered);
        EXPECT_LE(line.width, 180);
        covered += line.length;
    }
    EXPECT_EQ(covered, text.size());
    EXPECT_EQ(layout.lines[0].length, 12) << "12 full-width characters of 15 points fill 180";
    EXPECT_EQ(sizeWithFont(text, *font, CGSizeMake(180, FLT_MAX), NSLineBreakByCharWrapping).height,
              std::ceil(3 * font->lineHeight()));
}

TEST_F(NSStringDrawingTest, HardBreaksStartNewLines)
{
    // "\r\n" counts as one break and the lone "\r" as another, which leaves an empty third line;
    // "xyz" starts at index 8.
    NSTextLayout layout = layoutText("ab\ncd\r\n\rxyz", *font, 1000, 0, NSLineBreakByWordWrapping);
    EXPECT_EQ(texts(layout), QStringList({"ab", "cd", "", "xyz"}));
    EXPECT_EQ(layout.lines[3].location, 8);
    EXPECT_EQ(sizeWithAttributes("ab\ncd", {font}).height, 2 * font->lineHeight());
    // A trailing newline produces a second, empty line.
    EXPECT_EQ(layoutText("ab\n", *font, 1000, 0, NSLineBreakByWordWrapping).lines.size(), 2u);
}

TEST_F(NSStringDrawingTest, LineLimitStopsOrTruncatesTheLastLine)
{
    const QString text = "one two three four five six seven eight nine ten";
    // One point of slack keeps "one two three" on the first line.
    const double width = advance("one two three") + 1;
    NSTextLayout all = layoutText(text, *font, width, 0, NSLineBreakByWordWrapping);
    ASSERT_GT(all.lines.size(), 2u);

    // With a two-line limit, a wrapping mode simply drops the later lines and marks none as
    // truncated.
    NSTextLayout wrapped = layoutText(text, *font, width, 2, NSLineBreakByWordWrapping);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[1].text, all.lines[1].text) << "wrapping modes just stop";
    EXPECT_FALSE(wrapped.lines[1].truncated);
    EXPECT_DOUBLE_EQ(wrapped.size.height, 2 * font->lineHeight());

    // Tail truncation keeps the start of the remaining text and ends in the ellipsis, head
    // truncation keeps the end, and middle truncation keeps both ends.
    struct Case {
        NSLineBreakMode mode;
        const char *starts;
        const char *ends;
    } cases[] = {
        {NSLineBreakByTruncatingTail, "four", "…"},
        {NSLineBreakByTruncatingHead, "…", "ten"},
        {NSLineBreakByTruncatingMiddle, "four", "ten"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        NSTextLayout cut = layoutText(text, *font, width, 2, c.mode);
        ASSERT_EQ(cut.lines.size(), 2u);
        const NSTextLine &last = cut.lines[1];
        EXPECT_TRUE(last.truncated);
        EXPECT_TRUE(last.text.contains(QString::fromUtf8("…")));
        EXPECT_TRUE(last.text.startsWith(QString::fromUtf8(c.starts))) << last.text.toStdString();
        EXPECT_TRUE(last.text.endsWith(QString::fromUtf8(c.ends))) << last.text.toStdString();
        EXPECT_LE(last.width, width);
        EXPECT_EQ(last.location + last.length, text.size()) << "the elided line stands for the rest";
        // Truncation touches only the last line; the first is laid out as without a limit.
        EXPECT_EQ(cut.lines[0].text, all.lines[0].text);
    }
}

TEST_F(NSStringDrawingTest, SingleLineLabelModes)
{
    const QString text = "The quick brown fox";
    // Room for "The quick" plus one point.
    const double width = advance("The quick") + 1;
    struct Case {
        NSLineBreakMode mode;
        const char *shown;
    } cases[] = {
        {NSLineBreakByWordWrapping, "The quick "},
        {NSLineBreakByCharWrapping, "The quick "},
        {NSLineBreakByClipping, "The quick brown fox"},
        {NSLineBreakByTruncatingTail, "The quic…"},
    };
    // With one line, the wrapping modes show what fits up to the break, trailing space included,
    // while clipping keeps the whole text and tail truncation adds the ellipsis.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        NSTextLayout layout = layoutText(text, *font, width, 1, c.mode);
        ASSERT_EQ(layout.lines.size(), 1u);
        if (c.mode == NSLineBreakByTruncatingTail) {
            EXPECT_TRUE(layout.lines[0].text.endsWith(QString::fromUtf8("…")));
            EXPECT_TRUE(layout.lines[0].text.startsWith("The"));
        } else {
            EXPECT_EQ(layout.lines[0].text, QString::fromUtf8(c.shown));
        }
        // Even with clipping, whose line text is the whole string, the reported size stays within
        // the width.
        EXPECT_LE(layout.size.width, width) << "the size never passes the bounds";
    }
    // Text that fits is not touched; text cut after a hard break still shows that it goes on.
    EXPECT_EQ(texts(layoutText("fox", *font, width, 1, NSLineBreakByTruncatingTail)), QStringList({"fox"}));
    EXPECT_EQ(texts(layoutText("fox\nday", *font, width, 1, NSLineBreakByTruncatingTail)),
              QStringList({QString::fromUtf8("fox…")}));
}

TEST_F(NSStringDrawingTest, HeightKeepsWholeLinesOnly)
{
    const QString text = "one two three four five six seven eight nine ten";
    const double width = advance("one two") + 1;
    const double h = font->lineHeight();
    // A height of 2.5 lines keeps two whole lines, exactly two lines keeps two, and a height of 1
    // point still keeps one line.
    EXPECT_EQ(layoutText(text, *font, width, 0, NSLineBreakByWordWrapping, 2.5 * h).lines.size(), 2u);
    EXPECT_EQ(layoutText(text, *font, width, 0, NSLineBreakByWordWrapping, 2 * h).lines.size(), 2u);
    EXPECT_EQ(layoutText(text, *font, width, 0, NSLineBreakByWordWrapping, 1).lines.size(), 1u)
        << "at least one line";
    // A line limit of 1 wins over a height that would allow ten lines.
    EXPECT_EQ(layoutText(text, *font, width, 1, NSLineBreakByWordWrapping, 10 * h).lines.size(), 1u);
    // sizeWithFont reports the height of the two kept lines, rounded up.
    EXPECT_EQ(sizeWithFont(text, *font, CGSizeMake(width, 2.5 * h)).height, std::ceil(2 * h));
}

TEST_F(NSStringDrawingTest, BoundingRectMatchesTheLayout)
{
    const QString text = "hello world hello world";
    const double width = advance("hello world") + 1;
    // With the line-fragment option the rect starts at the origin and matches layoutText's size.
    CGRect multi = boundingRectWithSize(text, CGSizeMake(width, DBL_MAX), NSStringDrawingUsesLineFragmentOrigin,
                                        {font, NSLineBreakByWordWrapping});
    EXPECT_EQ(multi.origin, CGPointZero);
    EXPECT_DOUBLE_EQ(multi.size.height, 2 * font->lineHeight());
    EXPECT_EQ(multi.size, layoutText(text, *font, width, 0, NSLineBreakByWordWrapping).size);

    // With no options the text is measured as one line: width as sizeWithAttributes, origin y at
    // minus the ascender.
    CGRect single = boundingRectWithSize(text, CGSizeMake(width, DBL_MAX), 0, {font});
    EXPECT_DOUBLE_EQ(single.origin.y, -font->ascender()) << "relative to the baseline";
    EXPECT_DOUBLE_EQ(single.size.width, sizeWithAttributes(text, {font}).width);

    // Without the truncation option a truncating mode wraps and ignores the height.
    CGRect tall = boundingRectWithSize(text, CGSizeMake(width, 1), NSStringDrawingUsesLineFragmentOrigin,
                                       {font, NSLineBreakByTruncatingTail});
    EXPECT_DOUBLE_EQ(tall.size.height, 2 * font->lineHeight());
    // The truncation option makes the height limit of 1 apply, and one line is still kept.
    CGRect cut = boundingRectWithSize(text, CGSizeMake(width, 1),
                                      NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingTruncatesLastVisibleLine,
                                      {font, NSLineBreakByTruncatingTail});
    EXPECT_DOUBLE_EQ(cut.size.height, font->lineHeight());
}

TEST_F(NSStringDrawingTest, DegenerateWidthsStillLayOut)
{
    // At zero width each character goes on its own line, and the reported width is 0.
    NSTextLayout zero = layoutText("abc", *font, 0, 0, NSLineBreakByCharWrapping);
    EXPECT_EQ(zero.lines.size(), 3u) << "one character per line";
    EXPECT_EQ(zero.size.width, 0);
    // With a width of DBL_MAX the whole text stays on one line.
    NSTextLayout huge = layoutText("abc def", *font, DBL_MAX, 0, NSLineBreakByWordWrapping);
    EXPECT_EQ(texts(huge), QStringList({"abc def"}));
}

} // namespace
