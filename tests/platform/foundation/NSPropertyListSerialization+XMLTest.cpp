/*
 * Exercises the XML side of the property-list code: the exact bytes the writers produce, what the
 * general reader accepts and refuses, and whether the fast string-dictionary scanner from the
 * private header agrees with the general reader. Small helpers build documents by wrapping a body
 * in the platform header. readerCases holds a table that ReadersAgreeOnEveryInput runs through
 * each reader, through files, and through a write and reread. It then passes every file to
 * Python's plistlib in one run, whose printed verdicts are compared line by line. The writers are
 * also checked to refuse U+0000 and to replace other characters XML cannot hold.
 */
#include "platform/foundation/NSPropertyListSerialization.h"

#include "platform/foundation/NSPropertyListSerialization_p.h"

#include "PlistTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// The declaration, DOCTYPE and opening tag exactly as the writer emits them. Expected output is
// built from this, so any change to the writer's header shows up in every byte comparison.
const QByteArray kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\">\n";

// Wraps a body in the header and closing tag. The body supplies its own trailing newline when the
// exact layout matters.
QByteArray plist(const QByteArray &body)
{
    return kHeader + body + "</plist>\n";
}

// Goes through the public reader, which accepts either form, so XML inputs here also take its
// format detection.
std::optional<PlistValue> parse(const QByteArray &xml)
{
    return NSPropertyListSerialization::propertyListWithData(xml);
}

} // namespace

TEST(NSPropertyListSerializationXMLTest, WritesThePlatformLayout)
{
    // An empty dictionary inside an array, which the writer must collapse to "<dict/>".
    PlistDictionary inner;
    // Keys are deliberately out of sorted order. The expected text keeps this insertion order, and
    // 3.0 must still be written as a real.
    PlistDictionary root{
        {"name", QString::fromUtf8("号段 <&> \"q\"")},
        {"count", 42},
        {"negative", -7},
        {"ratio", 1.5},
        {"whole", 3.0},
        {"yes", true},
        {"no", false},
        {"when", PlistDate{0}},
        {"bytes", QByteArray("\x00\x01\x02hello", 8)},
        {"list", PlistArray{PlistValue("a"), PlistValue(PlistArray{}), PlistValue(inner)}},
        {"empty", QString()},
    };
    // The expected text shows the layout rules. There is one tab per nesting level, and "<", "&"
    // and ">" are escaped while double quotes are not. The real 3.0 prints as "3" inside <real>.
    // Date zero is the 2001-01-01 reference instant. Base64 sits on its own line at the element's
    // depth. Empty containers are self-closing, but an empty string keeps both tags.
    const QByteArray expected = plist("<dict>\n"
                                      "\t<key>name</key>\n"
                                      "\t<string>号段 &lt;&amp;&gt; \"q\"</string>\n"
                                      "\t<key>count</key>\n"
                                      "\t<integer>42</integer>\n"
                                      "\t<key>negative</key>\n"
                                      "\t<integer>-7</integer>\n"
                                      "\t<key>ratio</key>\n"
                                      "\t<real>1.5</real>\n"
                                      "\t<key>whole</key>\n"
                                      "\t<real>3</real>\n"
                                      "\t<key>yes</key>\n"
                                      "\t<true/>\n"
                                      "\t<key>no</key>\n"
                                      "\t<false/>\n"
                                      "\t<key>when</key>\n"
                                      "\t<date>2001-01-01T00:00:00Z</date>\n"
                                      "\t<key>bytes</key>\n"
                                      "\t<data>\n"
                                      "\tAAECaGVsbG8=\n"
                                      "\t</data>\n"
                                      "\t<key>list</key>\n"
                                      "\t<array>\n"
                                      "\t\t<string>a</string>\n"
                                      "\t\t<array/>\n"
                                      "\t\t<dict/>\n"
                                      "\t</array>\n"
                                      "\t<key>empty</key>\n"
                                      "\t<string></string>\n"
                                      "</dict>\n");
    // Compared as std::string, so a failure prints readable text rather than raw bytes.
    EXPECT_EQ(NSPropertyListSerialization::dataWithPropertyList(PlistValue(root)).toStdString(),
              expected.toStdString());
    EXPECT_EQ(NSPropertyListSerialization::dataWithPropertyList(PlistValue(PlistDictionary())),
              plist("<dict/>\n"));

    // The exact output must also read back as the same dictionary, in the same key order.
    const auto back = parse(expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toDictionary(), root);
    EXPECT_EQ(back->toDictionary().allKeys(), root.allKeys());
}

TEST(NSPropertyListSerializationXMLTest, StringDictionaryWriterMatchesTheGeneralWriter)
{
    StringDictionary d;
    // setObject takes the value first and the key second.
    d.setObject(QStringLiteral("13800000000"), QStringLiteral("13800000000"));
    d.setObject(QString::fromUtf8("广东省-深圳市"), QStringLiteral("1380000"));
    d.setObject(QStringLiteral("a&b<c>\r\n"), QString::fromUtf8("caf\u00e9"));
    // An empty key and a value outside the Basic Multilingual Plane, which needs a surrogate pair
    // in QString.
    d.setObject(QString(), QStringLiteral("\U0001F600"));
    PlistDictionary general;
    // Iterating a StringDictionary yields key then value, so the arguments are swapped to match
    // setObject's value-then-key order.
    for (const auto &[k, v] : d)
        general.setObject(v, k);
    // The specialised string writer must produce the same bytes as the general writer, escaping of
    // "&", "<", ">" and CR LF included.
    EXPECT_EQ(NSPropertyListSerialization::dataWithPropertyList(d),
              NSPropertyListSerialization::dataWithPropertyList(PlistValue(general)));
    EXPECT_EQ(NSPropertyListSerialization::dataWithPropertyList(StringDictionary()), plist("<dict/>\n"));
}

TEST(NSPropertyListSerializationXMLTest, ReadsEveryKindAndDecodesText)
{
    // Each entry covers one decoding rule. These include the five named entities, decimal and hex
    // references up to a non-BMP character, CDATA joined to following text, and a comment removed
    // from inside text. Other entries cover white space kept in strings and trimmed in integers,
    // hex integers, signed infinity, and base64 split over indented lines.
    const QByteArray xml = plist("<dict>\n"
                                 "<key>entities</key><string>&lt;&gt;&amp;&quot;&apos;&#20013;&#x6587;&#x1F600;</string>\n"
                                 "<key>cdata</key><string><![CDATA[<raw> & ]]>tail</string>\n"
                                 "<key>comment</key><string>a<!-- note -->b</string>\n"
                                 "<key>empty</key><string/>\n"
                                 "<key>space</key><string> </string>\n"
                                 "<key>crlf</key><string>a\r\nb</string>\n"
                                 "<key>int</key><integer> -12 </integer>\n"
                                 "<key>hex</key><integer>0x1F</integer>\n"
                                 "<key>big</key><integer>9223372036854775807</integer>\n"
                                 "<key>real</key><real>-2.5e3</real>\n"
                                 "<key>inf</key><real>+infinity</real>\n"
                                 "<key>t</key><true/><key>f</key><false/>\n"
                                 "<key>date</key><date>2024-02-29T12:34:56Z</date>\n"
                                 "<key>data</key><data>\n  aGVs\n  bG8=\n</data>\n"
                                 "<key>nested</key><array><dict><key>k</key><array><string>v</string></array></dict></array>\n"
                                 "</dict>\n");
    const auto value = parse(xml);
    ASSERT_TRUE(value);
    const PlistDictionary &d = value->toDictionary();
    EXPECT_EQ(d.stringForKey("entities"), QString::fromUtf8("<>&\"'中文\U0001F600"));
    EXPECT_EQ(d.stringForKey("cdata"), QStringLiteral("<raw> & tail"));
    EXPECT_EQ(d.stringForKey("comment"), QStringLiteral("ab"));
    EXPECT_EQ(d.stringForKey("empty"), QString());
    EXPECT_EQ(d.stringForKey("space"), QStringLiteral(" "));
    // CR LF in the source is normalised to a single LF, as XML line-end handling requires.
    EXPECT_EQ(d.stringForKey("crlf"), QStringLiteral("a\nb"));
    EXPECT_EQ(d.find("int")->toInteger(), -12);
    EXPECT_TRUE(d.find("int")->isInteger());
    // "0x1F" is read as hexadecimal: 1 × 16 + 15 = 31.
    EXPECT_EQ(d.find("hex")->toInteger(), 31);
    EXPECT_EQ(d.find("big")->toInteger(), INT64_MAX);
    EXPECT_EQ(d.find("real")->toReal(), -2500.0);
    EXPECT_TRUE(d.find("real")->isReal());
    EXPECT_TRUE(std::isinf(d.find("inf")->toReal()));
    EXPECT_EQ(*d.find("t"), PlistValue(true));
    EXPECT_EQ(*d.find("f"), PlistValue(false));
    // 2024-02-29T12:34:56Z is 1709210096 s after 1970.
    EXPECT_EQ(d.find("date")->toDate(), PlistDate::fromUnixSeconds(1709210096));
    // The base64 lines "aGVs" and "bG8=" join to the five bytes of "hello" once the white space
    // between them is skipped.
    EXPECT_EQ(d.find("data")->toData(), QByteArray("hello"));
    const PlistArray &nested = d.find("nested")->toArray();
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].toDictionary().find("k")->toArray()[0].toString(), QStringLiteral("v"));
    // The first and last keys confirm that document order survived reading.
    EXPECT_EQ(d.allKeys().first(), QStringLiteral("entities"));
    EXPECT_EQ(d.allKeys().last(), QStringLiteral("nested"));
}

TEST(NSPropertyListSerializationXMLTest, DatesRoundTripAcrossEras)
{
    // Negative, zero and positive Unix seconds, so the conversion to and from the writer's
    // calendar text is tested on both sides of 1970. Exact equality of unixSeconds means no whole
    // second is lost on the way.
    for (double unix : {-2208988800.0, 0.0, 978307200.0, 951782400.0, 4102444799.0}) {
        const PlistValue date(PlistDate::fromUnixSeconds(unix));
        const auto back = parse(NSPropertyListSerialization::dataWithPropertyList(date));
        ASSERT_TRUE(back) << unix;
        EXPECT_EQ(back->toDate().unixSeconds(), unix);
    }
}

TEST(NSPropertyListSerializationXMLTest, RejectsMalformedInput)
{
    // Covers empty and non-XML input, a declaration with no root, unclosed and half-filled
    // dictionaries, and stray text. It also covers a value where a key belongs, bad integers,
    // reals, dates and base64, an unknown element, and two roots or none. Markup inside a string,
    // a binary header over garbage, and a DOCTYPE cut off mid-way complete the list.
    const QByteArray cases[] = {
        "",
        "garbage",
        "<?xml version=\"1.0\"?>",
        plist("<dict>"),
        plist("<dict><key>a</key></dict>"),
        plist("<dict><key>a</key><string>x</string>stray</dict>"),
        plist("<dict><string>x</string><string>y</string></dict>"),
        plist("<dict><key>a</key><integer>12abc</integer></dict>"),
        plist("<integer></integer>"),
        plist("<real>one</real>"),
        plist("<date>2024-13-01T00:00:00Z</date>"),
        plist("<date>yesterday</date>"),
        plist("<data>!!!!</data>"),
        plist("<unknown/>"),
        plist("<string>a</string><string>b</string>"),
        plist(""),
        plist("<string>a<b/></string>"),
        plist("<array><string>a</string>text</array>"),
        "bplist00garbage",
        QByteArray("bplist00\x00\x01\x02", 11),
        "<?xml version=\"1.0\"?>\n<!DOCTYPE plist P\">\n<plist><dict><key>a</key><string>1</string></dict></plist>",
    };
    // The fast string-dictionary path must reject every case too, not just the general reader.
    for (const QByteArray &c : cases) {
        EXPECT_FALSE(parse(c)) << c.toStdString();
        EXPECT_FALSE(NSPropertyListSerialization::stringDictionaryWithData(c)) << c.toStdString();
    }
}

TEST(NSPropertyListSerializationXMLTest, StringDictionaryNeedsADictionaryOfStrings)
{
    // Each input is well-formed but not a dictionary whose values are all strings: an array root,
    // an integer value, a nested dictionary, and a bare string root.
    EXPECT_FALSE(NSPropertyListSerialization::stringDictionaryWithData(plist("<array><string>a</string></array>")));
    EXPECT_FALSE(NSPropertyListSerialization::stringDictionaryWithData(
        plist("<dict><key>a</key><string>1</string><key>b</key><integer>2</integer></dict>")));
    EXPECT_FALSE(NSPropertyListSerialization::stringDictionaryWithData(
        plist("<dict><key>a</key><dict/></dict>")));
    EXPECT_FALSE(NSPropertyListSerialization::stringDictionaryWithData(plist("<string>a</string>")));
}

// The fast scanner and the general reader must agree on every input, whether the scanner handles it or falls back.
TEST(NSPropertyListSerializationXMLTest, FastReaderAgreesWithTheGeneralReader)
{
    // Covers duplicate keys, empty keys and values, references and entities in keys, and CR in
    // text. It also covers comments, CDATA, a missing header, a byte-order mark, a root with no
    // <plist>, and trailing blank lines. Other inputs put '>', raw control characters and a BOM
    // inside text, and place quoted '>' in the DOCTYPE, all points where a quick scanner might go
    // wrong.
    const QByteArray cases[] = {
        plist("<dict/>\n"),
        plist("<dict>\n</dict>\n"),
        plist("<dict>\n\t<key>b</key>\n\t<string>2</string>\n\t<key>a</key>\n\t<string>1</string>\n</dict>\n"),
        plist("<dict><key>dup</key><string>1</string><key>x</key><string>x</string>"
              "<key>dup</key><string>2</string></dict>"),
        plist("<dict><key/><string/><key>e</key><string></string></dict>"),
        plist("<dict><key>&amp;&lt;&#65;&#x42;</key><string>&#x4E2D;&gt;</string></dict>"),
        plist("<dict><key>广东</key><string>深圳\r\n市\r</string></dict>"),
        plist("<dict><!-- c --><key>a</key><string>1</string></dict>"),
        plist("<dict><key>a</key><string><![CDATA[x<y]]></string></dict>"),
        "<plist><dict><key>a</key><string>1</string></dict></plist>",
        "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\n<plist version=\"1.0\"><dict>"
        "<key>bom</key><string>1</string></dict></plist>",
        "<dict><key>bare</key><string>root</string></dict>",
        plist("<dict><key>a</key><string>1</string></dict>") + "\n\n",
        plist("<dict><key>a>b</key><string>plain</string><key>plain</key><string>c>d</string>"
              "<key>tab\there</key><string>x</string><key>del\x7f</key><string>bell\x07</string>"
              "<key>line\nfeed</key><string>a]]b]>c</string></dict>"),
        plist("<dict><key>\xEF\xBB\xBFkey</key><string>\xEF\xBB\xBF</string></dict>"),
        "<!DOCTYPE plist PUBLIC 'a>b' \"c>'d\"><plist><dict><key>a</key><string>1</string></dict></plist>",
    };
    for (const QByteArray &c : cases) {
        // The general reader builds a full value first; toStringDictionary then narrows it, giving
        // the reference the fast path is compared against.
        const auto general = PlistPrivate::parseXML(c);
        ASSERT_TRUE(general) << c.toStdString();
        const auto expected = PlistPrivate::toStringDictionary(*general);
        const auto fast = NSPropertyListSerialization::stringDictionaryWithData(c);
        ASSERT_TRUE(expected) << c.toStdString();
        ASSERT_TRUE(fast) << c.toStdString();
        EXPECT_EQ(*fast, *expected) << c.toStdString();
        // Key order must also match, not only content, so both paths must apply the same rule for
        // duplicates.
        EXPECT_EQ(fast->allKeys(), expected->allKeys()) << c.toStdString();
        // Written back the same way: what the reader took as needing no escapes really needs none.
        EXPECT_EQ(NSPropertyListSerialization::dataWithPropertyList(*fast),
                  NSPropertyListSerialization::dataWithPropertyList(*expected))
            << c.toStdString();
    }
    // The second-to-last case is the one with a byte-order mark inside a key and a value. That BOM
    // is ordinary text, so it must survive as U+FEFF and not be stripped like a leading one.
    const auto bom = NSPropertyListSerialization::stringDictionaryWithData(cases[std::size(cases) - 2]);
    EXPECT_EQ(bom->objectForKey(QString(QChar(0xFEFF)) + "key"), QString(QChar(0xFEFF)));
    // Case 3 holds "dup" twice. The key keeps its first position, ahead of "x", but takes the
    // later value "2".
    const auto dup = NSPropertyListSerialization::stringDictionaryWithData(cases[3]);
    EXPECT_EQ(dup->allKeys(), (QStringList{"dup", "x"}));
    EXPECT_EQ(dup->objectForKey("dup"), QStringLiteral("2"));
}

// XML has no form for U+0000: both writers refuse such a text instead of writing a file no reader reads back.
TEST(NSPropertyListSerializationXMLTest, WritersRefuseTextHoldingNul)
{
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // An empty result is how the writer signals refusal.
    EXPECT_TRUE(NSPropertyListSerialization::dataWithPropertyList(PlistValue(nul)).isEmpty());
    EXPECT_TRUE(NSPropertyListSerialization::dataWithPropertyList(PlistDictionary{{nul, "v"}}).isEmpty());
    StringDictionary dict;
    dict.setObject("1", "plain");
    // setObject is value then key, so this gives the value NUL under key "key"; the key-side case
    // follows after it is removed.
    dict.setObject(nul, "key");
    EXPECT_TRUE(NSPropertyListSerialization::dataWithPropertyList(dict).isEmpty());
    dict.removeObjectForKey("key");
    dict.setObject("value", nul);
    EXPECT_TRUE(NSPropertyListSerialization::dataWithPropertyList(dict).isEmpty());

    // Files keep what they held.
    QTemporaryDir dir;
    const QString path = dir.filePath("list.plist");
    StringDictionary good;
    good.setObject("1", "1");
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(good, path));
    // Both write modes must fail before touching the existing file.
    for (const bool atomically : {true, false}) {
        EXPECT_FALSE(NSPropertyListSerialization::writeToFile(dict, path, atomically));
        EXPECT_FALSE(NSPropertyListSerialization::writeToFile(PlistValue(nul), path, atomically));
        // The cache is cleared so the next read comes from disk and shows the file really still
        // holds good.
        NSPropertyListSerialization::clearCache();
        EXPECT_EQ(NSPropertyListSerialization::stringDictionaryWithContentsOfFile(path), good);
    }
    // No temporary or partial file may be left beside the target after a refused atomic write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"list.plist"});

    dict.removeObjectForKey(nul);
    // Without the NUL entry the same dictionary writes again, so the refusal came from that text
    // alone.
    EXPECT_FALSE(NSPropertyListSerialization::dataWithPropertyList(dict).isEmpty());
}

namespace {

// A dictionary of one string in the platform's layout: the fast reader's own shape.
QByteArray oneString(const QByteArray &key, const QByteArray &value)
{
    // The exact byte layout the writer produces for one pair, so a scanner tuned to that layout
    // sees its usual input.
    return plist("<dict>\n\t<key>" + key + "</key>\n\t<string>" + value + "</string>\n</dict>\n");
}

// The expected parse of a oneString document, as a general value.
PlistValue strings(const QString &key, const QString &value)
{
    return PlistDictionary{{key, value}};
}

// Keeps the table readable: raw UTF-8 bytes in the source become QStrings.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// What Python's plistlib makes of the same input, where it differs from the readers here.
enum class Plistlib { Agrees, ReadsIt, RefusesIt };

// One row of the reader table; value and writtenBack are compared to the general reader's results.
struct ReaderCase {
    const char *what;
    QByteArray xml;
    std::optional<PlistValue> value;                     // nothing: the file is refused
    std::optional<PlistValue> writtenBack = std::nullopt; // what the value reads as once written, when not itself
    Plistlib plistlib = Plistlib::Agrees;
};

// The smallest dictionary of strings, used where the test is about what surrounds the root.
const QByteArray kPair = "<dict><key>k</key><string>v</string></dict>";

std::vector<ReaderCase> readerCases()
{
    // U+FFFD is what the writer puts in place of characters XML cannot hold, so writtenBack values
    // are built with it.
    const QString fffd(QChar(0xFFFD));
    // Groups cover the platform layout and characters XML cannot hold, which are read as given but
    // written as U+FFFD. Further groups cover references to U+0000 or to no character, and text
    // around comments, processing instructions and CDATA. Others cover integers at the 64-bit
    // limits, entity rules, and malformed prolog, attributes, trailing content and "]]>". Where
    // plistlib is marked ReadsIt or RefusesIt, it parts ways with the readers here on that input
    // only.
    return {
        {"the platform's layout", oneString("13800000000", "13800000000"), strings("13800000000", "13800000000")},
        {"white space before <plist> without a declaration", "\n <plist>" + kPair + "</plist>", strings("k", "v")},

        // Characters XML cannot hold: files written before are read as they are; the writer puts U+FFFD instead.
        {"raw U+0001 in a string", oneString("k", "a\x01" "b"), strings("k", u("a\x01" "b")),
         strings("k", "a" + fffd + "b"), Plistlib::RefusesIt},
        {"raw U+001F in a key", oneString("k\x1f", "v"), strings(u("k\x1f"), "v"), strings("k" + fffd, "v"),
         Plistlib::RefusesIt},
        {"raw U+FFFE and U+FFFF", oneString("k", "\xEF\xBF\xBE\xEF\xBF\xBF"), strings("k", u("\uFFFE\uFFFF")),
         strings("k", fffd + fffd), Plistlib::RefusesIt},
        {"&#1; reads as the raw character does", oneString("k", "a&#1;b"), strings("k", u("a\x01" "b")),
         strings("k", "a" + fffd + "b"), Plistlib::RefusesIt},
        // Keys that differ only in such a character are one key once written; the later value stays.
        {"keys apart only by a raw control character",
         plist("<dict><key>a\x01</key><string>1</string><key>a\xEF\xBF\xBD</key><string>2</string></dict>"),
         PlistDictionary{{u("a\x01"), "1"}, {"a" + fffd, "2"}}, PlistDictionary{{"a" + fffd, "2"}},
         Plistlib::RefusesIt},
        {"tab, line feed, DEL and C1 characters", oneString("k", "\t\n\x7f\xC2\x85"), strings("k", u("\t\n\x7f\u0085"))},
        {"CR by reference, CR LF raw", oneString("k", "a&#13;b\r\nc\rd"), strings("k", u("a\rb\nc\nd"))},

        // References to U+0000 and to no character.
        {"&#0; in a string", oneString("k", "a&#0;b"), std::nullopt},
        {"&#x0; in a key", oneString("a&#x0;b", "v"), std::nullopt},
        {"&#00;", oneString("k", "&#00;"), std::nullopt},
        {"a surrogate by reference", oneString("k", "&#xD800;"), std::nullopt},
        {"beyond U+10FFFF", oneString("k", "&#x110000;"), std::nullopt},
        {"&#X41; (upper-case X)", oneString("k", "&#X41;"), std::nullopt},
        {"&#;", oneString("k", "&#;"), std::nullopt},
        {"references by number", oneString("k", "&#65;&#x42;&#x1F600;&#0000000067;"), strings("k", u("AB\U0001F600C"))},

        // Every character of a text, white space beside comments, processing instructions and CDATA included.
        {"CDATA between spaces", oneString("k", " <![CDATA[x]]> "), strings("k", " x ")},
        {"a comment after a space in a key", oneString(" <!--c-->k", "v"), strings(" k", "v")},
        {"a processing instruction between spaces", oneString("k", "a <?pi x?> b"), strings("k", "a  b")},
        {"white space and a comment only", oneString("k", "\n\t<!--c-->\n"), strings("k", "\n\t\n")},
        {"CDATA of white space between spaces", oneString("k", " <![CDATA[ ]]> "), strings("k", "   ")},
        {"an integer around a comment", plist("<integer> 4<!--c-->2 </integer>"), PlistValue(42)},

        // Integers span int64 and uint64.
        {"2^63", plist("<integer>9223372036854775808</integer>"), PlistValue(9223372036854775808ull)},
        {"2^64 - 1", plist("<integer>18446744073709551615</integer>"), PlistValue(18446744073709551615ull)},
        {"2^64 - 1 in hexadecimal", plist("<integer>0xFFFFFFFFFFFFFFFF</integer>"), PlistValue(18446744073709551615ull)},
        {"-2^63", plist("<integer>-9223372036854775808</integer>"), PlistValue(std::numeric_limits<long long>::min())},
        {"2^64", plist("<integer>18446744073709551616</integer>"), std::nullopt, std::nullopt, Plistlib::ReadsIt},
        {"-2^63 - 1", plist("<integer>-9223372036854775809</integer>"), std::nullopt, std::nullopt, Plistlib::ReadsIt},

        // Entities: the five predefined ones only.
        {"the predefined entities", oneString("k", "&amp;&lt;&gt;&quot;&apos;"), strings("k", "&<>\"'")},
        // plistlib drops a reference it cannot resolve when the DOCTYPE names an external subset.
        {"&nbsp; under the platform's DOCTYPE", oneString("k", "a&nbsp;b"), std::nullopt, std::nullopt,
         Plistlib::ReadsIt},
        {"&nbsp; without a DOCTYPE", "<plist><dict><key>k</key><string>a&nbsp;b</string></dict></plist>", std::nullopt},
        {"an entity the document declares", "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist><dict><key>k</key>"
                                            "<string>&e;</string></dict></plist>",
         std::nullopt},
        // plistlib refuses every entity declaration.
        {"an entity declared and not used", "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist>" + kPair + "</plist>",
         strings("k", "v"), std::nullopt, Plistlib::RefusesIt},

        // Malformed XML.
        {"text after </plist>", plist(kPair) + "x", std::nullopt},
        {"an element after </plist>", plist(kPair) + "<plist/>", std::nullopt},
        {"CDATA after </plist>", plist(kPair) + "<![CDATA[ ]]>", std::nullopt},
        {"a comment, a processing instruction and white space after </plist>",
         plist(kPair) + "<!--c--><?pi x?>\n\n", strings("k", "v")},
        {"two DOCTYPEs", "<!DOCTYPE plist><!DOCTYPE plist><plist>" + kPair + "</plist>", std::nullopt},
        {"a DOCTYPE after the root", "<plist>" + kPair + "</plist><!DOCTYPE plist>", std::nullopt},
        {"duplicate attributes on <plist>", "<plist version=\"1.0\" version=\"1.0\">" + kPair + "</plist>",
         std::nullopt},
        {"duplicate attributes on <string>", plist("<dict><key>k</key><string a='1' a='2'>v</string></dict>"),
         std::nullopt},
        {"'<' in an attribute value", "<plist version=\"1<0\">" + kPair + "</plist>", std::nullopt},
        {"a bare '&' in an attribute value", "<plist version=\"1&0\">" + kPair + "</plist>", std::nullopt},
        {"a reference in an attribute value", "<plist version=\"1&#46;0\">" + kPair + "</plist>", strings("k", "v")},
        {"a declaration without a version", "<?xml encoding=\"UTF-8\"?><plist>" + kPair + "</plist>", std::nullopt},
        {"a declaration out of order", "<?xml encoding=\"UTF-8\" version=\"1.0\"?><plist>" + kPair + "</plist>",
         std::nullopt},
        {"a declaration with an unknown attribute", "<?xml version=\"1.0\" x=\"1\"?><plist>" + kPair + "</plist>",
         std::nullopt},
        {"a declaration with standalone", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<plist>"
                                          + kPair + "</plist>",
         strings("k", "v")},
        {"white space before the declaration", " \n" + plist(kPair), std::nullopt},
        {"a byte-order mark before the declaration", "\xEF\xBB\xBF" + plist(kPair), strings("k", "v")},
        {"a byte-order mark and a space before the declaration", "\xEF\xBB\xBF " + plist(kPair), std::nullopt},
        {"a comment before the declaration", "<!--c-->" + plist(kPair), std::nullopt},
        {"a processing instruction before the declaration", "<?pi x?>" + plist(kPair), std::nullopt},
        {"a bare '&' in a string", oneString("k", "AT&T"), std::nullopt},
        {"'&' and a space", oneString("k", "a & b"), std::nullopt},
        {"']]>' in a string", oneString("k", "a]]>b"), std::nullopt},
        {"']]>' in a key", oneString("k]]>", "v"), std::nullopt},
        {"']]' and ']>' apart", oneString("k", "a]]b]>c"), strings("k", "a]]b]>c")},
    };
}

// True only when every value is a string under a dictionary root, the inputs the fast reader
// handles.
bool isDictionaryOfStrings(const PlistValue &v)
{
    return PlistPrivate::toStringDictionary(v).has_value();
}

} // namespace

// Each input either reads, as the given value, or is refused: by the general reader, by the fast string-dictionary
// reader (whole, from a file in pieces, and through the public reader, which falls back to the general one), and
// what is read, written and read again gives the value (or what the writer makes of it). Python's plistlib reads
// every file written, to the same value as it reads the input, and refuses or reads the inputs as noted.
TEST(NSPropertyListSerializationXMLTest, ReadersAgreeOnEveryInput)
{
    // Each case produces one input file and one output path, and the Python run at the end reads
    // them in pairs.
    const std::vector<ReaderCase> cases = readerCases();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList args;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ReaderCase &c = cases[i];
        SCOPED_TRACE(c.what);
        // Comparing optionals checks refusal and value in one expectation: nullopt on both sides
        // means the file was refused, as the table requires.
        EXPECT_EQ(NSPropertyListSerialization::propertyListWithData(c.xml), c.value);

        // The fast reader: it reads a dictionary of strings as the general reader does, or leaves it to that one.
        const bool ofStrings = c.value && isDictionaryOfStrings(*c.value);
        // For anything not a dictionary of strings, every string-dictionary reader must give
        // nothing.
        const auto expected = ofStrings ? PlistPrivate::toStringDictionary(*c.value) : std::nullopt;
        bool unsupported = false;
        // The scanner may decline an input it does not handle, setting unsupported. Only a result
        // it actually returns must equal the expected one; declining is not checked here.
        if (const auto fast = PlistPrivate::scanStringDictionaryXML(c.xml, unsupported)) {
            EXPECT_EQ(fast, expected);
        }
        // The public reader falls back to the general one when the scanner declines, so it must
        // always give the expected answer.
        EXPECT_EQ(NSPropertyListSerialization::stringDictionaryWithData(c.xml), expected);
        const QString input = dir.filePath(QStringLiteral("in%1.plist").arg(i));
        ASSERT_TRUE(plisttest::writeAll(input, c.xml));
        // Read from a file too, which can hand the data to the reader in pieces rather than whole.
        EXPECT_EQ(NSPropertyListSerialization::stringDictionaryWithContentsOfFile(input), expected);
        EXPECT_EQ(NSPropertyListSerialization::propertyListWithContentsOfFile(input), c.value);
        args << input;

        // Written and read again.
        const QString output = dir.filePath(QStringLiteral("out%1.plist").arg(i));
        // Only values that read are written. A refused input leaves its output path absent, which
        // the script reports as not found rather than refused.
        if (c.value) {
            // Most values read back as themselves. Cases with characters XML cannot hold give
            // writtenBack, which is what they become once those characters are replaced.
            const PlistValue back = c.writtenBack.value_or(*c.value);
            const QByteArray written = NSPropertyListSerialization::dataWithPropertyList(*c.value);
            const auto again = NSPropertyListSerialization::propertyListWithData(written);
            ASSERT_TRUE(again) << written.toStdString();
            EXPECT_EQ(*again, back);
            if (expected) {
                // For a dictionary of strings, the string writer must match the general writer's
                // bytes for the same content.
                EXPECT_EQ(NSPropertyListSerialization::dataWithPropertyList(*expected), written);
                EXPECT_EQ(NSPropertyListSerialization::stringDictionaryWithData(written),
                          PlistPrivate::toStringDictionary(back));
            }
            ASSERT_TRUE(plisttest::writeAll(output, written));
        }
        // Added even when nothing was written, so inputs and outputs stay paired in the argument
        // list.
        args << output;
    }

    // plistlib, told the files are XML (it would otherwise judge the form by the first bytes alone): "read" or
    // "refused" for each input; each file written must read, to the input's value when plistlib reads the input.
    const auto r = plisttest::runPython(dir, R"PY(
import plistlib, sys
def load(path):
    try:
        with open(path, "rb") as f:
            return True, plistlib.load(f, fmt=plistlib.FMT_XML)
    except FileNotFoundError:
        return None, None
    except Exception as e:
        return False, e
paths = sys.argv[1:]
for i in range(0, len(paths), 2):
    read, value = load(paths[i])
    out_read, out_value = load(paths[i + 1])
    verdict = "read" if read else "refused"
    if out_read is False:
        verdict += " written-refused:%r" % (out_value,)
    elif out_read and read and out_value != value:
        verdict += " written-differs:%r!=%r" % (out_value, value)
    print(verdict)
)PY",
                                         args);
    ASSERT_EQ(r.status, 0) << r.output;
    // The script prints one verdict per pair. A line with anything after "read" or "refused" fails
    // the comparison below, so write-back problems surface too.
    const QStringList verdicts = QString::fromStdString(r.output).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(verdicts.size(), qsizetype(cases.size())) << r.output;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ReaderCase &c = cases[i];
        const bool weRead = c.value.has_value();
        // With Agrees, plistlib should read the input exactly when the readers here do. Otherwise
        // the table says which way it goes.
        const bool theyRead = c.plistlib == Plistlib::Agrees ? weRead : c.plistlib == Plistlib::ReadsIt;
        EXPECT_EQ(verdicts[qsizetype(i)].toStdString(), theyRead ? "read" : "refused") << c.what;
    }
}

// Characters XML 1.0 cannot hold (control characters other than tab, line feed and CR, U+FFFE, U+FFFF, a
// surrogate without its other half) are written as U+FFFD by both writers, wherever the text came from; what is
// written is read by plistlib.
TEST(NSPropertyListSerializationXMLTest, WritersReplaceCharactersXMLCannotHold)
{
    const QString fffd(QChar(0xFFFD));
    // Cases are C0 controls other than tab, LF and CR, then the two noncharacters U+FFFE and
    // U+FFFF. Next come a high and a low surrogate each left alone, a pair in reversed order, and
    // a lone high surrogate. The last case holds characters that are allowed, among them DEL, a C1
    // control, U+FFFD itself and a proper pair, and it must pass unchanged.
    const std::pair<QString, QString> cases[] = {
        {u("a\x01" "b\x08" "c\x0b" "d\x0c" "e\x1f"), "a" + fffd + "b" + fffd + "c" + fffd + "d" + fffd + "e" + fffd},
        {u("\uFFFE\uFFFFx"), fffd + fffd + "x"},
        {QString(QChar(0xD800)) + "x" + QChar(0xDC00), fffd + "x" + fffd},
        {QString(QChar(0xDE00)) + QChar(0xD83D), fffd + fffd},
        {QString(QChar(0xD83D)), fffd},
        {u("\t\n\r \x7f\u0085\uFFFD\U0001F600 <&>"), u("\t\n\r \x7f\u0085\uFFFD\U0001F600 <&>")},
    };
    QTemporaryDir dir;
    QStringList args;
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        StringDictionary dict;
        // The same text as key and value, so both positions are checked by one write.
        dict.setObject(text, text);
        const QByteArray fromDictionary = NSPropertyListSerialization::dataWithPropertyList(dict);
        const QByteArray fromValue = NSPropertyListSerialization::dataWithPropertyList(PlistValue(strings(text, text)));
        EXPECT_EQ(fromDictionary, fromValue);
        // A bare string inside an array goes through the general writer's own path for string
        // elements, not dictionary values.
        const QByteArray array = NSPropertyListSerialization::dataWithPropertyList(PlistValue(PlistArray{text}));
        for (const QByteArray &written : {fromDictionary, array}) {
            ASSERT_FALSE(written.isEmpty());
            // No written byte may be a control other than tab or LF. So the raw CR in the last
            // case must come out escaped, not as a literal 0x0D.
            for (char c : written)
                EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') << int(c);
            // These are the UTF-8 forms of U+FFFE and U+FFFF, which must have been replaced.
            EXPECT_FALSE(written.contains("\xEF\xBF\xBE") || written.contains("\xEF\xBF\xBF"));
        }
        StringDictionary expectedDictionary;
        expectedDictionary.setObject(expected, expected);
        EXPECT_EQ(NSPropertyListSerialization::stringDictionaryWithData(fromDictionary), expectedDictionary);
        EXPECT_EQ(NSPropertyListSerialization::propertyListWithData(array), PlistValue(PlistArray{expected}));
        // Files are numbered by how many have been added, so the script sees them in case order.
        const QString path = dir.filePath(QStringLiteral("w%1.plist").arg(args.size()));
        ASSERT_TRUE(NSPropertyListSerialization::writeToFile(dict, path));
        args << path;
    }
    // For each file, the script prints False if key and value differ. Otherwise it prints the
    // value's UTF-16 little-endian bytes in hex, which shows surrogates and U+FFFD exactly.
    const auto r = plisttest::runPython(dir, R"PY(
import plistlib, sys
for path in sys.argv[1:]:
    with open(path, "rb") as f:
        d = plistlib.load(f)
    (k, v), = d.items()
    print(k == v and v.encode("utf-16-le", "surrogatepass").hex())
)PY",
                                        args);
    ASSERT_EQ(r.status, 0) << r.output;
    QStringList expectedLines;
    // Builds the matching line for each case from the expected text's UTF-16 code units, as bytes
    // in memory order, rendered as hex.
    for (const auto &[text, expected] : cases)
        expectedLines << QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(expected.utf16()),
                                                        expected.size() * 2)
                                                 .toHex());
    EXPECT_EQ(QString::fromStdString(r.output).split('\n', Qt::SkipEmptyParts), expectedLines);
}
