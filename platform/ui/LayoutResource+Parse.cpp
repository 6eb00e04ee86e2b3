/*
 * Turns the text of a layout resource into a tree of class-name nodes with key = value properties,
 * using indentation for nesting. Each line is classified on its own: blank and # lines are
 * skipped, a line without '=' opens a node, and a line with '=' is split into words and quoted
 * texts and attached to the innermost open node. The first problem stops parsing with a message
 * located as source:line.
 */
#include "LayoutResource.h"

#include <QStringList>

namespace {

QString located(const QString &source, int line, const QString &message)
{
    return QStringLiteral("%1:%2: %3").arg(source.isEmpty() ? QStringLiteral("layout") : source).arg(line).arg(message);
}

bool isClassName(const QString &word)
{
    // "UILabel" and "_Cell" pass; "2View" and "My-View" fail.
    if (word.isEmpty() || !(word[0].isLetter() || word[0] == u'_'))
        return false;
    for (QChar c : word)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

bool isKey(const QString &word)
{
    // Keys may also contain dots after a leading letter, which allows suffixed keys such as
    // "title.normal" or "action.valueChanged".
    if (word.isEmpty() || !word[0].isLetter())
        return false;
    for (QChar c : word)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.'))
            return false;
    return true;
}

// Splits a value into words and quoted texts; false with *error on an unterminated text or a bad escape.
bool tokenize(const QString &value, std::vector<LayoutToken> &tokens, QString *error)
{
    qsizetype i = 0;
    const qsizetype n = value.size();
    while (i < n) {
        QChar c = value[i];
        // Commas count as blanks, so "1, 2, 3" and "1 2 3" give the same three words.
        if (c.isSpace() || c == u',') {
            ++i;
            continue;
        }
        if (c == u'"') {
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                QChar d = value[i++];
                if (d == u'"') {
                    closed = true;
                    break;
                }
                if (d != u'\\') {
                    text.append(d);
                    continue;
                }
                if (i >= n) {
                    *error = QStringLiteral("a backslash ends the text");
                    return false;
                }
                QChar e = value[i++];
                switch (e.unicode()) {
                case u'"': text.append(u'"'); break;
                case u'\\': text.append(u'\\'); break;
                case u'n': text.append(u'\n'); break;
                case u't': text.append(u'\t'); break;
                case u'r': text.append(u'\r'); break;
                case u'0': text.append(QChar(0)); break;
                case u'u': {
                    bool ok = false;
                    // Exactly the next four characters are read as hex, and fewer than four
                    // remaining characters also fail.
                    uint code = i + 4 <= n ? value.mid(i, 4).toUInt(&ok, 16) : 0;
                    if (!ok) {
                        *error = QStringLiteral("\\u needs four hexadecimal digits");
                        return false;
                    }
                    // The code becomes a single UTF-16 unit.
                    text.append(QChar(char16_t(code)));
                    i += 4;
                    break;
                }
                default:
                    *error = QStringLiteral("unknown escape \\%1").arg(e);
                    return false;
                }
            }
            if (!closed) {
                *error = QStringLiteral("the text has no closing quote");
                return false;
            }
            // Quoted tokens are flagged, so the readers of values can refuse them as numbers or as
            // bare names.
            tokens.push_back({text, true});
            continue;
        }
        qsizetype start = i;
        // A bare word also stops at a quote: abc"d" gives the word abc and then the text d.
        while (i < n && !value[i].isSpace() && value[i] != u',' && value[i] != u'"')
            ++i;
        tokens.push_back({value.mid(start, i - start), false});
    }
    return true;
}

} // namespace

std::optional<LayoutDocument> LayoutResource::parse(const QString &text, const QString &sourceName, QString *error)
{
    // A null error pointer is redirected to a local, so the writes below need no null checks.
    QString scratch;
    if (!error)
        error = &scratch;

    LayoutDocument document;
    // The open items: indentation and node; a line belongs to the nearest item indented less than it.
    struct Open {
        int indent;
        LayoutNode *node;
    };
    std::vector<Open> open;

    const QStringList lines = text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int lineNumber = int(index) + 1;
        QString line = lines[index];
        if (line.endsWith(u'\r'))
            line.chop(1);
        int indent = 0;
        while (indent < line.size() && line[indent] == u' ')
            ++indent;
        // Only a tab directly after the leading spaces is refused; a tab later in the line is left
        // to trimming and tokenizing.
        if (indent < line.size() && line[indent] == u'\t') {
            *error = located(sourceName, lineNumber, QStringLiteral("indent with spaces, not tabs"));
            return std::nullopt;
        }
        const QString body = line.mid(indent).trimmed();
        if (body.isEmpty() || body.startsWith(u'#'))
            continue;

        // Closing every item indented as deep as this line or deeper leaves its parent on top.
        // Example: UIView at 0, UILabel at 2 and "text = x" at 4 give the text to the label; a
        // next line at 2 pops UILabel and lands under UIView.
        while (!open.empty() && open.back().indent >= indent)
            open.pop_back();

        // The first '=' splits key from value, so any later '=' stays inside a value word.
        const qsizetype equals = body.indexOf(u'=');
        if (equals < 0) {
            if (!isClassName(body)) {
                *error = located(sourceName, lineNumber,
                                 QStringLiteral("expected a class name or \"key = value\", found \"%1\"").arg(body));
                return std::nullopt;
            }
            LayoutNode node;
            node.className = body;
            node.line = lineNumber;
            // When a node is appended here, the open stack ends at its parent, so no open pointer
            // refers into the vector that may reallocate.
            std::vector<LayoutNode> &siblings = open.empty() ? document.roots : open.back().node->children;
            siblings.push_back(std::move(node));
            open.push_back({indent, &siblings.back()});
            continue;
        }

        const QString key = body.left(equals).trimmed();
        if (!isKey(key)) {
            *error = located(sourceName, lineNumber, QStringLiteral("\"%1\" is not a key").arg(key));
            return std::nullopt;
        }
        // A property at the outermost indentation has popped every node, so it has no view to go
        // to.
        if (open.empty()) {
            *error = located(sourceName, lineNumber,
                             QStringLiteral("\"%1\" belongs to no view: indent it below a class name").arg(key));
            return std::nullopt;
        }
        LayoutProperty property;
        property.key = key;
        property.line = lineNumber;
        QString tokenError;
        if (!tokenize(body.mid(equals + 1), property.values, &tokenError)) {
            *error = located(sourceName, lineNumber, tokenError);
            return std::nullopt;
        }
        // A line such as "alpha =" with nothing after the '=' is refused, not stored with no
        // value.
        if (property.values.empty()) {
            *error = located(sourceName, lineNumber, QStringLiteral("\"%1\" has no value").arg(key));
            return std::nullopt;
        }
        open.back().node->properties.push_back(std::move(property));
    }
    // On success the caller's error text is cleared, so an earlier message does not survive a good
    // parse.
    error->clear();
    return document;
}
