/*
 * Builds the application's file paths under the home directory and reads and writes its small
 * property lists and text files. Dictionary reads go through NSPropertyListSerialization.
 * readDictionaryOrKeepAside adds the DamagedFile step, so a file that stands there but does not
 * parse is renamed before a caller writes a default over its path. readTotleImport builds on that
 * and turns a numeric total into text. The application-data reader and writer find Documents
 * through the search-path lookup, not NSHomeDirectory.
 */
#include "home/DocumentFiles.h"

#include "home/DamagedFile.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/PlistValue.h"

using NSStringPathExtensions::stringByAppendingPathComponent;

namespace {

QString inHome(const char *literal)
{
    return stringByAppendingPathComponent(NSHomeDirectory(), QString::fromUtf8(literal));
}

// The first document directory of the user domain, tilde expanded; nothing when none is listed.
std::optional<QString> firstDocumentDirectory()
{
    const QStringList paths = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true);
    if (paths.isEmpty())
        return std::nullopt;
    return paths.first();
}

} // namespace

QString DocumentFiles::documentsPath() { return inHome("/Documents"); }
QString DocumentFiles::contextFolderPath() { return inHome("/Documents/Context/"); }
QString DocumentFiles::allNumberPath() { return inHome("/Documents/Context/allNumber.plist"); }
QString DocumentFiles::contextNumberPath() { return inHome("/Documents/Context/Number.plist"); }
QString DocumentFiles::totleImportPath() { return inHome("/Documents/Context/totleImport.plist"); }
QString DocumentFiles::homeInputPath() { return inHome("/Documents/Context/homeInput.plist"); }
QString DocumentFiles::importPendingPath() { return inHome("/Documents/Context/importPending.plist"); }
QString DocumentFiles::numberXlsPath() { return inHome("/Documents/Number.xls"); }
QString DocumentFiles::inputPath() { return inHome("/Documents/input.plist"); }
QString DocumentFiles::numberPlistPath() { return inHome("/Documents/Number.plist"); }

PlistDictionary DocumentFiles::defaultTotleImport()
{
    return PlistDictionary{{phoneNumberKey(), PlistValue(QStringLiteral("0"))}};
}

PlistDictionary DocumentFiles::defaultHomeInput()
{
    return PlistDictionary{{homeInputKey(), PlistValue(QString())}};
}

std::optional<PlistDictionary> DocumentFiles::readDictionary(const QString &path)
{
    return NSPropertyListSerialization::dictionaryWithContentsOfFile(path);
}

std::optional<PlistDictionary> DocumentFiles::readDictionaryOrKeepAside(const QString &path, bool tell)
{
    // A dictionary that reads is returned as it is. Only on failure, and only when a non-folder
    // stands at the path, is the file moved aside, so a missing file or a folder simply gives
    // nothing.
    if (std::optional<PlistDictionary> dictionary = readDictionary(path))
        return dictionary;
    if (DamagedFile::present(path))
        DamagedFile::keepAside(path, tell);
    return std::nullopt;
}

PlistDictionary DocumentFiles::readTotleImport()
{
    std::optional<PlistDictionary> total = readDictionaryOrKeepAside(totleImportPath(), true);
    if (!total)
        return defaultTotleImport();
    // A total stored as an integer, e.g. 42, becomes the text "42" in the returned copy only; the
    // file is not rewritten here. Text and other kinds pass unchanged.
    if (const PlistValue *value = total->find(phoneNumberKey()); value && value->isInteger())
        total->setObject(PlistValue(QString::number(value->toInteger())), phoneNumberKey());
    return *total;
}

bool DocumentFiles::writeDictionary(const PlistDictionary &dictionary, const QString &path)
{
    return NSPropertyListSerialization::writeToFile(dictionary, path, true);
}

PlistDictionary DocumentFiles::createContextFolder()
{
    // The creation's result is dropped; the write that follows needs the folder, and the default
    // total is returned whether or not either step worked.
    NSFileManager::defaultManager()->createDirectoryAtPath(contextFolderPath(), true);
    PlistDictionary total = defaultTotleImport();
    writeDictionary(total, totleImportPath());
    return total;
}

bool DocumentFiles::writeApplicationData(const QString &text, const QString &fileName)
{
    const auto documents = firstDocumentDirectory();
    if (!documents)
        return false;
    // An atomic write into a missing folder fails, so a missing Documents folder answers false too.
    return NSFileManager::defaultManager()->writeString(text, stringByAppendingPathComponent(*documents, fileName),
                                                        true);
}

std::optional<QString> DocumentFiles::readApplicationData(const QString &fileName)
{
    const auto documents = firstDocumentDirectory();
    if (!documents)
        return std::nullopt;
    return NSFileManager::defaultManager()->stringWithContentsOfFile(
        stringByAppendingPathComponent(*documents, fileName));
}
