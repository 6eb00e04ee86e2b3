/*
 * Tests the file and folder size functions against a tree built in a temporary folder, holding
 * files of known size, symbolic links and a FIFO. The 1 variants count a dangling link as 0, while
 * the 2 and 3 variants count the link's own size. Folder totals add every entry below the root,
 * subfolders' own sizes included, but not the root itself, and they never follow links. Folder and
 * link sizes depend on the file system, so expected values are read with lstat.
 */
#include "uikit/NSStringExtension.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace NSStringExtension;

// Returns the size of the entry itself, not of a link's target, or -1 when lstat fails.
std::int64_t lstatSize(const QString &path)
{
    struct stat info;
    return ::lstat(path.toUtf8().constData(), &info) == 0 ? std::int64_t(info.st_size) : -1;
}

// An ASSERT inside a void helper only returns from the helper, so a failed open leaves the test
// running without the file.
void writeFile(const QString &path, qsizetype size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

// root/
//   a            10 bytes
//   link      -> a              (a link of 1 byte)
//   dangling  -> missing-target (14 bytes)
//   outside   -> ../elsewhere   (a folder holding 5000 bytes, not followed)
//   pipe         a FIFO
//   sub/
//     b          100 bytes
//     deeper/
//       c        1000 bytes
class NSStringExtensionFileSizeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path();
        root = base + QStringLiteral("/root");
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/sub/deeper")));
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/elsewhere")));
        writeFile(root + QStringLiteral("/a"), 10);
        writeFile(root + QStringLiteral("/sub/b"), 100);
        writeFile(root + QStringLiteral("/sub/deeper/c"), 1000);
        writeFile(base + QStringLiteral("/elsewhere/big"), 5000);
        ASSERT_EQ(::symlink("a", (root + QStringLiteral("/link")).toUtf8().constData()), 0);
        ASSERT_EQ(::symlink("missing-target", (root + QStringLiteral("/dangling")).toUtf8().constData()), 0);
        ASSERT_EQ(::symlink("../elsewhere", (root + QStringLiteral("/outside")).toUtf8().constData()), 0);
        ASSERT_EQ(::mkfifo((root + QStringLiteral("/pipe")).toUtf8().constData(), 0600), 0);
        // The folder totals include the two subfolders' own entry sizes, so they are summed here;
        // root is left out.
        folders = lstatSize(root + QStringLiteral("/sub")) + lstatSize(root + QStringLiteral("/sub/deeper"));
    }

    QTemporaryDir dir;
    QString base, root;
    std::int64_t folders = 0;
};

TEST_F(NSStringExtensionFileSizeTest, OneItem)
{
    struct Case {
        const char *name;
        std::int64_t size1, size2;
    } cases[] = {
        {"a", 10, 10},
        {"link", 1, 1},            // the link itself, in both
        {"dangling", 0, 14},       // the file manager finds nothing behind it; lstat reads the link
        {"missing", 0, 0},
        {"pipe", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root + QLatin1Char('/') + QLatin1String(c.name);
        EXPECT_EQ(fileSizeAtPath1(path), c.size1);
        EXPECT_EQ(fileSizeAtPath2(path), c.size2);
    }
    // On a folder, fileSizeAtPath2 gives the folder entry's own size, not the size of its
    // contents.
    EXPECT_EQ(fileSizeAtPath2(root + QStringLiteral("/sub")), lstatSize(root + QStringLiteral("/sub")));
}

TEST_F(NSStringExtensionFileSizeTest, FoldersCountEverythingBelowButNotThemselvesNorLinkTargets)
{
    const std::int64_t outside = lstatSize(root + QStringLiteral("/outside"));
    const std::int64_t files = 10 + 100 + 1000;
    // Worked total: 1110 for a, b and c, plus both subfolders, plus 1 for the link, plus the lstat
    // size of the outside link. The 5000 bytes behind that link are not reached, and the FIFO adds
    // nothing. Variants 2 and 3 also add the dangling link's 14.
    EXPECT_EQ(folderSizeAtPath1(root), files + folders + 1 + outside) << "the dangling link counts 0";
    EXPECT_EQ(folderSizeAtPath2(root), files + folders + 1 + outside + 14);
    EXPECT_EQ(folderSizeAtPath3(root), files + folders + 1 + outside + 14);
    // A trailing slash on the root gives the same total.
    EXPECT_EQ(folderSizeAtPath3(root + QLatin1Char('/')), folderSizeAtPath3(root));
    // Takes a C path; on sub it gives b's 100 plus c's 1000 plus deeper's own size.
    EXPECT_EQ(_folderSizeAtPath((root + QStringLiteral("/sub")).toUtf8().constData()),
              1100 + lstatSize(root + QStringLiteral("/sub/deeper")));
}

TEST_F(NSStringExtensionFileSizeTest, MissingPathsFilesAndEmptyFoldersGiveZero)
{
    const QString empty = base + QStringLiteral("/empty");
    ASSERT_TRUE(QDir().mkdir(empty));
    // A regular file is included: the folder size of a file is 0, not the file's size.
    const QString paths[] = {empty, root + QStringLiteral("/missing"), root + QStringLiteral("/a"), QString()};
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(folderSizeAtPath1(path), 0);
        EXPECT_EQ(folderSizeAtPath2(path), 0);
        EXPECT_EQ(folderSizeAtPath3(path), 0);
    }
    EXPECT_EQ(fileSizeAtPath1(QString()), 0);
    EXPECT_EQ(fileSizeAtPath2(QString()), 0);
    EXPECT_EQ(_folderSizeAtPath(nullptr), 0);
}

TEST_F(NSStringExtensionFileSizeTest, WalkReachesEntriesBeyondAKilobyteOfPath)
{
    QString deep = base + QStringLiteral("/deep");
    const QString top = deep;
    std::int64_t expected = 0;
    // Six nested names of 200 characters each push the path past 1024 bytes; the test checks that
    // the walk still reaches the file at that depth.
    for (int i = 0; i < 6; ++i) {
        deep += QLatin1Char('/') + QString(200, QLatin1Char('d' + i));
        ASSERT_TRUE(QDir().mkpath(deep));
    }
    ASSERT_GT(deep.toUtf8().size(), 1024);
    writeFile(deep + QStringLiteral("/f"), 7);
    // section(..., 0, -2) drops the last path piece, so the loop climbs from the deepest folder to
    // just below top, adding each level's own size. Top itself is not counted.
    for (QString folder = deep; folder != top; folder = folder.section(QLatin1Char('/'), 0, -2))
        expected += lstatSize(folder);
    EXPECT_EQ(folderSizeAtPath3(top), expected + 7);
}

TEST_F(NSStringExtensionFileSizeTest, UnreadableFolderCountsItselfOnly)
{
    // Mode 0 does not stop the superuser from reading, so the expectation could not hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const QString locked = root + QStringLiteral("/sub/deeper");
    const std::int64_t lockedSize = lstatSize(locked);
    // With no permissions, deeper cannot be listed: the total is b's 100 plus deeper's own size,
    // and c is not reached. Permissions are restored before the check, so the temporary folder can
    // still be removed even if the expectation fails.
    ASSERT_EQ(::chmod(locked.toUtf8().constData(), 0), 0);
    const std::int64_t total = folderSizeAtPath3(root + QStringLiteral("/sub"));
    ::chmod(locked.toUtf8().constData(), 0700);
    EXPECT_EQ(total, 100 + lockedSize);
}

} // namespace
