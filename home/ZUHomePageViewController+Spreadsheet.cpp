// The refresh and the spreadsheet reader. FreeXL reads the workbook (BIFF5 or BIFF8) whole when it opens it;
// cells are then looked up by row and column, both counted from 0.
#include "home/ZUHomePageViewController.h"

#include "home/DocumentFiles.h"
#include "home/SandboxList.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"

#include <QFile>

#include <freexl.h>

#include <charconv>

namespace {

// Rows are numbered in 16 bits: counted from 1, the last row the scan reaches is 65535.
constexpr unsigned int kLastRow = 65535;

class Workbook {
public:
    explicit Workbook(const QString &path)
    {
        const void *handle = nullptr;
        const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
        // A file FreeXL cannot make out may still open "OK" with a null handle.
        if (opened != FREEXL_OK || !handle) {
            if (handle)
                freexl_close(handle);
            return;
        }
        handle_ = handle;
        unsigned int sheets = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
            freexl_select_active_worksheet(handle_, 0) != FREEXL_OK) {
            close();
            return;
        }
    }
    ~Workbook() { close(); }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // The text of a cell (row and column from 0) as the merge sees it; nothing for a blank cell, a cell past the
    // sheet (FreeXL refuses it), or no workbook. Numbers print with six decimals in the C locale ("%lf"); date cells come as FreeXL's
    // date text; formula cells hold no value here and read as blank.
    std::optional<QString> text(unsigned int row, unsigned short column) const
    {
        if (!handle_)
            return std::nullopt;
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(handle_, row, column, &cell) != FREEXL_OK)
            return std::nullopt;
        switch (cell.type) {
        case FREEXL_CELL_INT:
            return sixDecimals(double(cell.value.int_value));
        case FREEXL_CELL_DOUBLE:
            return sixDecimals(cell.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
        default:
            return std::nullopt;
        }
    }

private:
    static QString sixDecimals(double value)
    {
        char buffer[400];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        return QString::fromLatin1(buffer, result.ptr - buffer);
    }
    void close()
    {
        if (handle_)
            freexl_close(handle_);
        handle_ = nullptr;
    }

    const void *handle_ = nullptr;
};

QString beforeFirstDot(const QString &text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

} // namespace

StringDictionary ZUHomePageViewController::getXlsData(const QString &path)
{
    StringDictionary rows;
    const Workbook workbook(path);
    for (unsigned int row = 2; row <= kLastRow; ++row) {
        const std::optional<QString> name = workbook.text(row - 1, 0);
        if (!name)
            break;
        // A row without a number has no key: it enters nothing and the scan goes on.
        if (const std::optional<QString> number = workbook.text(row - 1, 1))
            rows.setObject(beforeFirstDot(*name), beforeFirstDot(*number));
    }
    return rows;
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
