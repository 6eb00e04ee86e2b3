/*
 * Checks PlistValue, a value of one of eight kinds: string, integer, real, boolean, date, data,
 * array or dictionary. The tests pin how each kind converts to integer, real and boolean. Equality
 * compares numbers by value across integer and real kinds, but never across other kinds. Copies of
 * container values must not share storage, and PlistDate must convert to and from system_clock
 * time points.
 */
#include "platform/foundation/PlistValue.h"

#include <gtest/gtest.h>

#include <limits>

TEST(PlistValueTest, KindsAndAccessors)
{
    // A default-constructed value counts as an empty string; there is no separate null kind.
    EXPECT_TRUE(PlistValue().isString());
    EXPECT_EQ(PlistValue().toString(), QString());
    EXPECT_TRUE(PlistValue("x").isString());
    EXPECT_TRUE(PlistValue(3).isInteger());
    // Unsigned and float arguments map to the integer and real kinds as well.
    EXPECT_TRUE(PlistValue(3UL).isInteger());
    EXPECT_TRUE(PlistValue(2.5).isReal());
    EXPECT_TRUE(PlistValue(2.5f).isReal());
    EXPECT_TRUE(PlistValue(true).isBoolean());
    EXPECT_TRUE(PlistValue(PlistDate{1}).isDate());
    EXPECT_TRUE(PlistValue(QByteArray("b")).isData());
    EXPECT_TRUE(PlistValue(PlistArray{}).isArray());
    EXPECT_TRUE(PlistValue(PlistDictionary{}).isDictionary());

    // Accessors of another kind give the empty value.
    EXPECT_EQ(PlistValue(3).toString(), QString());
    EXPECT_TRUE(PlistValue("x").toArray().empty());
    EXPECT_TRUE(PlistValue("x").toDictionary().isEmpty());
    EXPECT_TRUE(PlistValue(1).toData().isEmpty());
}

TEST(PlistValueTest, NumbersReadLikeThePlatform)
{
    // Each row gives an input and the toInteger, toReal and toBool results expected from it.
    struct Case {
        PlistValue value;
        std::int64_t integer;
        double real;
        bool boolean;
    };
    // Reals truncate toward zero (-3.9 gives -3) and clamp to the int64 range (1e300 gives
    // INT64_MAX). In strings, leading spaces are skipped and only the numeric prefix counts, so
    // "+2.5e2x" reads as integer 2, stopping at the dot, and as real 250, taking the exponent.
    // Overlong digit runs clamp to the int64 limits. "YES" and "true" are true yet read as 0, and
    // text with no number gives 0 and false.
    const Case cases[] = {
        {PlistValue(42), 42, 42.0, true},
        {PlistValue(0), 0, 0.0, false},
        {PlistValue(-3.9), -3, -3.9, true},
        {PlistValue(1e300), std::numeric_limits<std::int64_t>::max(), 1e300, true},
        {PlistValue(true), 1, 1.0, true},
        {PlistValue(false), 0, 0.0, false},
        {PlistValue("  -12abc"), -12, -12.0, true},
        {PlistValue("7.0.1"), 7, 7.0, true},
        {PlistValue("+2.5e2x"), 2, 250.0, true},
        {PlistValue("abc"), 0, 0.0, false},
        {PlistValue(""), 0, 0.0, false},
        {PlistValue("99999999999999999999"), std::numeric_limits<std::int64_t>::max(), 1e20, true},
        {PlistValue("-99999999999999999999"), std::numeric_limits<std::int64_t>::min(), -1e20, true},
        {PlistValue("YES"), 0, 0.0, true},
        {PlistValue("no"), 0, 0.0, false},
        {PlistValue("true"), 0, 0.0, true},
        {PlistValue(" 0009"), 9, 9.0, true},
        {PlistValue("-0"), 0, -0.0, false},
        {PlistValue(PlistArray{1}), 0, 0.0, false},
        // Unsigned integers above INT64_MAX: integerValue gives their 64-bit pattern, doubleValue their value.
        {PlistValue(18446744073709551615ull), -1, 18446744073709551615.0, true},
        {PlistValue(9223372036854775808ull), std::numeric_limits<std::int64_t>::min(), 9223372036854775808.0, true},
        {PlistValue(9223372036854775807ull), std::numeric_limits<std::int64_t>::max(), 9223372036854775807.0, true},
    };
    for (const Case &c : cases) {
        // Labels a failing row with its string, or with the expected real for values that are not
        // strings.
        SCOPED_TRACE(c.value.isString() ? c.value.toString().toStdString() : std::to_string(c.real));
        EXPECT_EQ(c.value.toInteger(), c.integer);
        // EXPECT_DOUBLE_EQ treats -0.0 and 0.0 as equal, so the "-0" row checks its sign only
        // loosely.
        EXPECT_DOUBLE_EQ(c.value.toReal(), c.real);
        EXPECT_EQ(c.value.toBool(), c.boolean);
    }
}

TEST(PlistValueTest, EqualityComparesContent)
{
    // Integer 1 and real 1.0 compare equal because numbers compare by value across these two
    // kinds.
    EXPECT_EQ(PlistValue(1), PlistValue(1.0));
    EXPECT_NE(PlistValue(1), PlistValue(1.5));
    EXPECT_NE(PlistValue(1), PlistValue("1"));
    // A boolean never equals the integer 1, and neither a number nor data equals a string with the
    // same text.
    EXPECT_NE(PlistValue(true), PlistValue(1));
    EXPECT_EQ(PlistValue(PlistArray{"a", 1}), PlistValue(PlistArray{"a", 1}));
    EXPECT_NE(PlistValue(PlistArray{"a", 1}), PlistValue(PlistArray{1, "a"}));
    // Arrays compare element by element in order, while dictionaries compare regardless of key
    // order.
    EXPECT_EQ(PlistValue(PlistDictionary{{"a", 1}, {"b", 2}}), PlistValue(PlistDictionary{{"b", 2}, {"a", 1}}));
    EXPECT_NE(PlistValue(QByteArray("a")), PlistValue("a"));
    // An unsigned integer is the number it is, not its 64-bit pattern.
    EXPECT_NE(PlistValue(18446744073709551615ull), PlistValue(-1));
    EXPECT_NE(PlistValue(9223372036854775808ull), PlistValue(std::numeric_limits<long long>::min()));
    // The unsigned maximum equals itself whether it is given as unsigned long long or unsigned
    // long, and it also equals the real 2^64 it rounds to.
    EXPECT_EQ(PlistValue(18446744073709551615ull), PlistValue(18446744073709551615ul));
    EXPECT_EQ(PlistValue(18446744073709551615ull), PlistValue(18446744073709551615.0));
    EXPECT_EQ(PlistValue(7ull), PlistValue(7));
}

TEST(PlistValueTest, CopiesOfContainersAreIndependent)
{
    PlistValue a(PlistArray{"x"});
    PlistValue b = a;
    // array() gives mutable access to the container; growing b must leave a with one element.
    b.array().push_back(PlistValue("y"));
    EXPECT_EQ(a.toArray().size(), 1u);
    EXPECT_EQ(b.toArray().size(), 2u);

    PlistValue d(PlistDictionary{{"k", "v"}});
    PlistValue e = d;
    e.dictionary().setObject(PlistValue("w"), "k");
    EXPECT_EQ(d.toDictionary().stringForKey("k"), QStringLiteral("v"));
    EXPECT_EQ(e.toDictionary().stringForKey("k"), QStringLiteral("w"));
}

TEST(PlistValueTest, DatesConvertToTimePoints)
{
    const PlistDate reference{0};
    // Reference date 0 is 978307200 Unix seconds; the conversion is then checked both ways with a
    // 90-second offset.
    EXPECT_EQ(reference.unixSeconds(), 978307200.0);
    const auto t = std::chrono::system_clock::time_point(std::chrono::seconds(978307200 + 90));
    EXPECT_EQ(PlistDate::fromTimePoint(t).timeIntervalSinceReferenceDate, 90.0);
    EXPECT_EQ(PlistDate{90}.timePoint(), t);
}
