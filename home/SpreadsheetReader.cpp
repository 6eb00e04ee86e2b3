// FreeXL reads the workbook (BIFF5 or BIFF8) whole when it opens it; cells are then looked up by row and column,
// both counted from 0.
#include "home/SpreadsheetReader.h"

#include "platform/foundation/NSBundle.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <freexl.h>

#include <charconv>
#include <optional>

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

QByteArray SpreadsheetReader::readEncoded(const QString &path)
{
    QByteArray out;
    const Workbook workbook(path);
    for (unsigned int row = 2; row <= kLastRow; ++row) {
        const std::optional<QString> name = workbook.text(row - 1, 0);
        if (!name)
            break;
        // A row without a number has no key: it enters nothing and the scan goes on.
        if (const std::optional<QString> number = workbook.text(row - 1, 1)) {
            out += beforeFirstDot(*number).toUtf8();
            out += '\0';
            out += beforeFirstDot(*name).toUtf8();
            out += '\0';
        }
    }
    return out;
}

namespace {

QString cellText(const char *utf8, qsizetype size)
{
    QString text = QString::fromUtf8(utf8, size);
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09 && u != 0x0a && u != 0x0d) || u == 0xfffe || u == 0xffff)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

StringDictionary SpreadsheetReader::decode(const QByteArray &encoded)
{
    StringDictionary rows;
    qsizetype at = 0;
    for (;;) {
        const qsizetype keyEnd = encoded.indexOf('\0', at);
        const qsizetype valueEnd = keyEnd < 0 ? -1 : encoded.indexOf('\0', keyEnd + 1);
        if (valueEnd < 0)
            return rows;
        rows.setObject(cellText(encoded.constData() + keyEnd + 1, valueEnd - keyEnd - 1),
                       cellText(encoded.constData() + at, keyEnd - at));
        at = valueEnd + 1;
    }
}

std::optional<StringDictionary> SpreadsheetReader::rows(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return StringDictionary();
    const QString helper = NSBundle::mainBundle().bundlePath() + QLatin1Char('/') + helperName();
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(helper, {path}, QIODevice::ReadOnly);
    auto unread = [&](const QString &why) -> std::optional<StringDictionary> {
        qWarning("%s: the workbook is not merged now, its reader failed: %s", qUtf8Printable(path), qUtf8Printable(why));
        return std::nullopt;
    };
    if (!reader.waitForStarted(kTimeoutSeconds * 1000))
        return unread(QStringLiteral("cannot start %1: %2").arg(helper, reader.errorString()));
    if (!reader.waitForFinished(kTimeoutSeconds * 1000)) {
        reader.kill();
        reader.waitForFinished();
        return unread(QStringLiteral("it took longer than %1 s").arg(kTimeoutSeconds));
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        qWarning("%s: no rows are taken from it: the workbook is damaged (its reader stopped)", qUtf8Printable(path));
        return StringDictionary();
    }
    return decode(reader.readAllStandardOutput());
}
