// The fast string-dictionary reader against the general reader on every input: whenever the fast reader takes a
// file, the general reader must give the same dictionary in the same order. The fast reader also reads the
// bytes in pieces (sizes taken from the input) and must come to the same answer.

#include "FuzzSupport.h"

#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSPropertyListSerialization_p.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    bool unsupported = false;
    const auto fast = PlistPrivate::scanStringDictionaryXML(bytes, unsupported);
    FUZZ_CHECK(fast.has_value() == !unsupported, "the fast reader gives a dictionary or leaves the file");

    const auto general = PlistPrivate::parseXML(bytes);
    const auto expected = general ? PlistPrivate::toStringDictionary(*general) : std::nullopt;
    if (fast) {
        FUZZ_CHECK(expected, "the general reader takes what the fast reader takes");
        FUZZ_CHECK(*fast == *expected, "both readers give the same dictionary");
        FUZZ_CHECK(fast->allKeys() == expected->allKeys(), "both readers give the same order");
        FUZZ_CHECK(NSPropertyListSerialization::dataWithPropertyList(*fast)
                       == NSPropertyListSerialization::dataWithPropertyList(*expected),
                   "both dictionaries write the same bytes");
    }
    // The public reader takes the binary form by its header; other bytes go the XML way.
    if (!bytes.startsWith("bplist00")) {
        const auto any = NSPropertyListSerialization::stringDictionaryWithData(bytes);
        FUZZ_CHECK(any.has_value() == expected.has_value(), "the public reader follows the general one");
        if (any)
            FUZZ_CHECK(*any == *expected, "the public reader gives the general reader's dictionary");
    }

    // In pieces: the piece size comes from the first byte (1 to 256 bytes).
    const std::size_t piece = size ? std::size_t(data[0]) + 1 : 1;
    std::size_t at = 0;
    bool pieceUnsupported = false, readError = false;
    const auto streamed = PlistPrivate::scanStringDictionaryXML(
        [&](char *buffer, std::int64_t capacity) -> std::int64_t {
            const std::size_t n = std::min({piece, std::size_t(capacity), size - at});
            if (n)
                std::memcpy(buffer, data + at, n);
            at += n;
            return std::int64_t(n);
        },
        std::int64_t(size), pieceUnsupported, readError);
    FUZZ_CHECK(!readError, "no read error from memory");
    FUZZ_CHECK(streamed.has_value() == fast.has_value(), "pieces or whole, the fast reader agrees");
    if (streamed)
        FUZZ_CHECK(*streamed == *fast && streamed->allKeys() == fast->allKeys(), "pieces give the same dictionary");
    return 0;
}
