// The general property-list reader on any bytes; what it reads, written and read again, writes the same bytes.

#include "PlistRoundTrip.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto value = NSPropertyListSerialization::propertyListWithData(bytes);
    if (!value)
        return 0;
    checkWrittenReadsBack(*value);
    NSPropertyListSerialization::stringDictionaryWithData(bytes);
    return 0;
}
