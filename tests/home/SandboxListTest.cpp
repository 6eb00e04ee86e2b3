/*
 * Exercises the SandboxList helpers against real files in a temporary home. load returns an
 * optional dictionary, which is empty when the file is missing or its root is not a dictionary.
 * size and keys accept that optional or a plain StringDictionary. merge, removeKeys and empty edit
 * a dictionary in place and keep its key order, and write saves it to path() inside the context
 * folder. Each test writes through SandboxList or the property-list serializer and reads back
 * through load, so key order is checked through the file as well as in memory.
 */
#include "home/DocumentFiles.h"
#include "home/SandboxList.h"

#include "TemporaryHome.h"

#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/PlistValue.h"

namespace {

class SandboxListTest : public TemporaryHome {
protected:
    void SetUp() override
    {
        TemporaryHome::SetUp();
        // write needs the context folder to exist beforehand; the last test removes the folder to
        // show that write then fails.
        ASSERT_TRUE(makeFolder(DocumentFiles::contextFolderPath()));
    }
};

TEST_F(SandboxListTest, ADeletedListReadsAsNoListOfSizeZeroAndTheNextWriteCreatesIt)
{
    ASSERT_TRUE(SandboxList::write(StringDictionary{{"13800000000", "13800000000"}}));
    // Only the file goes, after a successful write, so the folder stays and the later write has to
    // create the file again.
    ASSERT_TRUE(NSFileManager::defaultManager()->removeItemAtPath(SandboxList::path()));

    const auto list = SandboxList::load();
    // A missing file gives no list at all, and size and both forms of keys read that as zero
    // entries.
    EXPECT_FALSE(list);
    EXPECT_EQ(SandboxList::size(list), 0);
    EXPECT_TRUE(SandboxList::keys(list).isEmpty());
    EXPECT_TRUE(SandboxList::keys(list, 5).isEmpty());

    StringDictionary fresh;
    SandboxList::merge(fresh, {{"13900000001", "13900000001"}});
    ASSERT_TRUE(SandboxList::write(fresh));
    EXPECT_EQ(SandboxList::size(SandboxList::load()), 1);
}

// Only the keys count: a dictionary with values of other kinds reads; another root is no list, and the file is
// kept aside before anything can be written over it.
TEST_F(SandboxListTest, OnlyADictionaryRootReadsAndOtherFilesAreKeptAside)
{
    const struct {
        const char *what;
        PlistValue root;
        std::optional<QStringList> keys;
    } cases[] = {
        {"array root", PlistValue(PlistArray{"13800000000", "13800000001"}), std::nullopt},
        {"string root", PlistValue("13800000000"), std::nullopt},
        {"number value",
         PlistValue(PlistDictionary{{"13800000001", 13800000000LL}, {"13800000000", "张三"}, {"13800000002", true}}),
         QStringList{"13800000001", "13800000000", "13800000002"}},
    };
    for (const auto &c : cases) {
        // The aside copy left by the previous case must go first, or the dictionary case's check
        // that no .damaged file exists would fail.
        QFile::remove(SandboxList::path() + ".damaged");
        ASSERT_TRUE(NSPropertyListSerialization::writeToFile(c.root, SandboxList::path())) << c.what;
        const auto list = SandboxList::load();
        EXPECT_EQ(SandboxList::size(list), c.keys ? c.keys->size() : 0) << c.what;
        EXPECT_EQ(bool(list), bool(c.keys)) << c.what;
        if (c.keys) {
            EXPECT_EQ(SandboxList::keys(list), *c.keys) << c.what;
            // Only the string value is compared; the integer and boolean values are left as they
            // are read.
            EXPECT_EQ(list->objectForKey("13800000000"), QString("张三")) << c.what;
        }
        // An unreadable root is moved aside, not copied: afterwards only the .damaged file exists,
        // while a readable list stays at its path with no aside copy.
        EXPECT_EQ(QFile::exists(SandboxList::path() + ".damaged"), !c.keys) << c.what;
        EXPECT_EQ(QFile::exists(SandboxList::path()), bool(c.keys)) << c.what;
    }
}

TEST_F(SandboxListTest, AMergedKeyStandsOnceWithTheIncomingValueInItsPlace)
{
    StringDictionary list{{"13800000000", "13800000000"}, {"张三", "13900000000"}, {"13800000002", "13800000002"}};
    // 13700000000 and the empty string are new and 张三 is already present, so 3 + 2 = 5 entries.
    // Existing keys keep their places, 张三 takes the incoming value, and new keys follow in
    // incoming order.
    SandboxList::merge(list, {{"13700000000", "13700000000"}, {"张三", "13911111111"}, {"", "空"}});

    EXPECT_EQ(SandboxList::size(list), 5);
    EXPECT_EQ(SandboxList::keys(list),
              (QStringList{"13800000000", "张三", "13800000002", "13700000000", ""}));
    EXPECT_EQ(list.objectForKey("张三"), QString("13911111111"));

    ASSERT_TRUE(SandboxList::write(list));
    const auto loaded = SandboxList::load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(SandboxList::keys(loaded), SandboxList::keys(list)) << "the file keeps the list's order";
    EXPECT_EQ(loaded->objectForKey("张三"), QString("13911111111"));
}

TEST_F(SandboxListTest, RemovingKeysPassesOverKeysThatAreNotThere)
{
    StringDictionary list{{"13800000000", "13800000000"}, {"13800000001", "13800000001"},
                          {"13800000002", "13800000002"}};
    const StringDictionary before = list;

    // An absent key leaves the dictionary equal and its order unchanged.
    SandboxList::removeKeys(list, {"13899999999"});
    EXPECT_EQ(list, before);
    EXPECT_EQ(SandboxList::keys(list), SandboxList::keys(before));

    // keys(list, 2) gives 13800000000 and 13800000001; removing them together with an absent key
    // leaves only 13800000002.
    SandboxList::removeKeys(list, SandboxList::keys(list, 2) + QStringList{"13899999999"});
    EXPECT_EQ(SandboxList::keys(list), QStringList{"13800000002"});
}

TEST_F(SandboxListTest, FirstKeysFollowTheListOrder)
{
    const std::optional<StringDictionary> list =
        StringDictionary{{"3", "3"}, {"1", "1"}, {"2", "2"}};
    // keys(list, n) takes the first n keys in insertion order, gives every key when n is larger
    // than the size, and gives none for 0.
    EXPECT_EQ(SandboxList::keys(list, 2), (QStringList{"3", "1"}));
    EXPECT_EQ(SandboxList::keys(list, 10), (QStringList{"3", "1", "2"}));
    EXPECT_TRUE(SandboxList::keys(list, 0).isEmpty());
}

TEST_F(SandboxListTest, EmptyingWritesAnEmptyDictionary)
{
    StringDictionary list{{"13800000000", "13800000000"}};
    SandboxList::empty(list);
    EXPECT_EQ(SandboxList::size(list), 0);
    ASSERT_TRUE(SandboxList::write(list));
    // Writing an emptied dictionary still creates a file, so load returns an engaged optional
    // holding an empty dictionary rather than no list.
    EXPECT_EQ(SandboxList::load(), StringDictionary());
}

TEST_F(SandboxListTest, AWriteWithoutTheContextFolderFailsAndCreatesNothing)
{
    ASSERT_TRUE(NSFileManager::defaultManager()->removeItemAtPath(DocumentFiles::contextFolderPath()));
    // write does not create a missing context folder: it returns false and the folder stays
    // absent.
    EXPECT_FALSE(SandboxList::write(StringDictionary{{"13800000000", "13800000000"}}));
    EXPECT_FALSE(exists(DocumentFiles::contextFolderPath()));
}

} // namespace
