/*
 * Tests the regular-expression wrapper. Invalid patterns give a null object plus an error text. By
 * default matching is case sensitive, ^ and $ anchor the whole text, and $ also matches before a
 * final newline; options change this. Match ranges count UTF-16 units, capture groups report
 * kNotFound when unmatched, a search can be limited to a range, and whole-string matching ignores
 * anchors. Escaped patterns match literally, and the results outlive a temporary text.
 */
#include "platform/foundation/NSRegularExpression.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print QString values as quoted UTF-8 text in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Prints a range as {location, length} in failure messages.
inline void PrintTo(const NSTextCheckingResult::Range &r, std::ostream *os)
{
    *os << "{" << r.location << ", " << r.length << "}";
}

namespace {

using Range = NSTextCheckingResult::Range;

// Records a non-fatal failure with the pattern and the error text when compiling fails, and
// returns the result either way.
std::shared_ptr<NSRegularExpression> compile(const QString &pattern, unsigned options = 0)
{
    QString error;
    auto regex = NSRegularExpression::regularExpressionWithPattern(pattern, options, &error);
    EXPECT_TRUE(regex) << pattern.toStdString() << ": " << error.toStdString();
    return regex;
}

TEST(NSRegularExpressionTest, InvalidPatternGivesNothingAndAReason)
{
    // Each of these must give a null object and a non-empty error text.
    for (const char *bad : {"(", "[a-", "*x", "a{2,1}", "\\"}) {
        QString error;
        EXPECT_FALSE(NSRegularExpression::regularExpressionWithPattern(bad, 0, &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
    // The options and error arguments can be left out.
    EXPECT_FALSE(NSRegularExpression::regularExpressionWithPattern("("));
}

TEST(NSRegularExpressionTest, SearchAnywhereWithIcuDefaults)
{
    struct Case {
        const char *pattern;
        const char *text;
        bool found;
    };
    const Case cases[] = {
        {"^a.c", "abcd", true},  {"cd$", "abcd", true},   {"cd$", "abcde", false}, {"bc+", "abcd", true},
        {"bc+", "acbd", false},  {"^b", "abc", false},    {"c$", "abc\n", true},   {"^b", "a\nb", false},
        {"A", "a", false},       {"", "", true},          {"x*", "abc", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
        EXPECT_EQ(compile(c.pattern)->firstMatchInString(c.text).has_value(), c.found);
    }
    EXPECT_TRUE(compile("A", NSRegularExpressionCaseInsensitive)->firstMatchInString("a"));
    EXPECT_TRUE(compile("^b", NSRegularExpressionAnchorsMatchLines)->firstMatchInString("a\nb"));
}

TEST(NSRegularExpressionTest, FindAllGivesRangesInUtf16Units)
{
    auto regex = compile("_size[\\d]+x[\\d]+");
    // The two leading characters are one UTF-16 unit each, so "_size640x480" (12 units) starts at
    // 2 and the next match at 2 + 12 = 14.
    const QString name = QString::fromUtf8("图片_size640x480_size100x200.png");
    const auto matches = regex->matchesInString(name);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].range(), (Range{2, 12}));
    EXPECT_EQ(matches[1].range(), (Range{14, 12}));
    EXPECT_EQ(regex->matchedStringsInString(name), (QStringList{"_size640x480", "_size100x200"}));
    EXPECT_EQ(regex->numberOfMatchesInString(name), 2u);
    EXPECT_EQ(regex->numberOfMatchesInString("plain.png"), 0u);

    // A character outside the BMP counts two units.
    const QString emoji = QString::fromUtf8("😀ab");
    // The emoji takes units 0 and 1, "a" takes 2, so "b" is at 3.
    EXPECT_EQ(compile("b")->firstMatchInString(emoji)->range(), (Range{3, 1}));

    // Empty matches advance without looping.
    EXPECT_EQ(compile("x*")->numberOfMatchesInString("ab"), 3u);
}

TEST(NSRegularExpressionTest, CaptureGroupsAndSubranges)
{
    auto regex = compile("(\\d+)(x)?");
    const auto matches = regex->matchesInString("a12x 7");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(regex->numberOfCaptureGroups(), 2u);
    // The whole match plus two groups gives three ranges.
    EXPECT_EQ(matches[0].numberOfRanges(), 3u);
    EXPECT_EQ(matches[0].textIn("a12x 7", 1), "12");
    EXPECT_EQ(matches[0].textIn("a12x 7", 2), "x");
    // In "7" the optional group is unmatched, so its location is kNotFound and its text is
    // nullopt.
    EXPECT_EQ(matches[1].rangeAtIndex(2).location, NSTextCheckingResult::kNotFound);
    EXPECT_EQ(matches[1].textIn("a12x 7", 2), std::nullopt);

    // A range limits the search; ^ anchors at the range's start.
    EXPECT_EQ(compile("\\d")->matchesInString("1a2b3", 1, 3).size(), 1u);
    EXPECT_EQ(compile("^a")->matchesInString("1a2", 1, 2).size(), 1u);
}

TEST(NSRegularExpressionTest, MatchesEntireString)
{
    auto digits = compile("^[0-9]*$");
    struct Case {
        const char16_t *text;
        bool matches;
    };
    const Case cases[] = {
        {u"1380013", true}, {u"", true},         {u"138001a", false}, {u" 1380013", false},
        {u"1380013\n", false}, {u"\uFF11", false}, {u"12-3", false},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(digits->matchesEntireString(text), c.matches);
    }
    // The whole text, not a part of it, even without anchors.
    EXPECT_FALSE(compile("[0-9]+")->matchesEntireString("12a"));
    EXPECT_TRUE(compile("[0-9]+")->matchesEntireString("12"));
}

TEST(NSRegularExpressionTest, EscapedPatternMatchesLiterally)
{
    // Every metacharacter plus a non-ASCII character.
    const QString literal = QString::fromUtf8("a.c*(x)[y]{2}^$|\\/+?-中");
    auto regex = compile(NSRegularExpression::escapedPatternForString(literal));
    EXPECT_TRUE(regex->matchesEntireString(literal));
    // The escaped dot matches only a dot, so "abc" has no match.
    EXPECT_FALSE(compile(NSRegularExpression::escapedPatternForString("a.c"))->firstMatchInString("abc"));
}

TEST(NSRegularExpressionTest, TheSearchedTextMayBeATemporary)
{
    auto regex = compile("b+");
    // The text is gone once the call returns, so the results must be usable without it.
    const auto matches = regex->matchesInString(QString("a") + QString("bbb") + QString("c"));
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].range(), (Range{1, 3}));
}

} // namespace
