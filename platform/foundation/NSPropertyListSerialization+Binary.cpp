#include "platform/foundation/NSPropertyListSerialization_p.h"

#include <QString>

#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace PlistPrivate {

namespace {

// Nesting deeper than this is refused rather than risking the stack.
constexpr int kMaxDepth = 512;

// The layout of "bplist00": the 8-byte header, the objects, a table of object offsets, and a 32-byte trailer
// (6 unused bytes, the width of an offset, the width of an object reference, then big-endian 64-bit counts: the
// number of objects, the top object, the offset of the offset table).
class BinaryReader {
public:
    explicit BinaryReader(const QByteArray &data)
        : data_(reinterpret_cast<const unsigned char *>(data.constData())), size_(std::uint64_t(data.size()))
    {
    }

    std::optional<PlistValue> read()
    {
        if (size_ < 8 + 32)
            return std::nullopt;
        const unsigned char *trailer = data_ + size_ - 32;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        const std::uint64_t count = be(trailer + 8, 8);
        const std::uint64_t top = be(trailer + 16, 8);
        const std::uint64_t tableOffset = be(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || count == 0 || top >= count)
            return std::nullopt;
        const std::uint64_t tableEnd = size_ - 32;
        if (tableOffset < 8 || tableOffset > tableEnd || count > (tableEnd - tableOffset) / offsetSize_)
            return std::nullopt;
        table_ = data_ + tableOffset;
        count_ = count;
        objectsEnd_ = tableOffset;
        onPath_.assign(count, false);
        return object(top, 0);
    }

private:
    static std::uint64_t be(const unsigned char *p, unsigned width)
    {
        std::uint64_t v = 0;
        for (unsigned i = 0; i < width; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    // Bytes [at, at + n) lie among the objects.
    bool inObjects(std::uint64_t at, std::uint64_t n) const { return at <= objectsEnd_ && n <= objectsEnd_ - at; }

    // The length in a marker's low nibble, or in the integer object that follows it when the nibble is 0xF.
    bool length(std::uint64_t &at, unsigned nibble, std::uint64_t &out) const
    {
        if (nibble != 0xF) {
            out = nibble;
            return true;
        }
        if (!inObjects(at, 1))
            return false;
        const unsigned marker = data_[at];
        const unsigned width = 1u << (marker & 0xF);
        if ((marker >> 4) != 0x1 || width > 8 || !inObjects(at + 1, width))
            return false;
        out = be(data_ + at + 1, width);
        at += 1 + width;
        return true;
    }

    bool reference(std::uint64_t at, std::uint64_t index, std::uint64_t &out) const
    {
        out = be(data_ + at + index * refSize_, refSize_);
        return out < count_;
    }

    // Reads the string object `ref`, for a dictionary key.
    std::optional<QString> string(std::uint64_t ref, int depth)
    {
        auto v = object(ref, depth);
        if (!v || !v->isString())
            return std::nullopt;
        return v->toString();
    }

    // A container referred to more than once is read once: copies of a value share their storage, so a file
    // whose references fan out cannot multiply its size.
    std::optional<PlistValue> object(std::uint64_t ref, int depth)
    {
        if (depth > kMaxDepth || onPath_[ref])
            return std::nullopt;
        if (const auto it = containers_.find(ref); it != containers_.end())
            return it->second;
        auto v = readObject(ref, depth);
        if (v && (v->isArray() || v->isDictionary()))
            containers_.emplace(ref, *v);
        return v;
    }

    std::optional<PlistValue> readObject(std::uint64_t ref, int depth)
    {
        std::uint64_t at = be(table_ + ref * offsetSize_, offsetSize_);
        if (at < 8 || !inObjects(at, 1))
            return std::nullopt;
        const unsigned marker = data_[at++];
        const unsigned nibble = marker & 0xF;
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09)
                return PlistValue(marker == 0x09);
            return std::nullopt;
        case 0x1: {
            // 1, 2 and 4 bytes unsigned, 8 bytes signed; 16 bytes a signed 128-bit integer, taken when it lies
            // from -2^63 to 2^64 - 1 (the unsigned 64-bit values are written so).
            const unsigned width = 1u << nibble;
            if (width > 16 || !inObjects(at, width))
                return std::nullopt;
            if (width < 16)
                return PlistValue(static_cast<long long>(be(data_ + at, width)));
            const std::uint64_t high = be(data_ + at, 8);
            const std::uint64_t low = be(data_ + at + 8, 8);
            if (high == 0)
                return PlistValue(static_cast<unsigned long long>(low));
            if (high == ~std::uint64_t(0) && (low >> 63) != 0)
                return PlistValue(static_cast<long long>(low));
            return std::nullopt;
        }
        case 0x2: {
            if (nibble == 2 && inObjects(at, 4))
                return PlistValue(double(std::bit_cast<float>(std::uint32_t(be(data_ + at, 4)))));
            if (nibble == 3 && inObjects(at, 8))
                return PlistValue(std::bit_cast<double>(be(data_ + at, 8)));
            return std::nullopt;
        }
        case 0x3: {
            if (marker != 0x33 || !inObjects(at, 8))
                return std::nullopt;
            const double d = std::bit_cast<double>(be(data_ + at, 8));
            // Seconds from 2001.
            if (!(std::fabs(d) <= kDateBound))
                return std::nullopt;
            return PlistValue(PlistDate{d});
        }
        case 0x4: {
            std::uint64_t n;
            if (!length(at, nibble, n) || !inObjects(at, n))
                return std::nullopt;
            return PlistValue(QByteArray(reinterpret_cast<const char *>(data_ + at), qsizetype(n)));
        }
        case 0x5: {
            std::uint64_t n;
            if (!length(at, nibble, n) || !inObjects(at, n))
                return std::nullopt;
            QString s(qsizetype(n), Qt::Uninitialized);
            for (std::uint64_t i = 0; i < n; ++i) {
                const unsigned char c = data_[at + i];
                // ASCII only; U+0000 has no form in the XML files, so no reader takes it.
                if (c == 0 || c >= 0x80)
                    return std::nullopt;
                s[qsizetype(i)] = QChar(char16_t(c));
            }
            return PlistValue(std::move(s));
        }
        case 0x6: {
            std::uint64_t n;
            if (!length(at, nibble, n) || n > std::numeric_limits<std::uint64_t>::max() / 2 || !inObjects(at, 2 * n))
                return std::nullopt;
            QString s(qsizetype(n), Qt::Uninitialized);
            for (std::uint64_t i = 0; i < n; ++i) {
                const char16_t u = char16_t(be(data_ + at + 2 * i, 2));
                if (u == 0)
                    return std::nullopt;
                s[qsizetype(i)] = QChar(u);
            }
            return PlistValue(std::move(s));
        }
        case 0x8: {
            if (!inObjects(at, nibble + 1u))
                return std::nullopt;
            return PlistValue(static_cast<long long>(be(data_ + at, nibble + 1u)));
        }
        case 0xA:
        case 0xC: {
            std::uint64_t n;
            if (!length(at, nibble, n) || n > objectsEnd_ / refSize_ || !inObjects(at, n * refSize_))
                return std::nullopt;
            onPath_[ref] = true;
            PlistArray array;
            array.reserve(std::size_t(n));
            for (std::uint64_t i = 0; i < n; ++i) {
                std::uint64_t item;
                if (!reference(at, i, item))
                    return std::nullopt;
                auto v = object(item, depth + 1);
                if (!v)
                    return std::nullopt;
                array.push_back(std::move(*v));
            }
            onPath_[ref] = false;
            return PlistValue(std::move(array));
        }
        case 0xD: {
            std::uint64_t n;
            if (!length(at, nibble, n) || n > objectsEnd_ / refSize_ / 2 || !inObjects(at, 2 * n * refSize_))
                return std::nullopt;
            onPath_[ref] = true;
            PlistDictionary dict;
            dict.reserve(long(n));
            for (std::uint64_t i = 0; i < n; ++i) {
                std::uint64_t keyRef, valueRef;
                if (!reference(at, i, keyRef) || !reference(at, n + i, valueRef))
                    return std::nullopt;
                auto key = string(keyRef, depth + 1);
                if (!key)
                    return std::nullopt;
                auto v = object(valueRef, depth + 1);
                if (!v)
                    return std::nullopt;
                dict.setObject(std::move(*v), *key);
            }
            onPath_[ref] = false;
            return PlistValue(std::move(dict));
        }
        default:
            return std::nullopt;
        }
    }

    const unsigned char *data_;
    std::uint64_t size_;
    const unsigned char *table_ = nullptr;
    std::uint64_t count_ = 0;
    std::uint64_t objectsEnd_ = 0;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    // Containers being read: a reference back to one of them is a cycle.
    std::vector<bool> onPath_;
    std::unordered_map<std::uint64_t, PlistValue> containers_;
};

} // namespace

bool isBinary(const QByteArray &data)
{
    return data.startsWith("bplist00");
}

std::optional<PlistValue> parseBinary(const QByteArray &data)
{
    if (!isBinary(data))
        return std::nullopt;
    return BinaryReader(data).read();
}

} // namespace PlistPrivate
