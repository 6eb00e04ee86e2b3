// The refresh and the spreadsheet merge.
#include "home/ZUHomePageViewController.h"

#include "home/DamagedFile.h"
#include "home/DocumentFiles.h"
#include "home/SandboxList.h"
#include "home/SpreadsheetReader.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"

StringDictionary ZUHomePageViewController::getXlsData(const QString &path)
{
    return SpreadsheetReader::rows(path).value_or(StringDictionary());
}

void ZUHomePageViewController::getSandboxInfo()
{
    if (NSFileManager::defaultManager()->fileExistsAtPath(DocumentFiles::contextFolderPath())) {
        beforeXLSDic_ = NSPropertyListSerialization::stringDictionaryWithContentsOfFile(DocumentFiles::contextNumberPath());
        if (!beforeXLSDic_ && DamagedFile::present(DocumentFiles::contextNumberPath()))
            DamagedFile::keepAside(DocumentFiles::contextNumberPath(), false);
        totleImportDic_ = DocumentFiles::readTotleImport();
    } else {
        totleImportDic_ = DocumentFiles::createContextFolder();
    }
    allDataDic_ = SandboxList::load();
    settlePendingImport();

    // A reader that could not run leaves the snapshot and the list as they are: its rows are unknown, not none.
    if (std::optional<StringDictionary> rows = SpreadsheetReader::rows(DocumentFiles::numberXlsPath())) {
        // No snapshot equals nothing, not even empty rows.
        if (!beforeXLSDic_ || *beforeXLSDic_ != *rows) {
            beforeXLSDic_ = *rows;
            if (!allDataDic_)
                allDataDic_ = StringDictionary();
            SandboxList::merge(*allDataDic_, *rows);
            // The snapshot follows only a stored list, so rows that could not be stored are merged again later.
            if (SandboxList::write(*allDataDic_))
                NSPropertyListSerialization::writeToFile(*rows, DocumentFiles::contextNumberPath());
        }
    }

    reloadShowData();
}
