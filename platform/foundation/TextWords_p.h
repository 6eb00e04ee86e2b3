#pragma once
// Word-at-a-time helpers shared by the string dictionary and the property-list readers and writers: the hash
// mixers, and the test for plain text (printable ASCII that XML text holds as it stands) eight bytes at a time.
// Words are loaded little-endian.

#include <bit>
#include <cstdint>
#include <cstring>

namespace TextWords {

static_assert(std::endian::native == std::endian::little);

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

inline std::uint64_t load64(const void *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

inline std::uint64_t load32(const void *p)
{
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// A byte of 0x80 in each position where the word holds a zero byte; exact as to whether there is one (flags above
// the lowest real one can be spurious).
inline std::uint64_t zeroBytes(std::uint64_t v)
{
    return (v - kOnes) & ~v & kHighs;
}

// Flags the bytes equal to c, as zeroBytes does.
inline std::uint64_t bytesEqual(std::uint64_t w, unsigned char c)
{
    return zeroBytes(w ^ (kOnes * c));
}

// Flags the bytes that keep the word from being plain, '<' left aside: below 0x20, 0x7F and above, '&' and '>'.
inline std::uint64_t unplainBytesBesideLt(std::uint64_t w)
{
    return (w & kHighs) | ((w - kOnes * 0x20) & ~w & kHighs) | bytesEqual(w, 0x7F) | bytesEqual(w, '&') |
           bytesEqual(w, '>');
}

// Whether all eight bytes are plain units without tab or line feed.
inline bool isPlainWord(std::uint64_t w)
{
    return (unplainBytesBesideLt(w) | bytesEqual(w, '<')) == 0;
}

// Printable ASCII other than '&', '<' and '>', or tab or line feed.
inline bool isPlainUnit(char16_t c)
{
    return (c >= 0x20 && c < 0x7F && c != u'&' && c != u'<' && c != u'>') || c == u'\t' || c == u'\n';
}

// The string dictionary's hash: mix() each word in, finish() once (the content digest finishes the same way).
inline std::uint64_t mix(std::uint64_t h, std::uint64_t w)
{
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 32);
}

inline std::uint64_t finish(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// The content digest's lane step (a different mixer: its lanes are combined and compared, never used as slots).
inline std::uint64_t digestMix(std::uint64_t h, std::uint64_t w)
{
    h ^= w * 0x9E3779B97F4A7C15ull;
    h = (h << 27) | (h >> 37);
    return h * 0xC2B2AE3D27D4EB4Full + 0x165667B19E3779F9ull;
}

} // namespace TextWords
