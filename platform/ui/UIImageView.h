#pragma once
// The image view: shows its image (the highlighted image while highlighted, when it has one) by contentMode,
// scale-to-fill by default. It takes no touches by default.

#include "platform/ui/UIView.h"

#include <memory>

class UIImage;

class UIImageView : public UIView {
public:
    NS_CLASS_NAME(UIImageView)

    static std::shared_ptr<UIImageView> create(CGRect frame = CGRectZero);
    // initWithImage: the frame takes the image's size in points at the origin.
    static std::shared_ptr<UIImageView> create(std::shared_ptr<UIImage> image);
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIImage> image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    std::shared_ptr<UIImage> highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<UIImage> image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    // The image on screen now: the highlighted image while highlighted (when set), else the image.
    std::shared_ptr<UIImage> currentImage() const;

    // The image's size in points (the current size without an image).
    CGSize sizeThatFits(CGSize size) const override;

protected:
    friend class NSObject; // NSObject::make
    UIImageView() = default;

private:
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> highlightedImage_;
    bool highlighted_ = false;
};
