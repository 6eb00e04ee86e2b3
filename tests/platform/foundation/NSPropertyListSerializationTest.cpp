/*
 * Tests the property-list reader and writer against files in a fresh temporary folder. The checks
 * cover a content digest that gives the same value however its input is split, readers that return
 * nothing for missing, unparsable or wrongly shaped files, and key order kept through a write and
 * read. They also cover a piece-by-piece reader for large files that must agree with the general
 * XML parser, atomic writes through a temporary file, and a read cache that must notice outside
 * edits. Each fixture test starts with an empty cache and ends with the cache switched back on.
 */
#include "platform/foundation/NSPropertyListSerialization.h"

#include "platform/foundation/NSPropertyListSerialization_p.h"

#include "PlistTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using plisttest::readAll;
using plisttest::writeAll;

namespace {

class NSPropertyListSerializationTest : public ::testing::Test {
protected:
    // Cached entries from an earlier test must not answer this test's reads.
    void SetUp() override { NSPropertyListSerialization::clearCache(); }
    // Some tests switch the cache off; switching it back on keeps later tests running with it.
    void TearDown() override { NSPropertyListSerialization::setCacheEnabled(true); }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Hidden entries are listed too, so a temporary file left beside the target shows up even if
    // its name starts with a dot.
    QStringList folderNames() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    // Rewrites the file in place (same inode, same size), the way a careless outside writer would.
    static void overwriteInPlace(const QString &p, const QByteArray &bytes)
    {
        // O_WRONLY without O_TRUNC keeps the same file and inode, and pwrite at offset 0 covers it
        // only fully when the new bytes are as long as the old ones.
        const int fd = ::open(p.toUtf8().constData(), O_WRONLY);
        // A fatal assertion here returns from this helper only; the calling test goes on.
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
        ::close(fd);
    }

    // Each test gets its own folder, removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

// Every caller passes a three-letter value, so outputs for different values have the same length,
// which overwriteInPlace needs.
QByteArray sandboxXml(const QString &value)
{
    StringDictionary d{{"13800000000", value}};
    return NSPropertyListSerialization::dataWithPropertyList(d);
}

} // namespace

// The input is the decimal text of i * 7919 for i from 0 to 999, fed in steps of 1 to 100 bytes,
// most of which do not divide the length.
TEST(ContentDigestTest, SameHoweverTheBytesAreSplit)
{
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += QByteArray::number(i * 7919);
    const std::uint64_t whole = PlistPrivate::digestOf(bytes);
    for (std::size_t step : {1, 3, 7, 8, 31, 32, 33, 100}) {
        PlistPrivate::ContentDigest d;
        // The last piece is cut to what remains by the min below.
        for (qsizetype at = 0; at < bytes.size(); at += qsizetype(step))
            d.add(bytes.constData() + at, std::size_t(std::min<qsizetype>(qsizetype(step), bytes.size() - at)));
        EXPECT_EQ(d.result(), whole) << step;
    }
    QByteArray changed = bytes;
    // Swapping between '1' and '2' guarantees the byte really changes.
    changed[1234] = changed[1234] == '1' ? '2' : '1';
    EXPECT_NE(PlistPrivate::digestOf(changed), whole);
    // One trailing zero byte must change the digest, so trailing zeros are not ignored.
    EXPECT_NE(PlistPrivate::digestOf(bytes + '\0'), whole);
    // The empty input and a single zero byte must differ as well.
    EXPECT_NE(PlistPrivate::digestOf(QByteArray()), PlistPrivate::digestOf(QByteArray(1, '\0')));
}

TEST_F(NSPropertyListSerializationTest, ReadersGiveNothingForMissingBadOrWrongRootFiles)
{
    writeAll(path("garbage.plist"), "not a property list at all");
    writeAll(path("array.plist"), NSPropertyListSerialization::dataWithPropertyList(PlistValue(PlistArray{"a"})));
    writeAll(path("mixed.plist"),
             NSPropertyListSerialization::dataWithPropertyList(PlistValue(PlistDictionary{{"a", "1"}, {"n", 2}})));
    // A folder named like a plist must be refused by both readers just like a missing file.
    QDir(dir.path()).mkdir("folder.plist");
    for (const char *name : {"missing.plist", "garbage.plist", "array.plist", "folder.plist"}) {
        EXPECT_FALSE(NSPropertyListSerialization::dictionaryWithContentsOfFile(path(name))) << name;
        EXPECT_FALSE(NSPropertyListSerialization::stringDictionaryWithContentsOfFile(path(name))) << name;
    }
    // The general reader accepts any root, here an array.
    EXPECT_TRUE(NSPropertyListSerialization::propertyListWithContentsOfFile(path("array.plist")));
    // "n" holds an integer, so the dictionary reader accepts this file but the string-only reader
    // must refuse it.
    EXPECT_TRUE(NSPropertyListSerialization::dictionaryWithContentsOfFile(path("mixed.plist")));
    EXPECT_FALSE(NSPropertyListSerialization::stringDictionaryWithContentsOfFile(path("mixed.plist")));
}

TEST_F(NSPropertyListSerializationTest, WritesAndReadsBackInOrder)
{
    StringDictionary d;
    // setObject takes the value first and the key second, so the keys are inserted as c, a, b.
    for (const char *k : {"c", "a", "b"})
        d.setObject(QStringLiteral("v"), QString::fromUtf8(k));
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(d, path("list.plist")));
    // Without this the read below could be answered from the cache instead of parsing the written
    // file.
    NSPropertyListSerialization::clearCache();
    const auto back = NSPropertyListSerialization::stringDictionaryWithContentsOfFile(path("list.plist"));
    ASSERT_TRUE(back);
    // Keys come back in insertion order, not sorted.
    EXPECT_EQ(back->allKeys(), (QStringList{"c", "a", "b"}));

    const PlistDictionary general{{"phoneNumber", "0"}};
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(general, path("total.plist")));
    EXPECT_EQ(NSPropertyListSerialization::dictionaryWithContentsOfFile(path("total.plist")), general);
}

// Large files are scanned in pieces of a few MB: pairs cut by a piece's end, a value longer than a piece, repeated
// keys and texts that need decoding must come out as the general reader gives them.
TEST_F(NSPropertyListSerializationTest, LargeFilesReadInPiecesMatchTheGeneralReader)
{
    PlistDictionary d;
    // Keys are 13800000000 + 13 * i, so i = 0 gives 13800000000 and i = 2 gives 13800000026, both
    // used by the repeats below.
    for (int i = 0; i < 60000; ++i) {
        const QString number = QString::number(13800000000LL + i * 13);
        switch (i % 7) {
        case 0:
            // Every seventh value is text that must be escaped and decoded (&, <, >) and is not
            // ASCII.
            d.setObject(QString::fromUtf8("广东省-深圳市 & <%1>").arg(i), number);
            break;
        case 1:
            // Empty values under non-ASCII keys.
            d.setObject(QString(), QString::fromUtf8("键%1").arg(i));
            break;
        default:
            d.setObject(number, number);
        }
    }
    // One 5 MB value under the key "long", longer than a single piece.
    d.setObject(QString(5 << 20, QChar(u'x')), QStringLiteral("long"));
    QByteArray xml = NSPropertyListSerialization::dataWithPropertyList(PlistValue(d));
    // Repeated keys, as another writer might leave them: 200 copies of one key (the last value wins, the first
    // place stays) and a repeat of the first key at the end.
    QByteArray repeats;
    for (int i = 0; i < 200; ++i)
        repeats += "\t<key>13800000026</key>\n\t<string>r" + QByteArray::number(i) + "</string>\n";
    repeats += "\t<key>13800000000</key>\n\t<string>13800000000</string>\n";
    // The repeats go just before the last </dict>, so they are the final entries of the
    // dictionary.
    xml.insert(xml.lastIndexOf("</dict>"), repeats);
    // More than 8 MB, so the file is read in several pieces.
    ASSERT_GT(xml.size(), 8 << 20);
    writeAll(path("large.plist"), xml);

    // The general parser followed by the string conversion gives the reference result.
    const auto expected = PlistPrivate::toStringDictionary(*PlistPrivate::parseXML(xml));
    ASSERT_TRUE(expected);
    const auto read = NSPropertyListSerialization::stringDictionaryWithContentsOfFile(path("large.plist"));
    ASSERT_TRUE(read);
    // The repeats add no new keys, so the count stays that of d.
    EXPECT_EQ(read->count(), d.count());
    EXPECT_EQ(*read, *expected);
    EXPECT_EQ(read->allKeys(), expected->allKeys());
    // The last of the 200 copies, r199, wins.
    EXPECT_EQ(read->objectForKey("13800000026"), QStringLiteral("r199"));
    // The final repeat replaces i = 0's escaped text with the plain number.
    EXPECT_EQ(read->objectForKey("13800000000"), QString::fromUtf8("13800000000"));
    EXPECT_EQ(read->objectForKey("long")->size(), 5 << 20);
}

TEST_F(NSPropertyListSerializationTest, AtomicWriteReportsFailureAndLeavesNoTemporaryFile)
{
    const StringDictionary d{{"a", "1"}};
    // The parent folder does not exist, so the write must fail, for a dictionary and for a bare
    // string alike.
    EXPECT_FALSE(NSPropertyListSerialization::writeToFile(d, path("no/such/folder/x.plist")));
    EXPECT_FALSE(NSPropertyListSerialization::writeToFile(PlistValue("x"), path("no/such/folder/x.plist")));
    // A folder sits where the file should go; the write must fail, leave the folder, and leave no
    // temporary file beside it.
    QDir(dir.path()).mkdir("taken.plist");
    EXPECT_FALSE(NSPropertyListSerialization::writeToFile(d, path("taken.plist")));
    EXPECT_TRUE(QFileInfo(path("taken.plist")).isDir());
    EXPECT_EQ(folderNames(), QStringList{"taken.plist"});

    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(d, path("list.plist")));
    // Replacing an existing file must also leave only the target behind.
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(StringDictionary{{"b", "2"}}, path("list.plist")));
    EXPECT_EQ(folderNames(), (QStringList{"list.plist", "taken.plist"}));
    EXPECT_EQ(NSPropertyListSerialization::stringDictionaryWithContentsOfFile(path("list.plist")),
              (StringDictionary{{"b", "2"}}));
}

TEST_F(NSPropertyListSerializationTest, ReadersNeverSeeAHalfWrittenFile)
{
    const QString target = path("list.plist");
    const QByteArray before = sandboxXml("old");
    writeAll(target, before);
    int hookRuns = 0;
    NSAtomicWriteHooks hooks;
    // Runs once, while the new content is complete in the temporary file and before that file
    // replaces the target.
    hooks.beforeSync = [&] {
        ++hookRuns;
        // The new content sits complete in a temporary file beside the target; the target is untouched.
        EXPECT_EQ(readAll(target), before);
        // The target plus exactly one temporary entry.
        EXPECT_EQ(folderNames().size(), 2);
    };
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(StringDictionary{{"13800000000", "new"}}, target, true, hooks));
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(readAll(target), sandboxXml("new"));
    // After the write the temporary file is gone; only the target remains.
    EXPECT_EQ(folderNames(), QStringList{"list.plist"});
}

TEST_F(NSPropertyListSerializationTest, CacheSeesEveryOutsideChange)
{
    const QString target = path("list.plist");
    writeAll(target, sandboxXml("aaa"));
    auto read = [&] {
        return NSPropertyListSerialization::stringDictionaryWithContentsOfFile(target).value_or(StringDictionary())
            .objectForKey("13800000000")
            .value_or("<none>");
    };
    EXPECT_EQ(read(), "aaa");

    // In place, same size, within the same clock tick.
    overwriteInPlace(target, sandboxXml("bbb"));
    EXPECT_EQ(read(), "bbb");

    // In place, same size, with the modification time put back.
    struct stat st;
    ASSERT_EQ(::stat(target.toUtf8().constData(), &st), 0);
    overwriteInPlace(target, sandboxXml("ccc"));
    // The access and modification times taken before the rewrite are put back, so size and time
    // both look unchanged.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, target.toUtf8().constData(), times, 0), 0);
    EXPECT_EQ(read(), "ccc");

    // Replaced by rename, then removed, then turned into an array.
    writeAll(path("other"), sandboxXml("ddd"));
    // rename swaps in a different file under the same path.
    ASSERT_EQ(::rename(path("other").toUtf8().constData(), target.toUtf8().constData()), 0);
    EXPECT_EQ(read(), "ddd");
    QFile::remove(target);
    EXPECT_EQ(read(), "<none>");
    writeAll(target, NSPropertyListSerialization::dataWithPropertyList(PlistValue(PlistArray{})));
    EXPECT_EQ(read(), "<none>");
}

TEST_F(NSPropertyListSerializationTest, CacheFollowsWritesAndHandsOutIndependentCopies)
{
    const QString target = path("list.plist");
    StringDictionary d{{"13800000000", "x"}};
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(d, target));
    // Changing d after the write must not reach what is read back, which is still "x".
    d.setObject("changed after the write", "13800000000");
    auto first = NSPropertyListSerialization::stringDictionaryWithContentsOfFile(target);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->objectForKey("13800000000"), QStringLiteral("x"));
    // Emptying the returned copy must leave the next read untouched, still one entry.
    first->removeAllObjects();
    EXPECT_EQ(NSPropertyListSerialization::stringDictionaryWithContentsOfFile(target)->count(), 1);

    // A write through another writer (different content, new inode) is seen.
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(PlistValue(PlistDictionary{{"13800000000", "y"}}), target));
    EXPECT_EQ(NSPropertyListSerialization::stringDictionaryWithContentsOfFile(target)->objectForKey("13800000000"),
              QStringLiteral("y"));

    // With the cache off every read parses the file.
    NSPropertyListSerialization::setCacheEnabled(false);
    // The y and z values have the same length, so the in-place overwrite covers the whole file.
    overwriteInPlace(target, readAll(target).replace("<string>y</string>", "<string>z</string>"));
    EXPECT_EQ(NSPropertyListSerialization::stringDictionaryWithContentsOfFile(target)->objectForKey("13800000000"),
              QStringLiteral("z"));
}
