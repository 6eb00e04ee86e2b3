#include "platform/ui/UILabel.h"

#include "platform/graphics/NSString+Drawing.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<UILabel> UILabel::create(CGRect frame)
{
    auto label = NSObject::make<UILabel>();
    label->initWithFrame(frame);
    return label;
}

void UILabel::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setUserInteractionEnabled(false);
    font_ = UIFont::systemFontOfSize(17);
    textColor_ = UIColor::blackColor();
}

void UILabel::setText(const std::optional<QString> &text)
{
    text_ = text;
}

void UILabel::setFont(std::shared_ptr<UIFont> font)
{
    font_ = font ? std::move(font) : UIFont::systemFontOfSize(17);
}

void UILabel::setTextColor(std::shared_ptr<UIColor> color)
{
    textColor_ = color ? std::move(color) : UIColor::blackColor();
}

void UILabel::setNumberOfLines(long lines)
{
    numberOfLines_ = std::max(0L, lines);
}

CGRect UILabel::textRectForBounds(CGRect bounds, long numberOfLines) const
{
    if (!text_ || text_->isEmpty())
        return {bounds.origin, {0, 0}};
    const auto font = fontForWidth(bounds.size.width);
    const NSTextLayout layout = NSStringDrawing::layoutText(*text_, *font, bounds.size.width, numberOfLines,
                                                            lineBreakMode_, bounds.size.height);
    CGSize size = layout.roundedSize();
    size.width = std::min(size.width, std::max(0.0, bounds.size.width));
    return {bounds.origin, size};
}

std::shared_ptr<UIFont> UILabel::fontForWidth(double width) const
{
    if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1 || !text_ || text_->isEmpty() || width <= 0)
        return font_;
    const double textWidth = NSStringDrawing::layoutText(*text_, *font_, NSStringDrawing::unbounded, 1,
                                                         NSLineBreakByClipping)
                                 .size.width;
    if (textWidth <= width)
        return font_;
    // Without a minimum scale factor the platform still stops at a readable size; 0.01 keeps the font valid.
    const double smallest = font_->pointSize() * std::max(minimumScaleFactor_, 0.01);
    // Fonts draw at whole points, so a fractional size could round up past the width: take the whole size below.
    const double fitting = std::floor(font_->pointSize() * width / textWidth);
    return font_->fontWithSize(std::max(fitting, smallest));
}

CGSize UILabel::sizeThatFits(CGSize size) const
{
    if (!text_ || text_->isEmpty())
        return CGSizeZero;
    // A one-line label (or no width given) measures its whole text on one line.
    const double width = (numberOfLines_ == 1 || size.width <= 0) ? NSStringDrawing::unbounded : size.width;
    return NSStringDrawing::layoutText(*text_, *font_, width, numberOfLines_, lineBreakMode_).roundedSize();
}
