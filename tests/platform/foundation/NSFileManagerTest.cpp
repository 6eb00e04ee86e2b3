/*
 * Tests NSFileManager against a fresh temporary folder per test. It covers existence checks
 * through symlinks, folder creation with and without parents, and removal that deletes links
 * rather than their targets. It also covers attributes and sorted listings, strict UTF-8 reading
 * and writing, FIFO reads that must not block, and removal of what an interrupted atomic write
 * leaves behind. Fixtures are made with POSIX symlink and mkfifo. The last two tests pin the shape
 * of the writer's temporary names: one lists near-misses that must survive, the other captures the
 * real names through NSAtomicWriteHooks.
 */
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"

#include "PlistTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using plisttest::readAll;
using plisttest::writeAll;

namespace {

class NSFileManagerTest : public ::testing::Test {
protected:
    QString path(const QString &relative) const { return dir.filePath(relative); }
    // fm binds the shared default manager, so every test uses the same instance, while dir is new
    // for each test.
    NSFileManager &fm = *NSFileManager::defaultManager();
    QTemporaryDir dir;
};

} // namespace

TEST_F(NSFileManagerTest, ExistenceFollowsLinks)
{
    writeAll(path("file"), "x");
    QDir(dir.path()).mkdir("folder");
    // Relative link targets resolve against the link's own folder: "link" reaches the folder and
    // "dangling" reaches nothing.
    ASSERT_EQ(::symlink("folder", path("link").toUtf8().constData()), 0);
    ASSERT_EQ(::symlink("nothing", path("dangling").toUtf8().constData()), 0);
    const struct {
        const char *name;
        bool exists, isDirectory;
    } cases[] = {
        {"file", true, false}, {"folder", true, true}, {"link", true, true}, {"dangling", false, false},
        {"missing", false, false},
    };
    for (const auto &c : cases) {
        // Preset to the opposite of the expected value, so the check fails unless fileExistsAtPath
        // writes the flag, including false for missing paths.
        bool isDirectory = !c.isDirectory;
        EXPECT_EQ(fm.fileExistsAtPath(path(c.name), &isDirectory), c.exists) << c.name;
        EXPECT_EQ(isDirectory, c.isDirectory) << c.name;
        EXPECT_EQ(fm.fileExistsAtPath(path(c.name)), c.exists) << c.name;
    }
    EXPECT_FALSE(fm.fileExistsAtPath(QString()));
}

TEST_F(NSFileManagerTest, CreatesFoldersWithOrWithoutParents)
{
    // With parents allowed, a trailing slash is accepted and an existing folder counts as success.
    // Without parents, the same existing folder is an error.
    EXPECT_TRUE(fm.createDirectoryAtPath(path("Documents/Context/"), true));
    EXPECT_TRUE(QFileInfo(path("Documents/Context")).isDir());
    EXPECT_TRUE(fm.createDirectoryAtPath(path("Documents/Context"), true)); // already there
    EXPECT_FALSE(fm.createDirectoryAtPath(path("Documents/Context"), false));
    EXPECT_FALSE(fm.createDirectoryAtPath(path("a/b"), false));
    EXPECT_TRUE(fm.createDirectoryAtPath(path("a"), false));
    writeAll(path("file"), "x");
    // An existing file blocks creation both at its own path and below it.
    EXPECT_FALSE(fm.createDirectoryAtPath(path("file"), true));
    EXPECT_FALSE(fm.createDirectoryAtPath(path("file/sub"), true));
}

TEST_F(NSFileManagerTest, RemovesFilesFoldersAndLinks)
{
    QDir(dir.path()).mkpath("tree/a/b");
    writeAll(path("tree/a/b/f"), "x");
    writeAll(path("tree/g"), "y");
    QDir(dir.path()).mkpath("kept");
    writeAll(path("kept/inside"), "z");
    // An absolute link inside the tree that points at kept; removing the tree must delete the link
    // without descending into kept.
    ASSERT_EQ(::symlink(path("kept").toUtf8().constData(), path("tree/link").toUtf8().constData()), 0);
    ASSERT_EQ(::symlink(path("kept").toUtf8().constData(), path("alias").toUtf8().constData()), 0);
    EXPECT_TRUE(fm.removeItemAtPath(path("alias/"))); // a trailing slash does not reach through the link
    EXPECT_TRUE(fm.removeItemAtPath(path("tree")));
    EXPECT_FALSE(QFileInfo::exists(path("tree")));
    EXPECT_FALSE(QFileInfo(path("alias")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(path("kept/inside"))); // the links went, not their target
    EXPECT_TRUE(fm.removeItemAtPath(path("kept/inside")));
    // Removing something already gone reports failure.
    EXPECT_FALSE(fm.removeItemAtPath(path("kept/inside")));
}

TEST_F(NSFileManagerTest, AttributesAndListings)
{
    QDir(dir.path()).mkpath("root/b/c");
    QDir(dir.path()).mkpath("root/a");
    writeAll(path("root/b/c/z.txt"), "12345");
    writeAll(path("root/b/y"), "");
    writeAll(path("root/x"), "1");
    // l points at the sibling b. Attributes describe the link itself, and listings name l without
    // walking into it.
    ASSERT_EQ(::symlink("b", path("root/l").toUtf8().constData()), 0);

    const auto file = fm.attributesOfItemAtPath(path("root/b/c/z.txt"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileSize, 5);
    EXPECT_EQ(file->fileType, NSFileType::Regular);
    EXPECT_EQ(fm.attributesOfItemAtPath(path("root/b"))->fileType, NSFileType::Directory);
    EXPECT_EQ(fm.attributesOfItemAtPath(path("root/l"))->fileType, NSFileType::SymbolicLink);
    EXPECT_FALSE(fm.attributesOfItemAtPath(path("root/missing")));

    // Names are relative and sorted. In subpaths, each folder comes before what it holds.
    EXPECT_EQ(fm.contentsOfDirectoryAtPath(path("root")), (QStringList{"a", "b", "l", "x"}));
    EXPECT_EQ(fm.subpathsAtPath(path("root")), (QStringList{"a", "b", "b/c", "b/c/z.txt", "b/y", "l", "x"}));
    // An empty folder gives an empty list, which differs from the absent result for a file or a
    // missing path.
    EXPECT_EQ(fm.subpathsAtPath(path("root/a")), QStringList());
    for (const char *bad : {"root/x", "root/missing"}) {
        EXPECT_FALSE(fm.contentsOfDirectoryAtPath(path(bad))) << bad;
        EXPECT_FALSE(fm.subpathsAtPath(path(bad))) << bad;
    }
}

TEST_F(NSFileManagerTest, ReadsUtf8TextStrictly)
{
    // A leading BOM is dropped, an empty file reads as an empty string and an embedded NUL is
    // kept. Invalid UTF-8 anywhere yields nothing instead of partial text.
    const struct {
        const char *name;
        QByteArray bytes;
        std::optional<QString> text;
    } cases[] = {
        {"plain", "0", QStringLiteral("0")},
        {"chinese", "广东省\n深圳市", QString::fromUtf8("广东省\n深圳市")},
        {"bom", "\xEF\xBB\xBFhi", QStringLiteral("hi")},
        {"empty", "", QString()},
        {"nul", QByteArray("a\0b", 3), QString::fromUtf8("a\0b", 3)},
        {"latin1", "caf\xE9", std::nullopt},
        {"truncated", "\xE5\xB9", std::nullopt},
        {"overlong", "\xC0\xAF", std::nullopt},
    };
    for (const auto &c : cases) {
        writeAll(path(c.name), c.bytes);
        EXPECT_EQ(fm.stringWithContentsOfFile(path(c.name)), c.text) << c.name;
    }
    EXPECT_EQ(fm.stringWithContentsOfFile(path("missing")), std::nullopt);
    // A directory does not read as text.
    EXPECT_EQ(fm.stringWithContentsOfFile(dir.path()), std::nullopt);
}

TEST_F(NSFileManagerTest, WritesTextOnlyWhereItCan)
{
    // Text is written as bare UTF-8 without a BOM, so the raw bytes are exactly "0".
    EXPECT_TRUE(fm.writeString(QStringLiteral("0"), path("totle_numbersName")));
    EXPECT_EQ(readAll(path("totle_numbersName")), QByteArray("0"));
    EXPECT_TRUE(fm.writeString(QString::fromUtf8("号段"), path("totle_numbersName")));
    EXPECT_EQ(fm.stringWithContentsOfFile(path("totle_numbersName")), QString::fromUtf8("号段"));
    // Missing parent folders are not created, and a directory cannot be the target.
    EXPECT_FALSE(fm.writeString(QStringLiteral("0"), path("Documents/missing/x")));
    EXPECT_FALSE(fm.writeString(QStringLiteral("0"), dir.path()));
    EXPECT_TRUE(fm.writeData(QByteArray("raw"), path("plain"), false));
    EXPECT_EQ(fm.contentsAtPath(path("plain")), QByteArray("raw"));
    EXPECT_FALSE(fm.writeData(QByteArray("raw"), path("missing/plain"), false));
    // Hidden entries are listed too, so this also shows that the failed writes left no temporary
    // files behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"plain", "totle_numbersName"}));
}

namespace {

// Runs `read` on a thread and waits for it. A read still blocked after a generous while (in open(), waiting for a
// writer) is released by opening the FIFO for writing, so that the case fails instead of hanging; false then.
template <class Read>
bool endsWithoutAWriter(const QString &fifo, Read read)
{
    // std::launch::async forces a new thread, so a blocking read cannot stall the test thread
    // itself.
    auto result = std::async(std::launch::async, read);
    if (result.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
        return true;
    // Opening the write end with O_NONBLOCK fails while no reader has the FIFO open, so it is
    // retried every 50 ms until the blocked open() is released. The loop must end with the future
    // ready, because the future's destructor would otherwise wait forever.
    while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(fifo.toUtf8().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    return false;
}

} // namespace

TEST_F(NSFileManagerTest, AFifoReadsAsUnreadableWithoutBlocking)
{
    // Each reader is tried on the FIFO and on a link to it, so a reader must recognise the FIFO
    // even when it reaches it through a link.
    ASSERT_EQ(::mkfifo(path("fifo.plist").toUtf8().constData(), 0644), 0);
    ASSERT_EQ(::symlink("fifo.plist", path("link.plist").toUtf8().constData()), 0);
    using Plist = NSPropertyListSerialization;
    const struct {
        const char *reader;
        std::function<bool(const QString &)> readsNothing;
    } readers[] = {
        {"contentsAtPath", [&](const QString &p) { return !fm.contentsAtPath(p); }},
        {"stringWithContentsOfFile", [&](const QString &p) { return !fm.stringWithContentsOfFile(p); }},
        {"propertyListWithContentsOfFile", [](const QString &p) { return !Plist::propertyListWithContentsOfFile(p); }},
        {"dictionaryWithContentsOfFile", [](const QString &p) { return !Plist::dictionaryWithContentsOfFile(p); }},
        {"stringDictionaryWithContentsOfFile",
         [](const QString &p) { return !Plist::stringDictionaryWithContentsOfFile(p); }},
    };
    for (const auto &r : readers) {
        for (const char *name : {"fifo.plist", "link.plist"}) {
            bool readNothing = false;
            // The release always opens fifo.plist, since the link leads to the same FIFO.
            // readNothing is read only after the future is ready, which orders it after the
            // thread's write.
            EXPECT_TRUE(endsWithoutAWriter(path("fifo.plist"), [&] { readNothing = r.readsNothing(path(name)); }))
                << r.reader << " blocked on " << name;
            EXPECT_TRUE(readNothing) << r.reader << " " << name;
        }
    }
    // A regular file still reads after the FIFO cases, from a descriptor that blocks as usual.
    writeAll(path("regular.plist"), NSPropertyListSerialization::dataWithPropertyList(PlistValue(QStringLiteral("x"))));
    EXPECT_EQ(fm.contentsAtPath(path("regular.plist")), readAll(path("regular.plist")));
    // The regular file also parses as a property list through the same path the FIFO cases took.
    EXPECT_TRUE(Plist::propertyListWithContentsOfFile(path("regular.plist")));
}

TEST_F(NSFileManagerTest, RemovesOnlyTheLeftoversOfAtomicWrites)
{
    // What a write stopped before its rename leaves: the writer's own name for its temporary file.
    const QStringList leftovers{
        ".allNumber.plist.4242-0-0123abcd.tmp",
        ".totleImport.plist.1-4294967295-ffffffff.tmp",
        ".a.b.c.77-12-00000000.tmp",
        ".no extension.9-3-deadbeef.tmp",
    };
    // Names a user may give a file, close to the writer's but not its own.
    const QStringList kept{
        "allNumber.plist.4242-0-0123abcd.tmp",   // no leading dot
        "..4242-0-0123abcd.tmp",                  // no name
        ".allNumber.plist.4242-0-0123ABCD.tmp",  // upper-case hex
        ".allNumber.plist.4242-0-0123abc.tmp",   // seven hex digits
        ".allNumber.plist.4242-0-0123abcde.tmp", // nine
        ".allNumber.plist.4242-0-0123abcg.tmp",
        ".allNumber.plist.0242-0-0123abcd.tmp",  // leading zero
        ".allNumber.plist.0-0-0123abcd.tmp",     // no process has the number 0
        ".allNumber.plist.4242-01-0123abcd.tmp",
        ".allNumber.plist.4242--0123abcd.tmp",
        ".allNumber.plist.4242-0-0123abcd.tmp~",
        ".allNumber.plist.4242-0-0123abcd.TMP",
        ".allNumber.plist.4242-0-0123abcd.tmp.bak",
        ".allNumber.plist.x42-0-0123abcd.tmp",
        ".allNumber.plist-4242-0-0123abcd.tmp",
        ".notes.tmp",
        "allNumber.plist",
        ".allNumber.plist.tmp",
    };
    // The Context subfolder holds the items that must survive a call on Documents because they are
    // not directly inside it.
    QDir(dir.path()).mkpath("Documents/Context");
    for (const QString &name : leftovers + kept)
        ASSERT_TRUE(writeAll(path("Documents/" + name), "x")) << name.toStdString();
    // Only regular files of the folder itself: not a folder, a link or a file below it with the writer's name.
    const QString leftover = leftovers.first();
    QDir(dir.path()).mkpath("Documents/Context/" + leftovers[1]);
    writeAll(path("Documents/Context/" + leftover), "x");
    // A link named like a leftover, pointing at a real file in the folder; it must be kept because
    // it is a link.
    ASSERT_EQ(::symlink("allNumber.plist", path("Documents/" + QStringLiteral(".l.5-5-0000000a.tmp")).toUtf8().constData()), 0);

    // Exactly the four leftovers go. Each one is a dot, a non-empty name, a dot, a process number
    // without a leading zero, a dash, a counter without a leading zero, a dash, eight lower-case
    // hex digits and ".tmp"; every kept name breaks one of these rules.
    EXPECT_EQ(fm.removeAtomicWriteLeftovers(path("Documents")), int(leftovers.size()));
    QStringList expected = kept;
    expected << "Context" << ".l.5-5-0000000a.tmp";
    expected.sort();
    // System is included so that the kept link appears in the listing alongside the plain entries.
    QStringList left = QDir(path("Documents")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFileInfo::exists(path("Documents/Context/" + leftover)));
    EXPECT_TRUE(QFileInfo(path("Documents/Context/" + leftovers[1])).isDir());
    // Removal does not recurse: the file left in Context goes only now. The folder with a
    // leftover's name does not count, so the result is 1.
    EXPECT_EQ(fm.removeAtomicWriteLeftovers(path("Documents/Context")), 1);
    // A folder that does not exist counts as zero removals, not an error.
    EXPECT_EQ(fm.removeAtomicWriteLeftovers(path("missing")), 0);
}

TEST_F(NSFileManagerTest, TheLeftoverRemovalKnowsTheWritersOwnNames)
{
    // The name of the temporary file, seen while the write is under way; a stop there would leave it behind.
    QStringList seen;
    NSAtomicWriteHooks hooks;
    // Runs mid-write, while the temporary file exists and the target may not, and records every
    // hidden or plain file then present.
    hooks.beforeSync = [&] { seen = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    for (const char *name : {"list.plist", "Number.xls", ".hidden"}) {
        ASSERT_TRUE(fm.writeData("data", path(name), true, hooks));
        // After the write the temporary name is gone, so recreating each name that no longer
        // exists rebuilds exactly one leftover per write. Names that still exist are left alone,
        // so three writes give three leftovers, even for the already dotted ".hidden".
        for (const QString &n : seen)
            if (!QFileInfo::exists(path(n)))
                writeAll(path(n), "x");
    }
    EXPECT_EQ(fm.removeAtomicWriteLeftovers(dir.path()), 3);
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{".hidden", "Number.xls", "list.plist"}));
}
