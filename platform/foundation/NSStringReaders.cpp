/*
 * Reads numbers from the leading part of a string the way NSString's value accessors and
 * NSScanner's hexadecimal scan do: it stops at the first character that does not fit and never
 * fails. The integer readers share readInteger, which clamps to the bounds of the requested type.
 * The real readers copy the matched prefix into an ASCII string and hand it to std::from_chars, so
 * the result does not depend on the locale. The optional overloads turn a missing text into 0 or
 * false and otherwise forward to the plain ones.
 */
#include "platform/foundation/NSStringReaders.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace NSStringReaders {
namespace {

// Uses QChar::isSpace, so any Unicode white space is skipped, not only ASCII blanks.
qsizetype skipSpace(const QString &text, qsizetype i)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// Only ASCII digits count; any other Unicode digit ends the number.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads [+-]digits and clamps to [minimum, maximum].
long long readInteger(const QString &text, long long minimum, long long maximum)
{
    qsizetype i = skipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // Magnitude saturates just past the largest bound, so the clamp below decides.
    const unsigned long long limit = negative ? static_cast<unsigned long long>(-(minimum + 1)) + 1
                                              : static_cast<unsigned long long>(maximum);
    // `limit` is the largest magnitude the sign allows. For a negative number it is built as
    // -(minimum + 1) + 1, so negating minimum never overflows: for int, -(-2147483647) + 1 gives
    // 2147483648.
    unsigned long long magnitude = 0;
    bool over = false;
    for (; i < text.size() && isDigit(text.at(i)); ++i) {
        const unsigned digit = text.at(i).unicode() - u'0';
        // Tests magnitude * 10 + digit > limit without computing it, so nothing overflows. With
        // int's maximum 2147483647, magnitude 214748364 and digit 8, (2147483647 - 8) / 10 is
        // 214748363, so `over` is set; digit 7 gives 214748364, not over, and the value is
        // 2147483647. After an overflow the rest of the digits are still read but ignored.
        if (!over && magnitude > (limit - digit) / 10)
            over = true;
        if (!over)
            magnitude = magnitude * 10 + digit;
    }
    if (over)
        return negative ? minimum : maximum;
    // Negating in unsigned arithmetic lets a magnitude of exactly |minimum| convert back to
    // minimum itself.
    return negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
}

double readReal(const QString &text)
{
    qsizetype i = skipSpace(text, 0);
    // A leading '+' is dropped because from_chars does not accept it; only '-' is copied.
    std::string number;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        if (text.at(i) == u'-')
            number += '-';
        ++i;
    }
    bool digits = false;
    for (; i < text.size() && isDigit(text.at(i)); ++i) {
        number += char(text.at(i).unicode());
        digits = true;
    }
    if (i < text.size() && text.at(i) == u'.') {
        number += '.';
        for (++i; i < text.size() && isDigit(text.at(i)); ++i) {
            number += char(text.at(i).unicode());
            digits = true;
        }
    }
    // A mantissa with no digit at all ("", "+", ".", ".e5") reads as 0.
    if (!digits)
        return 0;
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text.at(j) == u'+' || text.at(j) == u'-'))
            exponent += char(text.at(j++).unicode());
        bool exponentDigits = false;
        for (; j < text.size() && isDigit(text.at(j)); ++j) {
            exponent += char(text.at(j).unicode());
            exponentDigits = true;
        }
        // An 'e' with no digits after it is not part of the number: "2e" and "2e+" both read as 2.
        if (exponentDigits)
            number += exponent;
    }
    double value = 0;
    const char *begin = number.data();
    const auto result = std::from_chars(begin, begin + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; tell overflow from underflow by the exponent's sign.
        const auto e = number.find('e');
        // "1e-400" is out of range with a '-' after the 'e', so it gives 0. "-1e400", or a very
        // long digit string with no exponent, gives -HUGE_VAL or HUGE_VAL.
        const bool underflow = e != std::string::npos && number.compare(e + 1, 1, "-") == 0;
        const bool negative = number.front() == '-';
        if (underflow)
            return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

template <class T>
bool scanHex(const QString &text, T *value, qsizetype *location)
{
    const qsizetype start = location ? *location : 0;
    qsizetype i = skipSpace(text, std::max<qsizetype>(start, 0));
    auto hexDigit = [&](qsizetype at) -> int {
        if (at >= text.size())
            return -1;
        const char16_t c = text.at(at).unicode();
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    };
    // "0x" counts as a prefix only when a digit follows it; otherwise the "0" alone is the number.
    if (hexDigit(i) == 0 && i + 1 < text.size() && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')
        && hexDigit(i + 2) >= 0)
        i += 2;
    // Returning here happens before *value or *location is written.
    if (hexDigit(i) < 0)
        return false;
    T result = 0;
    bool over = false;
    for (int d; (d = hexDigit(i)) >= 0; ++i) {
        // Overflow is caught before a shift would push bits out. For unsigned int, after
        // "FFFFFFFF" the result exceeds 0x0FFFFFFF, so a ninth digit sets `over`. The scan still
        // consumes every digit.
        if (result > (std::numeric_limits<T>::max() >> 4))
            over = true;
        result = T(result << 4) | T(d);
    }
    if (value)
        *value = over ? std::numeric_limits<T>::max() : result;
    if (location)
        *location = i;
    return true;
}

} // namespace

int intValue(const QString &text)
{
    // Clamped to int's range inside readInteger, so the narrowing cast never truncates.
    return int(readInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

long integerValue(const QString &text)
{
    return long(readInteger(text, std::numeric_limits<long>::min(), std::numeric_limits<long>::max()));
}

long long longLongValue(const QString &text)
{
    return readInteger(text, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
}

float floatValue(const QString &text)
{
    return float(readReal(text));
}

double doubleValue(const QString &text)
{
    return readReal(text);
}

bool boolValue(const QString &text)
{
    // Examples: "  -007" is YES (the 7), "0.5" is NO (the '.' follows the zeros), "00" is NO
    // (nothing is left).
    qsizetype i = skipSpace(text, 0);
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

int intValue(const std::optional<QString> &text)
{
    return text ? intValue(*text) : 0;
}

long integerValue(const std::optional<QString> &text)
{
    return text ? integerValue(*text) : 0;
}

long long longLongValue(const std::optional<QString> &text)
{
    return text ? longLongValue(*text) : 0;
}

float floatValue(const std::optional<QString> &text)
{
    return text ? floatValue(*text) : 0.0f;
}

double doubleValue(const std::optional<QString> &text)
{
    return text ? doubleValue(*text) : 0.0;
}

bool boolValue(const std::optional<QString> &text)
{
    return text && boolValue(*text);
}

bool scanHexInt(const QString &text, unsigned int *value, qsizetype *location)
{
    return scanHex(text, value, location);
}

bool scanHexLongLong(const QString &text, unsigned long long *value, qsizetype *location)
{
    return scanHex(text, value, location);
}

} // namespace NSStringReaders
