/*
 * Builds a table cell's subviews and lays them out. initWithStyle makes a content view that fills
 * the cell and resizes with it. textLabel, detailTextLabel and imageView are each created on first
 * call, added to the content view, and mark the cell for layout. setSelected and setHighlighted
 * store their flag and pass showsSelectionBackground to whichever labels exist. layoutSubviews
 * narrows the content view for an accessory, puts any image at the left, and divides the remaining
 * width between the labels according to the style.
 */
#include "UITableViewCell.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

void UITableViewCell::initWithStyle(UITableViewCellStyle style, const std::optional<QString> &reuseIdentifier)
{
    initWithFrame(CGRectMake(0, 0, 320, kDefaultHeight));
    style_ = style;
    reuseIdentifier_ = reuseIdentifier;
    // The content view takes the bounds set just above, so it starts at 320 x kDefaultHeight; its
    // autoresizing mask keeps it matched to the cell after that.
    contentView_ = UIView::create(bounds());
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(contentView_);
}

std::shared_ptr<UILabel> UITableViewCell::textLabel()
{
    if (!textLabel_) {
        textLabel_ = UILabel::create();
        textLabel_->setFont(UIFont::systemFontOfSize(18));
        textLabel_->setBackgroundColor(UIColor::clearColor());
        textLabel_->setHighlightedTextColor(UIColor::whiteColor());
        contentView_->addSubview(textLabel_);
        // A label made after the cell was already selected or highlighted picks up the current
        // highlight here, without waiting for the next setSelected or setHighlighted call.
        updateLabelHighlight();
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<UILabel> UITableViewCell::detailTextLabel()
{
    // A default-style cell has no detail label: every call returns null and nothing is created.
    if (style_ == UITableViewCellStyleDefault)
        return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = UILabel::create();
        // The subtitle line under the text uses 12 points; the Value1 and Value2 styles use 17.
        detailTextLabel_->setFont(UIFont::systemFontOfSize(style_ == UITableViewCellStyleSubtitle ? 12 : 17));
        detailTextLabel_->setTextColor(UIColor::grayColor());
        detailTextLabel_->setBackgroundColor(UIColor::clearColor());
        detailTextLabel_->setHighlightedTextColor(UIColor::whiteColor());
        if (style_ == UITableViewCellStyleValue1)
            detailTextLabel_->setTextAlignment(NSTextAlignmentRight);
        contentView_->addSubview(detailTextLabel_);
        updateLabelHighlight();
        setNeedsLayout();
    }
    return detailTextLabel_;
}

std::shared_ptr<UIImageView> UITableViewCell::imageView()
{
    if (!imageView_) {
        imageView_ = UIImageView::create();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type)
{
    accessoryType_ = type;
    setNeedsLayout();
}

void UITableViewCell::setSelected(bool selected, bool)
{
    selected_ = selected;
    updateLabelHighlight();
}

void UITableViewCell::setHighlighted(bool highlighted, bool)
{
    highlighted_ = highlighted;
    updateLabelHighlight();
}

void UITableViewCell::updateLabelHighlight()
{
    const bool on = showsSelectionBackground();
    if (textLabel_)
        textLabel_->setHighlighted(on);
    if (detailTextLabel_)
        detailTextLabel_->setHighlighted(on);
}

void UITableViewCell::prepareForReuse()
{
    setHighlighted(false, false);
    setSelected(false, false);
}

void UITableViewCell::layoutSubviews()
{
    CGRect content = bounds();
    // For example, a 320-wide cell with an accessory gets a 287-wide content view; a cell narrower
    // than 33 points gets width 0, not a negative width.
    if (accessoryType_ != UITableViewCellAccessoryNone)
        content.size.width = std::max(0.0, content.size.width - kAccessoryWidth);
    contentView_->setFrame(content);

    double x = kLabelMargin;
    // An image view without an image gets a zero frame and takes no room. With a 30-wide image the
    // labels start at x = 15 + 30 + 15 = 60 instead of 15.
    if (imageView_ && imageView_->image()) {
        CGSize size = imageView_->image()->size();
        imageView_->setFrame(CGRectMake(kLabelMargin, (content.size.height - size.height) / 2, size.width,
                                        size.height));
        x += size.width + kLabelMargin;
    } else if (imageView_) {
        imageView_->setFrame(CGRectZero);
    }
    // With a 320-wide content view and no image: 320 - 15 - 15 = 290.
    const double width = std::max(0.0, content.size.width - x - kLabelMargin);
    // Subtitle stacks the two labels in the top and bottom halves of the height. The other styles
    // that have a detail label put the labels side by side, each taking half the width (145 each
    // of 290).
    if (style_ == UITableViewCellStyleSubtitle && detailTextLabel_) {
        const double half = content.size.height / 2;
        if (textLabel_)
            textLabel_->setFrame(CGRectMake(x, 0, width, half));
        detailTextLabel_->setFrame(CGRectMake(x, half, width, half));
    } else if (detailTextLabel_) {
        if (textLabel_)
            textLabel_->setFrame(CGRectMake(x, 0, width / 2, content.size.height));
        detailTextLabel_->setFrame(CGRectMake(x + width / 2, 0, width / 2, content.size.height));
    } else if (textLabel_) {
        textLabel_->setFrame(CGRectMake(x, 0, width, content.size.height));
    }
}
