#include "HomeScreenTestCase.h"

#include "ContactSheet.h"

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(SORVANE_FIXTURES_DIR "/home/") + QString::fromLatin1(name);
}

std::vector<std::pair<QString, QString>> pairsOf(const StringDictionary &rows)
{
    std::vector<std::pair<QString, QString>> pairs;
    for (const auto &pair : rows)
        pairs.push_back(pair);
    return pairs;
}

using Pairs = std::vector<std::pair<QString, QString>>;

// The workbook is read by the bundle's sorvane-xls.
class ZUHomePageViewControllerXlsTest : public ::testing::Test {
protected:
    void SetUp() override { NSBundlePrivate::setMainBundlePath(QStringLiteral(SORVANE_BUNDLE_DIR)); }
    void TearDown() override { NSBundlePrivate::setMainBundlePath(std::nullopt); }
};

TEST_F(ZUHomePageViewControllerXlsTest, ReadsTheWorkbooksPeopleHave)
{
    struct Case {
        const char *file;
        Pairs rows;
    } cases[] = {
        // Text and numbers cut at the first "."; a repeated key takes the lower row's value; a row without a
        // number is passed over; the first blank A ends the scan.
        {"rows.xls",
         {{"13800138000", "张三"}, {"138", "1"}, {"13900000001", "乙"}, {"13700000002", "李四"}}},
        {"blank-a2.xls", {}},
        // BIFF5 in code page 936.
        {"gbk-biff5.xls", {{"13912345678", "王小明"}, {"13612345678", "陈"}, {"13712345678", "欧阳娜娜"}}},
        // A formula cell has no value for the reader, so it ends the scan.
        {"formula.xls", {{"13500000001", "赵六"}}},
        // Damaged and foreign files give nothing and end nothing.
        {"truncated.xls", {}},
        {"garbage.xls", {}},
        {"bad-tables.xls", {}},
        {"no-such-file.xls", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pairsOf(ZUHomePageViewController::getXlsData(fixture(c.file))), c.rows) << c.file;
}

TEST_F(ZUHomePageViewControllerXlsTest, ScanStopsAtRow65535)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.xls"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contactsheet::workbook(65535)); // rows 2 to 65536 filled
    file.close();
    const StringDictionary rows = ZUHomePageViewController::getXlsData(path);
    EXPECT_EQ(rows.count(), 65534);
    EXPECT_EQ(rows.objectForKey(QStringLiteral("13900065534")), QStringLiteral("用户65534")) << "row 65535";
    EXPECT_FALSE(rows.contains(QStringLiteral("13900065535"))) << "row 65536 is past the 16-bit row number";
}

// A workbook that brings its reader down (FreeXL overruns its buffers on some damaged files) ends the reader
// only: the merge gets no rows and goes on.
TEST_F(ZUHomePageViewControllerXlsTest, AReaderThatCrashesGivesNoRows)
{
    QTemporaryDir bundle;
    for (const char *script : {"#!/bin/sh\nprintf '1\\0002\\000'\nkill -SEGV $$\n", "#!/bin/sh\nprintf '1\\0002\\000'\nexit 3\n"}) {
        QFile helper(bundle.filePath(QStringLiteral("sorvane-xls")));
        ASSERT_TRUE(helper.open(QIODevice::WriteOnly | QIODevice::Truncate));
        helper.write(script);
        helper.close();
        helper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        NSBundlePrivate::setMainBundlePath(bundle.path());
        EXPECT_TRUE(ZUHomePageViewController::getXlsData(fixture("rows.xls")).isEmpty()) << script;
    }
    // No reader at all: the same.
    NSBundlePrivate::setMainBundlePath(QStringLiteral(SORVANE_FIXTURES_DIR));
    EXPECT_TRUE(ZUHomePageViewController::getXlsData(fixture("rows.xls")).isEmpty());
}

class ZUHomePageViewControllerSpreadsheetTest : public HomeScreenTestCase {
protected:
    void putSpreadsheet(const char *name)
    {
        QFile::remove(DocumentFiles::numberXlsPath());
        ASSERT_TRUE(QFile::copy(fixture(name), DocumentFiles::numberXlsPath()));
    }
    static std::optional<StringDictionary> snapshot()
    {
        return NSPropertyListSerialization::stringDictionaryWithContentsOfFile(DocumentFiles::contextNumberPath());
    }
};

TEST_F(ZUHomePageViewControllerSpreadsheetTest, FirstRefreshMergesTheRowsAndStoresTheSnapshot)
{
    NSFileManager::defaultManager()->createDirectoryAtPath(DocumentFiles::documentsPath(), true);
    putSpreadsheet("rows.xls");
    writeSandbox(numbers(2, 13900000000)); // 13900000001 is in the spreadsheet too
    showOn("iphone5");

    const StringDictionary rows = ZUHomePageViewController::getXlsData(DocumentFiles::numberXlsPath());
    EXPECT_EQ(snapshot(), rows);
    EXPECT_EQ(screen->beforeXLSDic(), rows);
    const auto list = SandboxList::load();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 5);
    EXPECT_EQ(list->objectForKey(QStringLiteral("13900000001")), QStringLiteral("乙")) << "the row's value wins";
    EXPECT_EQ(sizeLabel(), "5");
}

TEST_F(ZUHomePageViewControllerSpreadsheetTest, AnUnchangedSpreadsheetIsMergedOnce)
{
    NSFileManager::defaultManager()->createDirectoryAtPath(DocumentFiles::documentsPath(), true);
    putSpreadsheet("rows.xls");
    showOn("iphone5");
    ASSERT_EQ(sandboxSize(), 4);

    // As the import does: the numbers leave the list; an unchanged spreadsheet does not bring them back.
    StringDictionary list = *SandboxList::load();
    SandboxList::removeKeys(list, {QStringLiteral("13800138000"), QStringLiteral("138")});
    writeSandbox(list);
    screen->getSandboxInfo();
    EXPECT_EQ(sandboxSize(), 2);
    EXPECT_EQ(sizeLabel(), "2");

    // Any change brings every row back.
    putSpreadsheet("gbk-biff5.xls");
    screen->getSandboxInfo();
    putSpreadsheet("rows.xls");
    screen->getSandboxInfo();
    EXPECT_EQ(sandboxSize(), 4 + 3);
}

TEST_F(ZUHomePageViewControllerSpreadsheetTest, ARemovedSpreadsheetEmptiesTheSnapshotAndKeepsTheNumbers)
{
    NSFileManager::defaultManager()->createDirectoryAtPath(DocumentFiles::documentsPath(), true);
    putSpreadsheet("gbk-biff5.xls");
    showOn("iphone5");
    ASSERT_EQ(sandboxSize(), 3);
    QFile::remove(DocumentFiles::numberXlsPath());
    screen->getSandboxInfo();
    EXPECT_EQ(snapshot(), StringDictionary());
    EXPECT_EQ(sandboxSize(), 3);
}

TEST_F(ZUHomePageViewControllerSpreadsheetTest, ARefreshMakesTheContextFolderAgain)
{
    showOn("iphone5");
    ASSERT_TRUE(QDir(DocumentFiles::contextFolderPath()).removeRecursively());
    screen->getSandboxInfo();
    EXPECT_EQ(DocumentFiles::readDictionary(DocumentFiles::totleImportPath()), DocumentFiles::defaultTotleImport());
    EXPECT_FALSE(exists(SandboxList::path())) << "no rows, as in the snapshot held in memory: nothing to merge";
    EXPECT_EQ(sizeLabel(), "0");
}

TEST_F(ZUHomePageViewControllerSpreadsheetTest, ATotalFileWithoutItsKeyShowsAnEmptyCount)
{
    writeSandbox(numbers(3));
    ASSERT_TRUE(DocumentFiles::writeDictionary(PlistDictionary{{QStringLiteral("other"), PlistValue("5")}},
                                               DocumentFiles::totleImportPath()));
    showOn("iphone5");
    EXPECT_EQ(totalLabel(), QString());
    EXPECT_EQ(sizeLabel(), "3");
}

} // namespace
