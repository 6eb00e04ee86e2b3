/*
 * Checks the NSStringReaders free functions that turn QString text into integers, reals, booleans
 * and hex values. Each test runs a table of inputs through the readers and compares the results
 * with the expected values. The tables pin down the shared reading rules: leading white space is
 * skipped, reading stops at the first character that cannot continue the number, text with no
 * number yields zero or false, and values out of range saturate at the limits of the result type.
 */
#include "platform/foundation/NSStringReaders.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace NSStringReaders;

namespace {

TEST(NSStringReadersTest, IntegerReaders)
{
    // The two expectations differ only when the value is outside int range, where intValue
    // saturates: "99999999999" gives INT_MAX while the 64-bit readers keep 99999999999.
    struct Case {
        const char16_t *text;
        int i32;
        long long i64;
    };
    const Case cases[] = {
        {u"12abc", 12, 12},
        {u"  -7x", -7, -7},
        {u"\t\n +42", 42, 42},
        {u"", 0, 0},
        {u"abc", 0, 0},
        {u"-", 0, 0},
        {u"+-3", 0, 0},
        {u"- 3", 0, 0},
        {u"007", 7, 7},
        {u"3.9", 3, 3},
        {u"1e3", 1, 1},
        {u"\u3000" u"5", 5, 5},        // ideographic space is white space
        {u"\uFF15", 0, 0},             // a full-width digit is not a digit
        {u"2147483647", INT_MAX, 2147483647LL},
        {u"2147483648", INT_MAX, 2147483648LL},
        {u"99999999999", INT_MAX, 99999999999LL},
        {u"-2147483648", INT_MIN, -2147483648LL},
        {u"-2147483649", INT_MIN, -2147483649LL},
        {u"9223372036854775807", INT_MAX, LLONG_MAX},
        {u"9223372036854775808", INT_MAX, LLONG_MAX},
        {u"-9223372036854775808", INT_MIN, LLONG_MIN},
        {u"-99999999999999999999999", INT_MIN, LLONG_MIN},
        {u"13800138000", INT_MAX, 13800138000LL},
    };
    // integerValue and longLongValue share the 64-bit column, so they must agree on every row.
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // Rows have no names, so the trace labels each failure with its input text.
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(intValue(text), c.i32);
        EXPECT_EQ(integerValue(text), c.i64);
        EXPECT_EQ(longLongValue(text), c.i64);
    }
    // The std::optional overloads read an empty optional as 0 and otherwise read the contained
    // string.
    EXPECT_EQ(intValue(std::optional<QString>()), 0);
    EXPECT_EQ(integerValue(std::optional<QString>(QString("5"))), 5);
}

TEST(NSStringReadersTest, RealReaders)
{
    struct Case {
        const char *text;
        double value;
    };
    // Reading stops where a decimal number can no longer continue. "1.5e2.5" gives 150 because the
    // exponent ends at '.'. An exponent with no digits, as in "1e+", is dropped, leaving 1. Words
    // such as "inf" and "nan" and hex such as "0x1A" give 0.
    const Case cases[] = {
        {"7.0.1", 7.0},   {"1e3", 1000.0},  {" .5", 0.5},     {"abc", 0.0},    {"", 0.0},
        {"-2.5kg", -2.5}, {"+3", 3.0},      {"5.", 5.0},      {".", 0.0},      {"-.25", -0.25},
        {"1e", 1.0},      {"1e+", 1.0},     {"2E-2x", 0.02},  {"1.5e2.5", 150.0}, {"e5", 0.0},
        {"640", 640.0},   {"  12,5", 12.0}, {"inf", 0.0},     {"nan", 0.0},    {"0x1A", 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(doubleValue(QString(c.text)), c.value);
        EXPECT_FLOAT_EQ(floatValue(QString(c.text)), float(c.value));
    }
    // Overflow saturates at plus or minus HUGE_VAL, and underflow reads as 0.
    EXPECT_EQ(doubleValue(QString("1e400")), HUGE_VAL);
    EXPECT_EQ(doubleValue(QString("-1e400")), -HUGE_VAL);
    EXPECT_EQ(doubleValue(QString("1e-400")), 0.0);
    // 1e40 fits in a double but not in a float, so floatValue reaches infinity.
    EXPECT_TRUE(std::isinf(floatValue(QString("1e40"))));
    EXPECT_EQ(doubleValue(std::optional<QString>()), 0.0);
}

TEST(NSStringReadersTest, BoolValue)
{
    struct Case {
        const char *text;
        bool value;
    };
    // A value is true when, after white space, one sign and any zeros, the next character is Y, y,
    // T, t or a nonzero digit. So "000t" and "-y" are true, while "0.5" is false because '.'
    // follows the zero. "- 1" is false because a space follows the sign.
    const Case cases[] = {
        {"Y", true},   {"yes", true}, {"t", true},     {"TRUE", true},  {"1", true},   {"9", true},
        {"  -1", true}, {"+0005", true}, {"000t", true}, {"-y", true},   {"0", false},  {"000", false},
        {"", false},   {"NO", false}, {"false", false}, {"abc", false}, {" ", false},  {"0.5", false},
        {"x1", false}, {"- 1", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(boolValue(QString(c.text)), c.value);
    }
    EXPECT_FALSE(boolValue(std::optional<QString>()));
}

TEST(NSStringReadersTest, ScanHex)
{
    // end is the location after the call. found says whether any hex digits were read.
    struct Case {
        const char *text;
        bool found;
        unsigned value;
        qsizetype end;
    };
    // "0x" and "0xg" consume only the leading '0' as a digit, giving 0 with end 1. Overflow
    // saturates at 0xFFFFFFFF but still consumes every digit, so "123456789" ends at 9. A sign is
    // rejected.
    const Case cases[] = {
        {"FF", true, 0xFF, 2},          {"ff", true, 0xFF, 2},         {"0x1A", true, 0x1A, 4},
        {"0X1a", true, 0x1A, 4},        {"  8g", true, 8, 3},          {"g", false, 0, 0},
        {"", false, 0, 0},              {"0x", true, 0, 1},            {"0xg", true, 0, 1},
        {"FFFFFFFF", true, 0xFFFFFFFFu, 8}, {"123456789", true, 0xFFFFFFFFu, 9}, {"-1", false, 0, 0},
        {"80", true, 0x80, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The sentinel 77 shows that value is written only when something is found.
        unsigned value = 77;
        qsizetype location = 0;
        EXPECT_EQ(scanHexInt(QString(c.text), &value, &location), c.found);
        EXPECT_EQ(location, c.end);
        EXPECT_EQ(value, c.found ? c.value : 77u);
    }

    // location is also an input: starting at 1 skips the '#', and the scan ends at 7, the string's
    // length.
    qsizetype location = 1;
    unsigned value = 0;
    ASSERT_TRUE(scanHexInt(QString("#FF8000"), &value, &location));
    EXPECT_EQ(value, 0xFF8000u);
    EXPECT_EQ(location, 7);

    unsigned long long wide = 0;
    EXPECT_TRUE(scanHexLongLong(QString("0xFFFFFFFFFF"), &wide));
    EXPECT_EQ(wide, 0xFFFFFFFFFFull);
    // Seventeen hex digits exceed 64 bits, so the wide scanner saturates at ULLONG_MAX.
    EXPECT_TRUE(scanHexLongLong(QString("1FFFFFFFFFFFFFFFF"), &wide));
    EXPECT_EQ(wide, ULLONG_MAX);
}

} // namespace
