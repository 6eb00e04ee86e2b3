// The spreadsheet reading of the merge on any bytes taken as Documents/Number.xls: the rows it gives are a
// dictionary of texts cut at their first '.', which the sandbox list can store.

#include "FuzzSupport.h"

#include "home/ZUHomePageViewController.h"
#include "platform/foundation/NSPropertyListSerialization.h"

#include <QString>

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace {

int file = -1;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    file = ::memfd_create("Number.xls", MFD_CLOEXEC);
    FUZZ_CHECK(file >= 0, "a memory file for the workbook");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FUZZ_CHECK(::ftruncate(file, 0) == 0 && ::pwrite(file, data, size, 0) == ssize_t(size), "the workbook is written");
    const StringDictionary rows
        = ZUHomePageViewController::getXlsData(QStringLiteral("/proc/self/fd/%1").arg(file));
    for (const QString &key : rows.allKeys()) {
        FUZZ_CHECK(!key.contains(QLatin1Char('.')), "keys are cut at their first dot");
        FUZZ_CHECK(!rows.objectForKey(key)->contains(QLatin1Char('.')), "values are cut at their first dot");
    }
    FUZZ_CHECK(rows.isEmpty() || !NSPropertyListSerialization::dataWithPropertyList(rows).isEmpty(),
               "the rows can be stored");
    return 0;
}
