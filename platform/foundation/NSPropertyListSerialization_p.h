#pragma once
// Internals of the property-list reader and writer, one file per form.

#include "platform/foundation/PlistValue.h"
#include "platform/foundation/StringDictionary.h"

#include <QByteArray>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace PlistPrivate {

// The XML form's opening lines (declaration, DOCTYPE, <plist version="1.0">) and its closing line.
extern const char kXMLHeader[];
extern const char kXMLFooter[];

// Dates lie within this many seconds of the epoch, about 30 million years either way: the binary reader refuses
// others (no XML file could carry them) and the XML writer writes them at the bound.
constexpr double kDateBound = 1e15;

// White space as XML has it.
inline bool isXMLSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The character a reference names, from the text between '&' and ';': one of the five predefined entities, or a
// character number ("#65", "#x41") other than U+0000, a surrogate or one beyond U+10FFFF. 0 for anything else: no
// other entity exists for these files (an undefined one, or one the document's DOCTYPE declares, refuses the file).
inline char32_t referencedCharacter(std::string_view name)
{
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty())
            return 0;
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
                return 0;
            code = code * (hex ? 16 : 10) + char32_t(v);
            if (code > 0x10FFFF)
                return 0;
        }
        return code >= 0xD800 && code <= 0xDFFF ? 0 : code;
    }
    if (name == "amp")
        return U'&';
    if (name == "lt")
        return U'<';
    if (name == "gt")
        return U'>';
    if (name == "quot")
        return U'"';
    if (name == "apos")
        return U'\'';
    return 0;
}

// The place of an attribute of the XML declaration: version (0), encoding (1), standalone (2); -1 for another
// name. The declaration holds version first, then the others in that order, each at most once.
inline int declarationAttributeRank(std::string_view name)
{
    if (name == "version")
        return 0;
    if (name == "encoding")
        return 1;
    if (name == "standalone")
        return 2;
    return -1;
}

// XML form through pugixml; nothing when malformed: not well-formed XML, a reference to no character or to
// U+0000, an entity other than the five predefined ones.
std::optional<PlistValue> parseXML(const QByteArray &data);
// Binary form ("bplist00"); nothing when malformed, and for a string holding U+0000 (no XML file can hold one).
std::optional<PlistValue> parseBinary(const QByteArray &data);
bool isBinary(const QByteArray &data);

// Appends the UTF-8 form of the text with &, <, > (and CR, which line-end normalisation would turn into LF)
// escaped for XML character data, and U+FFFD for each character XML 1.0 cannot hold (control characters other than
// tab, line feed and CR; U+FFFE and U+FFFF; a surrogate without its other half). False for a text holding U+0000,
// which no file can carry as text.
bool appendEscapedXML(QByteArray &out, QStringView text);

// The XML form of any value, in the platform's layout; empty when a string holds U+0000.
QByteArray writeXML(const PlistValue &value);

// Fast reader for an XML dictionary of strings. Gives the dictionary, or nothing with `unsupported` set when the
// text uses something the scanner does not handle (comments, CDATA, other value kinds, other encodings...), in
// which case the caller falls back to the general reader.
std::optional<StringDictionary> scanStringDictionaryXML(const QByteArray &data, bool &unsupported);
// The same, reading the text in pieces through `read` (bytes into the buffer, 0 at the end, -1 on error) so that
// a large file never sits in memory whole. `sizeHint` (the file's size) sizes the dictionary.
std::optional<StringDictionary> scanStringDictionaryXML(const std::function<std::int64_t(char *, std::int64_t)> &read,
                                                        std::int64_t sizeHint, bool &unsupported, bool &readError);

// Writes the XML form of a string dictionary through `sink` in chunks; false when the sink fails or a text holds
// U+0000 (the sink has then seen part of the file).
bool writeStringDictionaryXML(const StringDictionary &dictionary,
                              const std::function<bool(const char *data, std::size_t size)> &sink);

// The dictionary when the value is a dictionary of strings only.
std::optional<StringDictionary> toStringDictionary(const PlistValue &value);

// A 64-bit digest of a byte stream, the same however the stream is split.
class ContentDigest {
public:
    void add(const char *data, std::size_t size);
    std::uint64_t result() const;

private:
    void block(const unsigned char *p);

    // Four independent lanes over 32-byte blocks keep the multiplies in flight together.
    std::uint64_t lanes_[4] = {0x6A09E667F3BCC908ull, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull,
                               0xA54FF53A5F1D36F1ull};
    std::uint64_t total_ = 0;
    unsigned char pending_[32];
    std::size_t pendingSize_ = 0;
};

std::uint64_t digestOf(const QByteArray &data);

} // namespace PlistPrivate
