#include "platform/foundation/NSPropertyListSerialization_p.h"
#include "platform/foundation/StringDictionary_p.h"
#include "platform/foundation/TextWords_p.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace PlistPrivate {

using Data = StringDictionary::Data;

namespace {

class Scanner {
public:
    Scanner(const char *begin, const char *end) : p_(begin), end_(end) {}

    bool atEnd() const { return p_ == end_; }

    void skipSpace()
    {
        while (p_ < end_ && isXMLSpace(*p_))
            ++p_;
    }

    bool take(std::string_view s)
    {
        if (std::size_t(end_ - p_) < s.size() || std::memcmp(p_, s.data(), s.size()) != 0)
            return false;
        p_ += s.size();
        return true;
    }

    bool startsWith(std::string_view s) const
    {
        return std::size_t(end_ - p_) >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0;
    }

    // Moves past the next occurrence of `s`; the text skipped comes back in `skipped`.
    bool skipPast(std::string_view s, std::string_view &skipped)
    {
        const std::string_view rest(p_, std::size_t(end_ - p_));
        const std::size_t at = rest.find(s);
        if (at == std::string_view::npos)
            return false;
        skipped = rest.substr(0, at);
        p_ += at + s.size();
        return true;
    }

    const char *position() const { return p_; }
    std::size_t remaining() const { return std::size_t(end_ - p_); }

    // Character data up to the next '<'; `plain` tells whether it can be stored as it stands: printable ASCII
    // without references or '>' (StringDictionaryText's sense of plain; tab and line feed are left to the slower
    // path). One pass, eight bytes at a time: the texts are short.
    bool text(std::string_view &out, bool &plain)
    {
        std::uint64_t suspicious = 0;
        const char *q = p_;
        // The first '<' is exact (the lowest flagged byte); other flags above a real one can be spurious, but then
        // the text is not plain anyway.
        for (; end_ - q >= 8; q += 8) {
            const std::uint64_t w = TextWords::load64(q);
            const std::uint64_t lt = TextWords::bytesEqual(w, '<');
            const std::uint64_t bad = TextWords::unplainBytesBesideLt(w);
            if (lt) {
                const int at = std::countr_zero(lt) / 8;
                suspicious |= at ? bad & (~0ull >> (64 - 8 * at)) : 0;
                q += at;
                out = std::string_view(p_, std::size_t(q - p_));
                p_ = q;
                plain = suspicious == 0;
                return true;
            }
            suspicious |= bad;
        }
        bool clean = suspicious == 0;
        for (; q < end_; ++q) {
            const auto u = static_cast<unsigned char>(*q);
            if (u == '<') {
                out = std::string_view(p_, std::size_t(q - p_));
                p_ = q;
                plain = clean;
                return true;
            }
            clean = clean && u != '\t' && u != '\n' && TextWords::isPlainUnit(u);
        }
        return false;
    }

private:
    const char *p_;
    const char *end_;
};

QChar *appendCodePoint(QChar *out, char32_t c)
{
    if (c >= 0x10000) {
        *out++ = QChar(char16_t(0xD800 + ((c - 0x10000) >> 10)));
        *out++ = QChar(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        *out++ = QChar(char16_t(c));
    }
    return out;
}

// Decodes character data into `buffer`: line ends normalised, references resolved (referencedCharacter), UTF-8
// decoded (a bad sequence becomes U+FFFD, as everywhere). `out` views the result. False for what the general
// reader refuses (a reference to no character, a bare '&', "]]>") and for a reference the scanner does not take.
bool decodeText(std::string_view s, QStringDecoder &decoder, std::vector<char16_t> &buffer, QStringView &out)
{
    // UTF-8 and references never give more UTF-16 units than they have bytes.
    buffer.resize(s.size() + 1);
    QChar *const begin = reinterpret_cast<QChar *>(buffer.data());
    QChar *o = begin;
    std::size_t run = 0;
    auto flushRun = [&](std::size_t end) {
        if (end > run)
            o = decoder.appendToBuffer(o, QByteArrayView(s.data() + run, qsizetype(end - run)));
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r') {
            flushRun(i);
            *o++ = QChar(u'\n');
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            run = i + 1;
            continue;
        }
        if (c == '>' && i >= 2 && s[i - 1] == ']' && s[i - 2] == ']')
            return false;
        if (c != '&')
            continue;
        flushRun(i);
        const std::size_t semi = s.find(';', i);
        if (semi == std::string_view::npos)
            return false;
        const char32_t code = referencedCharacter(s.substr(i + 1, semi - i - 1));
        if (code == 0)
            return false;
        o = appendCodePoint(o, code);
        i = semi;
        run = semi + 1;
    }
    flushRun(s.size());
    out = QStringView(begin, o - begin);
    return true;
}

// The encoding named by an XML declaration is UTF-8 (or none is named).
bool declaresUtf8(std::string_view declaration)
{
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return true;
    std::string_view rest = declaration.substr(at + 8);
    const std::size_t quote = rest.find_first_of("\"'");
    if (quote == std::string_view::npos)
        return false;
    const char q = rest[quote];
    rest = rest.substr(quote + 1);
    const std::size_t close = rest.find(q);
    if (close == std::string_view::npos)
        return false;
    std::string name(rest.substr(0, close));
    for (char &c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name == "utf-8" || name == "utf8";
}

// Moves `i` past white space; whether there was any.
bool skipSpaces(std::string_view s, std::size_t &i)
{
    const std::size_t before = i;
    while (i < s.size() && isXMLSpace(s[i]))
        ++i;
    return i > before;
}

// Moves `i` past a quoted literal that holds none of `excluded`; false when none stands there.
bool skipLiteral(std::string_view s, std::size_t &i, std::string_view excluded)
{
    if (i == s.size() || (s[i] != '"' && s[i] != '\''))
        return false;
    const std::size_t close = s.find(s[i], i + 1);
    if (close == std::string_view::npos
        || s.substr(i + 1, close - i - 1).find_first_of(excluded) != std::string_view::npos)
        return false;
    i = close + 1;
    return true;
}

constexpr std::size_t kMaxAttributes = 8;
using AttributeNames = std::array<std::string_view, kMaxAttributes>;

// The attributes of a start tag, from after its name up to its '>': each a name, '=' and a quoted value without
// '<' or '&', every one after white space, no name twice, at most kMaxAttributes of them; their names go to
// `names`. Anything else (a '>' inside a value included) is left to the general reader.
bool wellFormedAttributes(std::string_view s, AttributeNames &names, std::size_t &count)
{
    auto nameStart = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    };
    auto nameChar = [&](char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
    count = 0;
    std::size_t i = 0;
    for (;;) {
        const bool spaced = skipSpaces(s, i);
        if (i == s.size())
            return true;
        if (!spaced || !nameStart(s[i]) || count == kMaxAttributes)
            return false;
        const std::size_t start = i;
        while (i < s.size() && nameChar(s[i]))
            ++i;
        const std::string_view name = s.substr(start, i - start);
        if (std::find(names.begin(), names.begin() + count, name) != names.begin() + count)
            return false;
        names[count++] = name;
        skipSpaces(s, i);
        if (i == s.size() || s[i] != '=')
            return false;
        ++i;
        skipSpaces(s, i);
        if (!skipLiteral(s, i, "<&"))
            return false;
    }
}

// The inside of an XML declaration: attributes as above, version first, then encoding and standalone where
// present, in that order, and UTF-8 (or no encoding) named.
bool plainDeclaration(std::string_view s)
{
    AttributeNames names;
    std::size_t count = 0;
    if (!wellFormedAttributes(s, names, count) || count == 0 || !declaresUtf8(s))
        return false;
    int last = -1;
    for (std::size_t i = 0; i < count; ++i) {
        const int rank = declarationAttributeRank(names[i]);
        if (rank <= last || (i == 0 && rank != 0))
            return false;
        last = rank;
    }
    return true;
}

// The body of a DOCTYPE declaration up to its '>': a name, then PUBLIC and two quoted identifiers or SYSTEM and
// one, without '<', '>' or '&' inside them. An internal subset or anything unusual is left to the general reader.
bool plainDoctype(std::string_view s)
{
    std::size_t i = 0;
    auto word = [&](std::string_view w) {
        if (s.substr(i, w.size()) != w)
            return false;
        i += w.size();
        return true;
    };
    auto literal = [&] { return skipLiteral(s, i, "<>&"); };
    if (!skipSpaces(s, i))
        return false;
    const std::size_t name = i;
    while (i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z')))
        ++i;
    if (i == name)
        return false;
    if (!skipSpaces(s, i))
        return i == s.size();
    if (word("PUBLIC")) {
        if (!skipSpaces(s, i) || !literal() || !skipSpaces(s, i) || !literal())
            return false;
    } else if (word("SYSTEM")) {
        if (!skipSpaces(s, i) || !literal())
            return false;
    }
    skipSpaces(s, i);
    return i == s.size();
}

} // namespace

namespace {

// The scanner over a file read in pieces: each run parses what the bytes at hand hold and reports how far it got;
// a pair cut by the end of the piece is parsed again once the next piece is there.
class StreamScanner {
public:
    enum class Result { NeedMore, Done, Failed };

    explicit StreamScanner(std::int64_t sizeHint) : sizeHint_(sizeHint) {}

    // Parses [begin, end); `atEnd` says the file ends there. `consumed` receives the bytes that need not be kept.
    Result run(const char *begin, const char *end, bool atEnd, std::size_t &consumed)
    {
        consumed = 0;
        // A NUL byte is no XML character: such a file is left to the general reader, which refuses it.
        if (std::memchr(begin, 0, std::size_t(end - begin)))
            return Result::Failed;
        Scanner s(begin, end);
        const Result more = atEnd ? Result::Failed : Result::NeedMore;
        if (state_ == State::Prolog) {
            const Result r = prolog(s);
            if (r != Result::Done)
                return r == Result::Failed ? Result::Failed : more;
            consumed = std::size_t(s.position() - begin);
        }
        while (state_ == State::Pairs) {
            const char *mark = s.position();
            const Result r = pair(s);
            if (r == Result::Done) {
                consumed = std::size_t(s.position() - begin);
                continue;
            }
            if (r == Result::Failed)
                return Result::Failed;
            consumed = std::size_t(mark - begin);
            return more;
        }
        // Epilog: only white space may follow </plist>, up to the end of the file.
        s.skipSpace();
        if (!epilogSeen_) {
            if (!s.take("</plist>"))
                return s.remaining() >= 8 ? Result::Failed : more;
            epilogSeen_ = true;
            s.skipSpace();
        }
        consumed = std::size_t(s.position() - begin);
        if (!s.atEnd())
            return Result::Failed;
        return atEnd ? Result::Done : Result::NeedMore;
    }

    // The dictionary, once run() said Done; its index is built here.
    StringDictionary take()
    {
        StringDictionaryAccess::buildIndex(dict_, hashes_.data());
        hashes_ = {};
        return std::move(dict_);
    }

private:
    enum class State { Prolog, Pairs, Epilog };

    // Everything up to and including <dict> (or <dict/>). Needs more bytes until that is in view.
    Result prolog(Scanner &s)
    {
        // The declaration stands at the very start, after a byte-order mark at most.
        s.take("\xEF\xBB\xBF");
        std::string_view skipped;
        if (s.take("<?xml")) {
            if (!s.skipPast("?>", skipped))
                return Result::NeedMore;
            if (!plainDeclaration(skipped))
                return Result::Failed;
        }
        s.skipSpace();
        if (s.take("<!DOCTYPE")) {
            if (!s.skipPast(">", skipped))
                return Result::NeedMore;
            if (!plainDoctype(skipped))
                return Result::Failed;
            s.skipSpace();
        }
        if (!s.take("<plist"))
            return s.remaining() >= 6 ? Result::Failed : Result::NeedMore;
        if (!s.skipPast(">", skipped))
            return Result::NeedMore;
        AttributeNames names;
        std::size_t count = 0;
        if (!wellFormedAttributes(skipped, names, count))
            return Result::Failed;
        s.skipSpace();
        if (s.take("<dict/>")) {
            state_ = State::Epilog;
            return Result::Done;
        }
        if (!s.take("<dict>"))
            return s.remaining() >= 7 ? Result::Failed : Result::NeedMore;
        // About 54 bytes of XML a pair for the 11-digit sandbox numbers; a guess that errs large costs little.
        const long estimate = long(sizeHint_ / 48) + 1;
        StringDictionaryAccess::reserveUnindexed(dict_, estimate, estimate * 12);
        hashes_.reserve(std::size_t(estimate));
        state_ = State::Pairs;
        return Result::Done;
    }

    // One key and its string, or </dict>. NeedMore means the bytes ran out (or are malformed: more bytes and, at
    // the end of the file, failure will tell).
    Result pair(Scanner &s)
    {
        s.skipSpace();
        if (s.take("</dict>")) {
            state_ = State::Epilog;
            return Result::Done;
        }
        std::string_view key, value;
        bool plainKey = true, plainValue = true;
        if (s.take("<key/>")) {
            key = {};
        } else if (!s.take("<key>") || !s.text(key, plainKey) || !s.take("</key>")) {
            return Result::NeedMore;
        }
        s.skipSpace();
        if (s.take("<string/>")) {
            value = {};
        } else if (!s.take("<string>") || !s.text(value, plainValue) || !s.take("</string>")) {
            return Result::NeedMore;
        }
        // Pairs go in unindexed; the index is built once the whole dictionary is in. Plain text goes in as it
        // stands in the file.
        using Input = StringDictionaryAccess::Input;
        QStringView keyView, valueView;
        if (!plainKey && !decodeText(key, decoder_, keyBuffer_, keyView))
            return Result::Failed;
        if (!plainValue && !decodeText(value, decoder_, valueBuffer_, valueView))
            return Result::Failed;
        const Input k = plainKey ? Input(key, true) : Input(keyView);
        const Input v = plainValue ? Input(value, true) : Input(valueView);
        hashes_.push_back(StringDictionaryAccess::hashKey(k));
        StringDictionaryAccess::appendUnindexed(dict_, k, v);
        return Result::Done;
    }

    std::int64_t sizeHint_;
    State state_ = State::Prolog;
    bool epilogSeen_ = false;
    StringDictionary dict_;
    QStringDecoder decoder_{QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    std::vector<char16_t> keyBuffer_, valueBuffer_;
    Data::Array<std::uint32_t> hashes_;
};

} // namespace

std::optional<StringDictionary> scanStringDictionaryXML(const QByteArray &data, bool &unsupported)
{
    StreamScanner scanner(data.size());
    std::size_t consumed = 0;
    unsupported = scanner.run(data.constData(), data.constData() + data.size(), true, consumed)
        != StreamScanner::Result::Done;
    if (unsupported)
        return std::nullopt;
    return scanner.take();
}

std::optional<StringDictionary> scanStringDictionaryXML(const std::function<std::int64_t(char *, std::int64_t)> &read,
                                                        std::int64_t sizeHint, bool &unsupported, bool &readError)
{
    unsupported = true;
    readError = false;
    // Pieces of at most 4 MB; a small file fits in one (with a byte to spare, so its end shows in the same fill).
    constexpr std::int64_t kPiece = std::int64_t(4) << 20;
    Data::Array<char> buffer;
    buffer.resize(std::size_t(std::clamp<std::int64_t>(sizeHint + 1, 4096, kPiece)));
    StreamScanner scanner(sizeHint);
    std::size_t filled = 0;
    bool atEnd = false;
    for (;;) {
        while (!atEnd && filled < buffer.size()) {
            const std::int64_t n = read(buffer.data() + filled, std::int64_t(buffer.size() - filled));
            if (n < 0) {
                readError = true;
                return std::nullopt;
            }
            if (n == 0)
                atEnd = true;
            filled += std::size_t(n);
        }
        std::size_t consumed = 0;
        const auto r = scanner.run(buffer.data(), buffer.data() + filled, atEnd, consumed);
        if (r == StreamScanner::Result::Done)
            break;
        if (r == StreamScanner::Result::Failed || atEnd)
            return std::nullopt;
        std::memmove(buffer.data(), buffer.data() + consumed, filled - consumed);
        filled -= consumed;
        if (filled == buffer.size())
            buffer.resize(buffer.size() * 2); // one pair longer than the buffer
    }
    buffer = {};
    unsupported = false;
    return scanner.take();
}

namespace {

class ChunkWriter {
public:
    explicit ChunkWriter(const std::function<bool(const char *, std::size_t)> &sink) : sink_(sink)
    {
        buffer_ = std::make_unique<char[]>(kCapacity);
    }

    void put(const char *data, std::size_t n)
    {
        if (n == 0)
            return; // an empty text may have no storage (a null pointer, which memcpy must not see)
        if (used_ + n > kCapacity) {
            flush();
            if (n > kCapacity) {
                ok_ = ok_ && sink_(data, n);
                return;
            }
        }
        std::memcpy(buffer_.get() + used_, data, n);
        used_ += n;
    }
    template <std::size_t N>
    void put(const char (&literal)[N])
    {
        put(literal, N - 1);
    }

    void fail() { ok_ = false; }

    bool flush()
    {
        if (used_ > 0)
            ok_ = ok_ && sink_(buffer_.get(), used_);
        used_ = 0;
        return ok_;
    }

    bool ok() const { return ok_; }

private:
    static constexpr std::size_t kCapacity = 1 << 20;
    const std::function<bool(const char *, std::size_t)> &sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

void putText(ChunkWriter &w, const StringDictionaryText &t, QByteArray &scratch)
{
    if (t.plain) {
        w.put(t.data, t.length);
        return;
    }
    scratch.clear();
    const bool escaped = t.wide ? appendEscapedXML(scratch, QStringView(t.utf16(), qsizetype(t.length)))
                                : appendEscapedXML(scratch, QString::fromLatin1(t.data, qsizetype(t.length)));
    if (!escaped) {
        w.fail();
        return;
    }
    w.put(scratch.constData(), std::size_t(scratch.size()));
}

} // namespace

bool writeStringDictionaryXML(const StringDictionary &dictionary,
                              const std::function<bool(const char *data, std::size_t size)> &sink)
{
    ChunkWriter w(sink);
    w.put(kXMLHeader, std::strlen(kXMLHeader));
    if (dictionary.isEmpty()) {
        w.put("<dict/>\n");
    } else {
        w.put("<dict>\n");
        QByteArray scratch;
        StringDictionaryAccess::forEach(dictionary, [&](const StringDictionaryText &key,
                                                         const StringDictionaryText &value) {
            w.put("\t<key>");
            putText(w, key, scratch);
            w.put("</key>\n\t<string>");
            putText(w, value, scratch);
            w.put("</string>\n");
        });
        w.put("</dict>\n");
    }
    w.put(kXMLFooter, std::strlen(kXMLFooter));
    return w.flush();
}

std::optional<StringDictionary> toStringDictionary(const PlistValue &value)
{
    if (!value.isDictionary())
        return std::nullopt;
    const PlistDictionary &source = value.toDictionary();
    StringDictionary dict;
    dict.reserve(source.count());
    for (const auto &[key, v] : source) {
        if (!v.isString())
            return std::nullopt;
        StringDictionaryAccess::set(dict, key, v.toString());
    }
    return dict;
}

} // namespace PlistPrivate
