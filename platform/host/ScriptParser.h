#pragma once
// Parses host scripts: one step a line, '#' starts a comment outside quotes, texts in double quotes with \" and \\.

#include "platform/host/ScriptStep.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ScriptParser {
public:
    struct Error {
        int line = 0;
        QString message;
    };

    // The steps of the whole script, or the first fault. Blank and comment-only lines make no step.
    static std::optional<std::vector<ScriptStep>> parse(const QString &source, Error *error);

    // One line cut into words; quoted words come back unquoted and unescaped. `quoted` tells which were quoted.
    static std::optional<QStringList> tokenize(const QString &line, std::vector<bool> *quoted, QString *error);

    // A text as messages quote it: in double quotes, control characters escaped (\n, \t, \x01...), cut with
    // "…" after kExcerptLength characters.
    static QString quoted(const QString &text);
    static constexpr qsizetype kExcerptLength = 60;
};
