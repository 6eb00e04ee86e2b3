#include "uikit/NSStringExtension.h"
#include "uikit/NSStringExtension_p.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace NSStringExtension {

namespace {

// Created by the first measurement and kept for the life of the process.
std::shared_ptr<UILabel> &sharedLabel()
{
    static auto *label = new std::shared_ptr<UILabel>();
    return *label;
}

} // namespace

std::shared_ptr<UILabel> measuringLabel()
{
    return sharedLabel();
}

CGRect heightForString(const std::optional<QString> &text, CGSize size, const std::shared_ptr<UIFont> &font,
                       int lines)
{
    if (!text || text->isEmpty())
        return CGRectZero;
    const CGRect frame = CGRectMake(0, 0, size.width, size.height);
    std::shared_ptr<UILabel> &label = sharedLabel();
    if (!label)
        label = UILabel::create(frame);
    else
        label->setFrame(frame);
    label->setFont(font);
    label->setText(text);
    label->setNumberOfLines(lines);
    // The label keeps a negative limit as 0 (no limit); measure with the limit it holds.
    CGRect rect = label->textRectForBounds(label->frame(), label->numberOfLines());
    rect.size.width = std::max(0.0, rect.size.width);
    rect.size.height = std::max(0.0, rect.size.height);
    return rect;
}

CGRect heightForString(const std::optional<QString> &text, CGSize size, const std::shared_ptr<UIFont> &font)
{
    return heightForString(text, size, font, 0);
}

} // namespace NSStringExtension
