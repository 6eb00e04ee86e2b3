/*
 * Stores a string-to-string dictionary in three buffers. An arena holds every text in compact
 * form: bytes when all units fit in one, aligned UTF-16 otherwise. An entries vector holds offsets
 * and meta words in insertion order. An open-addressing table of slots, each an entry index and
 * its hash, is probed linearly. Removal marks an entry dead and leaves a tombstone, and compaction
 * drops the dead entries and orphaned text past a threshold. A null Data pointer is an empty
 * dictionary, and every mutator detaches first. Bulk readers append unindexed pairs, then call
 * buildIndex.
 */
#include "platform/foundation/StringDictionary.h"

#include "platform/foundation/StringDictionary_p.h"
#include "platform/foundation/TextWords_p.h"

#include <QtGlobal>

#include <bit>
#include <cstring>
#include <vector>

using Data = StringDictionary::Data;
using Entry = StringDictionaryEntry;
using Slot = StringDictionarySlot;
using A = StringDictionaryAccess;

namespace {

using namespace TextWords;

// Slot sentinels. Every entry index stays below kMaxEntries, so a slot's entry field is a real
// index, a tombstone or empty, and entry >= kTombstone catches either sentinel.
constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;
constexpr std::uint32_t kTombstone = 0xFFFFFFFEu;
constexpr std::uint32_t kMaxEntries = 0xFFFFFFF0u;

// A text handed in by a caller: Latin-1 bytes or UTF-16 units.
struct Source {
    const char *latin1 = nullptr;
    const char16_t *utf16 = nullptr;
    std::uint32_t size = 0;

    // A Latin-1 byte is zero-extended, which gives its UTF-16 unit.
    char16_t at(std::uint32_t i) const { return latin1 ? char16_t(static_cast<unsigned char>(latin1[i])) : utf16[i]; }
};

Source fromView(QStringView s)
{
    // The length must fit the length bits of a meta word, which also holds the flags; longer text
    // stops the process.
    if (static_cast<qsizetype>(s.size()) > qsizetype(A::kLengthMask))
        qFatal("StringDictionary: text of %lld units is too long", static_cast<long long>(s.size()));
    return {nullptr, reinterpret_cast<const char16_t *>(s.utf16()), static_cast<std::uint32_t>(s.size())};
}

Source fromLatin1(std::string_view s)
{
    if (s.size() > A::kLengthMask)
        qFatal("StringDictionary: text of %zu bytes is too long", s.size());
    return {s.data(), nullptr, static_cast<std::uint32_t>(s.size())};
}

Source fromStored(const StringDictionaryText &t)
{
    // A stored narrow text comes back as a Latin-1 source, so re-inserting it during compaction or
    // merging keeps its byte form.
    if (t.wide)
        return {nullptr, t.utf16(), t.length};
    return {t.data, nullptr, t.length};
}

// memcpy for texts that may be empty: an empty text's pointer (and an empty arena's) can be null, which memcpy
// does not allow even for zero bytes.
inline void copyText(void *to, const void *from, std::size_t bytes)
{
    if (bytes > 0)
        std::memcpy(to, from, bytes);
}

std::uint32_t hashBytes(const unsigned char *p, std::uint32_t size)
{
    // Seeds with the size, then mixes whole 64-bit words; short inputs use overlapping loads
    // instead of a byte loop. For 5 bytes, the two 32-bit loads cover bytes 0-3 and 1-4. For 3
    // bytes, it mixes the first, middle and last byte.
    std::uint64_t h = 0x243F6A8885A308D3ull ^ size;
    if (size >= 8) {
        std::uint32_t i = 0;
        // The strict < leaves the last word to the tail load. For 16 bytes the loop mixes bytes
        // 0-7 and the tail bytes 8-15; for 12 bytes it mixes 0-7 and then 4-11.
        for (; i + 8 < size; i += 8)
            h = mix(h, load64(p + i));
        // The last eight bytes, overlapping the previous word when the size is not a multiple of eight.
        h = mix(h, load64(p + size - 8));
    } else if (size >= 4) {
        h = mix(h, load32(p) | load32(p + size - 4) << 32);
    } else if (size > 0) {
        h = mix(h, std::uint64_t(p[0]) | std::uint64_t(p[size / 2]) << 8 | std::uint64_t(p[size - 1]) << 16);
    }
    return static_cast<std::uint32_t>(finish(h));
}

// Hash of the text, the same whichever form holds it. A text whose units all fit in a byte is hashed as those
// bytes; a wide text (which never equals a narrow one) as its UTF-16 units.
std::uint32_t hashOf(const Source &s)
{
    if (s.latin1)
        return hashBytes(reinterpret_cast<const unsigned char *>(s.latin1), s.size);
    // Texts of up to 64 units are narrowed in a stack buffer while all units are OR-ed together,
    // so a single test afterwards tells whether any unit exceeds 0xFF. The byte hash must match so
    // that a key stored from Latin-1 input is found by a QString lookup: "é" hashes alike as byte
    // 0xE9 and as unit 0xE9.
    unsigned char narrow[64];
    if (s.size <= sizeof narrow) {
        char16_t any = 0;
        for (std::uint32_t i = 0; i < s.size; ++i) {
            any |= s.utf16[i];
            narrow[i] = static_cast<unsigned char>(s.utf16[i]);
        }
        if (any <= 0xFF)
            return hashBytes(narrow, s.size);
    } else {
        // Longer texts are tested first and allocate a byte copy only when every unit fits.
        bool fits = true;
        for (std::uint32_t i = 0; i < s.size && fits; ++i)
            fits = s.utf16[i] <= 0xFF;
        if (fits) {
            std::vector<unsigned char> bytes(s.size);
            for (std::uint32_t i = 0; i < s.size; ++i)
                bytes[i] = static_cast<unsigned char>(s.utf16[i]);
            return hashBytes(bytes.data(), s.size);
        }
    }
    // Wide texts use another seed and mix four units per 64-bit word. The last one to three units
    // are zero-padded; the size in the seed still tells "a" from "a" followed by a zero unit.
    std::uint64_t h = 0x13198A2E03707344ull ^ s.size;
    std::uint32_t i = 0;
    for (; i + 4 <= s.size; i += 4) {
        std::uint64_t w;
        std::memcpy(&w, s.utf16 + i, 8);
        h = mix(h, w);
    }
    if (i < s.size) {
        std::uint64_t w = 0;
        std::memcpy(&w, s.utf16 + i, (s.size - i) * 2);
        h = mix(h, w);
    }
    return static_cast<std::uint32_t>(finish(h));
}

// Whether Latin-1 text is plain (see isPlainUnit), eight bytes at a time.
bool isPlainLatin1(const char *text, std::uint32_t size)
{
    // Uses the same overlapping-tail scheme as hashBytes. Any word that fails isPlainWord drops to
    // the byte loop, which decides exactly.
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    if (size >= 8) {
        std::uint32_t i = 0;
        bool fast = true;
        for (; i + 8 < size && fast; i += 8)
            fast = isPlainWord(load64(p + i));
        if (fast && isPlainWord(load64(p + size - 8)))
            return true;
    }
    // Short texts, and texts with a tab, a line feed or an unplain byte: one byte at a time.
    for (std::uint32_t i = 0; i < size; ++i) {
        if (!isPlainUnit(p[i]))
            return false;
    }
    return true;
}

// Compares a stored text with a caller's text in whichever forms the two have. A narrow stored
// text against UTF-16 is compared unit by unit, and a unit above 0xFF can never equal a stored
// byte.
bool sameText(const StringDictionaryText &t, const Source &s)
{
    if (t.length != s.size)
        return false;
    if (s.size == 0)
        return true; // an empty text may have no storage at all (a null pointer, which memcmp must not see)
    if (t.wide) {
        // A stored wide text holds a unit above 0xFF, which a Latin-1 source cannot.
        return s.utf16 && std::memcmp(t.data, s.utf16, size_t(s.size) * 2) == 0;
    }
    if (s.latin1)
        return std::memcmp(t.data, s.latin1, s.size) == 0;
    const auto *p = reinterpret_cast<const unsigned char *>(t.data);
    for (std::uint32_t i = 0; i < s.size; ++i) {
        if (s.utf16[i] != p[i])
            return false;
    }
    return true;
}

// Tells whether a value equals its key, so it can be stored as same-as-key; mixed forms compare
// unit by unit through at().
bool sameSource(const Source &a, const Source &b)
{
    if (a.size != b.size)
        return false;
    if (a.latin1 && b.latin1)
        return std::memcmp(a.latin1, b.latin1, a.size) == 0;
    if (a.utf16 && b.utf16)
        return std::memcmp(a.utf16, b.utf16, size_t(a.size) * 2) == 0;
    for (std::uint32_t i = 0; i < a.size; ++i) {
        if (a.at(i) != b.at(i))
            return false;
    }
    return true;
}

std::size_t storedBytes(std::uint32_t meta)
{
    // The bytes a text takes in the arena, counted into garbage when the text is orphaned: a wide
    // text of 3 units is 6 bytes. Any alignment pad is not included.
    const std::size_t n = meta & A::kLengthMask;
    return (meta & A::kWide) ? n * 2 : n;
}

void growArena(Data &d, std::size_t extra)
{
    // Offsets are 32-bit, so the arena may not pass 4 GB; the process stops instead.
    if (d.arena.size() + extra > 0xFFFFFFFFull)
        qFatal("StringDictionary: more than 4 GB of text");
    // Reserving at least double the capacity keeps repeated appends amortised. Any reallocation
    // moves the arena and invalidates pointers into it.
    if (d.arena.size() + extra > d.arena.capacity())
        d.arena.reserve(std::max(d.arena.size() + extra, d.arena.capacity() * 2));
}

// Appends the text to the arena in its compact form; returns the offset and sets the meta word.
std::uint32_t appendText(Data &d, const Source &s, std::uint32_t &meta)
{
    if (s.latin1) {
        growArena(d, s.size);
        const auto offset = static_cast<std::uint32_t>(d.arena.size());
        d.arena.resize(d.arena.size() + s.size);
        copyText(d.arena.data() + offset, s.latin1, s.size);
        // Latin-1 input is copied as it is and checked for plainness; it is never wide.
        meta = s.size | (isPlainLatin1(s.latin1, s.size) ? A::kPlain : 0);
        return offset;
    }
    // UTF-16 input with every unit at most 0xFF is stored as bytes, so it hashes and compares like
    // the same text given as Latin-1. The first larger unit makes the text wide and not plain.
    bool narrow = true;
    bool plain = true;
    for (std::uint32_t i = 0; i < s.size; ++i) {
        const char16_t c = s.utf16[i];
        if (c > 0xFF) {
            narrow = false;
            plain = false;
            break;
        }
        plain = plain && isPlainUnit(c);
    }
    meta = s.size | (narrow ? 0 : A::kWide) | (plain ? A::kPlain : 0);
    if (narrow) {
        growArena(d, s.size);
        const auto offset = static_cast<std::uint32_t>(d.arena.size());
        d.arena.resize(d.arena.size() + s.size);
        char *out = d.arena.data() + offset;
        for (std::uint32_t i = 0; i < s.size; ++i)
            out[i] = static_cast<char>(s.utf16[i]);
        return offset;
    }
    // UTF-16 units stay aligned to two bytes so the text can be read in place.
    growArena(d, std::size_t(s.size) * 2 + 1);
    // One padding byte, already counted in the reservation above, makes the offset even when the
    // arena's size is odd.
    if (d.arena.size() % 2)
        d.arena.push_back(0);
    const auto offset = static_cast<std::uint32_t>(d.arena.size());
    d.arena.resize(d.arena.size() + std::size_t(s.size) * 2);
    copyText(d.arena.data() + offset, s.utf16, std::size_t(s.size) * 2);
    return offset;
}

// The slot a hash starts probing from: the hash scaled to the table, so that keys sorted by hash fill the table
// front to back. Any table size works; probing wraps at the end.
inline std::size_t homeSlot(std::size_t capacity, std::uint32_t h)
{
    // Multiply-shift maps the 32-bit hash onto [0, capacity) in order: hash 0x80000000 with 36
    // slots starts at slot 18.
    return std::size_t((std::uint64_t(h) * capacity) >> 32);
}

inline std::size_t nextSlot(std::size_t i, std::size_t capacity)
{
    return i + 1 == capacity ? 0 : i + 1;
}

void rehash(Data &d, std::size_t capacity)
{
    // Reinserts live slots by their stored hash into a fresh table, without reading any text. The
    // entry >= kTombstone test drops both empty slots and tombstones, so afterwards usedSlots
    // equals live.
    Data::Array<Slot> table(capacity, Slot{kEmptySlot, 0});
    for (const Slot &s : d.table) {
        if (s.entry >= kTombstone)
            continue;
        std::size_t i = homeSlot(capacity, s.hash);
        while (table[i].entry != kEmptySlot)
            i = nextSlot(i, capacity);
        table[i] = s;
    }
    d.table = std::move(table);
    d.usedSlots = d.live;
}

// Slots for n keys at a load of 0.7.
std::size_t capacityFor(std::size_t n)
{
    // For example, 24 keys give 25 * 10 / 7 + 1 = 36 slots; the table never has fewer than 16.
    return std::max<std::size_t>(16, (n + 1) * 10 / 7 + 1);
}

void ensureRoomForOne(Data &d)
{
    // usedSlots counts live entries and tombstones, since both lengthen probes. The table is
    // rebuilt when one more would pass 80 %, which also keeps an empty slot for probes to stop at.
    // With 16 slots and 12 used, 13 * 10 = 130 > 128, so it rehashes, with 12 live, to
    // capacityFor(24) = 36 slots.
    if (d.table.empty() || (std::size_t(d.usedSlots) + 1) * 10 > d.table.size() * 8)
        rehash(d, capacityFor(std::max<std::size_t>(std::size_t(d.live) * 2, 8)));
}

// The slot holding the key, or kEmptySlot.
std::uint32_t findSlot(const Data &d, const Source &key, std::uint32_t h)
{
    if (d.table.empty())
        return kEmptySlot;
    // Probing stops at the first empty slot. Tombstones are stepped over because the key may lie
    // beyond one, and the stored hash is compared before any text is read.
    for (std::size_t i = homeSlot(d.table.size(), h);; i = nextSlot(i, d.table.size())) {
        const Slot &s = d.table[i];
        if (s.entry == kEmptySlot)
            return kEmptySlot;
        if (s.entry != kTombstone && s.hash == h && sameText(A::keyText(d, d.entries[s.entry]), key))
            return static_cast<std::uint32_t>(i);
    }
}

void setValueText(Data &d, Entry &e, const Source &key, const Source *value)
{
    // A missing value, or one equal to the key, is stored as kSameAsKey and takes no arena bytes.
    if (!value || sameSource(*value, key)) {
        e.valueMeta = A::kSameAsKey;
        e.valueOffset = 0;
        return;
    }
    std::uint32_t meta;
    // `value` never points into this arena, which appendText may move.
    const std::uint32_t offset = appendText(d, *value, meta);
    e.valueOffset = offset;
    e.valueMeta = meta;
}

// Adds the key or replaces its value. The probe remembers the first tombstone or empty slot as the
// place for a new key, but goes on past tombstones to the first empty slot, since the key may
// already sit further along.
void insert(Data &d, const Source &key, const Source *value, std::uint32_t h)
{
    ensureRoomForOne(d);
    std::size_t target = SIZE_MAX;
    for (std::size_t i = homeSlot(d.table.size(), h);; i = nextSlot(i, d.table.size())) {
        Slot &s = d.table[i];
        if (s.entry == kEmptySlot) {
            if (target == SIZE_MAX)
                target = i;
            break;
        }
        if (s.entry == kTombstone) {
            if (target == SIZE_MAX)
                target = i;
            continue;
        }
        if (s.hash == h) {
            Entry &e = d.entries[s.entry];
            if (sameText(A::keyText(d, e), key)) {
                // An unchanged value leaves the arena alone: both the equal-text case and the
                // already-same-as-key case return without appending.
                if (value && sameText(A::valueText(d, e), *value))
                    return;
                if (!value && (e.valueMeta & A::kSameAsKey))
                    return;
                // The old value's bytes stay in the arena as garbage, counted toward compaction.
                // The entry keeps its index and so its place in the order.
                if (!(e.valueMeta & A::kSameAsKey))
                    d.garbage += storedBytes(e.valueMeta);
                setValueText(d, d.entries[s.entry], key, value);
                return;
            }
        }
    }
    if (d.entries.size() >= kMaxEntries)
        qFatal("StringDictionary: too many entries");
    // A new key goes at the end of entries, which is what keeps insertion order.
    Entry e{};
    e.keyOffset = appendText(d, key, e.keyMeta);
    setValueText(d, e, key, value);
    const auto index = static_cast<std::uint32_t>(d.entries.size());
    d.entries.push_back(e);
    // Reusing a tombstone leaves usedSlots as it is; only a previously empty slot adds to it.
    if (d.table[target].entry == kEmptySlot)
        ++d.usedSlots;
    d.table[target] = Slot{index, h};
    // With no live entries, every earlier entry is dead, so the new one becomes first.
    if (d.live == 0)
        d.first = index;
    ++d.live;
}

void insert(Data &d, const Source &key, const Source *value)
{
    insert(d, key, value, hashOf(key));
}

void compact(Data &d)
{
    // Rebuilds Data with only the live entries, in their order, and only their text, recopied
    // through fromStored. remap turns old entry indices into new ones for the table's slots.
    // rehash then drops tombstones and sizes the table for twice the live count.
    Data n;
    n.arena.reserve(d.arena.size() - std::min(d.garbage, d.arena.size()));
    n.entries.reserve(d.live);
    std::vector<std::uint32_t> remap(d.entries.size(), kEmptySlot);
    for (std::uint32_t i = d.first; i < d.entries.size(); ++i) {
        const Entry &e = d.entries[i];
        if (A::isDead(e))
            continue;
        Entry c{};
        c.keyOffset = appendText(n, fromStored(A::keyText(d, e)), c.keyMeta);
        if (e.valueMeta & A::kSameAsKey)
            c.valueMeta = A::kSameAsKey;
        else
            c.valueOffset = appendText(n, fromStored(A::valueText(d, e)), c.valueMeta);
        remap[i] = static_cast<std::uint32_t>(n.entries.size());
        n.entries.push_back(c);
    }
    n.live = d.live;
    n.table = std::move(d.table);
    for (Slot &s : n.table) {
        if (s.entry < kTombstone)
            s.entry = remap[s.entry];
    }
    rehash(n, capacityFor(std::size_t(n.live) * 2));
    d = std::move(n);
}

void maybeCompact(Data &d)
{
    // Compacts when dead entries exceed 64 and outnumber live ones (100 dead to 80 live
    // qualifies), or when orphaned text passes 64 KiB and is more than half the arena. Small
    // dictionaries never pay for it.
    if ((d.dead > 64 && d.dead > d.live) || (d.garbage > (1u << 16) && d.garbage * 2 > d.arena.size()))
        compact(d);
}

bool removeKey(Data &d, const Source &key)
{
    // Marks the entry dead instead of erasing it, so the indices held by other slots stay valid.
    // Its slot becomes a tombstone so that probes for other keys still pass it. Both texts become
    // garbage unless the value is same-as-key.
    const std::uint32_t slot = findSlot(d, key, hashOf(key));
    if (slot == kEmptySlot)
        return false;
    const std::uint32_t index = d.table[slot].entry;
    Entry &e = d.entries[index];
    d.garbage += storedBytes(e.keyMeta);
    if (!(e.valueMeta & A::kSameAsKey))
        d.garbage += storedBytes(e.valueMeta);
    e.keyMeta |= A::kDead;
    d.table[slot].entry = kTombstone;
    --d.live;
    ++d.dead;
    // first is kept at the first live entry, or at entries.size() when none is left, so the walks
    // from first need not scan a dead prefix.
    if (index == d.first) {
        const auto n = static_cast<std::uint32_t>(d.entries.size());
        while (d.first < n && A::isDead(d.entries[d.first]))
            ++d.first;
    }
    return true;
}

} // namespace

QString StringDictionaryText::toString() const
{
    // A wide text is read in place as QChar units, which appendText's two-byte alignment allows.
    if (wide)
        return QString(reinterpret_cast<const QChar *>(data), qsizetype(length));
    return QString::fromLatin1(data, qsizetype(length));
}

namespace {

Source fromInput(const A::Input &t)
{
    return t.wide ? fromView(t.utf16) : fromLatin1(t.latin1);
}

} // namespace

std::uint32_t StringDictionaryAccess::hashKey(const Input &key)
{
    // The same hash that lookups use, so hashes computed with it can be passed to buildIndex.
    return hashOf(fromInput(key));
}

void StringDictionaryAccess::reserveUnindexed(StringDictionary &d, long pairs, long textBytes)
{
    d.detach();
    // Negative counts are taken as zero.
    d.d_->entries.reserve(std::size_t(std::max(pairs, 0L)));
    d.d_->arena.reserve(std::size_t(std::max(textBytes, 0L)));
}

namespace {

void appendUnindexedPair(Data &data, const Source &k, const Source &v)
{
    // Appends a pair without touching the table; repeated keys stay as separate entries until
    // buildIndex merges them.
    Q_ASSERT_X(data.table.empty(), "StringDictionary", "unindexed pairs go only into a dictionary without an index");
    if (data.entries.size() >= kMaxEntries)
        qFatal("StringDictionary: too many entries");
    Entry e{};
    e.keyOffset = appendText(data, k, e.keyMeta);
    setValueText(data, e, k, &v);
    data.entries.push_back(e);
    ++data.live;
}

} // namespace

void StringDictionaryAccess::appendUnindexed(StringDictionary &d, const Input &key, const Input &value)
{
    d.detach();
    Data &data = *d.d_;
    if (!key.plain || !value.plain) {
        appendUnindexedPair(data, fromInput(key), fromInput(value));
        return;
    }
    // Both texts known plain: copied as they are, the value not at all when it equals the key.
    if (key.latin1.size() > kLengthMask || value.latin1.size() > kLengthMask)
        qFatal("StringDictionary: text too long");
    if (data.entries.size() >= kMaxEntries)
        qFatal("StringDictionary: too many entries");
    // A value with the same bytes as the key is not copied; otherwise key and value go into one
    // block, with the value right after the key.
    const bool same = key.latin1 == value.latin1;
    const std::size_t bytes = key.latin1.size() + (same ? 0 : value.latin1.size());
    growArena(data, bytes);
    const auto offset = static_cast<std::uint32_t>(data.arena.size());
    data.arena.resize(data.arena.size() + bytes);
    char *out = data.arena.data() + offset;
    copyText(out, key.latin1.data(), key.latin1.size());
    Entry e{};
    e.keyOffset = offset;
    e.keyMeta = std::uint32_t(key.latin1.size()) | kPlain;
    if (same) {
        e.valueMeta = kSameAsKey;
    } else {
        copyText(out + key.latin1.size(), value.latin1.data(), value.latin1.size());
        e.valueOffset = offset + std::uint32_t(key.latin1.size());
        e.valueMeta = std::uint32_t(value.latin1.size()) | kPlain;
    }
    data.entries.push_back(e);
    ++data.live;
}

void StringDictionaryAccess::buildIndex(StringDictionary &d, const std::uint32_t *hashes)
{
    // hashes[i] must be the hashKey of entries[i], one for each entry. Any previous table is
    // replaced by a fresh one sized for every entry.
    if (!d.d_)
        return;
    d.detach();
    Data &data = *d.d_;
    const auto n = static_cast<std::uint32_t>(data.entries.size());
    const std::size_t capacity = capacityFor(n);
    data.table = Data::Array<Slot>(capacity, Slot{kEmptySlot, 0});
    data.usedSlots = 0;
    // Insert in order of hash (a stable counting sort on the top bits), so that the probes walk the table from
    // front to back instead of jumping about it; keys with the same hash keep their order, so of two equal keys
    // the earlier one is met first.
    const int bits = std::min(12, int(std::bit_width(n)));
    const std::size_t buckets = std::size_t(1) << bits;
    // For example, 1000 entries give a bit_width of 10, so 1024 buckets keyed by the hash's top 10
    // bits. The counts are stored one bucket along, so the prefix sum below turns start[b] into
    // bucket b's first position.
    std::vector<std::uint32_t> start(buckets + 1, 0);
    for (std::uint32_t i = 0; i < n; ++i)
        ++start[(std::uint64_t(hashes[i]) >> (32 - bits)) + 1];
    for (std::size_t b = 0; b < buckets; ++b)
        start[b + 1] += start[b];
    Data::Array<Slot> order(n);
    // Each entry goes to its bucket's next free position, which the increment advances.
    for (std::uint32_t i = 0; i < n; ++i)
        order[start[std::uint64_t(hashes[i]) >> (32 - bits)]++] = Slot{i, hashes[i]};
    for (const Slot &next : order) {
        std::size_t i = homeSlot(capacity, next.hash);
        for (;; i = nextSlot(i, capacity)) {
            Slot &slot = data.table[i];
            if (slot.entry == kEmptySlot) {
                slot = next;
                ++data.usedSlots;
                break;
            }
            // Only an equal hash can mean a repeated key; other occupied slots are probed past.
            if (slot.hash != next.hash)
                continue;
            Entry &earlier = data.entries[slot.entry];
            Entry &e = data.entries[next.entry];
            if (!sameText(keyText(data, earlier), fromStored(keyText(data, e))))
                continue;
            // A repeated key: the earlier pair keeps its place and takes this value.
            if (!(earlier.valueMeta & kSameAsKey))
                data.garbage += storedBytes(earlier.valueMeta);
            // A value stored as "same as key" stays so: the earlier key has the same text.
            earlier.valueOffset = e.valueOffset;
            earlier.valueMeta = e.valueMeta;
            data.garbage += storedBytes(e.keyMeta);
            // The later entry is marked dead but keeps its index; no slot points to it.
            e.keyMeta |= kDead;
            --data.live;
            ++data.dead;
            break;
        }
    }
    // first is recomputed from 0 over the merged entries.
    data.first = 0;
    while (data.first < n && isDead(data.entries[data.first]))
        ++data.first;
    // Merging repeated keys may leave enough dead entries or garbage to compact straight away.
    maybeCompact(data);
}

void StringDictionaryAccess::set(StringDictionary &d, QStringView key, QStringView value)
{
    d.detach();
    const Source k = fromView(key);
    const Source v = fromView(value);
    insert(*d.d_, k, &v);
}

StringDictionary::StringDictionary() = default;

// Pairs are set in order, so a repeated key keeps its first place and takes its last value.
StringDictionary::StringDictionary(std::initializer_list<std::pair<QString, QString>> pairs)
{
    for (const auto &p : pairs)
        setObject(p.second, p.first);
}

StringDictionary::StringDictionary(const StringDictionary &other) = default;
StringDictionary::StringDictionary(StringDictionary &&other) noexcept = default;
StringDictionary &StringDictionary::operator=(const StringDictionary &other) = default;
StringDictionary &StringDictionary::operator=(StringDictionary &&other) noexcept = default;
StringDictionary::~StringDictionary() = default;

void StringDictionary::detach()
{
    // Every mutator calls this first. A null pointer gets fresh Data and a shared one gets a full
    // copy, so other copies never see the change.
    if (!d_)
        d_ = std::make_shared<Data>();
    else if (d_.use_count() > 1)
        d_ = std::make_shared<Data>(*d_);
}

long StringDictionary::count() const
{
    return d_ ? long(d_->live) : 0;
}

bool StringDictionary::contains(const QString &key) const
{
    if (!d_)
        return false;
    const Source k = fromView(key);
    return findSlot(*d_, k, hashOf(k)) != kEmptySlot;
}

std::optional<QString> StringDictionary::objectForKey(const QString &key) const
{
    if (!d_)
        return std::nullopt;
    const Source k = fromView(key);
    const std::uint32_t slot = findSlot(*d_, k, hashOf(k));
    if (slot == kEmptySlot)
        return std::nullopt;
    const Entry &e = d_->entries[d_->table[slot].entry];
    // Same-as-key values have no text of their own; the caller's key has the same text, so it is
    // returned.
    if (e.valueMeta & A::kSameAsKey)
        return key;
    return A::valueText(*d_, e).toString();
}

void StringDictionary::setObject(const QString &value, const QString &key)
{
    detach();
    const Source k = fromView(key);
    const Source v = fromView(value);
    insert(*d_, k, &v);
}

void StringDictionary::removeObjectForKey(const QString &key)
{
    // Checking first means that removing an absent key never copies shared storage.
    if (!contains(key))
        return;
    detach();
    removeKey(*d_, fromView(key));
    maybeCompact(*d_);
}

void StringDictionary::removeObjectsForKeys(const QStringList &keys)
{
    if (isEmpty() || keys.isEmpty())
        return;
    detach();
    for (const QString &key : keys) {
        removeKey(*d_, fromView(key));
        if (d_->live == 0)
            break;
    }
    // Once empty, the storage is released, leaving the same state as a new dictionary.
    if (d_->live == 0)
        d_.reset();
    else
        maybeCompact(*d_);
}

void StringDictionary::removeAllObjects()
{
    // Dropping the reference empties this dictionary only; copies keep the shared data.
    d_.reset();
}

void StringDictionary::addEntriesFromDictionary(const StringDictionary &other)
{
    // Adding a dictionary that shares this storage changes nothing, since every key already has
    // that value.
    if (other.isEmpty() || d_ == other.d_)
        return;
    // An empty dictionary takes the other's storage without copying; a later change detaches it.
    if (isEmpty()) {
        d_ = other.d_;
        return;
    }
    const std::shared_ptr<Data> source = other.d_; // keeps the source alive if it is a copy of *this
    detach();
    Data &d = *d_;
    d.entries.reserve(d.entries.size() + source->live);
    for (std::uint32_t i = source->first; i < source->entries.size(); ++i) {
        const Entry &e = source->entries[i];
        if (A::isDead(e))
            continue;
        const Source k = fromStored(A::keyText(*source, e));
        if (e.valueMeta & A::kSameAsKey) {
            // Passing nullptr keeps a same-as-key value stored without text.
            insert(d, k, nullptr);
        } else {
            const Source v = fromStored(A::valueText(*source, e));
            insert(d, k, &v);
        }
    }
}

QStringList StringDictionary::allKeys() const
{
    return firstKeys(count());
}

QStringList StringDictionary::firstKeys(long n) const
{
    QStringList keys;
    if (!d_ || n <= 0)
        return keys;
    n = std::min(n, count());
    keys.reserve(n);
    const Data &d = *d_;
    // Walks entries from first in order, skipping dead ones, and stops after n keys.
    for (std::uint32_t i = d.first; i < d.entries.size() && keys.size() < n; ++i) {
        const Entry &e = d.entries[i];
        if (!A::isDead(e))
            keys.append(A::keyText(d, e).toString());
    }
    return keys;
}

bool StringDictionary::operator==(const StringDictionary &other) const
{
    // Order is ignored: each live key of this dictionary is looked up in the other and its value
    // compared. Equal counts, with keys unique on each side, mean the other has no keys beyond
    // these.
    if (d_ == other.d_)
        return true;
    if (count() != other.count())
        return false;
    // Covers two empty dictionaries, where either pointer may be null; past this both are
    // non-null, since count() is 0 for a null one.
    if (count() == 0)
        return true;
    const Data &a = *d_;
    const Data &b = *other.d_;
    for (std::uint32_t i = a.first; i < a.entries.size(); ++i) {
        const Entry &e = a.entries[i];
        if (A::isDead(e))
            continue;
        const Source k = fromStored(A::keyText(a, e));
        const std::uint32_t slot = findSlot(b, k, hashOf(k));
        if (slot == kEmptySlot)
            return false;
        const Entry &f = b.entries[b.table[slot].entry];
        if (!sameText(A::valueText(b, f), fromStored(A::valueText(a, e))))
            return false;
    }
    return true;
}

std::pair<QString, QString> StringDictionary::const_iterator::operator*() const
{
    return {key(), value()};
}

QString StringDictionary::const_iterator::key() const
{
    return A::keyText(*d_->d_, d_->d_->entries[i_]).toString();
}

QString StringDictionary::const_iterator::value() const
{
    return A::valueText(*d_->d_, d_->d_->entries[i_]).toString();
}

StringDictionary::const_iterator &StringDictionary::const_iterator::operator++()
{
    const auto &entries = d_->d_->entries;
    ++i_;
    // Steps past dead entries; the loop stops at entries.size(), which is end().
    while (i_ < entries.size() && A::isDead(entries[i_]))
        ++i_;
    return *this;
}

StringDictionary::const_iterator StringDictionary::begin() const
{
    // first is already live or at the end, so begin needs no skip.
    return const_iterator(this, d_ ? d_->first : 0);
}

StringDictionary::const_iterator StringDictionary::end() const
{
    return const_iterator(this, d_ ? static_cast<std::uint32_t>(d_->entries.size()) : 0);
}

void StringDictionary::reserve(long n, long textUnits)
{
    // textUnits is reserved as bytes beyond the current arena, though wide texts take two bytes
    // per unit. The table only grows, to capacityFor(n): 100 pairs give 145 slots.
    if (n <= 0)
        return;
    detach();
    Data &d = *d_;
    d.entries.reserve(std::size_t(n));
    if (textUnits > 0)
        d.arena.reserve(d.arena.size() + std::size_t(textUnits));
    const std::size_t capacity = capacityFor(std::size_t(n));
    if (capacity > d.table.size())
        rehash(d, capacity);
}

std::size_t StringDictionary::memoryUsage() const
{
    if (!d_)
        return 0;
    // Counts the capacities of the three buffers, not their used sizes.
    return d_->arena.capacity() + d_->entries.capacity() * sizeof(Entry) + d_->table.capacity() * sizeof(Slot);
}
