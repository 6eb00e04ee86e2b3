// The general property-list reader on any bytes; what it reads, written and read again, writes the same bytes.

#include "FuzzSupport.h"

#include "platform/foundation/NSPropertyListSerialization.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto value = NSPropertyListSerialization::propertyListWithData(bytes);
    if (!value)
        return 0;
    const QByteArray written = NSPropertyListSerialization::dataWithPropertyList(*value);
    FUZZ_CHECK(!written.isEmpty(), "a value read is written");
    const auto again = NSPropertyListSerialization::propertyListWithData(written);
    FUZZ_CHECK(again, "what is written reads back");
    FUZZ_CHECK(NSPropertyListSerialization::dataWithPropertyList(*again) == written, "writing is stable");
    NSPropertyListSerialization::stringDictionaryWithData(bytes);
    return 0;
}
