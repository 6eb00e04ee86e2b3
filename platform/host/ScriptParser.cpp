/*
 * Turns script text into steps. parse splits the source into lines, drops a trailing carriage
 * return and tokenizes each line. It then matches the first word against the step names, checks
 * the count and quoting of the arguments, and fills a ScriptStep with the line number. tokenize
 * records which words were quoted, so parse can require quoted texts for tap, type, paste and
 * expect, and bare words for numbers and keys. The first fault stops parsing and is reported with
 * its line.
 */
#include "platform/host/ScriptParser.h"

#include "platform/foundation/NSRunLoop.h"

#include <QLocale>

#include <cmath>

// error is written without a null check, so callers must pass one; quoted may be null.
std::optional<QStringList> ScriptParser::tokenize(const QString &line, std::vector<bool> *quoted, QString *error)
{
    QStringList words;
    std::vector<bool> wasQuoted;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Outside quotes a '#' ends the line; inside quotes it is kept as text.
        if (c == QLatin1Char('#'))
            break;
        if (c == QLatin1Char('"')) {
            QString word;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar d = line[i];
                if (d == QLatin1Char('"')) {
                    closed = true;
                    ++i;
                    break;
                }
                // A backslash at the very end leaves the loop with closed still false, so it is
                // reported as unterminated.
                if (d == QLatin1Char('\\')) {
                    if (i + 1 >= n)
                        break;
                    const QChar e = line[i + 1];
                    if (e != QLatin1Char('"') && e != QLatin1Char('\\')) {
                        *error = QStringLiteral("unknown escape %1 in a quoted text (use \\\" or \\\\)")
                                     .arg(ScriptParser::quoted(QLatin1Char('\\') + e));
                        return std::nullopt;
                    }
                    word += e;
                    i += 2;
                    continue;
                }
                word += d;
                ++i;
            }
            if (!closed) {
                *error = QStringLiteral("unterminated quoted text");
                return std::nullopt;
            }
            // A closing quote followed directly by '#' is accepted: "a"#x gives the word a and a
            // comment.
            if (i < n && !line[i].isSpace() && line[i] != QLatin1Char('#')) {
                *error = QStringLiteral("a quoted text must be followed by a space");
                return std::nullopt;
            }
            words << word;
            wasQuoted.push_back(true);
            continue;
        }
        QString word;
        // A bare word ends at a space or a '#': abc#d gives abc.
        while (i < n && !line[i].isSpace() && line[i] != QLatin1Char('#')) {
            if (line[i] == QLatin1Char('"')) {
                *error = QStringLiteral("a quote inside a word (put the whole text in quotes)");
                return std::nullopt;
            }
            word += line[i++];
        }
        words << word;
        wasQuoted.push_back(false);
    }
    // The flags are moved out only on success and only when asked for.
    if (quoted)
        *quoted = std::move(wasQuoted);
    return words;
}

QString ScriptParser::quoted(const QString &text)
{
    QString out(QLatin1Char('"'));
    qsizetype shown = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Counts shown characters, not output length, so an escape counts as one: a 70-character
        // text shows 60, then "…".
        if (shown == kExcerptLength) {
            out += QStringLiteral("…");
            break;
        }
        const QChar c = text[i];
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            out += (c.unicode() > 0xFF ? QStringLiteral("\\u%1") : QStringLiteral("\\x%1"))
                       .arg(c.unicode(), c.unicode() > 0xFF ? 4 : 2, 16, QLatin1Char('0'));
        else
            out += c;
        ++shown;
    }
    return out + QLatin1Char('"');
}

namespace {

std::optional<double> number(const QString &word)
{
    bool ok = false;
    // The C locale keeps '.' as the decimal point whatever the system locale; infinity and NaN are
    // refused.
    const double v = QLocale::c().toDouble(word, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<std::vector<ScriptStep>> ScriptParser::parse(const QString &source, Error *error)
{
    std::vector<ScriptStep> steps;
    // Dropping the '\r' lets files with CRLF line ends parse the same.
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QString line = lines[index];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int lineNumber = int(index) + 1;
        // Writes the error only when the caller asked for it, and gives an empty result to return.
        auto fail = [&](const QString &message) {
            if (error)
                *error = {lineNumber, message};
            return std::optional<std::vector<ScriptStep>>{};
        };

        std::vector<bool> quoted;
        QString tokenError;
        const auto words = tokenize(line, &quoted, &tokenError);
        if (!words)
            return fail(tokenError);
        if (words->isEmpty())
            continue;

        const QString &command = (*words)[0];
        // words is not empty here, so quoted[0] exists.
        if (quoted[0])
            return fail(QStringLiteral("a step starts with a command, not a quoted text"));
        const qsizetype argc = words->size() - 1;
        ScriptStep step;
        step.line = lineNumber;

        auto oneText = [&](ScriptStep::Kind kind) -> bool {
            if (argc != 1 || !quoted[1])
                return false;
            step.kind = kind;
            step.text = (*words)[1];
            return true;
        };
        // Needs exactly count bare numeric words; a quoted number fails. "tap 10 20" gives 10 and
        // 20, while tap "10" 20 fails. On failure out may be partly filled, but the step is then
        // abandoned.
        auto numbers = [&](qsizetype count, std::vector<double> *out) -> bool {
            if (argc != count)
                return false;
            for (qsizetype k = 1; k <= count; ++k) {
                const auto v = quoted[k] ? std::nullopt : number((*words)[k]);
                if (!v)
                    return false;
                out->push_back(*v);
            }
            return true;
        };

        if (command == QLatin1String("tap")) {
            std::vector<double> xy;
            // A single quoted text is tried first; oneText has already set the kind and text.
            if (oneText(ScriptStep::Kind::TapText)) {
            } else if (numbers(2, &xy)) {
                step.kind = ScriptStep::Kind::TapPoint;
                step.x = xy[0];
                step.y = xy[1];
            } else {
                return fail(QStringLiteral("tap needs a quoted text or X Y in points"));
            }
        } else if (command == QLatin1String("type") || command == QLatin1String("paste") ||
                   command == QLatin1String("expect") || command == QLatin1String("expect-not")) {
            const ScriptStep::Kind kind = command == QLatin1String("type")     ? ScriptStep::Kind::Type
                                          : command == QLatin1String("paste")  ? ScriptStep::Kind::Paste
                                          : command == QLatin1String("expect") ? ScriptStep::Kind::Expect
                                                                               : ScriptStep::Kind::ExpectNot;
            if (!oneText(kind))
                return fail(QStringLiteral("%1 needs one quoted text").arg(command));
        } else if (command == QLatin1String("key")) {
            if (argc != 1 || quoted[1])
                return fail(QStringLiteral("key needs return or backspace"));
            step.kind = ScriptStep::Kind::Key;
            if ((*words)[1] == QLatin1String("return"))
                step.key = ScriptStep::KeyName::Return;
            else if ((*words)[1] == QLatin1String("backspace"))
                step.key = ScriptStep::KeyName::Backspace;
            else
                return fail(QStringLiteral("unknown key %1 (use return or backspace)").arg(ScriptParser::quoted((*words)[1])));
        } else if (command == QLatin1String("scroll")) {
            std::vector<double> v;
            if (!numbers(3, &v))
                return fail(QStringLiteral("scroll needs X Y DY in points"));
            step.kind = ScriptStep::Kind::Scroll;
            step.x = v[0];
            step.y = v[1];
            step.dy = v[2];
        } else if (command == QLatin1String("wait")) {
            std::vector<double> v;
            // A negative wait is refused.
            if (!numbers(1, &v) || v[0] < 0)
                return fail(QStringLiteral("wait needs a number of seconds, 0 or more"));
            // Bounded by the run loop's maximum time; the runner checks again against the current
            // time.
            if (v[0] > NSRunLoop::kMaximumTime)
                return fail(QStringLiteral("wait needs at most %1 seconds (the run-loop clock ends there)")
                                .arg(NSRunLoop::kMaximumTime, 0, 'f', 0));
            step.kind = ScriptStep::Kind::Wait;
            step.seconds = v[0];
        } else if (command == QLatin1String("screenshot") || command == QLatin1String("dump")) {
            // The file may be quoted or bare; an empty quoted "" is refused.
            if (argc != 1 || (*words)[1].isEmpty())
                return fail(QStringLiteral("%1 needs one file").arg(command));
            step.kind = command == QLatin1String("dump") ? ScriptStep::Kind::Dump : ScriptStep::Kind::Screenshot;
            step.text = (*words)[1];
        } else {
            return fail(QStringLiteral("unknown step %1").arg(ScriptParser::quoted(command)));
        }
        steps.push_back(std::move(step));
    }
    // Cleared on success, so a reused Error holds no stale fault.
    if (error)
        *error = {};
    return steps;
}
