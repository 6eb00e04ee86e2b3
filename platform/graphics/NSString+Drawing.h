#pragma once
// Text measurement and line layout (the platform's string drawing additions). Sizes are in points, through
// the fonts of UIFont.h. Hard line breaks are "\n", "\r", "\r\n", U+2028 and U+2029; other control characters
// (U+0000, tab, …) stay in the text, measure zero width and are not drawn. Empty text measures zero.

#include "platform/graphics/CGGeometry.h"
#include "platform/graphics/NSParagraphStyle.h"

#include <QString>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

class UIFont;

enum NSStringDrawingOptions : long {
    NSStringDrawingUsesLineFragmentOrigin = 1 << 0, // lay out lines within the size; else one line, baseline origin
    NSStringDrawingUsesFontLeading = 1 << 1,        // no effect: lineHeight already includes the leading
    NSStringDrawingUsesDeviceMetrics = 1 << 3,      // no effect: typographic bounds are used
    NSStringDrawingTruncatesLastVisibleLine = 1 << 5, // the line-break mode's truncation applies to the last line
};

// The attributes that measurement reads (NSFontAttributeName and the paragraph style's line-break mode).
struct NSStringDrawingAttributes {
    std::shared_ptr<UIFont> font; // nothing: the system font of size 12, the platform's default
    NSLineBreakMode lineBreakMode = NSLineBreakByWordWrapping;
};

// One laid-out line.
struct NSTextLine {
    long location = 0; // range in the original text, UTF-16 units (without the line's hard break)
    long length = 0;
    QString text;       // what to draw: control characters removed, the ellipsis in place when truncated
    double width = 0;   // advance of `text`, points, trailing white space excluded; at most the layout width
    bool truncated = false;
};

// Lines of a text laid out in a width; line i's top is at i × lineHeight, its baseline at that + ascender.
struct NSTextLayout {
    std::vector<NSTextLine> lines;
    double lineHeight = 0;
    double ascender = 0;
    CGSize size;         // widest line × (lines × lineHeight), not rounded
    CGSize roundedSize() const { return {std::ceil(size.width), std::ceil(size.height)}; }
};

namespace NSStringDrawing {

inline constexpr double unbounded = std::numeric_limits<double>::max();

// Lays the text out in `width` (wider than about 1e6: no wrapping) with at most `numberOfLines` lines (0: no
// limit) and only the lines that fit in `maxHeight` (always at least one). Lines wrap by words, except for
// NSLineBreakByCharWrapping (between any characters); with a limit of one line, the clipping and truncating
// modes keep the whole first paragraph on that line. When text remains after the last line kept, the
// truncating modes elide that line with "…"; the wrapping and clipping modes just stop. This is what a label
// shows and what its textRectForBounds:limitedToNumberOfLines: measures.
NSTextLayout layoutText(const QString &text, const UIFont &font, double width, long numberOfLines,
                        NSLineBreakMode lineBreakMode, double maxHeight = unbounded);

// -sizeWithFont: the text on a single line (hard breaks measure zero, like other control characters), the
// width and height rounded up to whole points.
CGSize sizeWithFont(const QString &text, const UIFont &font);
// -sizeWithFont:constrainedToSize:lineBreakMode: wrapped within size.width, keeping the lines that fit in
// size.height (at least one), rounded up.
CGSize sizeWithFont(const QString &text, const UIFont &font, CGSize constrainedSize,
                    NSLineBreakMode lineBreakMode = NSLineBreakByWordWrapping);
// -sizeWithAttributes: one line per paragraph, not rounded.
CGSize sizeWithAttributes(const QString &text, const NSStringDrawingAttributes &attributes);
// -boundingRectWithSize:options:attributes:context: not rounded. With NSStringDrawingUsesLineFragmentOrigin the
// text wraps within size.width (by characters for NSLineBreakByCharWrapping, else by words) from the origin
// (0, 0); with NSStringDrawingTruncatesLastVisibleLine as well, only the lines that fit in size.height stay
// and the mode's truncation applies to the last. Without NSStringDrawingUsesLineFragmentOrigin the text is one
// line and the rectangle's origin is (0, -ascender), relative to the baseline.
CGRect boundingRectWithSize(const QString &text, CGSize size, long options,
                            const NSStringDrawingAttributes &attributes);

} // namespace NSStringDrawing
