/*
 * Checks CommentMethord's property-list helpers against temporary bundle and home directories. The
 * two bundle readers return a value only for NAME.plist with a dictionary root, and the string
 * reader also needs every value to be a string. The Documents reader and writer add ".plist" to
 * the name. Each failing case shown yields an empty result.
 */
#include "app/CommentMethord.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/PlistValue.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CommentMethordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bundle_.isValid() && home_.isValid());
        NSBundlePrivate::setMainBundlePath(bundle_.path());
        // Documents is not created here; tests that write there make it themselves, and one checks
        // what happens without it.
        NSSetHomeDirectory(home_.path());
    }
    void TearDown() override
    {
        // Resets the main bundle so later tests do not read a directory that is deleted along with
        // this fixture.
        NSBundlePrivate::setMainBundlePath(std::nullopt);
    }

    QString inBundle(const QString &file) const { return bundle_.path() + "/" + file; }
    QString documents() const { return home_.path() + "/Documents"; }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir bundle_, home_;
};

TEST_F(CommentMethordTest, BundleResourceReadsOnlyAsADictionary)
{
    // A nested array and an integer value show that the dictionary reader keeps mixed values,
    // unlike the string reader below.
    const PlistDictionary table{{"移动", PlistValue(PlistArray{"134", "135"})}, {"count", 2}};
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(table, inBundle("prefixes.plist")));
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(PlistValue(PlistArray{"北京市"}), inBundle("array.plist")));
    writeBytes(inBundle("garbage.plist"), "not a property list");
    // Property-list content, but no .plist extension.
    writeBytes(inBundle("plain"), "<plist><dict/></plist>");

    EXPECT_EQ(CommentMethord::getDataInmuluFileName("prefixes"), table);
    EXPECT_FALSE(CommentMethord::getDataInmuluFileName("array")) << "array root";
    EXPECT_FALSE(CommentMethord::getDataInmuluFileName("garbage")) << "unreadable";
    EXPECT_FALSE(CommentMethord::getDataInmuluFileName("missing")) << "no such resource";
    EXPECT_FALSE(CommentMethord::getDataInmuluFileName("plain")) << "only NAME.plist is looked up";
    EXPECT_FALSE(CommentMethord::getDataInmuluFileName("../prefixes")) << "resource names are plain names";
}

TEST_F(CommentMethordTest, StringBundleResourceNeedsStringsOnly)
{
    const StringDictionary segments{{"1860068", "广东省-深圳市"}, {"1300000", "山东省-济南市"}};
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(segments, inBundle("segments.plist")));
    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(PlistDictionary{{"1860068", 1}}, inBundle("numbers.plist")));

    const auto read = CommentMethord::getStringDataInmuluFileName("segments");
    ASSERT_TRUE(read);
    // The keys come back in the order they were written, not sorted.
    EXPECT_EQ(read->allKeys(), (QStringList{"1860068", "1300000"}));
    EXPECT_EQ(*read, segments);
    // One non-string value, the integer 1, makes the whole table unreadable.
    EXPECT_FALSE(CommentMethord::getStringDataInmuluFileName("numbers"));
    EXPECT_FALSE(CommentMethord::getStringDataInmuluFileName("missing"));
}

TEST_F(CommentMethordTest, DocumentsFileAlwaysTakesPlistAppended)
{
    // Documents has to exist before any file can be saved in it; reading a file that is missing
    // gives nothing.
    ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath(documents(), true));
    EXPECT_FALSE(CommentMethord::getDataInFileName("input")) << "missing";

    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(PlistDictionary{{"inputCount", "1861234"}},
                                                         documents() + "/input.plist"));
    EXPECT_EQ(CommentMethord::getDataInFileName("input"), (PlistDictionary{{"inputCount", "1861234"}}));
    EXPECT_FALSE(CommentMethord::getDataInFileName("input.plist")) << "looks for input.plist.plist";

    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(PlistValue(PlistArray{}), documents() + "/list.plist"));
    EXPECT_FALSE(CommentMethord::getDataInFileName("list")) << "array root";
}

TEST_F(CommentMethordTest, SavedDataReadsBackFromTheSamePath)
{
    ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath(documents(), true));
    const PlistDictionary data{{"homeInput", "500"}, {"张三", "13800000000"}};

    CommentMethord::saveDataInFileName("saved", data);
    EXPECT_TRUE(QFile::exists(documents() + "/saved.plist"));
    EXPECT_EQ(CommentMethord::getDataInFileName("saved"), data);

    // A second save replaces the whole file: the "张三" entry is gone afterwards.
    CommentMethord::saveDataInFileName("saved", PlistDictionary{{"homeInput", ""}});
    EXPECT_EQ(CommentMethord::getDataInFileName("saved"), (PlistDictionary{{"homeInput", ""}}));
}

TEST_F(CommentMethordTest, SavingWithoutADocumentsFolderCreatesNothing)
{
    // With no Documents folder, the save fails quietly and does not create the folder.
    CommentMethord::saveDataInFileName("saved", PlistDictionary{{"a", "b"}});
    EXPECT_FALSE(QFile::exists(documents()));
    EXPECT_FALSE(CommentMethord::getDataInFileName("saved"));
}

} // namespace
