/*
 * A button that keeps image names and titles by state index and applies the entries at one index
 * to the normal control state; initWithFrame empties both lists and resets the index to 0.
 */
#include "uikit/UIMultibleStateButton.h"

#include "platform/graphics/UIImage.h"

std::shared_ptr<UIMultibleStateButton> UIMultibleStateButton::buttonWithType(UIButtonType)
{
    return create(CGRectZero);
}

std::shared_ptr<UIMultibleStateButton> UIMultibleStateButton::create(CGRect frame)
{
    auto button = NSObject::make<UIMultibleStateButton>();
    button->initWithFrame(frame);
    return button;
}

void UIMultibleStateButton::initWithFrame(CGRect frame)
{
    UIDataButton::initWithFrame(frame);
    imgAry_.clear();
    titleAry_.clear();
    // Reset after the base initialisation, so a re-initialised button starts again at state 0 with
    // no entries.
    currentStateIndex_ = 0;
}

void UIMultibleStateButton::setImageAryWithImages(const std::vector<QString> &images) { imgAry_ = images; }

void UIMultibleStateButton::setTitleAryWithTitles(const std::vector<QString> &titles) { titleAry_ = titles; }

void UIMultibleStateButton::setButtonState(long state)
{
    const auto images = long(imgAry_.size());
    const auto titles = long(titleAry_.size());
    // With 3 images and 1 title, state 2 sets only the image; state 3 or -1 returns with nothing
    // changed.
    if (state < 0 || (state >= images && state >= titles))
        return;
    currentStateIndex_ = state;
    if (state < images)
        setImage(UIImage::imageNamed(imgAry_[size_t(state)]), UIControlStateNormal);
    if (state < titles)
        setTitle(titleAry_[size_t(state)], UIControlStateNormal);
}
