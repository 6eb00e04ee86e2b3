/*
 * Converts between property-list values and the variant that stores them. Each constructor picks
 * one alternative of the variant. The to* readers turn any alternative into the requested kind by
 * the platform's coercion rules: strings are parsed by the local helpers, and other kinds fall
 * back to empty or zero. Equality compares numbers by value across integer and real. Arrays sit
 * behind a shared pointer that array() copies before handing out a writable reference, so copies
 * of a value share an array until one of them writes. Dates convert to and from system_clock time
 * points through Unix seconds at microsecond resolution.
 */
#include "platform/foundation/PlistValue.h"

#include <charconv>
#include <cmath>
#include <limits>

PlistDate PlistDate::fromTimePoint(std::chrono::system_clock::time_point t)
{
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
    return fromUnixSeconds(static_cast<double>(us) / 1e6);
}

std::chrono::system_clock::time_point PlistDate::timePoint() const
{
    // Rounds to the nearest microsecond, so a date made by fromTimePoint comes back to the same
    // microsecond despite the double's rounding error.
    const auto us = static_cast<std::int64_t>(std::llround(unixSeconds() * 1e6));
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::microseconds(us)));
}

// A default value is the empty string; Type has no null kind.
PlistValue::PlistValue() : v_(QString()) {}
PlistValue::PlistValue(const QString &s) : v_(s) {}
PlistValue::PlistValue(QString &&s) : v_(std::move(s)) {}
PlistValue::PlistValue(const char *utf8) : v_(QString::fromUtf8(utf8)) {}
PlistValue::PlistValue(int v) : v_(Integer{v, false}) {}
PlistValue::PlistValue(long v) : v_(Integer{v, false}) {}
PlistValue::PlistValue(long long v) : v_(Integer{v, false}) {}
PlistValue::PlistValue(unsigned int v) : v_(Integer{v, false}) {}
PlistValue::PlistValue(unsigned long v) : PlistValue(static_cast<unsigned long long>(v)) {}
// Only this constructor can set the flag. A value above INT64_MAX keeps its bit pattern, so 2^64 -
// 1 stores bits -1 with beyondInt64 set, while 5 stores 5 with it clear. unsigned long forwards
// here, so both widths follow one rule.
PlistValue::PlistValue(unsigned long long v)
    : v_(Integer{static_cast<std::int64_t>(v), v > std::uint64_t(std::numeric_limits<std::int64_t>::max())})
{
}
PlistValue::PlistValue(double v) : v_(v) {}
PlistValue::PlistValue(bool v) : v_(v) {}
PlistValue::PlistValue(PlistDate d) : v_(d) {}
PlistValue::PlistValue(const QByteArray &data) : v_(data) {}
// The array moves into a fresh shared block; copies of this value then share that block until
// array() detaches.
PlistValue::PlistValue(PlistArray a) : v_(std::make_shared<PlistArray>(std::move(a))) {}
PlistValue::PlistValue(PlistDictionary d) : v_(std::move(d)) {}
PlistValue::~PlistValue() = default;

namespace {

bool isLeadingSpace(QChar c)
{
    // QChar::isSpace, so any Unicode white space is skipped, not only ASCII blanks.
    return c.isSpace();
}

// Index of the first character after leading white space.
qsizetype skipSpace(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && isLeadingSpace(s[i]))
        ++i;
    return i;
}

// Reads an optional sign and the digits after leading white space, and stops at the first other
// character. No digits gives 0: "  42abc" gives 42 and "x1" gives 0.
std::int64_t parseInteger(const QString &s)
{
    qsizetype i = skipSpace(s);
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    // Accumulate as a negative number so INT64_MIN fits; clamp on overflow.
    std::int64_t acc = 0;
    bool overflow = false;
    constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        const int digit = s[i].unicode() - u'0';
        if (overflow)
            continue;
        // The overflow test runs before the step. acc * 10 - digit stays at or above INT64_MIN
        // exactly when acc is at least (INT64_MIN + digit) / 10, which C++ truncates toward zero.
        // Once overflow is set, the remaining digits are only consumed.
        if (acc < (lo + digit) / 10) {
            overflow = true;
            continue;
        }
        acc = acc * 10 - digit;
    }
    if (overflow)
        return negative ? lo : std::numeric_limits<std::int64_t>::max();
    if (negative)
        return acc;
    // acc equal to INT64_MIN means the text was 9223372036854775808 without a minus. Its negation
    // does not fit, so it clamps to INT64_MAX.
    return acc == lo ? std::numeric_limits<std::int64_t>::max() : -acc;
}

// Copies the leading numeric part as ASCII into a buffer for std::from_chars. The sign is taken
// off first and applied to the result afterwards.
double parseReal(const QString &s)
{
    qsizetype i = skipSpace(s);
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    // The leading numeric part: digits, an optional fraction, an optional exponent.
    auto isDigit = [&](qsizetype k) { return k < s.size() && s[k] >= u'0' && s[k] <= u'9'; };
    QByteArray text;
    for (; isDigit(i); ++i)
        text.append(char(s[i].unicode()));
    if (i < s.size() && s[i] == u'.') {
        text.append('.');
        for (++i; isDigit(i); ++i)
            text.append(char(s[i].unicode()));
    }
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype k = i + 1;
        if (k < s.size() && (s[k] == u'+' || s[k] == u'-')) {
            negativeExponent = s[k] == u'-';
            ++k;
        }
        // An exponent is kept only when a digit follows the e and its sign; "1e" or "1e+" reads as
        // 1.
        if (isDigit(k)) {
            text.append(negativeExponent ? "e-" : "e");
            for (; isDigit(k); ++k)
                text.append(char(s[k].unicode()));
        }
    }
    double value = 0;
    const auto r = std::from_chars(text.constData(), text.constData() + text.size(), value);
    // An out-of-range result picks its value by the exponent's sign: "1e400" gives infinity, and a
    // huge negative exponent gives 0. Any other failure, such as text with no digits like "" or
    // ".", gives 0.
    if (r.ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    else if (r.ec != std::errc())
        value = 0;
    return negative ? -value : value;
}

// Skips white space, one sign and any leading zeros, then decides on the next character alone.
// "-007" and "Yes" are true; "000", "+" and "no" are false.
bool parseBool(const QString &s)
{
    qsizetype i = skipSpace(s);
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    while (i < s.size() && s[i] == u'0')
        ++i;
    if (i >= s.size())
        return false;
    const char16_t c = s[i].unicode();
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

std::int64_t clampToInt64(double v)
{
    // 9223372036854775807.0 is exactly 2^63 as a double, so the first test below catches every
    // real from 2^63 up, including infinity. The rest truncate toward zero, so -2.9 gives -2.
    if (std::isnan(v))
        return 0;
    if (v >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

} // namespace

QString PlistValue::toString() const
{
    if (const auto *s = std::get_if<QString>(&v_))
        return *s;
    return QString();
}

bool PlistValue::isUnsignedBeyondInt64() const
{
    const auto *i = std::get_if<Integer>(&v_);
    return i && i->beyondInt64;
}

std::int64_t PlistValue::toInteger() const
{
    // type() is the variant's index, so these cases match the alternatives only while Storage
    // lists them in Type's order. An integer beyond int64 returns its raw bits, so 2^64 - 1 reads
    // as -1.
    switch (type()) {
    case Type::Integer:
        return std::get<Integer>(v_).bits;
    case Type::Real:
        return clampToInt64(std::get<double>(v_));
    case Type::Boolean:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::String:
        return parseInteger(std::get<QString>(v_));
    default:
        return 0;
    }
}

double PlistValue::toReal() const
{
    switch (type()) {
    case Type::Integer: {
        const Integer i = std::get<Integer>(v_);
        // The flag decides how the bits are read: 2^64 - 1 stored as bits -1 becomes about 1.8e19,
        // not -1.
        return i.beyondInt64 ? static_cast<double>(static_cast<std::uint64_t>(i.bits)) : static_cast<double>(i.bits);
    }
    case Type::Real:
        return std::get<double>(v_);
    case Type::Boolean:
        return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::String:
        return parseReal(std::get<QString>(v_));
    default:
        return 0;
    }
}

bool PlistValue::toBool() const
{
    switch (type()) {
    case Type::Integer:
        return std::get<Integer>(v_).bits != 0;
    case Type::Real:
        return std::get<double>(v_) != 0.0;
    case Type::Boolean:
        return std::get<bool>(v_);
    case Type::String:
        return parseBool(std::get<QString>(v_));
    default:
        return false;
    }
}

PlistDate PlistValue::toDate() const
{
    if (const auto *d = std::get_if<PlistDate>(&v_))
        return *d;
    return {};
}

QByteArray PlistValue::toData() const
{
    if (const auto *d = std::get_if<QByteArray>(&v_))
        return *d;
    return {};
}

const PlistArray &PlistValue::toArray() const
{
    // The static empty array lets this reader return a reference for any kind; it lives for the
    // whole program and nothing writes to it.
    static const PlistArray empty;
    if (const auto *a = std::get_if<std::shared_ptr<PlistArray>>(&v_))
        return **a;
    return empty;
}

const PlistDictionary &PlistValue::toDictionary() const
{
    static const PlistDictionary empty;
    if (const auto *d = std::get_if<PlistDictionary>(&v_))
        return *d;
    return empty;
}

PlistArray &PlistValue::array()
{
    Q_ASSERT_X(isArray(), "PlistValue::array", "the value is not an array");
    auto &p = std::get<std::shared_ptr<PlistArray>>(v_);
    // Copy-on-write: when another value shares the array, this value takes its own copy before
    // returning a writable reference, so the other values stay unchanged.
    if (p.use_count() > 1)
        p = std::make_shared<PlistArray>(*p);
    return *p;
}

PlistDictionary &PlistValue::dictionary()
{
    Q_ASSERT_X(isDictionary(), "PlistValue::dictionary", "the value is not a dictionary");
    // No copy here: per its header, PlistDictionary shares storage between copies only until one
    // of them changes.
    return std::get<PlistDictionary>(v_);
}

bool PlistValue::operator==(const PlistValue &other) const
{
    // Numbers are compared across kinds before the kind check, so Integer 1 equals Real 1.0. Two
    // integers compare bits and flag, so 2^64 - 1 and -1 differ. A mixed pair goes through toReal,
    // where large integers may round to the same double.
    if (isNumber() && other.isNumber()) {
        if (isInteger() && other.isInteger()) {
            const Integer a = std::get<Integer>(v_), b = std::get<Integer>(other.v_);
            return a.bits == b.bits && a.beyondInt64 == b.beyondInt64;
        }
        return toReal() == other.toReal();
    }
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::String:
        return std::get<QString>(v_) == std::get<QString>(other.v_);
    case Type::Boolean:
        return std::get<bool>(v_) == std::get<bool>(other.v_);
    case Type::Date:
        return std::get<PlistDate>(v_) == std::get<PlistDate>(other.v_);
    case Type::Data:
        return std::get<QByteArray>(v_) == std::get<QByteArray>(other.v_);
    case Type::Array: {
        const auto &a = std::get<std::shared_ptr<PlistArray>>(v_);
        const auto &b = std::get<std::shared_ptr<PlistArray>>(other.v_);
        // The pointer test is a shortcut for arrays shared by copies; otherwise the vectors
        // compare element by element with this operator.
        return a == b || *a == *b;
    }
    case Type::Dictionary:
        return std::get<PlistDictionary>(v_) == std::get<PlistDictionary>(other.v_);
    default:
        return false;
    }
}
