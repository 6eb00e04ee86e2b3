#include "platform/graphics/NSString+Drawing.h"

#include "platform/graphics/UIFont.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Zero-width, not a break opportunity: stands in for control characters so that indices stay those of the
// original text while Qt gives them no advance (Qt would draw U+0000 and most C0 controls as boxes).
constexpr char16_t kInvisible = 0x2060;
const QString kEllipsis = QStringLiteral("\u2026");
// QTextLayout works in 26.6 fixed point; wider lines are treated as not wrapping at all.
constexpr double kNoWrapWidth = 1e6;

struct Paragraph {
    long start, length;
};

bool isHardBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

std::vector<Paragraph> splitParagraphs(const QString &text)
{
    std::vector<Paragraph> out;
    long start = 0, n = text.size();
    for (long i = 0; i < n; ++i) {
        char16_t c = text.at(i).unicode();
        if (!isHardBreak(c))
            continue;
        out.push_back({start, i - start});
        if (c == u'\r' && i + 1 < n && text.at(i + 1).unicode() == u'\n')
            ++i;
        start = i + 1;
    }
    out.push_back({start, n - start});
    return out;
}

// Control characters and, when `breaksToo`, hard breaks become kInvisible.
QString sanitized(const QString &text, bool breaksToo)
{
    QString s = text;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s.at(i);
        if (isHardBreak(c.unicode()) ? breaksToo : c.category() == QChar::Other_Control)
            s[i] = QChar(kInvisible);
    }
    return s;
}

QString displayed(const QString &sanitizedText)
{
    QString s = sanitizedText;
    s.remove(QChar(kInvisible));
    return s;
}

std::vector<qsizetype> graphemeBoundaries(const QString &s)
{
    std::vector<qsizetype> out{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    while (finder.toNextBoundary() > 0)
        out.push_back(finder.position());
    if (out.back() != s.size())
        out.push_back(s.size());
    return out;
}

// Fits `s` into `width` with an ellipsis at the mode's place; `force` adds the ellipsis even when `s` fits
// (text follows that is not shown).
QString elide(const QString &s, NSLineBreakMode mode, double width, bool force, const QFontMetricsF &fm)
{
    if (!force && fm.horizontalAdvance(s) <= width)
        return s;
    const std::vector<qsizetype> b = graphemeBoundaries(s);
    const long count = long(b.size()) - 1; // graphemes
    auto candidate = [&](long keep) {
        switch (mode) {
        case NSLineBreakByTruncatingHead:
            return kEllipsis + s.mid(b[count - keep]);
        case NSLineBreakByTruncatingMiddle: {
            long left = (keep + 1) / 2, right = keep - left;
            return s.left(b[left]) + kEllipsis + s.mid(b[count - right]);
        }
        default:
            return s.left(b[keep]) + kEllipsis;
        }
    };
    // The largest number of graphemes kept that fits; the advance grows with it.
    long lo = 0, hi = force ? count : count - 1;
    while (lo < hi) {
        long mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(candidate(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return candidate(lo);
}

bool truncates(NSLineBreakMode mode)
{
    return mode == NSLineBreakByTruncatingHead || mode == NSLineBreakByTruncatingTail ||
           mode == NSLineBreakByTruncatingMiddle;
}

std::vector<qsizetype> boundaries(QTextBoundaryFinder::BoundaryType type, const QString &s)
{
    std::vector<qsizetype> out;
    QTextBoundaryFinder finder(type, s);
    while (finder.toNextBoundary() > 0)
        out.push_back(finder.position());
    return out;
}

// Advance from the paragraph's start to each cursor position (LTR text). Widths are differences of these, so
// they leave out the ink that a last glyph may put past its advance (QTextLine::naturalTextWidth counts it, and
// a label sized to fit would then wrap). QTextLine::cursorToX walks the line from its start, so the paragraph
// is shaped in chunks of about 64 to 256 units that end at a break opportunity where there is one; every
// measurement here goes through this function, so widths agree with one another.
std::vector<double> cursorAdvances(const QString &paragraph, const QFont &font)
{
    constexpr qsizetype kChunk = 64, kMaxChunk = 256;
    const qsizetype n = paragraph.size();
    std::vector<double> x(size_t(n) + 1, 0.0);
    if (n == 0)
        return x;
    const std::vector<qsizetype> breaks = boundaries(QTextBoundaryFinder::Line, paragraph);
    const std::vector<qsizetype> graphemes = boundaries(QTextBoundaryFinder::Grapheme, paragraph);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    qsizetype start = 0;
    double base = 0;
    while (start < n) {
        qsizetype end = n;
        if (n - start > kMaxChunk) {
            auto b = std::lower_bound(breaks.begin(), breaks.end(), start + kChunk);
            if (b != breaks.end() && *b <= start + kMaxChunk)
                end = *b;
            else
                end = *std::lower_bound(graphemes.begin(), graphemes.end(), start + kMaxChunk);
        }
        QTextLayout tl(paragraph.mid(start, end - start), font);
        tl.setTextOption(option);
        tl.beginLayout();
        QTextLine line = tl.createLine();
        line.setLineWidth(kNoWrapWidth);
        tl.endLayout();
        for (qsizetype i = 1; i <= end - start; ++i)
            x[size_t(start + i)] = std::max(x[size_t(start + i - 1)], base + line.cursorToX(int(i)));
        base = x[size_t(end)];
        start = end;
    }
    return x;
}

// One line per paragraph, no wrapping; widths include trailing white space. Returns the widest line.
double unwrappedWidth(const QString &sanitizedText, const std::vector<Paragraph> &paragraphs, const QFont &font)
{
    double widest = 0;
    for (const Paragraph &p : paragraphs)
        widest = std::max(widest, cursorAdvances(sanitizedText.mid(p.start, p.length), font).back());
    return widest;
}

// Greedy line breaking of one paragraph: each line ends at the furthest break opportunity (by words, or
// between any characters) whose text, trailing white space left out, fits in `width`; a line always takes at
// least one character, and a word too long for a line breaks between characters.
std::vector<std::pair<long, long>> breakParagraph(const QString &p, const std::vector<double> &x, double width,
                                                  bool byCharacters)
{
    std::vector<std::pair<long, long>> lines; // [start, end)
    const long n = p.size();
    const std::vector<qsizetype> graphemes = boundaries(QTextBoundaryFinder::Grapheme, p);
    const std::vector<qsizetype> words = byCharacters ? graphemes : boundaries(QTextBoundaryFinder::Line, p);
    auto fits = [&](long start, long end) {
        long e = end;
        while (e > start && p.at(e - 1).isSpace())
            --e;
        return x[size_t(e)] - x[size_t(start)] <= width;
    };
    // The furthest boundary after `start` in `candidates` that fits, or -1.
    auto furthest = [&](const std::vector<qsizetype> &candidates, long start) -> long {
        auto first = std::upper_bound(candidates.begin(), candidates.end(), qsizetype(start));
        long lo = long(first - candidates.begin()) - 1, hi = long(candidates.size()) - 1;
        while (lo < hi) {
            long mid = (lo + hi + 1) / 2;
            if (fits(start, long(candidates[size_t(mid)])))
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo >= long(first - candidates.begin()) ? long(candidates[size_t(lo)]) : -1;
    };
    long start = 0;
    while (start < n) {
        long end = furthest(words, start);
        if (end < 0)
            end = furthest(graphemes, start);
        if (end < 0)
            end = long(*std::upper_bound(graphemes.begin(), graphemes.end(), qsizetype(start)));
        lines.push_back({start, end});
        start = end;
    }
    return lines;
}

} // namespace

namespace NSStringDrawing {

NSTextLayout layoutText(const QString &text, const UIFont &font, double width, long numberOfLines,
                        NSLineBreakMode lineBreakMode, double maxHeight)
{
    NSTextLayout layout;
    layout.lineHeight = font.lineHeight();
    layout.ascender = font.ascender();
    if (text.isEmpty())
        return layout;

    const bool wraps = width < kNoWrapWidth; // false for NaN too
    const double lineWidth = wraps ? std::max(0.0, width) : kNoWrapWidth;
    long limit = numberOfLines > 0 ? numberOfLines : std::numeric_limits<long>::max();
    if (maxHeight < kNoWrapWidth * 1e3 && layout.lineHeight > 0)
        limit = std::min(limit, std::max(1L, long(std::floor(maxHeight / layout.lineHeight + 1e-9))));
    // A single clipped or truncated line holds its whole paragraph.
    const bool wholeParagraph = limit == 1 && (lineBreakMode == NSLineBreakByClipping || truncates(lineBreakMode));

    const QString s = sanitized(text, false);
    const std::vector<Paragraph> paragraphs = splitParagraphs(text);
    const QFontMetricsF fm(font.qFont());

    bool more = false; // text remains after the last line kept
    size_t lastParagraph = 0;
    for (size_t pi = 0; pi < paragraphs.size() && !more; ++pi) {
        const Paragraph &p = paragraphs[pi];
        if (long(layout.lines.size()) == limit) {
            more = true;
            break;
        }
        lastParagraph = pi;
        const QString paragraph = s.mid(p.start, p.length);
        const std::vector<double> x = cursorAdvances(paragraph, font.qFont());
        std::vector<std::pair<long, long>> ranges;
        if (!wraps || wholeParagraph || paragraph.isEmpty())
            ranges.push_back({0, long(paragraph.size())});
        else
            ranges = breakParagraph(paragraph, x, lineWidth, lineBreakMode == NSLineBreakByCharWrapping);
        for (const auto &[start, end] : ranges) {
            if (long(layout.lines.size()) == limit) {
                more = true;
                break;
            }
            long visibleEnd = end;
            while (visibleEnd > start && paragraph.at(visibleEnd - 1).isSpace())
                --visibleEnd;
            NSTextLine out;
            out.location = p.start + start;
            out.length = end - start;
            out.text = displayed(paragraph.mid(start, end - start));
            out.width = x[size_t(visibleEnd)] - x[size_t(start)];
            layout.lines.push_back(out);
        }
    }

    if (!layout.lines.empty()) {
        NSTextLine &last = layout.lines.back();
        const Paragraph &p = paragraphs[lastParagraph];
        const long end = p.start + p.length;
        if (truncates(lineBreakMode) && (more || (wholeParagraph && wraps && last.width > lineWidth))) {
            // The last line takes the rest of its paragraph, elided; text cut after it forces the ellipsis
            // even when the rest of the paragraph fits.
            QString rest = displayed(s.mid(last.location, end - last.location));
            last.length = end - last.location;
            last.text = elide(rest, lineBreakMode, wraps ? lineWidth : kNoWrapWidth, more, fm);
            last.truncated = true;
            last.width = fm.horizontalAdvance(last.text);
        }
    }

    double widest = 0;
    for (NSTextLine &line : layout.lines) {
        if (wraps)
            line.width = std::min(line.width, lineWidth);
        widest = std::max(widest, line.width);
    }
    layout.size = {widest, double(layout.lines.size()) * layout.lineHeight};
    return layout;
}

CGSize sizeWithFont(const QString &text, const UIFont &font)
{
    if (text.isEmpty())
        return CGSizeZero;
    const QString s = sanitized(text, true);
    double w = unwrappedWidth(s, {{0, long(s.size())}}, font.qFont());
    return {std::ceil(w), std::ceil(font.lineHeight())};
}

CGSize sizeWithFont(const QString &text, const UIFont &font, CGSize constrainedSize, NSLineBreakMode lineBreakMode)
{
    return layoutText(text, font, constrainedSize.width, 0, lineBreakMode, constrainedSize.height).roundedSize();
}

static std::shared_ptr<UIFont> fontOf(const NSStringDrawingAttributes &attributes)
{
    return attributes.font ? attributes.font : UIFont::systemFontOfSize(12);
}

CGSize sizeWithAttributes(const QString &text, const NSStringDrawingAttributes &attributes)
{
    if (text.isEmpty())
        return CGSizeZero;
    std::shared_ptr<UIFont> font = fontOf(attributes);
    const std::vector<Paragraph> paragraphs = splitParagraphs(text);
    double w = unwrappedWidth(sanitized(text, false), paragraphs, font->qFont());
    return {w, double(paragraphs.size()) * font->lineHeight()};
}

CGRect boundingRectWithSize(const QString &text, CGSize size, long options,
                            const NSStringDrawingAttributes &attributes)
{
    if (text.isEmpty())
        return CGRectZero;
    std::shared_ptr<UIFont> font = fontOf(attributes);
    if (!(options & NSStringDrawingUsesLineFragmentOrigin)) {
        const QString s = sanitized(text, true);
        double w = unwrappedWidth(s, {{0, long(s.size())}}, font->qFont());
        return {{0, -font->ascender()}, {w, font->lineHeight()}};
    }
    const bool truncating = options & NSStringDrawingTruncatesLastVisibleLine;
    NSLineBreakMode mode = attributes.lineBreakMode;
    if (!truncating && mode != NSLineBreakByCharWrapping)
        mode = NSLineBreakByWordWrapping;
    NSTextLayout layout = layoutText(text, *font, size.width, 0, mode, truncating ? size.height : unbounded);
    return {{0, 0}, layout.size};
}

} // namespace NSStringDrawing
