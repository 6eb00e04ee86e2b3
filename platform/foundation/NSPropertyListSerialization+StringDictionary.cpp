#include "platform/foundation/NSPropertyListSerialization_p.h"
#include "platform/foundation/StringDictionary_p.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string_view>

namespace PlistPrivate {

namespace {

class Scanner {
public:
    Scanner(const char *begin, const char *end) : p_(begin), end_(end) {}

    bool atEnd() const { return p_ == end_; }

    void skipSpace()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\t' || *p_ == '\r'))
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

    // Character data up to the next '<'.
    bool text(std::string_view &out)
    {
        const void *lt = std::memchr(p_, '<', std::size_t(end_ - p_));
        if (!lt)
            return false;
        out = std::string_view(p_, std::size_t(static_cast<const char *>(lt) - p_));
        p_ = static_cast<const char *>(lt);
        return true;
    }

private:
    const char *p_;
    const char *end_;
};

// True when the character data can be stored byte for byte: ASCII without references or CR.
bool isPlainText(std::string_view s)
{
    unsigned char bad = 0;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        bad |= (u & 0x80) | (u == '&') | (u == '\r');
    }
    return bad == 0;
}

void appendCodePoint(QString &out, char32_t c)
{
    if (c >= 0x10000) {
        out.append(QChar(char16_t(0xD800 + ((c - 0x10000) >> 10))));
        out.append(QChar(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

// Decodes character data: line ends normalised, the five named entities and character references resolved,
// UTF-8 decoded. False for a reference the scanner does not know.
bool decodeText(std::string_view s, QString &out)
{
    out.clear();
    std::string bytes;
    bytes.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r') {
            bytes.push_back('\n');
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            continue;
        }
        if (c != '&') {
            bytes.push_back(c);
            continue;
        }
        const std::size_t semi = s.find(';', i);
        if (semi == std::string_view::npos)
            return false;
        const std::string_view name = s.substr(i + 1, semi - i - 1);
        i = semi;
        if (name == "amp") {
            bytes.push_back('&');
        } else if (name == "lt") {
            bytes.push_back('<');
        } else if (name == "gt") {
            bytes.push_back('>');
        } else if (name == "quot") {
            bytes.push_back('"');
        } else if (name == "apos") {
            bytes.push_back('\'');
        } else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty() || digits.size() > 8)
                return false;
            char32_t code = 0;
            for (char d : digits) {
                int v;
                if (d >= '0' && d <= '9')
                    v = d - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    v = d - 'A' + 10;
                else
                    return false;
                code = code * (hex ? 16 : 10) + char32_t(v);
            }
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            // Flush the bytes so far, then the code point itself.
            out.append(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
            bytes.clear();
            appendCodePoint(out, code);
        } else {
            return false;
        }
    }
    out.append(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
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

} // namespace

std::optional<StringDictionary> scanStringDictionaryXML(const QByteArray &data, bool &unsupported)
{
    unsupported = true;
    Scanner s(data.constData(), data.constData() + data.size());
    s.take("\xEF\xBB\xBF");
    s.skipSpace();
    std::string_view skipped;
    if (s.take("<?xml")) {
        if (!s.skipPast("?>", skipped) || !declaresUtf8(skipped))
            return std::nullopt;
        s.skipSpace();
    }
    if (s.take("<!DOCTYPE")) {
        if (!s.skipPast(">", skipped) || skipped.find('[') != std::string_view::npos)
            return std::nullopt;
        s.skipSpace();
    }
    if (!s.take("<plist") || !s.skipPast(">", skipped) || (!skipped.empty() && skipped.back() == '/'))
        return std::nullopt;
    if (!skipped.empty() && skipped.front() != ' ' && skipped.front() != '\t' && skipped.front() != '\n'
        && skipped.front() != '\r')
        return std::nullopt;
    s.skipSpace();

    StringDictionary dict;
    if (!s.take("<dict/>")) {
        if (!s.take("<dict>"))
            return std::nullopt;
        // About 54 bytes of XML a pair for the 11-digit sandbox numbers; a guess that errs large costs little.
        const long estimate = long(data.size() / 48) + 1;
        dict.reserve(estimate, estimate * 12);
        QString keyText, valueText;
        for (;;) {
            s.skipSpace();
            if (s.take("</dict>"))
                break;
            std::string_view key, value;
            if (s.take("<key/>")) {
                key = {};
            } else if (!s.take("<key>") || !s.text(key) || !s.take("</key>")) {
                return std::nullopt;
            }
            s.skipSpace();
            if (s.take("<string/>")) {
                value = {};
            } else if (!s.take("<string>") || !s.text(value) || !s.take("</string>")) {
                return std::nullopt;
            }
            if (isPlainText(key) && isPlainText(value)) {
                StringDictionaryAccess::setLatin1(dict, key, value);
            } else {
                if (!decodeText(key, keyText) || !decodeText(value, valueText))
                    return std::nullopt;
                StringDictionaryAccess::set(dict, keyText, valueText);
            }
        }
    }
    s.skipSpace();
    if (!s.take("</plist>"))
        return std::nullopt;
    s.skipSpace();
    if (!s.atEnd())
        return std::nullopt;
    unsupported = false;
    return dict;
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
    if (t.wide)
        appendEscapedXML(scratch, QStringView(t.utf16(), qsizetype(t.length)));
    else
        appendEscapedXML(scratch, QString::fromLatin1(t.data, qsizetype(t.length)));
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
