#pragma once
// The item a tab bar shows for one tab: a title and images for the normal and the selected look.

#include "platform/foundation/NSObject.h"

#include <QString>

#include <memory>
#include <optional>

class UIImage;

class UITabBarItem : public NSObject {
public:
    NS_CLASS_NAME(UITabBarItem)

    // initWithTitle:image:tag:
    static std::shared_ptr<UITabBarItem> create(const std::optional<QString> &title, std::shared_ptr<UIImage> image,
                                                long tag);

    const std::optional<QString> &title() const { return title_; }
    void setTitle(const std::optional<QString> &title) { title_ = title; }
    std::shared_ptr<UIImage> image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    // The image while selected; the normal image when none is set.
    std::shared_ptr<UIImage> selectedImage() const { return selectedImage_ ? selectedImage_ : image_; }
    void setSelectedImage(std::shared_ptr<UIImage> image) { selectedImage_ = std::move(image); }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const std::optional<QString> &badgeValue() const { return badgeValue_; }
    void setBadgeValue(const std::optional<QString> &value) { badgeValue_ = value; }

protected:
    friend class NSObject; // NSObject::make
    UITabBarItem() = default;

private:
    std::optional<QString> title_;
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> selectedImage_;
    long tag_ = 0;
    bool enabled_ = true;
    std::optional<QString> badgeValue_;
};
