/*
 * Tests the script parser. parse turns source text into a list of steps, each with a kind, its
 * arguments and its 1-based source line. On failure it returns nothing and fills an Error with the
 * line and a message. tokenize splits one line into words and reports which of them were quoted,
 * and quoted renders offending text for messages. The tests cover every step kind, escapes and
 * comments inside quotes, the exact line and message of each fault, scripts with no steps, and the
 * cutting of long excerpts.
 */
#include "platform/host/ScriptParser.h"

#include <gtest/gtest.h>

using Kind = ScriptStep::Kind;

TEST(ScriptParser, EveryStepKind)
{
    // The source mixes a comment line, a blank line, a trailing comment and a CRLF ending, so 14
    // source lines give 12 steps and line numbers must count the lines that make no step.
    const QString source = QStringLiteral(
        "# a comment\n"
        "tap \"  刷 新\"\n"
        "tap 160 42.5\n"
        "\n"
        "type \"123\"   # trailing comment\n"
        "paste \"a b\"\n"
        "key return\n"
        "key backspace\n"
        "scroll 160 300 -120\n"
        "wait 1.5\n"
        "expect \"结果\"\n"
        "expect-not \"错误\"\n"
        "screenshot out/shot.png\n"
        "dump \"tree dump.txt\"\r\n");
    ScriptParser::Error error;
    const auto steps = ScriptParser::parse(source, &error);
    ASSERT_TRUE(steps) << error.message.toStdString();
    ASSERT_EQ(steps->size(), 12u);
    const auto &s = *steps;
    EXPECT_EQ(s[0].kind, Kind::TapText);
    // Quoting keeps both the leading and the inner spaces of the text.
    EXPECT_EQ(s[0].text, QStringLiteral("  刷 新"));
    EXPECT_EQ(s[0].line, 2);
    EXPECT_EQ(s[1].kind, Kind::TapPoint);
    EXPECT_EQ(s[1].x, 160);
    // Coordinates are points and may be fractional.
    EXPECT_EQ(s[1].y, 42.5);
    EXPECT_EQ(s[2].kind, Kind::Type);
    EXPECT_EQ(s[2].text, QStringLiteral("123"));
    EXPECT_EQ(s[2].line, 5);
    EXPECT_EQ(s[3].kind, Kind::Paste);
    EXPECT_EQ(s[4].kind, Kind::Key);
    EXPECT_EQ(s[4].key, ScriptStep::KeyName::Return);
    EXPECT_EQ(s[5].key, ScriptStep::KeyName::Backspace);
    EXPECT_EQ(s[6].kind, Kind::Scroll);
    EXPECT_EQ(s[6].dy, -120);
    EXPECT_EQ(s[7].kind, Kind::Wait);
    EXPECT_EQ(s[7].seconds, 1.5);
    EXPECT_EQ(s[8].kind, Kind::Expect);
    EXPECT_EQ(s[9].kind, Kind::ExpectNot);
    EXPECT_EQ(s[10].kind, Kind::Screenshot);
    EXPECT_EQ(s[10].text, QStringLiteral("out/shot.png"));
    EXPECT_EQ(s[11].kind, Kind::Dump);
    // The quoted path keeps its inner space, and the trailing \r of the CRLF ending is not part of
    // it.
    EXPECT_EQ(s[11].text, QStringLiteral("tree dump.txt"));
    EXPECT_EQ(s[11].line, 14);
}

TEST(ScriptParser, QuotedTextsKeepEscapesCommentsAndSpaces)
{
    std::vector<bool> quoted;
    QString error;
    const auto words = ScriptParser::tokenize(QStringLiteral(R"(expect "say \"hi\" # not a comment \\ ok" # gone)"),
                                              &quoted, &error);
    ASSERT_TRUE(words) << error.toStdString();
    ASSERT_EQ(words->size(), 2);
    EXPECT_EQ((*words)[1], QStringLiteral(R"(say "hi" # not a comment \ ok)"));
    // There is one flag per word: the command word is bare and its argument is quoted.
    EXPECT_EQ(quoted, (std::vector<bool>{false, true}));

    // A pair of empty quotes still makes a second word, which is an empty string.
    const auto empty = ScriptParser::tokenize(QStringLiteral(R"(type "")"), &quoted, &error);
    ASSERT_TRUE(empty);
    EXPECT_EQ((*empty)[1], QString());
}

TEST(ScriptParser, FaultsNameTheirLine)
{
    // Each case gives a script, the line the error must name, and the exact message expected.
    struct Case {
        const char *source;
        int line;
        const char *message;
    } cases[] = {
        {"wait 1\nfly away", 2, "unknown step \"fly\""},
        {"tap \"OK", 1, "unterminated quoted text"},
        {"tap \"a\\n\"", 1, "unknown escape \"\\n\" in a quoted text (use \\\" or \\\\)"},
        {"tap OK", 1, "tap needs a quoted text or X Y in points"},
        {"tap 10", 1, "tap needs a quoted text or X Y in points"},
        {"tap \"a\" \"b\"", 1, "tap needs a quoted text or X Y in points"},
        {"type 123", 1, "type needs one quoted text"},
        {"expect", 1, "expect needs one quoted text"},
        {"key enter", 1, "unknown key \"enter\" (use return or backspace)"},
        {"\n\nscroll 1 2", 3, "scroll needs X Y DY in points"},
        {"wait -1", 1, "wait needs a number of seconds, 0 or more"},
        {"wait soon", 1, "wait needs a number of seconds, 0 or more"},
        {"screenshot", 1, "screenshot needs one file"},
        {"tap \"a\"b", 1, "a quoted text must be followed by a space"},
        {"tap a\"b\"", 1, "a quote inside a word (put the whole text in quotes)"},
        {"\"tap\"", 1, "a step starts with a command, not a quoted text"},
        {"wait 4000000001", 1, "wait needs at most 4000000000 seconds (the run-loop clock ends there)"},
        {"wait 1e300", 1, "wait needs at most 4000000000 seconds (the run-loop clock ends there)"},
        // Offending text is quoted with control characters escaped and cut after 60 characters.
        {"\x01\x02" "ELF\x7f\tx", 1, "unknown step \"\\x01\\x02ELF\\x7f\""},
        {"key \"\"", 1, "key needs return or backspace"},
        {"key a\u200bb", 1, "unknown key \"a\\u200bb\" (use return or backspace)"},
    };
    for (const Case &c : cases) {
        // A fresh Error for each case, so a line or message left from the case before cannot match
        // by chance.
        ScriptParser::Error error;
        // parse returns an empty optional when the script has a fault.
        EXPECT_FALSE(ScriptParser::parse(QString::fromUtf8(c.source), &error)) << c.source;
        EXPECT_EQ(error.line, c.line) << c.source;
        EXPECT_EQ(error.message, QString::fromUtf8(c.message)) << c.source;
    }
}

TEST(ScriptParser, EmptyScriptHasNoSteps)
{
    ScriptParser::Error error;
    // Comment, blank and whitespace-only lines give a successful, empty list rather than an error.
    const auto steps = ScriptParser::parse(QStringLiteral("# nothing\n\n   \n"), &error);
    ASSERT_TRUE(steps);
    EXPECT_TRUE(steps->empty());
}

TEST(ScriptParser, LongOffendingTextIsCut)
{
    ScriptParser::Error error;
    // 3 << 20 is 3145728 'x' characters on one line. They form one unknown command word, and the
    // message keeps only its first kExcerptLength characters followed by an ellipsis.
    EXPECT_FALSE(ScriptParser::parse(QString(3 << 20, QLatin1Char('x')), &error));
    EXPECT_EQ(error.message, QStringLiteral("unknown step \"") + QString(ScriptParser::kExcerptLength, QLatin1Char('x'))
                                 + QStringLiteral("…\""));
    // quoted wraps the text in double quotes and escapes CR, LF and NUL as \r, \n and \x00, while
    // non-ASCII letters pass through unchanged.
    EXPECT_EQ(ScriptParser::quoted(QStringLiteral("广东\r\n\u0000")), QStringLiteral("\"广东\\r\\n\\x00\""));
}
