/*
 * Tests NSUserDefaults persistence inside a throwaway home directory. The fixture points
 * NSHomeDirectory at a QTemporaryDir and drops the shared instance around each test, so every test
 * starts with no stored values. The tests show several rules. Values land in a preferences plist
 * under Library/Preferences the moment they are set. A reset instance reloads them from that file.
 * A change of home directory makes the same instance read that home's own file. A write that
 * failed is retried by synchronize.
 */
#include "platform/foundation/NSUserDefaults.h"

#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"

#include "PlistTestSupport.h"

#include <gtest/gtest.h>

namespace {

class NSUserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous home is saved so TearDown can restore it for later tests.
        previous = NSHomeDirectory();
        NSSetHomeDirectory(home.path());
        NSUserDefaults::resetStandardUserDefaults();
    }
    void TearDown() override
    {
        // The instance is dropped before the home is restored. home is a member, so its directory
        // is deleted only after TearDown.
        NSUserDefaults::resetStandardUserDefaults();
        NSSetHomeDirectory(previous);
    }
    QString file() const { return home.filePath("Library/Preferences/com.sorvane.app.plist"); }

    QTemporaryDir home;
    QString previous;
};

} // namespace

TEST_F(NSUserDefaultsTest, AbsentKeysReadAsZero)
{
    auto defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->floatForKey("noticeOfImportNums"), 0.0f);
    EXPECT_EQ(defaults->integerForKey("clearAddressBook"), 0);
    EXPECT_EQ(defaults->objectForKey("clearAddressBook"), std::nullopt);
    // Reading absent keys must not create the preferences file.
    EXPECT_FALSE(QFileInfo::exists(file())); // reading creates nothing
}

TEST_F(NSUserDefaultsTest, ValuesSurviveARestartAndAreWrittenAtOnce)
{
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setFloat(2.0f, "noticeOfImportNums");
    // A 3UL object is stored with the integer tag, while setFloat stores a real; the checks at the
    // stored dictionary confirm both tags.
    defaults->setObject(PlistValue(3UL), "clearAddressBook");
    defaults->setInteger(-5, "integer");
    defaults->setObject(PlistValue("text"), "string");
    defaults->setObject(PlistValue("gone"), "removed");
    defaults->removeObjectForKey("removed");

    // On disk without synchronize: a crash now loses nothing.
    const auto stored = NSPropertyListSerialization::dictionaryWithContentsOfFile(file());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->find("noticeOfImportNums")->isReal());
    EXPECT_TRUE(stored->find("clearAddressBook")->isInteger());
    EXPECT_FALSE(stored->contains("removed"));

    // After the reset a new instance is returned, so every value read below must come from the
    // file.
    NSUserDefaults::resetStandardUserDefaults();
    auto again = NSUserDefaults::standardUserDefaults();
    EXPECT_NE(again.get(), defaults.get());
    EXPECT_EQ(again->floatForKey("noticeOfImportNums"), 2.0f);
    EXPECT_EQ(again->objectForKey("clearAddressBook")->toInteger(), 3);
    EXPECT_EQ(again->integerForKey("integer"), -5);
    EXPECT_EQ(again->objectForKey("string"), PlistValue("text"));
    EXPECT_EQ(again->objectForKey("removed"), std::nullopt);
    EXPECT_TRUE(again->synchronize());

    // Python's plistlib reads the same file, so the output must be a standard plist. The script
    // exits 0 only if the float kept its float type and the integer equals 3.
    const auto python = plisttest::runPython(home, R"PY(
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    d = plistlib.load(f)
sys.exit(0 if d["noticeOfImportNums"] == 2.0 and isinstance(d["noticeOfImportNums"], float)
         and d["clearAddressBook"] == 3 else 1)
)PY",
                                             {file()});
    EXPECT_EQ(python.status, 0) << python.output;
}

// Each home keeps its own file: the 5.0 written under other leaves home's 1.0 intact, and
// switching back rereads each file.
TEST_F(NSUserDefaultsTest, RereadsWhenTheHomeDirectoryChanges)
{
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setFloat(1.0f, "noticeOfImportNums");
    QTemporaryDir other;
    NSSetHomeDirectory(other.path());
    EXPECT_EQ(defaults->floatForKey("noticeOfImportNums"), 0.0f);
    defaults->setFloat(5.0f, "noticeOfImportNums");
    NSSetHomeDirectory(home.path());
    EXPECT_EQ(defaults->floatForKey("noticeOfImportNums"), 1.0f);
    NSSetHomeDirectory(other.path());
    EXPECT_EQ(defaults->floatForKey("noticeOfImportNums"), 5.0f);
}

// setInteger keeps 7 in memory while the disk write fails. synchronize returns false while Library
// is a file and true once it is removed. The final reset proves the retried write reached disk.
TEST_F(NSUserDefaultsTest, AFailedWriteIsRetriedBySynchronize)
{
    // A file where the Library folder should be: nothing can be stored.
    plisttest::writeAll(home.filePath("Library"), "in the way");
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setInteger(7, "clearAddressBook");
    EXPECT_EQ(defaults->integerForKey("clearAddressBook"), 7);
    EXPECT_FALSE(defaults->synchronize());
    QFile::remove(home.filePath("Library"));
    EXPECT_TRUE(defaults->synchronize());
    NSUserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->integerForKey("clearAddressBook"), 7);
}
