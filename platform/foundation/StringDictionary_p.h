#pragma once
// Raw access to StringDictionary's storage for the property-list reader and writer, which move text between the
// file and the arena without building a QString per entry.

#include "platform/foundation/LargeBlockAllocator_p.h"
#include "platform/foundation/StringDictionary.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string_view>
#include <vector>

// A text as the arena holds it: Latin-1 (one byte a unit) or UTF-16 (two bytes a unit, aligned).
struct StringDictionaryText {
    const char *data = nullptr;
    std::uint32_t length = 0; // UTF-16 units
    bool wide = false;
    // ASCII without characters that XML text must escape (&, <, >, control characters other than tab and LF).
    bool plain = false;

    const char16_t *utf16() const { return reinterpret_cast<const char16_t *>(data); }
    QString toString() const;
};

struct StringDictionaryEntry {
    std::uint32_t keyOffset;
    std::uint32_t valueOffset;
    std::uint32_t keyMeta;
    std::uint32_t valueMeta;
};

struct StringDictionarySlot {
    std::uint32_t entry;
    std::uint32_t hash;
};

struct StringDictionary::Data {
    template <class T>
    using Array = std::vector<T, LargeBlocks::Allocator<T>>;

    Array<char> arena;
    Array<StringDictionaryEntry> entries;
    Array<StringDictionarySlot> table; // empty or a power of two in size
    std::uint32_t live = 0;
    std::uint32_t dead = 0;       // removed entries still in `entries`
    std::uint32_t usedSlots = 0;  // live entries and tombstones in `table`
    std::uint32_t first = 0;      // index of the first live entry, entries.size() when none
    std::size_t garbage = 0;      // arena bytes no longer referenced
};

class StringDictionaryAccess {
public:
    using Data = StringDictionary::Data;

    static void set(StringDictionary &d, QStringView key, QStringView value);

    // A text handed to the bulk loader: Latin-1 bytes (one byte a unit) or UTF-16 units. `plain` promises that
    // the Latin-1 bytes are plain in StringDictionaryText's sense, which spares checking them again.
    struct Input {
        Input(std::string_view latin1, bool plain = false) : latin1(latin1), plain(plain) {}
        Input(QStringView utf16) : utf16(utf16), wide(true) {}
        std::string_view latin1;
        QStringView utf16;
        bool wide = false;
        bool plain = false;
    };

    // Bulk load: pairs appended without an index (repeated keys included), then the index built in one pass from
    // the keys' hashes (hashKey), which settles repeated keys as setObject would. Nothing else may touch the
    // dictionary in between.
    static void reserveUnindexed(StringDictionary &d, long pairs, long textBytes);
    static void appendUnindexed(StringDictionary &d, const Input &key, const Input &value);
    static void buildIndex(StringDictionary &d, const std::uint32_t *hashes);
    static std::uint32_t hashKey(const Input &key);

    // Calls f(key, value) for each pair in order.
    template <class F>
    static void forEach(const StringDictionary &d, F &&f)
    {
        const Data *data = d.d_.get();
        if (!data)
            return;
        const auto n = static_cast<std::uint32_t>(data->entries.size());
        for (std::uint32_t i = data->first; i < n; ++i) {
            const StringDictionaryEntry &e = data->entries[i];
            if (isDead(e))
                continue;
            f(keyText(*data, e), valueText(*data, e));
        }
    }

    // Entry meta: bits 0-27 the length in UTF-16 units, then the flags below.
    static constexpr std::uint32_t kLengthMask = (1u << 28) - 1;
    static constexpr std::uint32_t kWide = 1u << 28;
    static constexpr std::uint32_t kPlain = 1u << 29;
    static constexpr std::uint32_t kSameAsKey = 1u << 30; // value meta: the value is the key's text
    static constexpr std::uint32_t kDead = 1u << 31;      // key meta: the entry was removed

    static bool isDead(const StringDictionaryEntry &e) { return e.keyMeta & kDead; }
    static StringDictionaryText text(const Data &d, std::uint32_t offset, std::uint32_t meta)
    {
        return {d.arena.data() + offset, meta & kLengthMask, (meta & kWide) != 0, (meta & kPlain) != 0};
    }
    static StringDictionaryText keyText(const Data &d, const StringDictionaryEntry &e)
    {
        return text(d, e.keyOffset, e.keyMeta);
    }
    static StringDictionaryText valueText(const Data &d, const StringDictionaryEntry &e)
    {
        return (e.valueMeta & kSameAsKey) ? keyText(d, e) : text(d, e.valueOffset, e.valueMeta);
    }
};
