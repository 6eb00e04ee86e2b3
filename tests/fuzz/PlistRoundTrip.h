#pragma once
// The property the property-list fuzz targets share: a value read is written, what is written reads back, and
// writing that again gives the same bytes.

#include "FuzzSupport.h"

#include "platform/foundation/NSPropertyListSerialization.h"

// Whether a text holds a character the writer replaces by U+FFFD (XML 1.0 cannot hold it).
inline bool holdsUnwritable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF)
            return true;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(c))
            return true;
    }
    return false;
}

inline bool holdsUnwritable(const PlistValue &value)
{
    if (value.isString())
        return holdsUnwritable(value.toString());
    for (const PlistValue &item : value.toArray())
        if (holdsUnwritable(item))
            return true;
    for (const auto &[key, item] : value.toDictionary())
        if (holdsUnwritable(key) || holdsUnwritable(item))
            return true;
    return false;
}

// The XML written for `value`, once checked.
inline QByteArray checkWrittenReadsBack(const PlistValue &value)
{
    const QByteArray written = NSPropertyListSerialization::dataWithPropertyList(value);
    FUZZ_CHECK(!written.isEmpty(), "a value read is written");
    const auto again = NSPropertyListSerialization::propertyListWithData(written);
    FUZZ_CHECK(again, "what is written reads back");
    const QByteArray rewritten = NSPropertyListSerialization::dataWithPropertyList(*again);
    if (holdsUnwritable(value)) {
        // Keys that differ only in characters written as U+FFFD are one key once written: from then on the
        // writing is stable.
        const auto third = NSPropertyListSerialization::propertyListWithData(rewritten);
        FUZZ_CHECK(third, "what is written reads back");
        FUZZ_CHECK(NSPropertyListSerialization::dataWithPropertyList(*third) == rewritten, "writing is stable");
    } else {
        FUZZ_CHECK(rewritten == written, "writing is stable");
    }
    return written;
}
