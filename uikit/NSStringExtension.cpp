/*
 * String helpers: null-or-empty tests, prefix, suffix and contains tests built as regular
 * expressions, HTML entity decoding through KXEntitiesConverter, and a rendering of property-list
 * values in the old-style text format. describe recurses through arrays and dictionaries, indents
 * four spaces per level, and quotes nested strings only when they hold characters outside the bare
 * set. tokenString strips angle brackets and spaces from that rendering, so a data value shown as
 * <0a1b2c3d 4e5f> becomes 0a1b2c3d4e5f.
 */
#include "uikit/NSStringExtension.h"

#include "platform/foundation/NSRegularExpression.h"
#include "platform/foundation/PlistValue.h"
#include "uikit/KXEntitiesConverter.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace NSStringExtension {

bool isNullOrEmpty(const std::optional<QString> &text)
{
    // A present but empty string also counts as null-or-empty.
    return !text || *text == QString();
}

bool isNotNullAndEmpty(const std::optional<QString> &text)
{
    return text && *text != QString();
}

namespace {

// An invalid pattern answers false rather than failing.
bool searchPattern(const QString &text, const QString &pattern)
{
    const auto expression = NSRegularExpression::regularExpressionWithPattern(pattern);
    return expression && expression->firstMatchInString(text).has_value();
}

} // namespace

bool isStartWith(const QString &text, const QString &prefix)
{
    // The prefix is read as a pattern, not as literal text, so characters such as "." or "(" take
    // their regex meaning.
    return searchPattern(text, QStringLiteral("^") + prefix);
}

bool isEndWith(const QString &text, const QString &suffix)
{
    return searchPattern(text, suffix + QStringLiteral("$"));
}

bool isContainString(const QString &text, const QString &part)
{
    // The "+" repeats only the last character of part, so for plain text this still matches
    // wherever part occurs.
    return searchPattern(text, part + QStringLiteral("+"));
}

QString tokenString(const PlistValue &object)
{
    QString token = description(object);
    token.remove(QLatin1Char('<'));
    token.remove(QLatin1Char('>'));
    token.remove(QLatin1Char(' '));
    return token;
}

namespace {

// Old-style property-list strings stay bare when they hold only these characters.
bool isBareString(const QString &s)
{
    // An empty string is never bare, so it prints as "".
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           u == '_' || u == '$' || u == '.' || u == '/' || u == ':' || u == '-';
        if (!plain)
            return false;
    }
    return true;
}

QString quotedString(const QString &s)
{
    if (isBareString(s))
        return s;
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\n') {
            out += QStringLiteral("\\n");
        } else if (u == '\t') {
            out += QStringLiteral("\\t");
        } else if (u < 0x20 || u > 0x7e) {
            // Other characters outside printable ASCII become \U and four hex digits of their
            // UTF-16 unit, e.g. é gives \U00e9.
            out += QStringLiteral("\\U%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString describe(const PlistValue &object, int depth, bool nested)
{
    const QString indent(4 * depth, QLatin1Char(' '));
    const QString inner(4 * (depth + 1), QLatin1Char(' '));
    switch (object.type()) {
    case PlistValue::Type::String:
        // Only nested strings are quoted; a top-level string is returned as it is.
        return nested ? quotedString(object.toString()) : object.toString();
    case PlistValue::Type::Integer:
        return QString::number(object.toInteger());
    case PlistValue::Type::Real:
        return QString::number(object.toReal(), 'g', QLocale::FloatingPointShortest);
    case PlistValue::Type::Boolean:
        return object.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case PlistValue::Type::Date: {
        // Seconds are floored, so -0.5 s past the epoch prints as -1 s, not as 0.
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(
            qint64(std::floor(object.toDate().unixSeconds())) * 1000, QTimeZone::utc());
        return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
    }
    case PlistValue::Type::Data: {
        const QByteArray bytes = object.toData();
        QString out = QStringLiteral("<");
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (i > 0 && i % 4 == 0)
                out += QLatin1Char(' ');
            out += QStringLiteral("%1").arg(uint(quint8(bytes[i])), 2, 16, QLatin1Char('0'));
        }
        out += QLatin1Char('>');
        return out;
    }
    case PlistValue::Type::Array: {
        QString out = QStringLiteral("(\n");
        const PlistArray &items = object.toArray();
        for (size_t i = 0; i < items.size(); ++i) {
            out += inner + describe(items[i], depth + 1, true);
            // Commas go only between items; the last item ends with a bare newline.
            out += (i + 1 < items.size()) ? QStringLiteral(",\n") : QStringLiteral("\n");
        }
        return out + indent + QLatin1Char(')');
    }
    case PlistValue::Type::Dictionary: {
        QString out = QStringLiteral("{\n");
        // Keys are quoted like strings, and entries appear in the dictionary's iteration order.
        for (const auto entry : object.toDictionary())
            out += inner + quotedString(entry.key) + QStringLiteral(" = ") +
                   describe(entry.value, depth + 1, true) + QStringLiteral(";\n");
        return out + indent + QLatin1Char('}');
    }
    }
    return QString();
}

} // namespace

QString description(const PlistValue &object)
{
    return describe(object, 0, false);
}

QString stringByReplaceHtml(const QString &, const QString &text)
{
    // A fresh converter is made for each call, since a converter's gathered text is never cleared.
    const auto converter = KXEntitiesConverter::create();
    return converter->convertEntiesInString(text);
}

} // namespace NSStringExtension
