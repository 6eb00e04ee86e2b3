/*
 * Converts between colours and text. colorWithHexString strips a leading mark, picks the digit
 * layout by length, and reads each field through colorComponentFrom, which doubles single digits
 * and scans them with scanHex. stringWithColor writes the components as "[R,G,B,A]". That form
 * does not read back as the same colour: colorWithHexString turns any bracketed text into the
 * clear colour.
 */
#include "uikit/UIColorExtension.h"

#include "platform/graphics/UIColor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// -1 marks a non-digit; callers test for >= 0.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// NSScanner's scanHexInt: skips leading white space and an optional "0x"/"0X" before a digit, then reads
// hexadecimal digits up to the first other character; 0 when there are none, UINT32_MAX on overflow.
std::uint32_t scanHex(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // The prefix is skipped only when a hexadecimal digit follows it, so "0x" alone scans as the
    // digit 0 and stops at "x".
    if (i + 2 < text.size() && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X') &&
        hexValue(text.at(i + 2)) >= 0)
        i += 2;
    std::uint64_t value = 0;
    for (; i < text.size() && hexValue(text.at(i)) >= 0; ++i)
        value = std::min<std::uint64_t>(value * 16 + std::uint64_t(hexValue(text.at(i))), UINT32_MAX);
    return std::uint32_t(value);
}

// A component times 255, cut toward zero, kept within int.
int wholeComponent(double fraction)
{
    // Example: 0.5 gives 127.5, which is cut to 127. Out-of-range values saturate rather than
    // reach an undefined int conversion.
    const double v = std::trunc(fraction * 255);
    // False only for NaN, which writes as 0.
    if (!(v == v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

} // namespace

namespace UIColorExtension {

// 0.4 and 0.6 are exactly 102/255 and 153/255.
std::shared_ptr<UIColor> color102() { return UIColor::colorWithRed(0.4, 0.4, 0.4, 1.0); }
std::shared_ptr<UIColor> color153_9() { return UIColor::colorWithRed(0.6, 0.6, 0.6, 0.9); }
std::shared_ptr<UIColor> color242() { return UIColor::colorWithRed(242 / 255.0, 242 / 255.0, 242 / 255.0, 1.0); }

std::shared_ptr<UIColor> colorWithHexString(const std::optional<QString> &text)
{
    if (!text)
        return nullptr;
    // Checked on the raw text, before any mark is stripped.
    if (text->startsWith(u'[') && text->endsWith(u']'))
        return UIColor::clearColor();

    QString hex = *text;
    for (const QString &mark : {QStringLiteral("0x"), QStringLiteral("0X"), QStringLiteral("#")}) {
        if (hex.startsWith(mark)) {
            // remove() drops every occurrence, so "#AB#C" becomes "ABC" (length 3). Text without a
            // mark keeps its case, which scanHex accepts either way.
            hex = hex.remove(mark).toUpper();
            break;
        }
    }

    double alpha = 1.0, red = 0, green = 0, blue = 0;
    // Example: "#F80" gives red FF, green 88, blue 00, that is 1.0, 0.533 and 0.0, with alpha 1.
    // The length counts UTF-16 units and no character is checked, so "GGGGGG" yields opaque black.
    switch (hex.size()) {
    case 3:
        red = colorComponentFrom(hex, 0, 1, 1);
        green = colorComponentFrom(hex, 1, 1, 2);
        blue = colorComponentFrom(hex, 2, 1, 3);
        break;
    case 4:
        alpha = colorComponentFrom(hex, 0, 1, 0);
        red = colorComponentFrom(hex, 1, 1, 1);
        green = colorComponentFrom(hex, 2, 1, 2);
        blue = colorComponentFrom(hex, 3, 1, 3);
        break;
    case 6:
        red = colorComponentFrom(hex, 0, 2, 1);
        green = colorComponentFrom(hex, 2, 2, 2);
        blue = colorComponentFrom(hex, 4, 2, 3);
        break;
    case 8:
        alpha = colorComponentFrom(hex, 0, 2, 0);
        red = colorComponentFrom(hex, 2, 2, 1);
        green = colorComponentFrom(hex, 4, 2, 2);
        blue = colorComponentFrom(hex, 6, 2, 3);
        break;
    default:
        return nullptr;
    }
    return UIColor::colorWithRed(red, green, blue, alpha);
}

QString stringWithColor(const std::shared_ptr<UIColor> &color)
{
    if (!color)
        return QString();
    double red = 0, green = 0, blue = 0, alpha = 0;
    // A colour that cannot give RGBA components is written as all zeros.
    if (!color->getRed(&red, &green, &blue, &alpha))
        red = green = blue = alpha = 0;
    return QStringLiteral("[%1,%2,%3,%4]")
        .arg(wholeComponent(red))
        .arg(wholeComponent(green))
        .arg(wholeComponent(blue))
        .arg(QString::number(alpha, 'f', 6));
}

double colorComponentFrom(const QString &text, unsigned long start, unsigned long length, int componentCase)
{
    // componentCase only gates the call; the value never depends on it.
    if (componentCase < 0 || componentCase > 3)
        return 0.0;
    const auto size = static_cast<unsigned long>(text.size());
    // A start past the end gives an empty field, which scans as 0; the min keeps the field inside
    // the text.
    const QString field = start < size ? text.mid(qsizetype(start), qsizetype(std::min(length, size - start)))
                                       : QString();
    // A one-unit field is doubled, so "8" reads as 0x88 = 136, which is 0.533.
    const QString full = field.size() == 1 ? field + field : field;
    // A two-digit field is at most 0xFF, so the result lies in 0..1; a longer field can exceed 1.
    return scanHex(full) / 255.0;
}

} // namespace UIColorExtension
