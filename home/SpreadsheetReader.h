#pragma once
// Reading Documents/Number.xls for the merge. FreeXL reads the workbook in the separate program sorvane-xls from
// the bundle (its parser overruns its buffers on some damaged files), which prints the rows; a reader that
// crashes, hangs or is missing gives no rows, as an unreadable workbook does, and a warning on standard error.

#include "platform/foundation/StringDictionary.h"

#include <QByteArray>
#include <QString>

class SpreadsheetReader {
public:
    // The helper program's file name in the bundle.
    static QString helperName() { return QStringLiteral("sorvane-xls"); }
    // Seconds the helper may take before it is stopped.
    static constexpr int kTimeoutSeconds = 60;

    // The rows of the merge (from the second row on, column B's text to column A's, each cut at its first '.'),
    // read by the helper; none for a missing or unreadable workbook.
    static StringDictionary rows(const QString &path);

    // In this process, with FreeXL: what the helper prints (key, NUL, value, NUL for each row in order).
    static QByteArray readEncoded(const QString &path);
    // The rows from the helper's output; a cut-off last pair is dropped.
    static StringDictionary decode(const QByteArray &encoded);
};
