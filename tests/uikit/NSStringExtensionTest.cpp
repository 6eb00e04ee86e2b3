/*
 * Tests the text helpers. It covers the null-or-empty checks and the start, end and contains
 * tests, which build a regular expression from their argument and answer false when it does not
 * compile. It covers description and tokenString for property-list values. It also covers
 * stringByReplaceHtml, which parses the text as XML and keeps only the character data read before
 * the first error.
 */
#include "uikit/NSStringExtension.h"

#include "platform/foundation/PlistValue.h"

#include <gtest/gtest.h>

namespace {

TEST(NSStringExtensionTest, EmptyTestsTellMissingAndEmptyFromBlank)
{
    struct Case {
        // nullOrEmpty is true only for a missing or zero-length text; whitespace or a lone NUL
        // counts as content. The second check must always be its negation.
        std::optional<QString> text;
        bool nullOrEmpty;
    } cases[] = {
        {std::nullopt, true},
        {QString(), true},
        {QStringLiteral(""), true},
        {QStringLiteral(" "), false},
        {QStringLiteral("\t"), false},
        {QString(QChar(u'\0')), false},
        {QStringLiteral("a"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("(nil)")).toStdString());
        EXPECT_EQ(NSStringExtension::isNullOrEmpty(c.text), c.nullOrEmpty);
        EXPECT_EQ(NSStringExtension::isNotNullAndEmpty(c.text), !c.nullOrEmpty);
    }
}

TEST(NSStringExtensionTest, PatternTestsKeepMetacharactersAndAnswerNoForInvalidPatterns)
{
    // Start builds "^" + argument, End builds argument + "$", and Contain builds argument + "+",
    // so metacharacters keep their meaning. "a|z" matches "zzz" because "^" binds only to the
    // first alternative.
    enum Test { Start, End, Contain };
    struct Case {
        Test test;
        const char *text;
        const char *argument;
        bool expected;
    } cases[] = {
        {Start, "abcd", "ab", true},
        {Start, "abcd", "bc", false},
        {Start, "abcd", "a.c", true},     // "." matches any character
        {Start, "a.cd", "a\\.c", true},
        {Start, "abcd", "a\\.c", false},
        {Start, "abcd", "A", false},      // case-sensitive
        {Start, "x\nabcd", "ab", false},  // "^" only at the start of the whole text
        {Start, "abcd", "", true},
        {Start, "abcd", "a|z", true},     // "^a|z": either alternative anywhere
        {Start, "zzz", "a|z", true},
        {End, "abcd", "cd", true},
        {End, "abcde", "cd", false},
        {End, "abcd\nx", "cd", false},    // "$" only at the end of the whole text
        {End, "abcd", "c.", true},
        {End, "abcd", "", true},
        {Contain, "abcd", "bc", true},
        {Contain, "acbd", "bc", false},
        {Contain, "abccc", "bc", true},
        {Contain, "aaa", "a+", true},     // "a++": the "+" is a repeat, not a character
        {Contain, "b+b", "a+", false},
        {Contain, "手机号码", "号码", true},
        {Contain, "abcd", "", false},     // "+" alone is not a pattern
        {Start, "(abc", "(", false},      // unbalanced parenthesis
        {End, "abc[", "[", false},        // unclosed set
        {Contain, "a*b", "*", false},     // "*+": nothing to repeat
        {Start, "a\\", "a\\", false},     // trailing backslash
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text), argument = QString::fromUtf8(c.argument);
        SCOPED_TRACE(std::string(c.text) + " / " + c.argument);
        bool answer = false;
        switch (c.test) {
        case Start: answer = NSStringExtension::isStartWith(text, argument); break;
        case End: answer = NSStringExtension::isEndWith(text, argument); break;
        case Contain: answer = NSStringExtension::isContainString(text, argument); break;
        }
        EXPECT_EQ(answer, c.expected);
    }
}

TEST(NSStringExtensionTest, TokenStringRunsTheDescriptionTogether)
{
    // Nine bytes: description groups them four at a time inside angle brackets, and tokenString
    // strips "<", ">" and spaces from that, leaving plain hex.
    const QByteArray token = QByteArray::fromHex("0a1b2c3d4e5f607182");
    EXPECT_EQ(NSStringExtension::description(PlistValue(token)), QStringLiteral("<0a1b2c3d 4e5f6071 82>"));
    EXPECT_EQ(NSStringExtension::tokenString(PlistValue(token)), QStringLiteral("0a1b2c3d4e5f607182"));
    EXPECT_EQ(NSStringExtension::tokenString(PlistValue(QByteArray())), QString());
    // Other kinds go through their description too: the string loses the same three characters, a
    // number gives its digits, and an array keeps its newlines and commas.
    EXPECT_EQ(NSStringExtension::tokenString(PlistValue(QStringLiteral("<a b> c"))), QStringLiteral("abc"));
    EXPECT_EQ(NSStringExtension::tokenString(PlistValue(42)), QStringLiteral("42"));
    EXPECT_EQ(NSStringExtension::tokenString(PlistValue(PlistArray{PlistValue(1), PlistValue(2)})),
              QStringLiteral("(\n1,\n2\n)"));
}

TEST(NSStringExtensionTest, DescriptionOfPropertyListValues)
{
    EXPECT_EQ(NSStringExtension::description(PlistValue(QStringLiteral("a b"))), QStringLiteral("a b"));
    EXPECT_EQ(NSStringExtension::description(PlistValue(-7)), QStringLiteral("-7"));
    EXPECT_EQ(NSStringExtension::description(PlistValue(1.5)), QStringLiteral("1.5"));
    EXPECT_EQ(NSStringExtension::description(PlistValue(0.1)), QStringLiteral("0.1"));
    EXPECT_EQ(NSStringExtension::description(PlistValue(true)), QStringLiteral("1"));
    EXPECT_EQ(NSStringExtension::description(PlistValue(PlistDate{0})), QStringLiteral("2001-01-01 00:00:00 +0000"));
    const PlistDictionary dictionary{{QStringLiteral("name"), PlistValue(QStringLiteral("张 三"))},
                                     {QStringLiteral("list"), PlistValue(PlistArray{PlistValue(QStringLiteral("x"))})}};
    // A dictionary prints one key per line, indented four spaces per level. A nested value with a
    // space or a non-ASCII character is quoted, each non-ASCII character is written as \U with its
    // hex code, and a plain "x" stays bare.
    EXPECT_EQ(NSStringExtension::description(PlistValue(dictionary)),
              QStringLiteral("{\n    name = \"\\U5f20 \\U4e09\";\n    list = (\n        x\n    );\n}"));
    // An empty array prints as "(", a newline and ")".
    EXPECT_EQ(NSStringExtension::description(PlistValue(PlistArray{})), QStringLiteral("(\n)"));
}

TEST(NSStringExtensionTest, ReplaceHtmlDecodesEntitiesAndDropsMarkup)
{
    // Predefined entities and decimal or hex references are decoded, tags are dropped but their
    // text stays, and CDATA comes through raw. A bare "&" or "<", or an entity XML does not
    // predefine, is a parse error, so only the text before it survives.
    struct Case {
        const char *text;
        const char *expected;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;", "a & b <c> \"d\" 'e'"},
        {"&#20013;&#x6587;", "中文"},
        {"<b>bold</b> and <i>it<u>al</u>ic</i>", "bold and italic"},
        {"<br/>x", "x"},
        {"<![CDATA[<raw> & text]]>", "<raw> & text"},
        {"tom & jerry", "tom "},        // a bare "&" stops the parse at the fault
        {"a < b", "a "},
        {"x &nbsp; y", "x "},          // not one of XML's predefined entities
        {"<b>open", "open"},            // unclosed element: the data before the end is kept
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NSStringExtension::stringByReplaceHtml(QStringLiteral("ignored"), QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.expected));
    }
}

} // namespace
