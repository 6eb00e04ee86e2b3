#pragma once
// The label: one text in one font and colour, aligned and broken into at most numberOfLines lines (0: no limit)
// within its bounds, vertically centred. The renderer draws it; the label lays the text out with the graphics
// layer's measurement so both agree.

#include "platform/graphics/NSParagraphStyle.h"
#include "platform/ui/UIView.h"

#include <QString>

#include <memory>
#include <optional>

class UIColor;
class UIFont;

class UILabel : public UIView {
public:
    NS_CLASS_NAME(UILabel)

    static std::shared_ptr<UILabel> create(CGRect frame = CGRectZero);
    void initWithFrame(CGRect frame) override;

    const std::optional<QString> &text() const { return text_; }
    void setText(const std::optional<QString> &text);
    std::shared_ptr<UIFont> font() const { return font_; } // system 17 by default
    void setFont(std::shared_ptr<UIFont> font);          // null restores the default
    std::shared_ptr<UIColor> textColor() const { return textColor_; } // black by default
    void setTextColor(std::shared_ptr<UIColor> color);                // null restores the default
    std::shared_ptr<UIColor> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::shared_ptr<UIColor> color) { highlightedTextColor_ = std::move(color); }
    NSTextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(NSTextAlignment alignment) { textAlignment_ = alignment; }
    long numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(long lines);
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(NSLineBreakMode mode) { lineBreakMode_ = mode; }
    std::shared_ptr<UIColor> shadowColor() const { return shadowColor_; } // null: no shadow
    void setShadowColor(std::shared_ptr<UIColor> color) { shadowColor_ = std::move(color); }
    CGSize shadowOffset() const { return shadowOffset_; } // (0, -1) by default
    void setShadowOffset(CGSize offset) { shadowOffset_ = offset; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { adjustsFontSizeToFitWidth_ = adjusts; }
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor) { minimumScaleFactor_ = factor; }
    // Stored for the renderer's baseline placement when the font shrinks.
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width) { preferredMaxLayoutWidth_ = width; }

    // The rectangle the text takes inside bounds with at most numberOfLines lines (0: no limit): its size is the
    // laid-out text's (at most the bounds' width), placed at the bounds' origin; the renderer centres it vertically.
    virtual CGRect textRectForBounds(CGRect bounds, long numberOfLines) const;
    // The font the text is drawn in within `width`: the font, or a smaller one when adjustsFontSizeToFitWidth is on
    // for a one-line label whose text is wider: the largest whole point size that fits, down to minimumScaleFactor.
    std::shared_ptr<UIFont> fontForWidth(double width) const;
    // The text's size laid out within size.width (and numberOfLines); an empty text gives (0, 0).
    CGSize sizeThatFits(CGSize size) const override;

protected:
    friend class NSObject; // NSObject::make
    UILabel() = default;

private:
    std::optional<QString> text_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    std::shared_ptr<UIColor> highlightedTextColor_;
    NSTextAlignment textAlignment_ = NSTextAlignmentLeft;
    long numberOfLines_ = 1;
    NSLineBreakMode lineBreakMode_ = NSLineBreakByTruncatingTail;
    std::shared_ptr<UIColor> shadowColor_;
    CGSize shadowOffset_ = {0, -1};
    bool highlighted_ = false;
    bool enabled_ = true;
    bool adjustsFontSizeToFitWidth_ = false;
    double minimumScaleFactor_ = 0;
    double preferredMaxLayoutWidth_ = 0;
};
