/*
 * Implements a button on top of UIControl, with a title label and an image view. Titles, title
 * colours, shadow colours, images and background images are kept in maps keyed by control state,
 * and a state with no entry falls back to the normal state. Every setter and every enabled,
 * selected or highlighted change calls updateContent, which pushes the current values into the
 * subviews and asks for layout. layoutSubviews insets the bounds into a content rect, then places
 * the image and the title as one row through the alignment helpers. sizeThatFits adds up the same
 * parts.
 */
#include "platform/ui/UIButton.h"

#include "platform/graphics/NSString+Drawing.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace {

// The system type's title colour (the default tint).
std::shared_ptr<UIColor> systemTintColor()
{
    return UIColor::colorWithRed(0, 122.0 / 255, 1, 1);
}

} // namespace

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type)
{
    // The type is set before initWithFrame, because initWithFrame picks the default title colours
    // by type.
    auto button = NSObject::make<UIButton>();
    button->buttonType_ = type;
    button->initWithFrame(CGRectZero);
    return button;
}

std::shared_ptr<UIButton> UIButton::create(CGRect frame)
{
    auto button = NSObject::make<UIButton>();
    button->initWithFrame(frame);
    return button;
}

void UIButton::initWithFrame(CGRect frame)
{
    UIControl::initWithFrame(frame);
    // The label and image view exist only after UIControl::initWithFrame returns, and
    // updateContent does nothing until both are set.
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    titleLabel_->setLineBreakMode(NSLineBreakByTruncatingMiddle);
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    titleLabel_->setTextAlignment(NSTextAlignmentLeft);
    imageView_ = UIImageView::create();
    // A custom button stores only a white normal colour, which every other state falls back to.
    // The other types get the tint for normal, the tint at alpha 0.2 for highlighted, and
    // half-grey at alpha 0.5 for disabled.
    if (buttonType_ == UIButtonTypeCustom) {
        titleColors_[UIControlStateNormal] = UIColor::whiteColor();
    } else {
        titleColors_[UIControlStateNormal] = systemTintColor();
        titleColors_[UIControlStateHighlighted] = systemTintColor()->colorWithAlphaComponent(0.2);
        titleColors_[UIControlStateDisabled] = UIColor::colorWithWhite(0.5, 0.5);
    }
    updateContent();
}

// A state without a value of its own shows the normal state's.
template <class V>
V UIButton::valueForState(const std::map<UIControlState, V> &table, UIControlState state)
{
    // The lookup matches the exact state value, so a combined state needs an entry of its own.
    // With neither that entry nor a normal entry, the result is a default-constructed V: nullopt
    // or a null pointer.
    auto it = table.find(state);
    if (it != table.end())
        return it->second;
    it = table.find(UIControlStateNormal);
    if (it != table.end())
        return it->second;
    return V{};
}

void UIButton::setTitle(const std::optional<QString> &title, UIControlState state)
{
    // nullopt removes the entry, and the state falls back to the normal title again.
    if (title)
        titles_[state] = title;
    else
        titles_.erase(state);
    updateContent();
}

std::optional<QString> UIButton::titleForState(UIControlState state) const
{
    return valueForState(titles_, state);
}

void UIButton::setTitleColor(std::shared_ptr<UIColor> color, UIControlState state)
{
    if (color)
        titleColors_[state] = std::move(color);
    else
        titleColors_.erase(state);
    updateContent();
}

std::shared_ptr<UIColor> UIButton::titleColorForState(UIControlState state) const
{
    return valueForState(titleColors_, state);
}

void UIButton::setTitleShadowColor(std::shared_ptr<UIColor> color, UIControlState state)
{
    if (color)
        titleShadowColors_[state] = std::move(color);
    else
        titleShadowColors_.erase(state);
    updateContent();
}

std::shared_ptr<UIColor> UIButton::titleShadowColorForState(UIControlState state) const
{
    return valueForState(titleShadowColors_, state);
}

void UIButton::setImage(std::shared_ptr<UIImage> image, UIControlState state)
{
    if (image)
        images_[state] = std::move(image);
    else
        images_.erase(state);
    updateContent();
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const
{
    return valueForState(images_, state);
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state)
{
    if (image)
        backgroundImages_[state] = std::move(image);
    else
        backgroundImages_.erase(state);
    updateContent();
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(UIControlState state) const
{
    return valueForState(backgroundImages_, state);
}

std::optional<QString> UIButton::currentTitle() const
{
    return titleForState(state());
}

std::shared_ptr<UIColor> UIButton::currentTitleColor() const
{
    return titleColorForState(state());
}

std::shared_ptr<UIColor> UIButton::currentTitleShadowColor() const
{
    return titleShadowColorForState(state());
}

std::shared_ptr<UIImage> UIButton::currentImage() const
{
    return imageForState(state());
}

std::shared_ptr<UIImage> UIButton::currentBackgroundImage() const
{
    return backgroundImageForState(state());
}

void UIButton::setContentEdgeInsets(UIEdgeInsets insets)
{
    contentEdgeInsets_ = insets;
    // Insets only change placement, so a layout request is enough.
    setNeedsLayout();
}

void UIButton::setTitleEdgeInsets(UIEdgeInsets insets)
{
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::setImageEdgeInsets(UIEdgeInsets insets)
{
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::setEnabled(bool enabled)
{
    // The base control changes the state first, so updateContent reads the new state's values.
    UIControl::setEnabled(enabled);
    updateContent();
}

void UIButton::setSelected(bool selected)
{
    UIControl::setSelected(selected);
    updateContent();
}

void UIButton::setHighlighted(bool highlighted)
{
    UIControl::setHighlighted(highlighted);
    updateContent();
}

// The label and the image view show the current state's values; they join the subviews once they have
// something to show, as the platform adds them lazily.
void UIButton::updateContent()
{
    // Guards calls made before initWithFrame has created both subviews.
    if (!titleLabel_ || !imageView_)
        return;
    const auto title = currentTitle();
    titleLabel_->setText(title);
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setShadowColor(currentTitleShadowColor());
    imageView_->setImage(currentImage());
    if (imageView_->image() && !imageView_->superview())
        addSubview(imageView_);
    // An empty title string does not add the label.
    if (title && !title->isEmpty() && !titleLabel_->superview())
        addSubview(titleLabel_);
    setNeedsLayout();
}

CGSize UIButton::titleSize() const
{
    const auto title = currentTitle();
    // A missing title, an empty title or a label without a font gives a zero size.
    if (!title || title->isEmpty() || !titleLabel_->font())
        return CGSizeZero;
    return NSStringDrawing::sizeWithFont(*title, *titleLabel_->font());
}

CGSize UIButton::imageSize() const
{
    const auto image = currentImage();
    return image ? image->size() : CGSizeZero;
}

CGRect UIButton::backgroundRectForBounds(CGRect bounds) const
{
    // The background fills the whole bounds.
    return bounds;
}

CGRect UIButton::contentRectForBounds(CGRect bounds) const
{
    return UIEdgeInsetsInsetRect(bounds, contentEdgeInsets_);
}

namespace {

// The left edge of a row of `width` points within `area` for the horizontal alignment.
double rowStart(CGRect area, double width, UIControlContentHorizontalAlignment alignment)
{
    // Fill starts the row at the left like Left does. For an area at x 0 that is 100 wide and a
    // 40-wide row: Left gives 0, Right gives 60 and Center gives 30.
    switch (alignment) {
    case UIControlContentHorizontalAlignmentLeft:
    case UIControlContentHorizontalAlignmentFill:
        return area.origin.x;
    case UIControlContentHorizontalAlignmentRight:
        return area.origin.x + area.size.width - width;
    case UIControlContentHorizontalAlignmentCenter:
        break;
    }
    // Reached for Center and for any value not listed above.
    return area.origin.x + (area.size.width - width) / 2;
}

// The top and height of an element `height` points high within `area` for the vertical alignment.
std::pair<double, double> columnPlacement(CGRect area, double height, UIControlContentVerticalAlignment alignment)
{
    // For an area at y 10 that is 44 high and a 20-high element: Top gives 10, Bottom gives 34,
    // Center gives 22, and Fill gives 10 with height 44.
    switch (alignment) {
    case UIControlContentVerticalAlignmentTop:
        return {area.origin.y, height};
    case UIControlContentVerticalAlignmentBottom:
        return {area.origin.y + area.size.height - height, height};
    case UIControlContentVerticalAlignmentFill:
        return {area.origin.y, area.size.height};
    case UIControlContentVerticalAlignmentCenter:
        break;
    }
    return {area.origin.y + (area.size.height - height) / 2, height};
}

} // namespace

// Image and title form one row (image first) placed by the content alignments. Each element's edge insets
// shrink or move the area its row is placed in, so a left inset of 10 moves a left-aligned title by 10 and a
// centred one by 5.
CGRect UIButton::imageRectForContentRect(CGRect contentRect) const
{
    const CGSize image = imageSize();
    // Without an image, the rect has zero size at the middle of the content rect.
    if (image.width <= 0 && image.height <= 0)
        return {{CGRectGetMidX(contentRect), CGRectGetMidY(contentRect)}, {0, 0}};
    const CGRect area = UIEdgeInsetsInsetRect(contentRect, imageEdgeInsets_);
    // The title counts only up to the width left beside the image. With an area 100 wide, an image
    // 30 wide and a title 90 wide, the title counts as 70, so the row is 100 wide.
    const double titleWidth = std::min(titleSize().width, std::max(0.0, area.size.width - image.width));
    const double x = rowStart(area, image.width + titleWidth, contentHorizontalAlignment());
    const auto [y, height] = columnPlacement(area, image.height, contentVerticalAlignment());
    return {{x, y}, {image.width, height}};
}

CGRect UIButton::titleRectForContentRect(CGRect contentRect) const
{
    const CGSize title = titleSize();
    if (title.width <= 0 && title.height <= 0)
        return {{CGRectGetMidX(contentRect), CGRectGetMidY(contentRect)}, {0, 0}};
    const CGRect area = UIEdgeInsetsInsetRect(contentRect, titleEdgeInsets_);
    const double imageWidth = imageSize().width;
    // Placed after the image in the same row. With an area at x 0 that is 100 wide, an image 20
    // wide, a title 50 wide and centring, the row is 70 wide and starts at 15, so the title starts
    // at x 35 and is 50 wide.
    double width = std::max(0.0, std::min(title.width, area.size.width - imageWidth));
    const double x = rowStart(area, imageWidth + width, contentHorizontalAlignment()) + imageWidth;
    // For Fill, the title stretches over all the width the image leaves.
    if (contentHorizontalAlignment() == UIControlContentHorizontalAlignmentFill)
        width = std::max(0.0, area.size.width - imageWidth);
    const auto [y, height] = columnPlacement(area, title.height, contentVerticalAlignment());
    return {{x, y}, {width, height}};
}

void UIButton::layoutSubviews()
{
    // Base layout runs first, then both subviews are placed in the same content rect, each with
    // its own insets.
    UIControl::layoutSubviews();
    const CGRect content = contentRectForBounds(bounds());
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
}

// The proposed size is ignored. An image of 20×20, a title of 50×18 and content insets of 5 on
// every side give 80×30, and a background image can only make that larger.
CGSize UIButton::sizeThatFits(CGSize) const
{
    const CGSize title = titleSize();
    const CGSize image = imageSize();
    CGSize size{image.width + title.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
                std::max(image.height, title.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
    if (auto background = currentBackgroundImage()) {
        size.width = std::max(size.width, background->size().width);
        size.height = std::max(size.height, background->size().height);
    }
    return size;
}
