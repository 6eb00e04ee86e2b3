#pragma once
// The platform's readers of numbers in text (NSString's intValue and friends, NSScanner's hexadecimal scan).
// They read the leading part of the text and ignore the rest; a missing text (nil) reads as 0 / NO.
//
// Integers: leading white space skipped, an optional + or -, then ASCII digits up to the first other
// character; 0 without digits; a value beyond the type's range stops at the range's bound.
// Reals: leading white space skipped, then the longest prefix of the form [+-] digits [. digits] [e [+-] digits]
// (at least one digit before the exponent); 0 without one; ±HUGE_VAL on overflow, 0 on underflow. The decimal
// separator is always '.', whatever the locale.

#include <QString>

#include <cstdint>
#include <optional>

namespace NSStringReaders {

int intValue(const QString &text);
long integerValue(const QString &text);
long long longLongValue(const QString &text);
float floatValue(const QString &text);
double doubleValue(const QString &text);
// YES when, after leading white space, an optional sign and any zeros, the next character is one of
// "Y", "y", "T", "t" or a digit 1-9.
bool boolValue(const QString &text);

int intValue(const std::optional<QString> &text);
long integerValue(const std::optional<QString> &text);
long long longLongValue(const std::optional<QString> &text);
float floatValue(const std::optional<QString> &text);
double doubleValue(const std::optional<QString> &text);
bool boolValue(const std::optional<QString> &text);

// NSScanner scanHexInt: / scanHexLongLong: from *location (0 when null): skips white space, an optional "0x" or
// "0X", then reads hexadecimal digits (either case). Returns false and leaves *location unchanged when no digit
// follows. On overflow *value is the type's maximum and the scan still moves past every digit. On success
// *location (when given) is just past the last digit.
bool scanHexInt(const QString &text, unsigned int *value, qsizetype *location = nullptr);
bool scanHexLongLong(const QString &text, unsigned long long *value, qsizetype *location = nullptr);

} // namespace NSStringReaders
