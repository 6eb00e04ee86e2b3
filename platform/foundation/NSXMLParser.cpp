/*
 * Parses an XML document held in memory in a single pass and reports it to a delegate through
 * SAX-style callbacks. parse() builds a Reader, which decodes the bytes into a QString, normalises
 * line ends, and then walks the prolog, exactly one root element and the trailing misc items.
 * Character data collects in `pending` and is flushed before every other callback, so each text
 * run arrives whole and in order. Any fault goes through fail(), which records the error and its
 * position on the parser, tells the delegate and throws Fault; parse() catches it and returns
 * false. Entities declared in the internal subset are stored and expanded where they are used,
 * with limits on nesting and on total size.
 */
#include "platform/foundation/NSXMLParser.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <vector>

// cdata() hands the section over as UTF-8, so this default turns it back into text and reports it
// as ordinary characters.
void NSXMLParserDelegate::foundCDATA(NSXMLParser &parser, const QByteArray &block)
{
    foundCharacters(parser, QString::fromUtf8(block));
}

namespace {

// Total characters that entity expansion may produce in one document; guards against nested entities that
// multiply ("billion laughs").
constexpr qsizetype kMaxExpansion = 1'000'000;
// Fails once this many entity expansions are already open, however the references nest.
constexpr int kMaxEntityDepth = 40;

// Thrown only by fail(), after the error has been stored on the parser; it carries nothing itself.
struct Fault {};

// Only the four XML white-space characters count, not other Unicode spaces.
bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Takes single UTF-16 units, so a surrogate pair passes as two name characters without being
// decoded.
bool isNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':'
        || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
        || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
        || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
        || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD)
        || (c >= 0xD800 && c <= 0xDFFF); // the halves of a character beyond U+FFFF
}

bool isNameChar(char16_t c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Excludes most C0 controls, U+FFFE and U+FFFF, and surrogate code points taken on their own.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Length of the longest prefix of `bytes` that is well-formed UTF-8.
qsizetype validUtf8Prefix(const char *bytes, qsizetype size)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype i = 0;
    // ASCII bytes pass one by one; any other byte must start a multi-byte sequence.
    while (i < size) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t min;
        char32_t cp;
        // The lead byte gives the count of continuation bytes and the smallest code point that
        // length may encode. Bytes 0x80-0xBF and 0xF8-0xFF match no form and stop the prefix.
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return i;
        }
        // A sequence whose last continuation byte would lie past the end stops the prefix before
        // it.
        if (i + extra >= size)
            return i;
        for (int k = 1; k <= extra; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        // Rejects overlong forms (C0 80 gives 0, below 0x80), values above U+10FFFF (possible with
        // leads F5-F7) and encoded surrogates.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return size;
}

} // namespace

// Holds the state of one parse. It lives only inside parse(), and parser.text_ points at its `s`
// while it runs.
struct NSXMLParser::Reader {
    struct Entity {
        QString text; // replacement text: character references already decoded
        bool external = false;
    };

    NSXMLParser &parser;
    NSXMLParserDelegate *delegate;
    QString s;
    qsizetype i = 0;
    // Set only on the UTF-8 path. The scan then reports InvalidEncoding instead of a premature end
    // when it reaches the end of `s`.
    bool truncated = false; // `s` is the decodable prefix of the data; its end is an encoding fault
    QString pending;        // character data not yet reported
    QHash<QString, Entity> entities;
    // Total characters produced by entity expansion so far in this document.
    qsizetype expanded = 0;
    // Names of the entities being expanded, innermost last, used to spot loops.
    std::vector<QString> expanding;

    Reader(NSXMLParser &p, NSXMLParserDelegate *d)
        : parser(p)
        , delegate(d)
    {
    }

    // Errors and callbacks

    [[noreturn]] void fail(NSXMLParserErrorCode code, const QString &description)
    {
        // Text read before the fault is reported first, so the delegate sees events in document
        // order.
        flush();
        NSXMLParserError error;
        error.code = code;
        error.description = description;
        // Clamped because `i` may have been moved past the end before the failure.
        parser.position_ = std::min(i, s.size());
        error.lineNumber = parser.lineNumber();
        error.columnNumber = parser.columnNumber();
        parser.error_ = error;
        if (delegate)
            delegate->parseErrorOccurred(parser, error);
        throw Fault();
    }

    [[noreturn]] void failAtEnd()
    {
        // A text that ends because the rest of the bytes could not be decoded is an encoding
        // fault, not a short document.
        if (truncated)
            fail(NSXMLParserErrorCode::InvalidEncoding, QStringLiteral("Input is not proper text in its encoding"));
        fail(NSXMLParserErrorCode::PrematureDocumentEnd, QStringLiteral("Premature end of data"));
    }

    template <class F>
    void notify(F &&call)
    {
        // Without a delegate nothing is called and the position is not updated; abortParsing has
        // no effect then.
        if (!delegate)
            return;
        // The position is set before the call so that lineNumber and columnNumber inside the
        // callback refer to the current point of the scan.
        parser.position_ = i;
        call(*delegate);
        // Abort is checked after every callback. pending is cleared so that the flush inside
        // fail() reports no further text.
        if (parser.aborted_) {
            pending.clear();
            fail(NSXMLParserErrorCode::DelegateAbortedParse, QStringLiteral("The delegate aborted the parse"));
        }
    }

    void flush()
    {
        if (pending.isEmpty())
            return;
        QString text;
        // pending is swapped out before the callback, so a nested flush (for example from fail())
        // finds it empty and does not report the text twice.
        text.swap(pending);
        notify([&](NSXMLParserDelegate &d) { d.foundCharacters(parser, text); });
    }

    // Scanning

    bool atEnd() const { return i >= s.size(); }
    // Requires i <= s.size(), which every caller keeps.
    bool startsWith(QStringView literal) const { return QStringView(s).sliced(i).startsWith(literal); }

    bool skipSpace()
    {
        const qsizetype start = i;
        while (i < s.size() && isSpace(s.at(i)))
            ++i;
        return i > start;
    }

    void requireSpace(const QString &context)
    {
        // At the end of input this is the end-of-input fault; otherwise DOCTYPEDeclNotFinished is
        // reported whatever the context.
        if (!skipSpace()) {
            if (atEnd())
                failAtEnd();
            fail(NSXMLParserErrorCode::DOCTYPEDeclNotFinished, QStringLiteral("Space required in %1").arg(context));
        }
    }

    QString readName(const QString &in, qsizetype &pos)
    {
        // Returns an empty name and leaves pos unchanged when the first character cannot start a
        // name.
        const qsizetype start = pos;
        if (pos < in.size() && isNameStart(in.at(pos).unicode())) {
            ++pos;
            while (pos < in.size() && isNameChar(in.at(pos).unicode()))
                ++pos;
        }
        return in.mid(start, pos - start);
    }
    QString readName() { return readName(s, i); }

    // The length in UTF-16 units of the character at `pos` of `in`; 0 when XML does not allow it.
    static int charLength(const QString &in, qsizetype pos)
    {
        const char16_t c = in.at(pos).unicode();
        // A high surrogate followed by a low one is one character of two units; a surrogate on its
        // own gives 0.
        if (QChar::isHighSurrogate(c) && pos + 1 < in.size() && QChar::isLowSurrogate(in.at(pos + 1).unicode()))
            return 2;
        if (!isXmlChar(c) || QChar::isSurrogate(c))
            return 0;
        return 1;
    }

    // Checks the character at `pos` of `in` and returns its length in UTF-16 units.
    int checkChar(const QString &in, qsizetype pos)
    {
        const int n = charLength(in, pos);
        const char16_t c = in.at(pos).unicode();
        // A zero length makes this an InvalidCharacter fault that names the offending UTF-16 unit
        // in hexadecimal.
        if (n == 0)
            fail(NSXMLParserErrorCode::InvalidCharacter,
                 QStringLiteral("Character U+%1 is not allowed in XML").arg(unsigned(c), 4, 16, QChar(u'0')));
        return 1;
    }

    // Encoding

    bool decode(const QByteArray &data)
    {
        const char *bytes = data.constData();
        qsizetype size = data.size();
        // A UTF-8 byte-order mark is stripped and decides the encoding before any declaration is
        // looked at.
        if (data.startsWith("\xEF\xBB\xBF"))
            return decodeUtf8(bytes + 3, size - 3);
        // A UTF-16 byte-order mark decides the byte order. Any decoding error here fails at once;
        // UTF-16 gets no partial text as UTF-8 does.
        if (data.startsWith("\xFE\xFF") || data.startsWith("\xFF\xFE")) {
            QStringDecoder decoder(data.startsWith("\xFE\xFF") ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
            s = decoder.decode(QByteArrayView(bytes + 2, size - 2));
            if (decoder.hasError()) {
                s.clear();
                fail(NSXMLParserErrorCode::InvalidEncoding, QStringLiteral("Input is not proper UTF-16"));
            }
            return true;
        }
        static const QRegularExpression declared(
            QStringLiteral("^<\\?xml[^>]*?encoding\\s*=\\s*[\"']([A-Za-z][A-Za-z0-9._-]*)[\"']"));
        // The first 256 bytes are read as Latin-1 so that an ASCII-compatible declaration can be
        // matched whatever the real encoding.
        const auto match = declared.match(QString::fromLatin1(data.left(256)));
        const QString name = match.hasMatch() ? match.captured(1).toLower() : QString();
        // A document labelled UTF-16 without a byte-order mark whose declaration reads as ASCII is UTF-8.
        if (name.isEmpty() || name == u"utf-8" || name == u"utf8" || name == u"utf-16" || name == u"us-ascii"
            || name == u"ascii")
            return decodeUtf8(bytes, size);
        // Any other declared name is passed to QStringDecoder. An unknown name gives
        // UnknownEncoding, and a decoding error gives InvalidEncoding with `s` cleared.
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (!decoder.isValid())
            fail(NSXMLParserErrorCode::UnknownEncoding, QStringLiteral("Unsupported encoding %1").arg(match.captured(1)));
        s = decoder.decode(data);
        if (decoder.hasError()) {
            s.clear();
            fail(NSXMLParserErrorCode::InvalidEncoding, QStringLiteral("Input is not proper %1").arg(match.captured(1)));
        }
        return true;
    }

    bool decodeUtf8(const char *bytes, qsizetype size)
    {
        // Bad UTF-8 does not fail here. For example, "<a>\xFF</a>" keeps "<a>", and element() then
        // reaches the end and reports InvalidEncoding through failAtEnd.
        const qsizetype valid = validUtf8Prefix(bytes, size);
        truncated = valid < size;
        s = QString::fromUtf8(bytes, valid);
        return true;
    }

    // Document

    void run(const QByteArray &data)
    {
        // text_ is set before the first callback, and the start callback comes before decoding, so
        // even an encoding fault is reported after parserDidStartDocument.
        parser.text_ = &s;
        notify([&](NSXMLParserDelegate &d) { d.parserDidStartDocument(parser); });
        decode(data);
        // XML reads every CR LF and lone CR as LF.
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(u'\r', u'\n');

        // Counts as a declaration only at the very start and followed by white space, so
        // "<?xml-stylesheet" is handled as a processing instruction. Only the closing "?>" is
        // looked for; the contents are not checked.
        if (startsWith(u"<?xml") && s.size() > 5 && isSpace(s.at(5))) {
            const qsizetype end = s.indexOf(QStringLiteral("?>"), i);
            if (end < 0)
                fail(NSXMLParserErrorCode::XMLDeclNotFinished, QStringLiteral("XML declaration not finished"));
            i = end + 2;
        }
        // Only the first DOCTYPE is taken as one; a second one reaches element() and fails there
        // as a tag with no valid name.
        bool doctype = false;
        for (;;) {
            skipSpace();
            if (atEnd()) {
                if (truncated)
                    failAtEnd();
                fail(NSXMLParserErrorCode::EmptyDocument, QStringLiteral("Document is empty"));
            }
            if (startsWith(u"<!--")) {
                comment();
            } else if (startsWith(u"<?")) {
                processingInstruction();
            } else if (startsWith(u"<!DOCTYPE") && !doctype) {
                doctype = true;
                doctypeDecl();
            } else if (s.at(i) == u'<') {
                // The root element is parsed whole, and then the loop ends.
                element();
                break;
            } else {
                fail(NSXMLParserErrorCode::DocumentStart, QStringLiteral("Start tag expected, '<' not found"));
            }
        }
        // After the root element only white space, comments and processing instructions may
        // follow.
        for (;;) {
            skipSpace();
            if (atEnd()) {
                if (truncated)
                    failAtEnd();
                break;
            }
            if (startsWith(u"<!--"))
                comment();
            else if (startsWith(u"<?"))
                processingInstruction();
            else
                fail(NSXMLParserErrorCode::ExtraContent, QStringLiteral("Extra content at the end of the document"));
        }
        // Sent only when the whole document parsed without a fault.
        notify([&](NSXMLParserDelegate &d) { d.parserDidEndDocument(parser); });
    }

    void element()
    {
        // Open element names are kept on this stack instead of using recursion, so deep nesting
        // does not deepen the call stack. A self-closing root leaves it empty and returns at once.
        std::vector<QString> open;
        startTag(open);
        while (!open.empty()) {
            if (atEnd())
                failAtEnd();
            const QChar c = s.at(i);
            if (c == u'<') {
                if (startsWith(u"</"))
                    endTag(open);
                else if (startsWith(u"<!--"))
                    comment();
                else if (startsWith(u"<![CDATA["))
                    cdata();
                else if (startsWith(u"<?"))
                    processingInstruction();
                else
                    startTag(open);
            } else if (c == u'&') {
                // Reference results join `pending`, so text with references in it arrives as one
                // foundCharacters call.
                reference(s, i, pending, false);
            } else {
                if (startsWith(u"]]>"))
                    fail(NSXMLParserErrorCode::MisplacedCDATAEndString,
                         QStringLiteral("Sequence ']]>' not allowed in content"));
                const qsizetype start = i;
                int n = 1;
                // Reads a run of plain text up to markup, a reference, "]]>" or a disallowed
                // character. A surrogate pair moves `i` by 2.
                while (i < s.size() && s.at(i) != u'<' && s.at(i) != u'&' && !startsWith(u"]]>")
                       && (n = charLength(s, i)) > 0)
                    i += n;
                pending += QStringView(s).sliced(start, i - start);
                // The run stopped at a disallowed character, and checkChar reports it.
                if (n == 0)
                    checkChar(s, i);
            }
        }
    }

    void startTag(std::vector<QString> &open)
    {
        // Skips the '<'; `i` stands on it when this is called.
        ++i;
        const QString name = readName();
        if (name.isEmpty()) {
            if (atEnd())
                failAtEnd();
            fail(NSXMLParserErrorCode::NameRequired, QStringLiteral("StartTag: invalid element name"));
        }
        NSXMLAttributes attributes;
        for (;;) {
            // An attribute must follow white space: in <a b="1"c="2"> no space comes before c, so
            // `attribute` stays empty and the fault is GTRequired.
            const bool spaced = skipSpace();
            if (atEnd())
                failAtEnd();
            if (startsWith(u"/>")) {
                i += 2;
                // Text that came before the tag is flushed first so that it is reported before
                // didStartElement.
                flush();
                notify([&](NSXMLParserDelegate &d) { d.didStartElement(parser, name, attributes); });
                // A self-closing tag gives both callbacks back to back and is never pushed on
                // `open`.
                notify([&](NSXMLParserDelegate &d) { d.didEndElement(parser, name); });
                return;
            }
            if (s.at(i) == u'>') {
                ++i;
                flush();
                notify([&](NSXMLParserDelegate &d) { d.didStartElement(parser, name, attributes); });
                open.push_back(name);
                return;
            }
            const QString attribute = spaced ? readName() : QString();
            if (attribute.isEmpty())
                fail(NSXMLParserErrorCode::GTRequired, QStringLiteral("Couldn't find end of start tag %1").arg(name));
            skipSpace();
            if (atEnd())
                failAtEnd();
            if (s.at(i) != u'=')
                fail(NSXMLParserErrorCode::AttributeHasNoValue,
                     QStringLiteral("Attribute %1 has no value").arg(attribute));
            ++i;
            skipSpace();
            QString value = attributeValue();
            // A second attribute with the same name fails even if the value is the same.
            if (attributes.contains(attribute))
                fail(NSXMLParserErrorCode::AttributeRedefined, QStringLiteral("Attribute %1 redefined").arg(attribute));
            attributes.insert(attribute, value);
        }
    }

    QString attributeValue()
    {
        if (atEnd())
            failAtEnd();
        const QChar quote = s.at(i);
        if (quote != u'"' && quote != u'\'')
            fail(NSXMLParserErrorCode::AttributeNotStarted, QStringLiteral("AttValue: \" or ' expected"));
        ++i;
        QString value;
        for (;;) {
            if (atEnd()) {
                if (truncated)
                    failAtEnd();
                fail(NSXMLParserErrorCode::AttributeNotFinished, QStringLiteral("AttValue: ' expected"));
            }
            const QChar c = s.at(i);
            if (c == quote) {
                ++i;
                return value;
            }
            if (c == u'<')
                fail(NSXMLParserErrorCode::LessThanSymbolInAttribute,
                     QStringLiteral("Unescaped '<' not allowed in attribute values"));
            if (c == u'&') {
                // References here are expanded with inAttribute set, so white space from an
                // entity's text becomes spaces. A character reference such as &#10; still yields a
                // real LF, because characterReference appends the character directly.
                reference(s, i, value, true);
            } else if (c == u'\t' || c == u'\n') {
                value += u' ';
                ++i;
            } else {
                // Any other character is checked against XML's character range and copied as it
                // is.
                const int n = checkChar(s, i);
                value += QStringView(s).sliced(i, n);
                i += n;
            }
        }
    }

    void endTag(std::vector<QString> &open)
    {
        // Skips "</". An empty name never matches an open element, so it fails as a mismatch.
        i += 2;
        const QString name = readName();
        skipSpace();
        if (atEnd())
            failAtEnd();
        if (s.at(i) != u'>')
            fail(NSXMLParserErrorCode::GTRequired, QStringLiteral("Expected '>' in end tag"));
        // open.back() is valid because element() calls this only while `open` is not empty.
        if (name != open.back())
            fail(NSXMLParserErrorCode::TagNameMismatch,
                 QStringLiteral("Opening and ending tag mismatch: %1 and %2").arg(open.back(), name));
        ++i;
        open.pop_back();
        flush();
        notify([&](NSXMLParserDelegate &d) { d.didEndElement(parser, name); });
    }

    void comment()
    {
        // The body ends at the first "--", which must be followed by '>'. For example, "<!-- a --
        // b -->" fails at the first "--".
        const qsizetype start = i + 4;
        const qsizetype dashes = s.indexOf(QStringLiteral("--"), start);
        if (dashes < 0) {
            i = s.size();
            failAtEnd();
        }
        if (dashes + 2 >= s.size() || s.at(dashes + 2) != u'>') {
            i = dashes;
            fail(NSXMLParserErrorCode::CommentContainsDoubleHyphen, QStringLiteral("Double hyphen within comment"));
        }
        // Every character of the body is checked before the callback.
        for (qsizetype k = start; k < dashes;)
            k += checkChar(s, k);
        const QString text = s.mid(start, dashes - start);
        // Moves past "-->".
        i = dashes + 3;
        flush();
        notify([&](NSXMLParserDelegate &d) { d.foundComment(parser, text); });
    }

    void processingInstruction()
    {
        i += 2;
        const QString target = readName();
        if (target.isEmpty())
            fail(NSXMLParserErrorCode::ProcessingInstructionNotFinished, QStringLiteral("Processing instruction without target"));
        // "xml" in any case is reserved, so a second XML declaration fails here.
        if (target.compare(u"xml", Qt::CaseInsensitive) == 0)
            fail(NSXMLParserErrorCode::MisplacedXMLDeclaration, QStringLiteral("XML declaration allowed only at the start"));
        const qsizetype end = s.indexOf(QStringLiteral("?>"), i);
        if (end < 0) {
            i = s.size();
            failAtEnd();
        }
        // After the target there must be either "?>" at once or white space.
        if (end > i && !isSpace(s.at(i)))
            fail(NSXMLParserErrorCode::ProcessingInstructionNotFinished, QStringLiteral("Space required after target"));
        skipSpace();
        for (qsizetype k = i; k < end;)
            k += checkChar(s, k);
        const QString data = s.mid(i, std::max<qsizetype>(0, end - i));
        i = end + 2;
        flush();
        notify([&](NSXMLParserDelegate &d) { d.foundProcessingInstructionWithTarget(parser, target, data); });
    }

    void cdata()
    {
        // Skips "<![CDATA[", which is 9 characters.
        i += 9;
        const qsizetype end = s.indexOf(QStringLiteral("]]>"), i);
        if (end < 0) {
            i = s.size();
            if (truncated)
                failAtEnd();
            fail(NSXMLParserErrorCode::CDATANotFinished, QStringLiteral("CData section not finished"));
        }
        for (qsizetype k = i; k < end;)
            k += checkChar(s, k);
        // The section is encoded as UTF-8 whatever the document's encoding.
        const QByteArray block = QStringView(s).sliced(i, end - i).toUtf8();
        i = end + 3;
        flush();
        notify([&](NSXMLParserDelegate &d) { d.foundCDATA(parser, block); });
    }

    // References

    // A character reference at in[pos] ("&#...;"): appends the character.
    void characterReference(const QString &in, qsizetype &pos, QString &out)
    {
        pos += 2;
        // Only a lowercase 'x' starts the hexadecimal form.
        const bool hex = pos < in.size() && in.at(pos) == u'x';
        if (hex)
            ++pos;
        char32_t value = 0;
        bool digits = false;
        for (; pos < in.size() && in.at(pos) != u';'; ++pos) {
            const char16_t c = in.at(pos).unicode();
            int digit;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                break;
            digits = true;
            // The value saturates at 0x110000, which isXmlChar rejects, so long digit strings
            // cannot overflow. For example, "&#x41;" gives 65 ('A'), and "&#99999999;" fails.
            value = std::min<char32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
        }
        // An empty reference, a missing ';' or a character outside XML's range fails.
        if (!digits || pos >= in.size() || in.at(pos) != u';' || !isXmlChar(value))
            fail(NSXMLParserErrorCode::InvalidCharacterRef, QStringLiteral("Invalid character reference"));
        ++pos;
        const char32_t ucs4[] = {value};
        out += QString::fromUcs4(ucs4, 1);
    }

    // A reference at in[pos]: appends what it stands for. In an attribute value, white space from an entity's
    // text reads as spaces.
    void reference(const QString &in, qsizetype &pos, QString &out, bool inAttribute)
    {
        if (pos + 1 < in.size() && in.at(pos + 1) == u'#') {
            characterReference(in, pos, out);
            return;
        }
        ++pos;
        const QString name = readName(in, pos);
        if (name.isEmpty())
            fail(NSXMLParserErrorCode::NameRequired, QStringLiteral("xmlParseEntityRef: no name"));
        if (pos >= in.size() || in.at(pos) != u';')
            fail(NSXMLParserErrorCode::NameRequired, QStringLiteral("EntityRef: expecting ';'"));
        ++pos;
        static const QHash<QString, QChar> predefined = {
            {QStringLiteral("amp"), u'&'}, {QStringLiteral("lt"), u'<'}, {QStringLiteral("gt"), u'>'},
            {QStringLiteral("apos"), u'\''}, {QStringLiteral("quot"), u'"'},
        };
        // The five predefined entities expand directly and are never subject to the loop or size
        // limits.
        if (auto it = predefined.find(name); it != predefined.end()) {
            out += *it;
            return;
        }
        const auto entity = entities.find(name);
        if (entity == entities.end())
            fail(NSXMLParserErrorCode::UndeclaredEntity, QStringLiteral("Entity '%1' not defined").arg(name));
        // An external entity is not fetched and expands to nothing.
        if (entity->external)
            return;
        // A name already being expanded means a loop, and the depth cap stops long chains of
        // distinct names.
        if (std::find(expanding.begin(), expanding.end(), name) != expanding.end()
            || int(expanding.size()) >= kMaxEntityDepth)
            fail(NSXMLParserErrorCode::EntityRefLoop, QStringLiteral("Detected an entity reference loop"));
        // Each use adds the full length of the replacement text, nested uses included. Ten
        // entities that each reference the next ten times therefore pass the limit long before the
        // text is built.
        expanded += entity->text.size();
        if (expanded > kMaxExpansion)
            fail(NSXMLParserErrorCode::EntityRefLoop, QStringLiteral("Entity expansion exceeds the limit"));
        // The text is copied because the nested reference() call may run while the hash is being
        // read.
        const QString text = entity->text;
        expanding.push_back(name);
        for (qsizetype k = 0; k < text.size();) {
            const QChar c = text.at(k);
            // Entity text may expand only to character data; any markup is rejected, with a
            // different code inside attribute values.
            if (c == u'<') {
                if (inAttribute)
                    fail(NSXMLParserErrorCode::LessThanSymbolInAttribute,
                         QStringLiteral("'<' in entity '%1' is not allowed in attribute values").arg(name));
                fail(NSXMLParserErrorCode::NotWellBalanced, QStringLiteral("Markup in entity '%1'").arg(name));
            }
            if (c == u'&') {
                reference(text, k, out, inAttribute);
            } else {
                // In attribute values each white-space character from the entity becomes a space.
                out += (inAttribute && isSpace(c)) ? QChar(u' ') : c;
                ++k;
            }
        }
        // No pop happens when a fault is thrown, which does not matter because the Reader is
        // discarded.
        expanding.pop_back();
    }

    // Document type declaration: only the internal subset's general entities matter; other declarations are
    // read over.

    QString quotedLiteral()
    {
        // A literal has no escapes: it ends at the next matching quote.
        if (atEnd())
            failAtEnd();
        const QChar quote = s.at(i);
        if (quote != u'"' && quote != u'\'')
            fail(NSXMLParserErrorCode::DOCTYPEDeclNotFinished, QStringLiteral("Quoted literal expected"));
        const qsizetype end = s.indexOf(quote, i + 1);
        if (end < 0) {
            i = s.size();
            failAtEnd();
        }
        const QString text = s.mid(i + 1, end - i - 1);
        i = end + 1;
        return text;
    }

    // SYSTEM "uri" or PUBLIC "id" "uri"; false when neither keyword is there.
    bool externalId()
    {
        // The identifiers are read and thrown away; nothing external is loaded.
        if (startsWith(u"SYSTEM")) {
            i += 6;
            requireSpace(QStringLiteral("SYSTEM identifier"));
            quotedLiteral();
            return true;
        }
        if (startsWith(u"PUBLIC")) {
            i += 6;
            requireSpace(QStringLiteral("PUBLIC identifier"));
            quotedLiteral();
            requireSpace(QStringLiteral("PUBLIC identifier"));
            quotedLiteral();
            return true;
        }
        return false;
    }

    void doctypeDecl()
    {
        // Skips "<!DOCTYPE", which is 9 characters.
        i += 9;
        requireSpace(QStringLiteral("DOCTYPE"));
        if (readName().isEmpty())
            fail(NSXMLParserErrorCode::DOCTYPEDeclNotFinished, QStringLiteral("DOCTYPE: name expected"));
        skipSpace();
        externalId();
        skipSpace();
        if (!atEnd() && s.at(i) == u'[') {
            ++i;
            internalSubset();
            skipSpace();
        }
        if (atEnd())
            failAtEnd();
        if (s.at(i) != u'>')
            fail(NSXMLParserErrorCode::DOCTYPEDeclNotFinished, QStringLiteral("DOCTYPE improperly terminated"));
        ++i;
    }

    void internalSubset()
    {
        for (;;) {
            skipSpace();
            if (atEnd())
                failAtEnd();
            if (s.at(i) == u']') {
                ++i;
                return;
            }
            if (startsWith(u"<!--")) {
                comment();
            } else if (startsWith(u"<?")) {
                processingInstruction();
            } else if (startsWith(u"<!ENTITY")) {
                entityDecl();
            } else if (startsWith(u"<!")) {
                // Element, attribute-list and notation declarations are skipped without checking
                // their contents.
                skipDeclaration();
            } else if (s.at(i) == u'%') {
                ++i;
                if (readName().isEmpty() || atEnd() || s.at(i) != u';')
                    fail(NSXMLParserErrorCode::DOCTYPEDeclNotFinished, QStringLiteral("PEReference: bad name"));
                ++i;
            } else {
                fail(NSXMLParserErrorCode::DOCTYPEDeclNotFinished, QStringLiteral("Internal subset not finished"));
            }
        }
    }

    void skipDeclaration()
    {
        // Skips to the next '>' that is not inside quotes, so <!ATTLIST a b CDATA "x>y"> is
        // skipped in one piece.
        for (i += 2; i < s.size() && s.at(i) != u'>'; ++i) {
            if (s.at(i) == u'"' || s.at(i) == u'\'') {
                const qsizetype end = s.indexOf(s.at(i), i + 1);
                if (end < 0)
                    break;
                i = end;
            }
        }
        if (atEnd())
            failAtEnd();
        ++i;
    }

    void entityDecl()
    {
        // Skips "<!ENTITY", which is 8 characters.
        i += 8;
        requireSpace(QStringLiteral("ENTITY declaration"));
        bool parameter = false;
        if (!atEnd() && s.at(i) == u'%') {
            parameter = true;
            ++i;
            requireSpace(QStringLiteral("ENTITY declaration"));
        }
        const QString name = readName();
        if (name.isEmpty())
            fail(NSXMLParserErrorCode::DOCTYPEDeclNotFinished, QStringLiteral("ENTITY: name expected"));
        requireSpace(QStringLiteral("ENTITY declaration"));
        Entity entity;
        if (externalId()) {
            entity.external = true;
            skipSpace();
            if (startsWith(u"NDATA")) {
                i += 5;
                requireSpace(QStringLiteral("NDATA"));
                readName();
            }
        } else {
            // Position of the literal's first character, so a bad character reference inside it
            // reports its place in the document.
            const qsizetype literalStart = i + 1;
            const QString literal = quotedLiteral();
            entity.text = replacementText(literal, literalStart);
        }
        skipSpace();
        if (atEnd())
            failAtEnd();
        if (s.at(i) != u'>')
            fail(NSXMLParserErrorCode::DOCTYPEDeclNotFinished, QStringLiteral("ENTITY declaration not finished"));
        ++i;
        // The first declaration of a name binds; predefined names keep their meaning.
        static const QStringList predefined = {"amp", "lt", "gt", "apos", "quot"};
        // Parameter entities are parsed but not kept. The first declaration of a name binds, and
        // predefined names cannot be redeclared.
        if (!parameter && !entities.contains(name) && !predefined.contains(name))
            entities.insert(name, entity);
    }

    // An entity value with its character references decoded; entity references stay for expansion at use.
    QString replacementText(const QString &literal, qsizetype literalStart)
    {
        QString text;
        for (qsizetype k = 0; k < literal.size();) {
            if (literal.at(k) == u'&' && k + 1 < literal.size() && literal.at(k + 1) == u'#') {
                // `i` is moved onto the reference for the duration of the call so that a fault
                // reports its real position, and is restored afterwards.
                const qsizetype saved = i;
                i = literalStart + k;
                characterReference(literal, k, text);
                i = saved;
            } else {
                const int n = checkChar(literal, k);
                text += QStringView(literal).sliced(k, n);
                k += n;
            }
        }
        return text;
    }
};

NSXMLParser::NSXMLParser(QByteArray data)
    : data_(std::move(data))
{
}

std::shared_ptr<NSXMLParser> NSXMLParser::create(const QByteArray &data)
{
    return NSObject::make<NSXMLParser>(data);
}

// Setting one kind of delegate clears the other; a weak delegate is locked only when parse()
// starts.
void NSXMLParser::setDelegate(std::weak_ptr<NSXMLParserDelegate> delegate)
{
    weakDelegate_ = std::move(delegate);
    rawDelegate_ = nullptr;
}

void NSXMLParser::setDelegate(NSXMLParserDelegate *delegate)
{
    weakDelegate_.reset();
    rawDelegate_ = delegate;
}

bool NSXMLParser::parse()
{
    // Keeps the parser alive through callbacks even if the delegate drops the last reference to
    // it; this is null when no shared_ptr owns the parser.
    const auto keep = weak_from_this().lock();
    // The weak delegate is held strongly for the whole parse, so it cannot be destroyed during a
    // callback.
    std::shared_ptr<NSXMLParserDelegate> strong = weakDelegate_.lock();
    NSXMLParserDelegate *delegate = strong ? strong.get() : rawDelegate_;
    // Each call starts afresh, so the same parser can parse its data again.
    aborted_ = false;
    error_.reset();
    position_ = 0;
    Reader reader(*this, delegate);
    bool ok = true;
    try {
        reader.run(data_);
    } catch (const Fault &) {
        ok = false;
    }
    // Reader::s dies when parse() returns, so the final line and column are worked out now and
    // cached, and text_ is cleared so later calls return the cached values.
    position_ = std::min(reader.i, reader.s.size());
    text_ = &reader.s;
    line_ = lineNumber();
    column_ = columnNumber();
    text_ = nullptr;
    return ok;
}

void NSXMLParser::abortParsing()
{
    // Takes effect when the current callback returns, since notify() checks the flag only then.
    aborted_ = true;
}

std::optional<NSXMLParserError> NSXMLParser::parserError() const
{
    return error_;
}

long NSXMLParser::lineNumber() const
{
    if (!text_)
        return line_;
    const QStringView before = QStringView(*text_).first(std::min(position_, text_->size()));
    return long(before.count(u'\n')) + 1;
}

long NSXMLParser::columnNumber() const
{
    if (!text_)
        return column_;
    const qsizetype at = std::min(position_, text_->size());
    // Counts UTF-16 units from the start of the line. For "a\nbc" at position 4 the last LF is at
    // index 1, so the line starts at 2 and the column is 3.
    const qsizetype lineStart = at > 0 ? text_->lastIndexOf(u'\n', at - 1) + 1 : 0;
    return long(at - lineStart) + 1;
}
