#pragma once
// Reading Documents/Number.xls for the merge. FreeXL reads the workbook in the separate program sorvane-xls from
// the bundle (its parser overruns its buffers on some damaged files), which prints the rows. A reader that crashes
// on a workbook gives no rows, as an unreadable workbook does; a reader that cannot run (missing, or stopped after
// kTimeoutSeconds) gives no answer at all. Both say why on standard error.

#include "platform/foundation/StringDictionary.h"

#include <QByteArray>
#include <QString>

#include <optional>

class SpreadsheetReader {
public:
    // The helper program's file name in the bundle.
    static QString helperName() { return QStringLiteral("sorvane-xls"); }
    // Seconds the helper may take before it is stopped.
    static constexpr int kTimeoutSeconds = 60;

    // The rows of the merge (from the second row on, column B's text to column A's, each cut at its first '.'),
    // read by the helper; none for a missing or unreadable workbook; nothing when the helper could not run.
    static std::optional<StringDictionary> rows(const QString &path);

    // In this process, with FreeXL: what the helper prints (key, NUL, value, NUL for each row in order).
    static QByteArray readEncoded(const QString &path);
    // The rows from the helper's output; a cut-off last pair is dropped. Invalid UTF-8 and characters a property
    // list cannot hold (control characters but tab, line feed and carriage return; U+FFFE, U+FFFF) read as U+FFFD.
    static StringDictionary decode(const QByteArray &encoded);
};
