/*
 * Reads and writes property lists in memory and in files, and keeps a small process-wide cache of
 * string dictionaries that were read from or written to files. A cached dictionary is returned
 * without reading only while the file's identity matches and its times lie strictly before the
 * clock reading taken before the entry was made. Otherwise a stored content digest lets an
 * unchanged file reuse the entry after one full read. XML text is scanned straight from the
 * descriptor while the digest is fed, and other forms fall back to reading the whole file. One
 * mutex guards the cache, which holds at most four entries, evicts the least recently used, and is
 * registered to be cleared by ProcessReset.
 */
#include "platform/foundation/NSPropertyListSerialization.h"

#include "platform/foundation/NSFileManager_p.h"
#include "platform/foundation/NSPropertyListSerialization_p.h"
#include "platform/foundation/ProcessReset_p.h"
#include "platform/foundation/TextWords_p.h"

#include <cstring>
#include <memory>

#include <unistd.h>
#include <mutex>
#include <vector>

using namespace NSFileManagerPrivate;
using namespace PlistPrivate;

// --- Digest ---

namespace PlistPrivate {

// Consumes 32 bytes as four 8-byte words, and word k is mixed into lane k.
void ContentDigest::block(const unsigned char *p)
{
    for (int k = 0; k < 4; ++k)
        lanes_[k] = TextWords::digestMix(lanes_[k], TextWords::load64(p + 8 * k));
}

// Partial blocks wait in pending_, so the digest depends only on the byte sequence and not on how
// it was split across calls.
void ContentDigest::add(const char *data, std::size_t size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    // The total length is mixed in first by result(), so inputs that differ only by trailing zero
    // bytes still differ, even though the last word is zero-padded.
    total_ += size;
    if (pendingSize_ > 0) {
        const std::size_t n = std::min(size, sizeof pending_ - pendingSize_);
        std::memcpy(pending_ + pendingSize_, p, n);
        pendingSize_ += n;
        p += n;
        size -= n;
        // The buffered block is still incomplete and all input has been used.
        if (pendingSize_ < sizeof pending_)
            return;
        block(pending_);
        pendingSize_ = 0;
    }
    for (; size >= sizeof pending_; p += sizeof pending_, size -= sizeof pending_)
        block(p);
    // A remainder shorter than a block is kept for the next add() or for result().
    std::memcpy(pending_, p, size);
    pendingSize_ = size;
}

// Does not change the state, so more bytes may be added afterwards. Leftover bytes are mixed as
// 8-byte words, so 13 pending bytes become one word of 8 and one zero-padded word of 5.
std::uint64_t ContentDigest::result() const
{
    std::uint64_t h = total_;
    for (std::uint64_t lane : lanes_)
        h = TextWords::digestMix(h, lane);
    for (std::size_t i = 0; i < pendingSize_; i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, pending_ + i, std::min<std::size_t>(8, pendingSize_ - i));
        h = TextWords::digestMix(h, w);
    }
    return TextWords::finish(h);
}

std::uint64_t digestOf(const QByteArray &data)
{
    ContentDigest d;
    d.add(data.constData(), std::size_t(data.size()));
    return d.result();
}

} // namespace PlistPrivate

// --- Read cache ---

namespace {

struct CacheEntry {
    QString path;
    FileIdentity identity;
    // Coarse clock reading taken before the file was read or written: a file time at or after it may hide a
    // later change within the same tick.
    std::int64_t takenNs = 0;
    // Digest of the file's bytes; only kept when the identity alone cannot vouch for them (times not settled).
    std::optional<std::uint64_t> digest;
    StringDictionary dictionary;
    // This is the value of Cache::clock at the last store or hit, and the smallest value is
    // evicted first.
    std::uint64_t lastUse = 0;
};

constexpr std::size_t kCacheSize = 4;

struct Cache {
    std::mutex mutex;
    // While this is false, store() drops entries and lookups skip the cache.
    bool enabled = true;
    std::vector<CacheEntry> entries;
    std::uint64_t clock = 0;

    // Linear search, which is cheap because there are at most kCacheSize entries.
    CacheEntry *find(const QString &path)
    {
        for (CacheEntry &e : entries) {
            if (e.path == path)
                return &e;
        }
        return nullptr;
    }

    void remove(const QString &path)
    {
        std::erase_if(entries, [&](const CacheEntry &e) { return e.path == path; });
    }

    // Replaces an entry for the same path in place; otherwise, when the cache is full, the least
    // recently used entry makes room.
    void store(CacheEntry entry)
    {
        if (!enabled)
            return;
        entry.lastUse = ++clock;
        if (CacheEntry *e = find(entry.path)) {
            *e = std::move(entry);
            return;
        }
        if (entries.size() >= kCacheSize) {
            auto oldest = std::min_element(entries.begin(), entries.end(),
                                           [](const CacheEntry &a, const CacheEntry &b) { return a.lastUse < b.lastUse; });
            entries.erase(oldest);
        }
        entries.push_back(std::move(entry));
    }
};

Cache &cache()
{
    static Cache c;
    return c;
}

// Registered during static initialisation so that a Files reset empties the cache.
const bool resetRegistered =
    ProcessReset::add(ProcessReset::Files, [] { NSPropertyListSerialization::clearCache(); });

// Both times must be strictly earlier, so with takenNs 1000 a file modified at 1000 is not
// settled, because a second write in the same tick would leave the same time.
bool settled(const FileIdentity &id, std::int64_t takenNs)
{
    return id.modifiedNs < takenNs && id.changedNs < takenNs;
}

std::optional<PlistValue> parseAny(const QByteArray &data, NSPropertyListFormat *format)
{
    if (isBinary(data)) {
        if (format)
            *format = NSPropertyListFormat::Binary;
        return parseBinary(data);
    }
    if (format)
        *format = NSPropertyListFormat::XML;
    return parseXML(data);
}

// Tries the streaming XML scanner first and falls back to a full parse only for binary data or
// when the scanner reports the input unsupported. A plain scan failure yields nothing.
std::optional<StringDictionary> parseStringDictionary(const QByteArray &data)
{
    if (!isBinary(data)) {
        bool unsupported = false;
        auto dict = scanStringDictionaryXML(data, unsupported);
        if (dict || !unsupported)
            return dict;
    }
    const auto value = parseAny(data, nullptr);
    if (!value)
        return std::nullopt;
    return toStringDictionary(*value);
}

} // namespace

// --- In memory ---

std::optional<PlistValue> NSPropertyListSerialization::propertyListWithData(const QByteArray &data,
                                                                            NSPropertyListFormat *format)
{
    return parseAny(data, format);
}

QByteArray NSPropertyListSerialization::dataWithPropertyList(const PlistValue &value)
{
    return writeXML(value);
}

QByteArray NSPropertyListSerialization::dataWithPropertyList(const StringDictionary &dictionary)
{
    QByteArray out;
    // The sink always accepts, so failure here comes only from the writer and gives an empty
    // array.
    if (!writeStringDictionaryXML(dictionary, [&](const char *data, std::size_t size) {
            out.append(data, qsizetype(size));
            return true;
        }))
        return {};
    return out;
}

std::optional<StringDictionary> NSPropertyListSerialization::stringDictionaryWithData(const QByteArray &data)
{
    return parseStringDictionary(data);
}

// --- Files ---

std::optional<PlistValue> NSPropertyListSerialization::propertyListWithContentsOfFile(const QString &path)
{
    const auto contents = readFile(path, true);
    if (!contents)
        return std::nullopt;
    return parseAny(contents->bytes, nullptr);
}

std::optional<PlistDictionary> NSPropertyListSerialization::dictionaryWithContentsOfFile(const QString &path)
{
    auto value = propertyListWithContentsOfFile(path);
    if (!value || !value->isDictionary())
        return std::nullopt;
    return value->toDictionary();
}

namespace {

// Owns a descriptor and closes it on scope exit; a negative value means nothing was opened.
// Copying is deleted so that the descriptor is never closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Digest of the rest of the file; nothing on a read error.
std::optional<std::uint64_t> digestOfFile(int fd)
{
    ContentDigest d;
    // Reads in 1 MiB pieces until readSome returns 0 at the end or a negative value on error.
    std::vector<char> piece(std::size_t(1) << 20);
    std::int64_t n;
    while ((n = readSome(fd, piece.data(), std::int64_t(piece.size()))) > 0)
        d.add(piece.data(), std::size_t(n));
    if (n < 0)
        return std::nullopt;
    return d.result();
}

struct ScanResult {
    std::optional<StringDictionary> dictionary;
    bool readError = false;
    // This starts as true, so the early return for binary input sends the caller to the general
    // reader.
    bool unsupported = true;
};

// Scans the XML form while reading it, feeding the digest when one is wanted.
ScanResult scanFile(int fd, std::int64_t size, ContentDigest *digest)
{
    ScanResult r;
    // Up to 8 bytes are read to test for the binary header. They are then replayed to the scanner
    // before any further read, so no seek is needed.
    char magic[8] = {};
    const std::int64_t magicSize = readSome(fd, magic, sizeof magic);
    if (magicSize < 0) {
        r.readError = true;
        return r;
    }
    if (isBinary(QByteArray::fromRawData(magic, qsizetype(magicSize))))
        return r;
    std::int64_t pending = magicSize;
    r.dictionary = scanStringDictionaryXML(
        [&](char *buffer, std::int64_t capacity) -> std::int64_t {
            std::int64_t n;
            if (pending > 0) {
                n = std::min(pending, capacity);
                // This replays the header bytes not yet handed out. With magicSize 8 and capacity
                // 3, bytes 0 to 2 are copied and pending becomes 5, and the next call starts at
                // byte 3.
                std::memcpy(buffer, magic + (magicSize - pending), std::size_t(n));
                pending -= n;
            } else {
                n = readSome(fd, buffer, capacity);
            }
            // The digest is fed in read order, so it equals the digest of the whole file.
            if (n > 0 && digest)
                digest->add(buffer, std::size_t(n));
            return n;
        },
        size, r.unsupported, r.readError);
    return r;
}

} // namespace

std::optional<StringDictionary> NSPropertyListSerialization::stringDictionaryWithContentsOfFile(const QString &path)
{
    Cache &c = cache();
    std::optional<CacheEntry> cached;
    {
        std::lock_guard lock(c.mutex);
        if (c.enabled) {
            if (CacheEntry *e = c.find(path)) {
                const auto now = identityOf(path);
                // Fast path: the file's identity is unchanged and its times predate the entry's
                // clock reading, so its bytes cannot have changed unseen.
                if (now && *now == e->identity && settled(e->identity, e->takenNs)) {
                    e->lastUse = ++c.clock;
                    return e->dictionary;
                }
                // A copy is taken so that the digest check below can run without holding the lock.
                cached = *e;
            }
        }
    }
    auto forget = [&]() -> std::optional<StringDictionary> {
        std::lock_guard lock(c.mutex);
        c.remove(path);
        return std::nullopt;
    };

    // The clock is read before opening the file, so any change after this point shows up as a time
    // at or after takenNs.
    const std::int64_t takenNs = coarseNowNs();
    FileIdentity before;
    const Descriptor fd(openRegularFile(path, before));
    if (fd.get() < 0)
        return forget();

    // The cached dictionary's bytes may still be the file's (its times were too recent to vouch for them, or it
    // was rewritten unchanged): compare digests before parsing.
    if (cached && cached->digest && cached->identity.size == before.size) {
        // Equal sizes are a cheap precondition before hashing the whole file.
        const auto digest = digestOfFile(fd.get());
        const auto after = identityOfDescriptor(fd.get());
        // The identity must also stay unchanged during the read, or the digest could mix old and
        // new contents.
        if (digest && after && *after == before && *digest == *cached->digest) {
            cached->identity = before;
            cached->takenNs = takenNs;
            // Once the times are settled, the digest is dropped so that later lookups take the
            // fast path.
            if (settled(before, takenNs))
                cached->digest.reset();
            StringDictionary result = cached->dictionary;
            std::lock_guard lock(c.mutex);
            c.store(std::move(*cached));
            return result;
        }
        // digestOfFile read to the end, so the scan must restart from offset 0.
        if (::lseek(fd.get(), 0, SEEK_SET) != 0)
            return forget();
    }

    // The XML form is scanned as it is read; the binary form and whatever the scanner leaves to the general reader
    // are read whole.
    ContentDigest digest;
    // A digest is computed only when the times are too recent to vouch for the contents.
    ScanResult scan = scanFile(fd.get(), before.size, settled(before, takenNs) ? nullptr : &digest);
    if (scan.readError)
        return forget();
    std::optional<FileIdentity> after;
    if (scan.unsupported) {
        const auto contents = readFile(path, true);
        if (!contents)
            return forget();
        const auto value = parseAny(contents->bytes, nullptr);
        scan.dictionary = value ? toStringDictionary(*value) : std::nullopt;
        // The identity of this whole read replaces the one from the descriptor, and the digest is
        // rebuilt from exactly these bytes.
        before = contents->identity;
        after = before;
        digest = ContentDigest();
        digest.add(contents->bytes.constData(), std::size_t(contents->bytes.size()));
    } else {
        after = identityOfDescriptor(fd.get());
    }
    if (!scan.dictionary)
        return forget();
    std::lock_guard lock(c.mutex);
    // A file that changed while it was read is not remembered.
    if (after && *after == before) {
        const bool settledNow = settled(before, takenNs);
        // The digest is kept only while the times are unsettled, which matches the condition of
        // the fast path.
        c.store(CacheEntry{path, before, takenNs, settledNow ? std::nullopt : std::optional(digest.result()),
                           *scan.dictionary, 0});
    } else {
        c.remove(path);
    }
    return scan.dictionary;
}

bool NSPropertyListSerialization::writeToFile(const PlistValue &value, const QString &path, bool atomically)
{
    const QByteArray data = writeXML(value);
    // An empty serialisation counts as a failure, so nothing is written.
    if (data.isEmpty())
        return false;
    return writeFile(
        path, atomically, [&](int fd) { return writeAll(fd, data.constData(), std::size_t(data.size())); });
}

bool NSPropertyListSerialization::writeToFile(const PlistDictionary &dictionary, const QString &path,
                                              bool atomically)
{
    return writeToFile(PlistValue(dictionary), path, atomically);
}

bool NSPropertyListSerialization::writeToFile(const StringDictionary &dictionary, const QString &path,
                                              bool atomically, const NSAtomicWriteHooks &hooks)
{
    // A write in place would have truncated the file before meeting a text it cannot store.
    if (!atomically && !writeStringDictionaryXML(dictionary, [](const char *, std::size_t) { return true; }))
        return false;
    // Taken before writing, so the new entry is judged settled only once the file's times are
    // strictly earlier.
    const std::int64_t takenNs = coarseNowNs();
    ContentDigest digest;
    FileIdentity written;
    const bool ok = writeFile(
        path, atomically,
        [&](int fd) {
            return writeStringDictionaryXML(dictionary, [&](const char *data, std::size_t size) {
                // This digests exactly the bytes written, so a later read can match them without
                // parsing.
                digest.add(data, size);
                return writeAll(fd, data, size);
            });
        },
        hooks, &written);
    Cache &c = cache();
    std::lock_guard lock(c.mutex);
    // On success the written identity and digest are stored with the entry. On failure the file's
    // contents are unknown, so any entry is dropped.
    if (ok)
        c.store(CacheEntry{path, written, takenNs, digest.result(), dictionary, 0});
    else
        c.remove(path);
    return ok;
}

void NSPropertyListSerialization::clearCache()
{
    Cache &c = cache();
    std::lock_guard lock(c.mutex);
    c.entries.clear();
}

void NSPropertyListSerialization::setCacheEnabled(bool enabled)
{
    Cache &c = cache();
    std::lock_guard lock(c.mutex);
    c.enabled = enabled;
    // Disabling also empties the cache, because store() ignores writes while the cache is off and
    // old entries would stop being kept in step.
    if (!enabled)
        c.entries.clear();
}
