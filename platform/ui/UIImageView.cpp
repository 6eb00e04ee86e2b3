/*
 * Creates image views at a given frame or sized to an image, and chooses the image to show and
 * measure from the highlighted flag.
 */
#include "platform/ui/UIImageView.h"

#include "platform/graphics/UIImage.h"

std::shared_ptr<UIImageView> UIImageView::create(CGRect frame)
{
    auto view = NSObject::make<UIImageView>();
    view->initWithFrame(frame);
    return view;
}

std::shared_ptr<UIImageView> UIImageView::create(std::shared_ptr<UIImage> image)
{
    // A null image gives a zero-size frame at the origin.
    const CGSize size = image ? image->size() : CGSizeZero;
    auto view = create(CGRect{{0, 0}, size});
    view->setImage(std::move(image));
    return view;
}

void UIImageView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setUserInteractionEnabled(false);
}

void UIImageView::setImage(std::shared_ptr<UIImage> image)
{
    image_ = std::move(image);
}

std::shared_ptr<UIImage> UIImageView::currentImage() const
{
    if (highlighted_ && highlightedImage_)
        return highlightedImage_;
    return image_;
}

CGSize UIImageView::sizeThatFits(CGSize size) const
{
    // Measures the current image, so while highlighted with a highlighted image set, that image's
    // size is returned.
    if (auto image = currentImage())
        return image->size();
    return UIView::sizeThatFits(size);
}
