#pragma once
// The record of one tab button: its title and the names of its two bundle images (normal; highlighted and
// selected). The values are copied on assignment.

#include "platform/foundation/NSObject.h"

#include <QString>

#include <memory>
#include <optional>

class QNTabBarItem : public NSObject {
public:
    NS_CLASS_NAME(QNTabBarItem)

    // An item holding the two image names; its title is unset.
    static std::shared_ptr<QNTabBarItem> tabBarItemWithNormalImage(const QString &normalImage,
                                                                   const QString &highlightedImage);
    static std::shared_ptr<QNTabBarItem> tabBarItemWithTitle(const QString &title, const QString &normalImage,
                                                             const QString &highlightedImage);

    const std::optional<QString> &title() const { return title_; }
    void setTitle(std::optional<QString> title) { title_ = std::move(title); }
    const std::optional<QString> &normalImage() const { return normalImage_; }
    void setNormalImage(std::optional<QString> name) { normalImage_ = std::move(name); }
    const std::optional<QString> &highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::optional<QString> name) { highlightedImage_ = std::move(name); }

protected:
    friend class NSObject; // NSObject::make
    QNTabBarItem() = default;

private:
    std::optional<QString> title_;
    std::optional<QString> normalImage_;
    std::optional<QString> highlightedImage_;
};
