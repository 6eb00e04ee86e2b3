// The spreadsheet reading of the merge on any bytes taken as Documents/Number.xls: whatever the workbook holds,
// the merge goes on (the reader program may fail, this process may not), and the rows it gives are texts cut at
// their first '.', which the sandbox list can store.
//
// FreeXL runs in the reader program sorvane-xls, out of the fuzzer's sight: its code gives no coverage, and its
// crash shows here only as a workbook without rows. The workbook is handed over as a regular file, which the reader
// program opens by name as it opens Number.xls.

#include "FuzzSupport.h"

#include "home/ZUHomePageViewController.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "tests/home/ContactSheet.h"

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

int file = -1;
std::string path;

QString workbookPath()
{
    return QString::fromStdString(path);
}

void writeWorkbook(const void *data, std::size_t size)
{
    FUZZ_CHECK(::ftruncate(file, 0) == 0 && ::pwrite(file, data, size, 0) == ssize_t(size), "the workbook is written");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The reader runs the bundle's sorvane-xls.
    NSBundlePrivate::setMainBundlePath(QStringLiteral(SORVANE_BUNDLE_DIR));
    path = (std::filesystem::temp_directory_path() / "sorvane-fuzz-XXXXXX.xls").string();
    file = ::mkstemps(path.data(), 4);
    FUZZ_CHECK(file >= 0, "a file for the workbook");
    std::atexit([] { ::unlink(path.c_str()); });

    // The reader program reads what it is given: a sound workbook gives its rows.
    const QByteArray sound = contactsheet::workbook(3);
    writeWorkbook(sound.constData(), std::size_t(sound.size()));
    FUZZ_CHECK(ZUHomePageViewController::getXlsData(workbookPath()).count() == 3,
               "the reader program reads the workbook handed to it");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    writeWorkbook(data, size);
    const StringDictionary rows = ZUHomePageViewController::getXlsData(workbookPath());
    for (const QString &key : rows.allKeys()) {
        FUZZ_CHECK(!key.contains(QLatin1Char('.')), "keys are cut at their first dot");
        FUZZ_CHECK(!rows.objectForKey(key)->contains(QLatin1Char('.')), "values are cut at their first dot");
    }
    FUZZ_CHECK(rows.isEmpty() || !NSPropertyListSerialization::dataWithPropertyList(rows).isEmpty(),
               "the rows can be stored");
    return 0;
}
