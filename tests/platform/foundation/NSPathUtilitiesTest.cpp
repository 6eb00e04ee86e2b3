/*
 * Checks the path helpers against fixed tables of inputs and expected outputs, and checks the
 * home-directory functions against a home set by the fixture. SetUp saves the current home and
 * installs a fixed one before each test. TearDown restores the saved value afterwards, so a test
 * that calls NSSetHomeDirectory itself, as the last one does, cannot change what later tests see.
 */
#include "platform/foundation/NSPathUtilities.h"

#include <gtest/gtest.h>

using namespace NSStringPathExtensions;

namespace {

class NSPathUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is saved before it is replaced, so TearDown can put back whatever home was in
        // force before the test ran.
        previous = NSHomeDirectory();
        // Every expectation in HomeAndSearchPaths is written against this exact path.
        NSSetHomeDirectory("/data/Containers/Sorvane");
    }
    // This runs even when an expectation fails, so a changed home never reaches the next test.
    void TearDown() override { NSSetHomeDirectory(previous); }
    QString previous;
};

} // namespace

TEST_F(NSPathUtilitiesTest, AppendingAComponent)
{
    // Each row gives base path, component and joined result. Separators are never doubled or left
    // trailing ("a//b" + "c" gives "a/b/c"), an empty side yields the other side unchanged, and
    // "/" stays the root.
    const struct {
        const char *path, *component, *expected;
    } cases[] = {
        {"/data/home", "/Documents/Context/", "/data/home/Documents/Context"},
        {"/data/home", "Documents", "/data/home/Documents"},
        {"/data/home/", "/Documents/Context/allNumber.plist", "/data/home/Documents/Context/allNumber.plist"},
        {"/data/home", "", "/data/home"},
        {"/data/home/", "", "/data/home"},
        {"", "a.txt", "a.txt"},
        {"/", "a.txt", "/a.txt"},
        {"a//b", "c", "a/b/c"},
        {"/", "", "/"},
        {"", "", ""},
    };
    // The streamed operands name the failing row, because the table has no labels.
    for (const auto &c : cases)
        EXPECT_EQ(stringByAppendingPathComponent(c.path, c.component), QString::fromUtf8(c.expected))
            << c.path << " + " << c.component;
}

TEST_F(NSPathUtilitiesTest, TakingPathsApart)
{
    // One row per path holds the expected last component, the parent and the extension. Extensions
    // come only from the final dot after the last separator, so "archive.tar.gz" gives "gz" and a
    // leading-dot name such as ".profile" has none.
    const struct {
        const char *path, *last, *deleted, *extension;
    } cases[] = {
        {"/tmp/scratch.tiff", "scratch.tiff", "/tmp", "tiff"},
        {"/tmp/lock/", "lock", "/tmp", ""},
        {"/tmp/", "tmp", "/", ""},
        {"/tmp", "tmp", "/", ""},
        {"/", "/", "/", ""},
        {"scratch.tiff", "scratch.tiff", "", "tiff"},
        {"", "", "", ""},
        {"/a/archive.tar.gz", "archive.tar.gz", "/a", "gz"},
        {"/a/.profile", ".profile", "/a", ""},
        {"/a/号段(7位).plist", "号段(7位).plist", "/a", "plist"},
    };
    // All three helpers are checked on the same QString built from UTF-8, so the non-ASCII row
    // exercises the real multi-byte text.
    for (const auto &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(lastPathComponent(path), QString::fromUtf8(c.last)) << c.path;
        EXPECT_EQ(stringByDeletingLastPathComponent(path), QString::fromUtf8(c.deleted)) << c.path;
        EXPECT_EQ(pathExtension(path), QString::fromUtf8(c.extension)) << c.path;
    }
}

TEST_F(NSPathUtilitiesTest, HomeAndSearchPaths)
{
    EXPECT_EQ(NSHomeDirectory(), "/data/Containers/Sorvane");
    // With expansion on, the document directory is the home plus "/Documents"; with it off (next
    // call) the home is shown as "~".
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true),
              QStringList{"/data/Containers/Sorvane/Documents"});
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, false),
              QStringList{"~/Documents"});
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, true),
              QStringList{"/data/Containers/Sorvane/Library"});
    // A domain mask of zero selects no domain, so the list comes back empty rather than defaulting
    // to the user domain.
    EXPECT_TRUE(NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSSearchPathDomainMask(0), true).isEmpty());

    EXPECT_EQ(stringByExpandingTildeInPath("~"), "/data/Containers/Sorvane");
    EXPECT_EQ(stringByExpandingTildeInPath("~/Documents/"), "/data/Containers/Sorvane/Documents");
    // Only a leading "~" or "~/" is expanded: one in the middle of the path, or "~other", is left
    // untouched.
    EXPECT_EQ(stringByExpandingTildeInPath("/abs/~/x"), "/abs/~/x");
    EXPECT_EQ(stringByExpandingTildeInPath("~other/x"), "~other/x");

    // The trailing slash is dropped when the home is stored, as the next expectation shows.
    NSSetHomeDirectory("/other/home/");
    EXPECT_EQ(NSHomeDirectory(), "/other/home");
}
