/*
 * Parses XML property lists into PlistValue trees with pugixml, and writes PlistValue trees back
 * as XML text. parseXML has pugixml keep every node, then checks the document's shape itself: the
 * declaration, the DOCTYPE, one root element and an optional plist wrapper. convert then walks the
 * elements recursively. Character data is gathered with references resolved here, not by pugixml,
 * and handed to per-type parsers for integers, reals, dates and base64 data. writeXML emits
 * kXMLHeader, a tab-indented body from writeValue and kXMLFooter; appendEscapedXML turns UTF-16
 * into escaped UTF-8 for every string and key.
 */
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSPropertyListSerialization_p.h"

#include <QStringDecoder>

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace PlistPrivate {

namespace {

// Nesting deeper than this is refused rather than risking the stack.
constexpr int kMaxDepth = 512;

// Encodes one code point as one to four UTF-8 bytes, e.g. U+00E9 becomes 0xC3 0xA9: 0xC0 | (0xE9
// >> 6) and 0x80 | (0xE9 & 0x3F).
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Appends text as the parser leaves it (line ends normalised, references not resolved) with its references
// resolved. Fails on a reference to no character (referencedCharacter), a bare '&', and "]]>", which text cannot
// hold.
bool appendCharacterData(std::string &out, std::string_view raw)
{
    std::size_t run = 0;
    // Only '&' and '>' are visited. `run` marks where the text not yet copied begins, so plain
    // stretches are appended whole between references.
    for (std::size_t i = raw.find_first_of("&>"); i != std::string_view::npos; i = raw.find_first_of("&>", i + 1)) {
        if (raw[i] == '>') {
            // "]]>" is caught only when both brackets stand in the same piece of text as the '>'.
            if (i >= 2 && raw[i - 1] == ']' && raw[i - 2] == ']')
                return false;
            continue;
        }
        const std::size_t semi = raw.find(';', i);
        if (semi == std::string_view::npos)
            return false;
        // The name between '&' and ';' goes to referencedCharacter, e.g. "amp" for "&amp;"; a zero
        // result means the name refers to no character.
        const char32_t c = referencedCharacter(raw.substr(i + 1, semi - i - 1));
        if (c == 0)
            return false;
        out.append(raw.substr(run, i - run));
        appendUtf8(out, c);
        i = semi;
        run = semi + 1;
    }
    out.append(raw.substr(run));
    return true;
}

// Character data of an element: its text (the first piece is the element's own value) and CDATA children joined,
// every character of them. Fails when it holds an element or malformed text.
bool elementText(const pugi::xml_node &node, std::string &out)
{
    out.clear();
    // With parse_embed_pcdata the first run of text is stored as the element's own value, not as a
    // child node, so it must be read here.
    if (!appendCharacterData(out, node.value()))
        return false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
        case pugi::node_pcdata:
            if (!appendCharacterData(out, child.value()))
                return false;
            break;
        case pugi::node_cdata:
            // CDATA is appended as it stands, because references have no meaning inside it.
            out += child.value();
            break;
        case pugi::node_element:
            // A text-valued element such as <string> or <key> may not contain elements.
            return false;
        default:
            break;
        }
    }
    return true;
}

// The attributes of an element or of the declaration: no name twice, values without '<' and with sound
// references.
bool wellFormedAttributes(const pugi::xml_node &node)
{
    // The names view pugixml's storage and stay valid only while the document lives.
    std::vector<std::string_view> names;
    std::string scratch;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view value = a.value();
        scratch.clear();
        if (value.find('<') != std::string_view::npos || !appendCharacterData(scratch, value))
            return false;
        names.push_back(a.name());
    }
    // With fewer than two names there is nothing that could repeat. Otherwise sorting brings equal
    // names side by side for adjacent_find.
    if (names.size() < 2)
        return true;
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

// The declaration's attributes: version first, then encoding and standalone where present, in that order.
bool wellFormedDeclaration(const pugi::xml_node &node)
{
    int last = -1;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const int rank = declarationAttributeRank(a.name());
        // The rank must rise strictly from one attribute to the next, which refuses repeats and
        // wrong order, and the first attribute must have rank 0.
        if (rank <= last || (last < 0 && rank != 0))
            return false;
        last = rank;
    }
    // `last >= 0` demands at least one attribute.
    return last >= 0 && wellFormedAttributes(node);
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isXMLSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isXMLSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Decimal or hexadecimal ("0x"), from -2^63 to 2^64 - 1.
bool parseIntegerText(std::string_view s, PlistValue &out)
{
    s = trimmed(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    // The size must exceed 2, so "0x" alone stays decimal; from_chars then stops at the 'x', and
    // the text is refused.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return false;
    std::uint64_t magnitude = 0;
    // An unsigned from_chars refuses a second sign and anything above 2^64 - 1
    // (result_out_of_range).
    const auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return false;
    if (!negative) {
        // A non-negative value goes in as unsigned; "-0" takes the signed path below and gives 0.
        out = PlistValue(static_cast<unsigned long long>(magnitude));
        return true;
    }
    // 2^63 is the largest negative magnitude allowed. `0 - magnitude` wraps in unsigned
    // arithmetic, so "-5" gives 2^64 - 5, which converts to -5 and 2^63 to -2^63.
    if (magnitude > (std::uint64_t(1) << 63))
        return false;
    out = PlistValue(static_cast<long long>(0 - magnitude));
    return true;
}

bool parseRealText(std::string_view s, double &out)
{
    s = trimmed(s);
    std::string lower(s);
    for (char &c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // The text has been lowered, so "NaN" and "NAN" are accepted as well.
    if (lower == "nan" || lower == "+nan" || lower == "-nan") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    std::string_view body = lower;
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // Infinity is matched after the sign is stripped, so "+infinity", which realText writes, reads
    // back.
    if (body == "inf" || body == "infinity") {
        out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (body.empty())
        return false;
    double v = 0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v);
    if (r.ptr != body.data() + body.size())
        return false;
    // from_chars leaves `v` unchanged on out-of-range, so it is set here: an "e-" exponent is
    // taken as underflow, so "1e-400" becomes 0, and anything else, such as "1e400", becomes
    // infinity.
    if (r.ec == std::errc::result_out_of_range) {
        const bool tiny = body.find("e-") != std::string_view::npos;
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc()) {
        return false;
    }
    out = negative ? -v : v;
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // The year is shifted to begin in March, so the leap day falls last. Each era is a 400-year
    // cycle of 146097 days, and 719468 is the count of days from 0000-03-01 to 1970-01-01. For
    // 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080, and 4 * 146097 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil: the day count is shifted to 0000-03-01, split into 400-year eras, then
// into year, March-based day of year and month; January and February move back to the next year.
void civilFromDays(std::int64_t z, std::int64_t &y, unsigned &m, unsigned &d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// "YYYY-MM-DDTHH:MM:SSZ"; the later fields may be left off from the end, as the format allows.
bool parseDateText(std::string_view s, PlistDate &out)
{
    s = trimmed(s);
    // Defaults for the fields left off: month and day 1, time zero. "2020Z" gives
    // 2020-01-01T00:00:00.
    int fields[6] = {0, 1, 1, 0, 0, 0};
    const char separators[6] = {'-', '-', 'T', ':', ':', 'Z'};
    std::size_t pos = 0;
    bool negative = false;
    if (!s.empty() && s[0] == '-') {
        negative = true;
        pos = 1;
    }
    for (int f = 0; f < 6; ++f) {
        const std::size_t start = pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9')
            ++pos;
        // The year may have any number of digits; every later field must have exactly two.
        if (pos == start || (f > 0 && pos - start != 2))
            return false;
        std::from_chars(s.data() + start, s.data() + pos, fields[f]);
        // The text must end in 'Z', so a field running to the very end is refused.
        if (pos == s.size())
            return false;
        if (s[pos] == 'Z') {
            if (pos + 1 != s.size())
                return false;
            break;
        }
        if (s[pos] != separators[f])
            return false;
        ++pos;
    }
    // The day is checked only against 31, so 2021-02-30 counts on from February 28 to 2021-03-02.
    // A second of 60 adds into the next minute.
    if (fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31 || fields[3] > 23 || fields[4] > 59
        || fields[5] > 60)
        return false;
    const std::int64_t year = negative ? -std::int64_t(fields[0]) : fields[0];
    const std::int64_t days = daysFromCivil(year, unsigned(fields[1]), unsigned(fields[2]));
    // Seconds since 1970-01-01T00:00:00Z, as a double.
    const double unix = double(days) * 86400.0 + fields[3] * 3600.0 + fields[4] * 60.0 + fields[5];
    out = PlistDate::fromUnixSeconds(unix);
    return true;
}

bool parseDataText(std::string_view s, QByteArray &out)
{
    QByteArray compact;
    compact.reserve(qsizetype(s.size()));
    // Only space, tab, line feed and carriage return are stripped; any other stray character makes
    // the strict base64 decoding fail.
    for (char c : s) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            compact.append(c);
    }
    auto r = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return false;
    out = std::move(*r);
    return true;
}

// Whether text, as the parser leaves it, is white space only (references resolved) and well-formed.
bool isSpaceOnly(std::string_view raw)
{
    // Fast path for plain white space. Without '&', text with something other than white space
    // cannot turn into white space.
    if (trimmed(raw).empty())
        return true;
    if (raw.find('&') == std::string_view::npos)
        return false;
    std::string text;
    // Text made only of references to white-space characters also counts as white space.
    return appendCharacterData(text, raw) && trimmed(text).empty();
}

// The element children of a container; fails on character data other than white space between them.
bool elementChildren(const pugi::xml_node &node, std::vector<pugi::xml_node> &out)
{
    // The text before the first child is the element's own value (parse_embed_pcdata) and must be
    // checked too.
    if (!isSpaceOnly(node.value()))
        return false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            out.push_back(child);
        else if ((child.type() == pugi::node_pcdata && !isSpaceOnly(child.value()))
                 || (child.type() == pugi::node_cdata && !trimmed(child.value()).empty()))
            return false;
    }
    return true;
}

// QString::fromUtf8 drops a leading U+FEFF; in a string it is text and stays.
QString fromUtf8(const std::string &s)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(s.data(), qsizetype(s.size())));
}

std::optional<PlistValue> convert(const pugi::xml_node &node, int depth)
{
    // The depth bound is checked before any recursion, and every converted element has its
    // attributes checked.
    if (depth > kMaxDepth || !wellFormedAttributes(node))
        return std::nullopt;
    const char *name = node.name();
    std::string text;
    if (std::strcmp(name, "string") == 0) {
        if (!elementText(node, text))
            return std::nullopt;
        return PlistValue(fromUtf8(text));
    }
    if (std::strcmp(name, "dict") == 0) {
        std::vector<pugi::xml_node> children;
        // Children must alternate key and value, so an odd count fails at once.
        if (!elementChildren(node, children) || children.size() % 2 != 0)
            return std::nullopt;
        PlistDictionary dict;
        dict.reserve(long(children.size() / 2));
        for (std::size_t i = 0; i < children.size(); i += 2) {
            if (std::strcmp(children[i].name(), "key") != 0 || !elementText(children[i], text))
                return std::nullopt;
            auto value = convert(children[i + 1], depth + 1);
            if (!value)
                return std::nullopt;
            // setObject takes the value first and the key second.
            dict.setObject(*value, fromUtf8(text));
        }
        return PlistValue(std::move(dict));
    }
    if (std::strcmp(name, "array") == 0) {
        std::vector<pugi::xml_node> children;
        if (!elementChildren(node, children))
            return std::nullopt;
        PlistArray array;
        array.reserve(children.size());
        for (const pugi::xml_node &child : children) {
            auto value = convert(child, depth + 1);
            if (!value)
                return std::nullopt;
            array.push_back(std::move(*value));
        }
        return PlistValue(std::move(array));
    }
    if (std::strcmp(name, "integer") == 0) {
        PlistValue v;
        if (!elementText(node, text) || !parseIntegerText(text, v))
            return std::nullopt;
        return v;
    }
    if (std::strcmp(name, "real") == 0) {
        double v;
        if (!elementText(node, text) || !parseRealText(text, v))
            return std::nullopt;
        return PlistValue(v);
    }
    if (std::strcmp(name, "true") == 0)
        return PlistValue(true);
    if (std::strcmp(name, "false") == 0)
        return PlistValue(false);
    if (std::strcmp(name, "date") == 0) {
        PlistDate d;
        if (!elementText(node, text) || !parseDateText(text, d))
            return std::nullopt;
        return PlistValue(d);
    }
    if (std::strcmp(name, "data") == 0) {
        QByteArray bytes;
        if (!elementText(node, text) || !parseDataText(text, bytes))
            return std::nullopt;
        return PlistValue(bytes);
    }
    return std::nullopt;
}

// --- Writer ---

void appendIndent(QByteArray &out, int depth)
{
    // One tab for each level of nesting.
    out.append(depth, '\t');
}

QByteArray realText(double v)
{
    // NaN and the infinities are spelled in forms that parseRealText accepts back.
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v > 0 ? "+infinity" : "-infinity";
    char buffer[64];
    // to_chars without a precision gives the shortest text that reads back as the same double; 64
    // bytes hold any such text.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QByteArray(buffer, r.ptr - buffer);
}

QByteArray dateText(PlistDate d)
{
    // A NaN date is written as the epoch. Other dates are clamped to ±kDateBound and floored to
    // whole seconds.
    const double unix =
        std::isnan(d.unixSeconds()) ? 0.0 : std::clamp(std::floor(d.unixSeconds()), -kDateBound, kDateBound);
    const auto total = static_cast<std::int64_t>(unix);
    // Division truncates toward zero, so a negative remainder is moved into the previous day: -1
    // gives days -1 and rest 86399, written as 1969-12-31T23:59:59Z.
    std::int64_t days = total / 86400;
    std::int64_t rest = total % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    std::int64_t y;
    unsigned m, dd;
    civilFromDays(days, y, m, dd);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y), m, dd,
                  int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
    return buffer;
}

bool writeValue(QByteArray &out, const PlistValue &v, int depth)
{
    appendIndent(out, depth);
    switch (v.type()) {
    case PlistValue::Type::String:
        out.append("<string>");
        if (!appendEscapedXML(out, v.toString()))
            return false;
        out.append("</string>\n");
        break;
    case PlistValue::Type::Integer:
        out.append("<integer>");
        // Values above the int64 range are printed unsigned; all others are printed signed.
        if (v.isUnsignedBeyondInt64())
            out.append(QByteArray::number(static_cast<qulonglong>(v.toInteger())));
        else
            out.append(QByteArray::number(static_cast<qlonglong>(v.toInteger())));
        out.append("</integer>\n");
        break;
    case PlistValue::Type::Real:
        out.append("<real>");
        out.append(realText(v.toReal()));
        out.append("</real>\n");
        break;
    case PlistValue::Type::Boolean:
        out.append(v.toBool() ? "<true/>\n" : "<false/>\n");
        break;
    case PlistValue::Type::Date:
        out.append("<date>");
        out.append(dateText(v.toDate()));
        out.append("</date>\n");
        break;
    case PlistValue::Type::Data: {
        out.append("<data>\n");
        const QByteArray base64 = v.toData().toBase64();
        // Base64 is written in lines of 76 characters, each indented at the value's own depth.
        constexpr qsizetype kLine = 76;
        for (qsizetype i = 0; i < base64.size(); i += kLine) {
            appendIndent(out, depth);
            out.append(base64.constData() + i, std::min(kLine, base64.size() - i));
            out.append('\n');
        }
        appendIndent(out, depth);
        out.append("</data>\n");
        break;
    }
    case PlistValue::Type::Array: {
        const PlistArray &a = v.toArray();
        // An empty array is written as the self-closing <array/>.
        if (a.empty()) {
            out.append("<array/>\n");
            break;
        }
        out.append("<array>\n");
        for (const PlistValue &item : a) {
            if (!writeValue(out, item, depth + 1))
                return false;
        }
        appendIndent(out, depth);
        out.append("</array>\n");
        break;
    }
    case PlistValue::Type::Dictionary: {
        const PlistDictionary &d = v.toDictionary();
        // An empty dictionary is written as the self-closing <dict/>.
        if (d.isEmpty()) {
            out.append("<dict/>\n");
            break;
        }
        out.append("<dict>\n");
        for (const auto &[key, value] : d) {
            // Keys are indented one level deeper than their <dict>, like the values that follow
            // them.
            appendIndent(out, depth + 1);
            out.append("<key>");
            if (!appendEscapedXML(out, key))
                return false;
            out.append("</key>\n");
            if (!writeValue(out, value, depth + 1))
                return false;
        }
        appendIndent(out, depth);
        out.append("</dict>\n");
        break;
    }
    }
    return true;
}

} // namespace

bool appendEscapedXML(QByteArray &out, QStringView text)
{
    // At most five bytes a unit ("&amp;"); the rest is cut off at the end.
    const qsizetype start = out.size();
    // The buffer is grown to the worst case first and truncated to what was written at the end, so
    // no append is needed in the loop.
    out.resize(start + 5 * text.size());
    char *o = out.data() + start;
    auto put = [&o](const char *s, int n) {
        std::memcpy(o, s, std::size_t(n));
        o += n;
    };
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i];
        if (c < 0x80) {
            switch (c) {
            // A NUL unit cannot be written as XML: the output is cut back to its length on entry
            // and the call fails.
            case 0:
                out.truncate(start);
                return false;
            case '&':
                put("&amp;", 5);
                continue;
            case '<':
                put("&lt;", 4);
                continue;
            case '>':
                put("&gt;", 4);
                continue;
            case '\r':
                // A literal carriage return would be turned into a line feed by a reader's
                // line-end handling; the reference keeps it.
                put("&#13;", 5);
                continue;
            case '\t':
            case '\n':
                *o++ = char(c);
                continue;
            default:
                if (c >= 0x20) {
                    *o++ = char(c);
                    continue;
                }
                // Other C0 control characters are not XML characters; they become U+FFFD and fall
                // through to the three-byte encoding.
                c = 0xFFFD; // a control character
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600, and the second unit is consumed.
            if (c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (p[++i] - 0xDC00);
            else
                c = 0xFFFD; // half a pair
        } else if (c == 0xFFFE || c == 0xFFFF) {
            // U+FFFE and U+FFFF are not XML characters and are replaced as well.
            c = 0xFFFD;
        }
        // At this point c is at least 0x80, so at least two bytes are written.
        if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            *o++ = char(0xF0 | (c >> 18));
            *o++ = char(0x80 | ((c >> 12) & 0x3F));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    out.truncate(o - out.constData());
    return true;
}

// writeXML and writeStringDictionaryXML both put this before the body and kXMLFooter after it.
const char kXMLHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n";
const char kXMLFooter[] = "</plist>\n";

std::optional<PlistValue> parseXML(const QByteArray &data)
{
    // pugixml ends the text at a NUL byte, silently in places; U+0000 is no XML character anyway. UTF-16 and
    // UTF-32 documents (a byte-order mark, or a NUL among the first two bytes) hold NUL bytes in their characters.
    const bool wide = data.startsWith("\xFE\xFF") || data.startsWith("\xFF\xFE")
        || (data.size() >= 2 && (data[0] == 0 || data[1] == 0));
    if (!wide && data.contains('\0'))
        return std::nullopt;
    // Every node is kept, white space, comments and what stands outside the root included, so that the document's
    // shape can be checked; references are resolved here, not by pugixml, which leaves unknown ones as text. Text
    // before an element's first child is the element's own value, which spares a node for most texts.
    pugi::xml_document doc;
    const unsigned options = pugi::parse_cdata | pugi::parse_eol | pugi::parse_ws_pcdata | pugi::parse_comments
        | pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_fragment
        | pugi::parse_embed_pcdata;
    // encoding_auto lets pugixml detect the encoding and convert the text before parsing.
    if (!doc.load_buffer(data.constData(), size_t(data.size()), options, pugi::encoding_auto))
        return std::nullopt;
    // The declaration first, if any (not even white space before it), at most one DOCTYPE before the one root
    // element, and around them only white space, comments and processing instructions.
    pugi::xml_node root;
    bool doctype = false;
    for (pugi::xml_node child = doc.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
        case pugi::node_declaration:
            // The declaration must be the document's first node, with nothing at all before it.
            if (child != doc.first_child() || !wellFormedDeclaration(child))
                return std::nullopt;
            break;
        case pugi::node_doctype:
            // A DOCTYPE after the root element, or a second one, is refused.
            if (doctype || root)
                return std::nullopt;
            doctype = true;
            break;
        case pugi::node_element:
            if (root)
                return std::nullopt;
            root = child;
            break;
        case pugi::node_pcdata:
            if (!trimmed(child.value()).empty())
                return std::nullopt;
            break;
        case pugi::node_comment:
        case pugi::node_pi:
            break;
        default:
            // Anything else outside the root, such as CDATA, is refused.
            return std::nullopt;
        }
    }
    if (!root)
        return std::nullopt;
    // A plist root is unwrapped to its single element child. Any other root element is converted
    // directly, so a bare <dict> document also parses.
    if (std::strcmp(root.name(), "plist") == 0) {
        if (!wellFormedAttributes(root) || !isSpaceOnly(root.value()))
            return std::nullopt;
        pugi::xml_node value;
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_pcdata && !isSpaceOnly(child.value()))
                return std::nullopt;
            if (child.type() != pugi::node_element)
                continue;
            if (value)
                return std::nullopt; // a property list holds one root object
            value = child;
        }
        if (!value)
            return std::nullopt;
        root = value;
    }
    // The root value starts at depth 0.
    return convert(root, 0);
}

QByteArray writeXML(const PlistValue &value)
{
    QByteArray out(kXMLHeader);
    // Failure can come only from appendEscapedXML (a NUL in a string or key) and yields an empty
    // array.
    if (!writeValue(out, value, 0))
        return {};
    out.append(kXMLFooter);
    return out;
}

} // namespace PlistPrivate
