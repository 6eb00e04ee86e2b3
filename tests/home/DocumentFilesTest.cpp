/*
 * Checks DocumentFiles and SandboxList against a temporary home directory: every path getter,
 * creation of the Context folder with its import total, reading and writing of dictionary plists,
 * and plain text files under Documents. Tests seed files directly or through the writers and read
 * them back, so each read check also pins down the form the writers leave on disk.
 */
#include "home/DocumentFiles.h"
#include "home/SandboxList.h"

#include "TemporaryHome.h"

#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/PlistValue.h"

#include <functional>

namespace {

class DocumentFilesTest : public TemporaryHome {};

TEST_F(DocumentFilesTest, PathsAreTheHomeDirectoryWithTheLiteralAppended)
{
    // Each getter is paired with its path relative to the home; SandboxList::path and
    // allNumberPath must name the same file.
    const std::pair<std::function<QString()>, const char *> cases[] = {
        {DocumentFiles::documentsPath, "Documents"},
        {DocumentFiles::contextFolderPath, "Documents/Context"},
        {DocumentFiles::allNumberPath, "Documents/Context/allNumber.plist"},
        {DocumentFiles::contextNumberPath, "Documents/Context/Number.plist"},
        {DocumentFiles::totleImportPath, "Documents/Context/totleImport.plist"},
        {DocumentFiles::homeInputPath, "Documents/Context/homeInput.plist"},
        {DocumentFiles::numberXlsPath, "Documents/Number.xls"},
        {DocumentFiles::inputPath, "Documents/input.plist"},
        {DocumentFiles::numberPlistPath, "Documents/Number.plist"},
        {SandboxList::path, "Documents/Context/allNumber.plist"},
    };
    for (const auto &[path, relative] : cases)
        EXPECT_EQ(path(), at(relative)) << relative;

    // Moving the home after the first calls shows the paths are worked out on each call; the
    // trailing slash in "other/" must not yield a doubled slash.
    NSSetHomeDirectory(at("other/"));
    EXPECT_EQ(DocumentFiles::contextFolderPath(), at("other/Documents/Context"));
}

TEST_F(DocumentFilesTest, ContextFolderCreationMakesTheFoldersAndTheImportTotal)
{
    ASSERT_FALSE(exists(DocumentFiles::documentsPath()));

    // The returned total must equal what ends up in the import-total file, {"phoneNumber": "0"}.
    const PlistDictionary total = DocumentFiles::createContextFolder();

    EXPECT_EQ(total, (PlistDictionary{{"phoneNumber", "0"}}));
    bool isDirectory = false;
    EXPECT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(DocumentFiles::contextFolderPath(), &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_EQ(DocumentFiles::readDictionary(DocumentFiles::totleImportPath()), total);
}

TEST_F(DocumentFilesTest, ContextFolderCreationOverAnExistingFolderKeepsItsOtherFiles)
{
    ASSERT_TRUE(makeFolder(DocumentFiles::contextFolderPath()));
    ASSERT_TRUE(SandboxList::write(StringDictionary{{"13800000000", "13800000000"}}));
    ASSERT_TRUE(DocumentFiles::writeDictionary({{"phoneNumber", "120"}}, DocumentFiles::totleImportPath()));

    // An existing total of 120 is reset to 0, while the sandbox list's one number survives.
    EXPECT_EQ(DocumentFiles::createContextFolder(), (PlistDictionary{{"phoneNumber", "0"}}));
    EXPECT_EQ(SandboxList::size(SandboxList::load()), 1);
    EXPECT_EQ(DocumentFiles::readDictionary(DocumentFiles::totleImportPath()),
              (PlistDictionary{{"phoneNumber", "0"}}));
}

TEST_F(DocumentFilesTest, ContextFolderCreationWithoutAWritableHomeStillGivesTheTotal)
{
    // A plain file named Documents blocks the folder, yet the default total still comes back and
    // no total file appears.
    writeBytes(at("Documents"), "a file where the folder belongs");

    EXPECT_EQ(DocumentFiles::createContextFolder(), DocumentFiles::defaultTotleImport());
    EXPECT_FALSE(exists(DocumentFiles::totleImportPath()));
}

TEST_F(DocumentFilesTest, FirstLaunchFilesReadBackInTheirShapes)
{
    DocumentFiles::createContextFolder();
    ASSERT_TRUE(DocumentFiles::writeDictionary(DocumentFiles::defaultHomeInput(), DocumentFiles::homeInputPath()));
    ASSERT_TRUE(SandboxList::write(StringDictionary()));
    ASSERT_TRUE(DocumentFiles::writeDictionary(PlistDictionary(), DocumentFiles::contextNumberPath()));

    EXPECT_EQ(SandboxList::load(), StringDictionary());
    EXPECT_EQ(DocumentFiles::readDictionary(DocumentFiles::contextNumberPath()), PlistDictionary());
    EXPECT_EQ(DocumentFiles::readDictionary(DocumentFiles::totleImportPath()),
              (PlistDictionary{{"phoneNumber", "0"}}));
    EXPECT_EQ(DocumentFiles::readDictionary(DocumentFiles::homeInputPath()), (PlistDictionary{{"homeInput", ""}}));
    // Pins the XML on disk: an empty string is written as an empty string element, indented with a
    // tab.
    EXPECT_TRUE(readBytes(DocumentFiles::homeInputPath()).contains("<key>homeInput</key>\n\t<string></string>"));
}

TEST_F(DocumentFilesTest, DictionaryReadGivesNothingForAnythingButADictionary)
{
    ASSERT_TRUE(makeFolder(DocumentFiles::documentsPath()));
    const QString path = DocumentFiles::inputPath();
    // Missing, array-rooted and truncated files each give an empty optional; only a dictionary
    // root reads back.
    EXPECT_FALSE(DocumentFiles::readDictionary(path)) << "missing";

    ASSERT_TRUE(NSPropertyListSerialization::writeToFile(PlistValue(PlistArray{"1300000"}), path));
    EXPECT_FALSE(DocumentFiles::readDictionary(path)) << "array root";

    writeBytes(path, "<plist><dict><key>inputCount</key>");
    EXPECT_FALSE(DocumentFiles::readDictionary(path)) << "truncated";

    ASSERT_TRUE(DocumentFiles::writeDictionary({{"inputCount", "1861234"}}, path));
    EXPECT_EQ(DocumentFiles::readDictionary(path), (PlistDictionary{{"inputCount", "1861234"}}));
}

TEST_F(DocumentFilesTest, TextWriterLeavesTheTextAsUtf8AndAnswersYes)
{
    ASSERT_TRUE(makeFolder(DocumentFiles::documentsPath()));

    // totleNumbersName() names the file "totle_numbersName" in Documents; the file holds the
    // text's UTF-8 bytes and nothing else.
    EXPECT_TRUE(DocumentFiles::writeApplicationData("0", DocumentFiles::totleNumbersName()));
    EXPECT_EQ(readBytes(at("Documents/totle_numbersName")), QByteArray("0"));
    EXPECT_EQ(DocumentFiles::readApplicationData("totle_numbersName"), QString("0"));

    // A second write replaces the file rather than appending: only the UTF-8 of "号段" remains.
    EXPECT_TRUE(DocumentFiles::writeApplicationData("号段", "totle_numbersName"));
    EXPECT_EQ(readBytes(at("Documents/totle_numbersName")), QByteArray("号段"));
}

TEST_F(DocumentFilesTest, TextWriterWithoutADocumentsFolderWritesNothingAndAnswersNo)
{
    // The writer does not create Documents when it is absent.
    EXPECT_FALSE(DocumentFiles::writeApplicationData("0", "totle_numbersName"));
    EXPECT_FALSE(exists(DocumentFiles::documentsPath()));
}

TEST_F(DocumentFilesTest, TextReaderGivesNothingForAMissingOrNonUtf8File)
{
    ASSERT_TRUE(makeFolder(DocumentFiles::documentsPath()));
    EXPECT_FALSE(DocumentFiles::readApplicationData("totle_numbersName"));

    // Byte 0xE9 alone is not valid UTF-8, so the read gives nothing; an empty file instead gives a
    // present, empty string.
    writeBytes(at("Documents/latin1"), QByteArray("caf\xe9", 4));
    EXPECT_FALSE(DocumentFiles::readApplicationData("latin1"));

    writeBytes(at("Documents/empty"), QByteArray());
    EXPECT_EQ(DocumentFiles::readApplicationData("empty"), QString());
}

} // namespace
