// The binary property-list reader: every input is given the binary form's header. What it reads is written as
// XML, which must read back to the same XML.

#include "PlistRoundTrip.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!bytes.startsWith("bplist00"))
        bytes.prepend("bplist00");
    const auto value = NSPropertyListSerialization::propertyListWithData(bytes);
    const auto dictionary = NSPropertyListSerialization::stringDictionaryWithData(bytes);
    if (!value) {
        FUZZ_CHECK(!dictionary, "no string dictionary where there is no property list");
        return 0;
    }
    const QByteArray written = checkWrittenReadsBack(*value);
    if (dictionary)
        FUZZ_CHECK(NSPropertyListSerialization::dataWithPropertyList(*dictionary) == written,
                   "the string dictionary is the property list");
    return 0;
}
