/*
 * Reads a width and height embedded in an image name as _size<W>x<H>, and an audio length from a
 * trailing _length<N>. It also appends width or height query parameters, converted from points to
 * screen pixels. stringByAddSize uses the embedded size to choose which of the two dimensions to
 * request.
 */
#include "uikit/NSStringExtension.h"

#include "platform/foundation/NSRegularExpression.h"
#include "platform/foundation/NSStringReaders.h"
#include "platform/ui/UIScreen.h"

#include <QStringList>

#include <climits>
#include <cmath>

namespace NSStringExtension {

namespace {

const NSRegularExpression &sizeMarkPattern()
{
    // Built once, on first use, and shared by every later call.
    static const auto expression =
        NSRegularExpression::regularExpressionWithPattern(QStringLiteral("_size[\\d]+x[\\d]+"));
    return *expression;
}

// Points to pixels at the main screen's scale, cut toward zero to 32 bits; out-of-range products stop at the
// bounds and NaN gives 0, as the phone's processor converts.
int pixels(double points)
{
    const double value = points * UIScreen::mainScreen()->scale();
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

} // namespace

CGSize sizeForImageName(const std::optional<QString> &name)
{
    if (!name || name->isEmpty())
        return CGSizeZero;
    const QStringList marks = sizeMarkPattern().matchedStringsInString(*name);
    if (marks.isEmpty())
        return CGSizeZero;
    // With several marks the last one wins, e.g. "a_size10x20_size30x40" gives 30 by 40.
    QString mark = marks.last();
    mark.remove(QStringLiteral("_size"));
    const QStringList pieces = mark.split(QLatin1Char('x'));
    if (pieces.size() != 2)
        return CGSizeZero;
    return {double(NSStringReaders::floatValue(pieces[0])), double(NSStringReaders::floatValue(pieces[1]))};
}

int lenghtForAudioUrlString(const QString &receiver)
{
    const QStringList pieces = receiver.split(QLatin1Char('_'));
    // Example: "a_b_length42" gives 42; a name with no "_", or whose last piece lacks the prefix,
    // gives 0.
    if (pieces.size() < 2)
        return 0;
    QString last = pieces.last();
    if (!last.startsWith(QStringLiteral("length")))
        return 0;
    last.remove(QStringLiteral("length"));
    return NSStringReaders::intValue(last);
}

QString stringByAddWidth(double width, const QString &text)
{
    return text + QStringLiteral("?width=%1").arg(pixels(width));
}

QString stringByAddWidth(const QString &receiver, double width)
{
    return stringByAddWidth(width, receiver);
}

QString stringByAddHeight(double height, const QString &text)
{
    return text + QStringLiteral("?height=%1").arg(pixels(height));
}

QString stringByAddHeight(const QString &receiver, double height)
{
    return stringByAddHeight(height, receiver);
}

QString stringByAddWidth(double width, double height, const QString &text)
{
    // Only the first parameter takes "?", e.g. width 100 and height 50 at scale 2 give
    // "?width=200&height=100".
    return stringByAddWidth(width, text) + QStringLiteral("&height=%1").arg(pixels(height));
}

QString stringByAddWidth(const QString &receiver, double width, double height)
{
    return stringByAddWidth(width, height, receiver);
}

QString stringByAddSize(const QString &receiver, CGSize size)
{
    const CGSize named = sizeForImageName(receiver);
    if (named == CGSizeZero)
        return receiver;
    // A target of 200x100 (ratio 2) against a named 100x100 (ratio 1) asks by width; a narrower
    // target asks by height.
    if (size.width / size.height > named.width / named.height)
        return stringByAddWidth(receiver, size.width);
    return stringByAddHeight(receiver, size.height);
}

QString stringByRemoveWidth(const QString &text)
{
    const QString request = QStringLiteral("?width=");
    // The last split piece is the text after the final "?width=", so "x?width=200" gives "x";
    // without the marker nothing is removed.
    const QString last = text.split(request).last();
    QString result = text;
    result.remove(request + last);
    return result;
}

} // namespace NSStringExtension
