#pragma once
// The property the property-list fuzz targets share: a value read is written, what is written reads back, and
// writing that again gives the same bytes.

#include "FuzzSupport.h"

#include "platform/foundation/NSPropertyListSerialization.h"

// The XML written for `value`, once checked.
inline QByteArray checkWrittenReadsBack(const PlistValue &value)
{
    const QByteArray written = NSPropertyListSerialization::dataWithPropertyList(value);
    FUZZ_CHECK(!written.isEmpty(), "a value read is written");
    const auto again = NSPropertyListSerialization::propertyListWithData(written);
    FUZZ_CHECK(again, "what is written reads back");
    FUZZ_CHECK(NSPropertyListSerialization::dataWithPropertyList(*again) == written, "writing is stable");
    return written;
}
