#include "platform/foundation/NSPropertyListSerialization.h"

#include "platform/foundation/NSPropertyListSerialization_p.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

namespace {

const QByteArray kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\">\n";

QByteArray plist(const QByteArray &body)
{
    return kHeader + body + "</plist>\n";
}

std::optional<PlistValue> parse(const QByteArray &xml)
{
    return NSPropertyListSerialization::propertyListWithData(xml);
}

} // namespace

TEST(NSPropertyListSerializationXMLTest, WritesThePlatformLayout)
{
    PlistDictionary inner;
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
    EXPECT_EQ(NSPropertyListSerialization::dataWithPropertyList(PlistValue(root)).toStdString(),
              expected.toStdString());
    EXPECT_EQ(NSPropertyListSerialization::dataWithPropertyList(PlistValue(PlistDictionary())),
              plist("<dict/>\n"));

    const auto back = parse(expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toDictionary(), root);
    EXPECT_EQ(back->toDictionary().allKeys(), root.allKeys());
}

TEST(NSPropertyListSerializationXMLTest, StringDictionaryWriterMatchesTheGeneralWriter)
{
    StringDictionary d;
    d.setObject(QStringLiteral("13800000000"), QStringLiteral("13800000000"));
    d.setObject(QString::fromUtf8("广东省-深圳市"), QStringLiteral("1380000"));
    d.setObject(QStringLiteral("a&b<c>\r\n"), QString::fromUtf8("caf\u00e9"));
    d.setObject(QString(), QStringLiteral("\U0001F600"));
    PlistDictionary general;
    for (const auto &[k, v] : d)
        general.setObject(v, k);
    EXPECT_EQ(NSPropertyListSerialization::dataWithPropertyList(d),
              NSPropertyListSerialization::dataWithPropertyList(PlistValue(general)));
    EXPECT_EQ(NSPropertyListSerialization::dataWithPropertyList(StringDictionary()), plist("<dict/>\n"));
}

TEST(NSPropertyListSerializationXMLTest, ReadsEveryKindAndDecodesText)
{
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
    EXPECT_EQ(d.stringForKey("crlf"), QStringLiteral("a\nb"));
    EXPECT_EQ(d.find("int")->toInteger(), -12);
    EXPECT_TRUE(d.find("int")->isInteger());
    EXPECT_EQ(d.find("hex")->toInteger(), 31);
    EXPECT_EQ(d.find("big")->toInteger(), INT64_MAX);
    EXPECT_EQ(d.find("real")->toReal(), -2500.0);
    EXPECT_TRUE(d.find("real")->isReal());
    EXPECT_TRUE(std::isinf(d.find("inf")->toReal()));
    EXPECT_EQ(*d.find("t"), PlistValue(true));
    EXPECT_EQ(*d.find("f"), PlistValue(false));
    // 2024-02-29T12:34:56Z is 1709210096 s after 1970.
    EXPECT_EQ(d.find("date")->toDate(), PlistDate::fromUnixSeconds(1709210096));
    EXPECT_EQ(d.find("data")->toData(), QByteArray("hello"));
    const PlistArray &nested = d.find("nested")->toArray();
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].toDictionary().find("k")->toArray()[0].toString(), QStringLiteral("v"));
    EXPECT_EQ(d.allKeys().first(), QStringLiteral("entities"));
    EXPECT_EQ(d.allKeys().last(), QStringLiteral("nested"));
}

TEST(NSPropertyListSerializationXMLTest, DatesRoundTripAcrossEras)
{
    for (double unix : {-2208988800.0, 0.0, 978307200.0, 951782400.0, 4102444799.0}) {
        const PlistValue date(PlistDate::fromUnixSeconds(unix));
        const auto back = parse(NSPropertyListSerialization::dataWithPropertyList(date));
        ASSERT_TRUE(back) << unix;
        EXPECT_EQ(back->toDate().unixSeconds(), unix);
    }
}

TEST(NSPropertyListSerializationXMLTest, RejectsMalformedInput)
{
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
    for (const QByteArray &c : cases) {
        EXPECT_FALSE(parse(c)) << c.toStdString();
        EXPECT_FALSE(NSPropertyListSerialization::stringDictionaryWithData(c)) << c.toStdString();
    }
}

TEST(NSPropertyListSerializationXMLTest, StringDictionaryNeedsADictionaryOfStrings)
{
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
              "<key>line\nfeed</key><string>a]]>b</string></dict>"),
        plist("<dict><key>\xEF\xBB\xBFkey</key><string>\xEF\xBB\xBF</string></dict>"),
        "<!DOCTYPE plist PUBLIC 'a>b' \"c>'d\"><plist><dict><key>a</key><string>1</string></dict></plist>",
    };
    for (const QByteArray &c : cases) {
        const auto general = PlistPrivate::parseXML(c);
        ASSERT_TRUE(general) << c.toStdString();
        const auto expected = PlistPrivate::toStringDictionary(*general);
        const auto fast = NSPropertyListSerialization::stringDictionaryWithData(c);
        ASSERT_TRUE(expected) << c.toStdString();
        ASSERT_TRUE(fast) << c.toStdString();
        EXPECT_EQ(*fast, *expected) << c.toStdString();
        EXPECT_EQ(fast->allKeys(), expected->allKeys()) << c.toStdString();
        // Written back the same way: what the reader took as needing no escapes really needs none.
        EXPECT_EQ(NSPropertyListSerialization::dataWithPropertyList(*fast),
                  NSPropertyListSerialization::dataWithPropertyList(*expected))
            << c.toStdString();
    }
    const auto bom = NSPropertyListSerialization::stringDictionaryWithData(cases[std::size(cases) - 2]);
    EXPECT_EQ(bom->objectForKey(QString(QChar(0xFEFF)) + "key"), QString(QChar(0xFEFF)));
    const auto dup = NSPropertyListSerialization::stringDictionaryWithData(cases[3]);
    EXPECT_EQ(dup->allKeys(), (QStringList{"dup", "x"}));
    EXPECT_EQ(dup->objectForKey("dup"), QStringLiteral("2"));
}

// XML has no form for U+0000: both writers refuse such a text instead of writing a file no reader reads back.
TEST(NSPropertyListSerializationXMLTest, WritersRefuseTextHoldingNul)
{
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_TRUE(NSPropertyListSerialization::dataWithPropertyList(PlistValue(nul)).isEmpty());
    EXPECT_TRUE(NSPropertyListSerialization::dataWithPropertyList(PlistDictionary{{nul, "v"}}).isEmpty());
    StringDictionary dict;
    dict.setObject("1", "plain");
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
    for (const bool atomically : {true, false}) {
        EXPECT_FALSE(NSPropertyListSerialization::writeToFile(dict, path, atomically));
        EXPECT_FALSE(NSPropertyListSerialization::writeToFile(PlistValue(nul), path, atomically));
        NSPropertyListSerialization::clearCache();
        EXPECT_EQ(NSPropertyListSerialization::stringDictionaryWithContentsOfFile(path), good);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"list.plist"});

    dict.removeObjectForKey(nul);
    EXPECT_FALSE(NSPropertyListSerialization::dataWithPropertyList(dict).isEmpty());
}
