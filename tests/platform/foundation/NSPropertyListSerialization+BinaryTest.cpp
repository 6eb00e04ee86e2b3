// Interoperability with Python's plistlib (/usr/bin/python3): its XML and binary files read here, and files
// written here read back unchanged there.

#include "platform/foundation/NSPropertyListSerialization.h"

#include "PlistTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using plisttest::runPython;

namespace {

// Every value kind, nested, with keys out of sorted order; plistlib must keep that order when writing.
const char kSample[] = R"PY(
import datetime, plistlib, sys
sample = {
    "zeta": "last letter first",
    "text": "广东省-深圳市 <&> \U0001F600",
    "empty": "",
    "int": 13800000000,
    "neg": -42,
    "big": 9223372036854775807,
    "real": 2.5,
    "true": True,
    "false": False,
    "date": datetime.datetime(2024, 2, 29, 12, 34, 56),
    "data": bytes(range(256)),
    "array": ["a", 1, [True], {}],
    "dict": {"b": "2", "a": {"nested": []}},
}
)PY";

// Mirrors kSample in C++ so both directions of the tests compare against one shape. Keys are
// listed in the same unsorted order, which the tests check explicitly.
PlistValue expectedSample()
{
    // Shared by the "dict" entry below; an empty PlistArray must compare equal to plistlib's empty
    // list.
    PlistDictionary nested{{"nested", PlistArray{}}};
    QByteArray bytes;
    // Every byte value from 0 to 255, as bytes(range(256)) produces on the Python side, so no byte
    // is treated specially in either data encoding.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return PlistDictionary{
        {"zeta", "last letter first"},
        {"text", QString::fromUtf8("广东省-深圳市 <&> \U0001F600")},
        {"empty", ""},
        {"int", 13800000000LL},
        {"neg", -42},
        {"big", 9223372036854775807LL},
        {"real", 2.5},
        {"true", true},
        {"false", false},
        {"date", PlistDate::fromUnixSeconds(1709210096)},
        {"data", bytes},
        {"array", PlistArray{PlistValue("a"), PlistValue(1), PlistValue(PlistArray{true}), PlistValue(PlistDictionary())}},
        {"dict", PlistDictionary{{"b", "2"}, {"a", nested}}},
    };
}

} // namespace

TEST(NSPropertyListSerializationBinaryTest, ReadsWhatPlistlibWrites)
{
    QTemporaryDir dir;
    const QString xml = dir.filePath("sample.xml.plist");
    const QString binary = dir.filePath("sample.bin.plist");
    // sort_keys=False is needed, or plistlib would write the keys sorted and the order checks
    // below could not fail. The script writes XML to the first argument and binary to the second.
    const auto r = runPython(dir,
                             QByteArray(kSample) + R"PY(
for path, fmt in ((sys.argv[1], plistlib.FMT_XML), (sys.argv[2], plistlib.FMT_BINARY)):
    with open(path, "wb") as f:
        plistlib.dump(sample, f, fmt=fmt, sort_keys=False)
)PY",
                             {xml, binary});
    // ASSERT rather than EXPECT: with no files written, every later read would fail for an
    // unrelated reason. The script's output is shown to explain the failure.
    ASSERT_EQ(r.status, 0) << r.output;
    const PlistValue expected = expectedSample();
    for (const QString &path : {xml, binary}) {
        const auto value = NSPropertyListSerialization::propertyListWithContentsOfFile(path);
        ASSERT_TRUE(value) << path.toStdString();
        EXPECT_EQ(*value, expected) << path.toStdString();
        // Key order is compared on its own, so a reader that kept the content but not the order of
        // the file still fails.
        EXPECT_EQ(value->toDictionary().allKeys(), expected.toDictionary().allKeys()) << path.toStdString();
        EXPECT_EQ(value->toDictionary().find("dict")->toDictionary().allKeys(), (QStringList{"b", "a"}));
        // 13800000000 must stay an integer and 2.5 a real after reading. Type confusion in either
        // direction is caught here even if the values compare equal.
        EXPECT_TRUE(value->toDictionary().find("int")->isInteger());
        EXPECT_TRUE(value->toDictionary().find("real")->isReal());
        // The sample holds numbers, dates and containers, so the string-dictionary reader must
        // refuse it rather than return a partial dictionary.
        EXPECT_FALSE(NSPropertyListSerialization::stringDictionaryWithContentsOfFile(path)) << path.toStdString();
    }
}

TEST(NSPropertyListSerializationBinaryTest, PlistlibReadsWhatIsWrittenHere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ours.plist");
    // Writes in whatever format writeToFile uses by default. plistlib.load detects the format
    // itself, so either form is accepted by the script.
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(expectedSample(), path));
    const auto r = runPython(dir,
                             QByteArray(kSample) + R"PY(
with open(sys.argv[1], "rb") as f:
    loaded = plistlib.load(f)
if loaded != sample:
    print("differs:", {k: (loaded.get(k), v) for k, v in sample.items() if loaded.get(k) != v})
    sys.exit(1)
if list(loaded) != list(sample) or list(loaded["dict"]) != ["b", "a"]:
    print("order:", list(loaded))
    sys.exit(2)
if not isinstance(loaded["real"], float) or not isinstance(loaded["int"], int):
    sys.exit(3)
)PY",
                             {path});
    // The script's exit code tells which check failed: 1 for differing content, 2 for key order at
    // the top level or in "dict", 3 for int and float kinds. Its printed output is attached here.
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(NSPropertyListSerializationBinaryTest, StringDictionariesCrossBothWays)
{
    QTemporaryDir dir;
    const QString theirs = dir.filePath("theirs.plist");
    const QString ours = dir.filePath("ours.plist");
    // Keys are generated in descending order, so sorted and insertion order differ. The empty key,
    // a key holding tab and newline, and an empty value cover the edge cases. The same dictionary
    // is written as XML to theirs and as binary to ours + ".bin".
    const auto r = runPython(dir, R"PY(
import plistlib, sys
d = {}
for i in range(5000, 0, -1):
    k = str(13900000000 + i * 37)
    d[k] = k
d["广东省"] = "深圳市 & <东莞>"
d[""] = "empty key"
d["tab\tnew\nline"] = ""
with open(sys.argv[1], "wb") as f:
    plistlib.dump(d, f, sort_keys=False)
with open(sys.argv[2], "wb") as f:
    plistlib.dump(d, f, fmt=plistlib.FMT_BINARY, sort_keys=False)
)PY",
                             {theirs, ours + ".bin"});
    ASSERT_EQ(r.status, 0) << r.output;

    const auto fromXml = NSPropertyListSerialization::stringDictionaryWithContentsOfFile(theirs);
    const auto fromBinary = NSPropertyListSerialization::stringDictionaryWithContentsOfFile(ours + ".bin");
    ASSERT_TRUE(fromXml);
    ASSERT_TRUE(fromBinary);
    // 5000 generated keys plus the three written by hand.
    EXPECT_EQ(fromXml->count(), 5003);
    // The first two keys must be the first two the script wrote: i = 5000 gives 13900000000 +
    // 185000 = 13900185000, and i = 4999 gives 13900184963. This shows the reader kept file order
    // rather than sorting.
    EXPECT_EQ(fromXml->firstKeys(2), (QStringList{QString::number(13900000000LL + 5000 * 37),
                                                  QString::number(13900000000LL + 4999 * 37)}));
    EXPECT_EQ(fromXml->objectForKey(QString::fromUtf8("广东省")), QString::fromUtf8("深圳市 & <东莞>"));
    // Both forms of one dictionary must read identically, in content and then in order.
    EXPECT_EQ(*fromXml, *fromBinary);
    EXPECT_EQ(fromXml->allKeys(), fromBinary->allKeys());

    // Writes to ours, a different file from ours + ".bin", so the script below compares a file
    // written here against the one plistlib wrote.
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(*fromXml, ours));
    // Exits 0 only if plistlib reads both files as equal and with the same key order.
    const auto back = runPython(dir, R"PY(
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    a = plistlib.load(f)
with open(sys.argv[2], "rb") as f:
    b = plistlib.load(f)
sys.exit(0 if a == b and list(a) == list(b) else 1)
)PY",
                                {theirs, ours});
    EXPECT_EQ(back.status, 0) << back.output;
}

namespace {

// A binary property list from its objects (marker bytes and payload each), one-byte references and offsets; the
// top object is the first.
QByteArray binaryPlist(const std::vector<QByteArray> &objects)
{
    // The eight-byte magic of the binary format. Objects follow it directly, so the first object
    // starts at offset 8.
    QByteArray out("bplist00");
    QByteArray offsets;
    for (const QByteArray &o : objects) {
        // Each offset is stored in a single byte, so a file built here must stay under 256 bytes
        // and hold at most 255 objects.
        offsets.append(char(out.size()));
        out.append(o);
    }
    // Recorded before the offsets are appended, because the trailer must point at where the table
    // begins.
    const auto tableOffset = out.size();
    out.append(offsets);
    // The 32-byte trailer of the bplist00 format. Byte 6 is the offset size and byte 7 the
    // reference size, both set to one. The object count and offset-table offset are eight-byte
    // big-endian fields, so only their low bytes, 15 and 31, are filled. The top-object field
    // stays zero, which makes the first object the root.
    QByteArray trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = char(objects.size());
    trailer[31] = char(tableOffset);
    return out + trailer;
}

} // namespace

TEST(NSPropertyListSerializationBinaryTest, MalformedFilesGiveNothing)
{
    // Only the first case is given as raw hex; the others are built with binaryPlist.
    const auto hex = [](const char *h) { return QByteArray::fromHex(h); };
    const std::pair<const char *, QByteArray> cases[] = {
        // A key of two UTF-16 units, the second U+0000.
        {"key holding U+0000",
         hex("62706c6973743030d101026200e900005176080b100000000000000101000000000000000300000000000000000000000000000012")},
        {"ASCII string holding NUL", binaryPlist({QByteArray("\xd1\x01\x02", 3), QByteArray("\x52" "a\0", 3),
                                                  QByteArray("\x51v", 2)})},
        {"array holding itself", binaryPlist({QByteArray("\xa1\x00", 2)})},
        {"cycle through a dictionary", binaryPlist({QByteArray("\xa1\x01", 2), QByteArray("\xd1\x02\x00", 3),
                                                    QByteArray("\x51k", 2)})},
        {"reference past the objects", binaryPlist({QByteArray("\xa1\x05", 2)})},
        {"dictionary key not a string", binaryPlist({QByteArray("\xd1\x01\x01", 3), QByteArray("\x10\x07", 2)})},
        {"string longer than the file", binaryPlist({QByteArray("\x5f\x13\x7f" "abc", 6)})},
        {"length of a wrong kind", binaryPlist({QByteArray("\x4f\x51\x61", 3)})},
        {"integer cut short", binaryPlist({QByteArray("\x13\x01\x02", 3)})},
        {"unknown marker", binaryPlist({QByteArray("\x90", 1)})},
        {"trailer only", QByteArray("bplist00") + QByteArray(32, '\0')},
        {"header only", "bplist00"},
    };
    // Both readers must refuse each case. A reader that returned a truncated or partly filled
    // value would fail here, as would one that crashed.
    for (const auto &[what, data] : cases) {
        EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(data)) << what;
        EXPECT_FALSE(NSPropertyListSerialization::stringDictionaryWithData(data)) << what;
    }
    // The same shapes, sound, do read.
    const auto sound = NSPropertyListSerialization::stringDictionaryWithData(
        binaryPlist({QByteArray("\xd1\x01\x02", 3), QByteArray("\x62\x00\xe9\x00\x41", 5), QByteArray("\x51v", 2)}));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->objectForKey(QString::fromUtf8("éA")), QStringLiteral("v"));
}

// Forty levels of an array holding the next level twice describe 2^40 leaves; shared objects are read once.
TEST(NSPropertyListSerializationBinaryTest, SharedObjectsAreReadOnce)
{
    // Object i (0 to 39) is an array whose two references both point to object i + 1. Object 40,
    // the string "x", is the single leaf.
    std::vector<QByteArray> objects;
    constexpr int kLevels = 40;
    for (int i = 0; i < kLevels; ++i)
        objects.push_back(QByteArray("\xa2") + char(i + 1) + char(i + 1));
    objects.push_back(QByteArray("\x51x", 2));
    const auto value = NSPropertyListSerialization::propertyListWithData(binaryPlist(objects));
    ASSERT_TRUE(value);
    // Walks down through the second element at each level. Forty steps must land on the leaf
    // string, which shows the nesting was rebuilt level by level.
    const PlistValue *v = &*value;
    for (int i = 0; i < kLevels; ++i) {
        ASSERT_TRUE(v->isArray());
        ASSERT_EQ(v->toArray().size(), 2u);
        v = &v->toArray()[1];
    }
    EXPECT_EQ(*v, PlistValue("x"));
}

// Integers from 2^63 to 2^64 - 1, which plistlib writes as 16-byte integers in the binary form, read as the
// unsigned values they are in both forms and are written back as such; a 16-byte integer beyond 64 bits is
// refused rather than cut to its low half.
TEST(NSPropertyListSerializationBinaryTest, IntegersBeyondInt64ReadAsTheirValues)
{
    QTemporaryDir dir;
    const QString xml = dir.filePath("big.xml.plist");
    const QString binary = dir.filePath("big.bin.plist");
    // The six values cover both ends of the signed and unsigned 64-bit ranges, plus -1 and a small
    // positive number. The script text is reused so that the write-back check below compares
    // against the very same list.
    const char sample[] = R"PY(
import plistlib, sys
sample = [2**63, 2**64 - 1, -2**63, 2**63 - 1, -1, 255]
)PY";
    const auto r = runPython(dir, QByteArray(sample) + R"PY(
for path, fmt in ((sys.argv[1], plistlib.FMT_XML), (sys.argv[2], plistlib.FMT_BINARY)):
    with open(path, "wb") as f:
        plistlib.dump(sample, f, fmt=fmt)
)PY",
                             {xml, binary});
    ASSERT_EQ(r.status, 0) << r.output;
    // The first two values exceed INT64_MAX and are given as unsigned literals. The rest are
    // signed, so equality also checks that each value kept its signedness.
    const PlistValue expected(PlistArray{9223372036854775808ull, 18446744073709551615ull,
                                         std::numeric_limits<long long>::min(), 9223372036854775807ll, -1, 255});
    const QString ours = dir.filePath("ours.plist");
    for (const QString &path : {xml, binary}) {
        SCOPED_TRACE(path.toStdString());
        const auto value = NSPropertyListSerialization::propertyListWithContentsOfFile(path);
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, expected);
        // 2^64 - 1 has no exact double, so the literal rounds to 2^64 as a double. The check is
        // that the conversion goes through the unsigned value and not a negative reinterpretation
        // of its bits.
        EXPECT_EQ(value->toArray()[1].toReal(), 18446744073709551615.0);
        // The same output file is overwritten for each input form. The script then checks that
        // what this code wrote reads in plistlib as the original list.
        ASSERT_TRUE(NSPropertyListSerialization::writeToFile(*value, ours));
        const auto back = runPython(dir, QByteArray(sample) + R"PY(
with open(sys.argv[1], "rb") as f:
    loaded = plistlib.load(f)
print(loaded)
sys.exit(0 if loaded == sample else 1)
)PY",
                                    {ours});
        EXPECT_EQ(back.status, 0) << back.output;
    }

    // Builds a file whose root is a 16-byte integer, with marker 0x14 followed by the given
    // sixteen big-endian payload bytes.
    const auto sixteen = [](const char *hex) {
        return binaryPlist({QByteArray("\x14") + QByteArray::fromHex(hex)});
    };
    // High half zero and low half all ones is 2^64 - 1, which fits the unsigned range.
    EXPECT_EQ(NSPropertyListSerialization::propertyListWithData(sixteen("0000000000000000ffffffffffffffff")),
              PlistValue(18446744073709551615ull));
    // High half all ones with low half 0x8000000000000000 is the 128-bit sign extension of
    // INT64_MIN, so it reads as that signed value.
    EXPECT_EQ(NSPropertyListSerialization::propertyListWithData(sixteen("ffffffffffffffff8000000000000000")),
              PlistValue(std::numeric_limits<long long>::min()));
    // High half 1 is 2^64, which is beyond both 64-bit ranges and must not be cut to its low half
    // of zero.
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(sixteen("00000000000000010000000000000000")));
    // All-ones high half over a low half of zero is -2^64, below INT64_MIN.
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(sixteen("ffffffffffffffff0000000000000000")));
    // A set top bit with everything else zero is -2^127, far outside both ranges.
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(sixteen("80000000000000000000000000000000")));
}
