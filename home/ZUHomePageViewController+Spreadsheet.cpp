// The refresh and the spreadsheet merge.
#include "home/ZUHomePageViewController.h"

#include "home/DocumentFiles.h"
#include "home/SandboxList.h"
#include "home/SpreadsheetReader.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"

StringDictionary ZUHomePageViewController::getXlsData(const QString &path)
{
    return SpreadsheetReader::rows(path);
}

void ZUHomePageViewController::getSandboxInfo()
{
    if (NSFileManager::defaultManager()->fileExistsAtPath(DocumentFiles::contextFolderPath())) {
        beforeXLSDic_ = NSPropertyListSerialization::stringDictionaryWithContentsOfFile(DocumentFiles::contextNumberPath());
        totleImportDic_ = DocumentFiles::readDictionary(DocumentFiles::totleImportPath())
                              .value_or(DocumentFiles::defaultTotleImport());
    } else {
        totleImportDic_ = DocumentFiles::createContextFolder();
    }
    allDataDic_ = SandboxList::load();

    StringDictionary rows = getXlsData(DocumentFiles::numberXlsPath());
    // No snapshot equals nothing, not even empty rows.
    if (!beforeXLSDic_ || *beforeXLSDic_ != rows) {
        beforeXLSDic_ = rows;
        if (!allDataDic_)
            allDataDic_ = StringDictionary();
        SandboxList::merge(*allDataDic_, rows);
        SandboxList::write(*allDataDic_);
        NSPropertyListSerialization::writeToFile(rows, DocumentFiles::contextNumberPath());
    }

    reloadShowData();
}
