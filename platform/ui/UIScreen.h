#pragma once
// The main screen: bounds in points and the scale from points to pixels. The host configures it (design models:
// iphone4 320x480 @2, iphone5 320x568 @2, iphone6 375x667 @2, iphone6plus 414x736 @3); iphone5 by default.

#include "platform/foundation/NSObject.h"
#include "platform/graphics/CGGeometry.h"

#include <QString>

#include <memory>

// A display mode: its size in pixels.
struct UIScreenMode {
    CGSize size;
    double pixelAspectRatio = 1;
    bool operator==(const UIScreenMode &) const = default;
};

class UIScreen : public NSObject {
public:
    NS_CLASS_NAME(UIScreen)

    static std::shared_ptr<UIScreen> mainScreen();

    CGRect bounds() const { return {{0, 0}, size_}; }
    CGRect applicationFrame() const; // the bounds less the 20-point status bar
    double scale() const { return scale_; }
    UIScreenMode currentMode() const; // bounds size times scale

    // Host configuration; also sets the scale images are loaded for.
    void configure(CGSize sizeInPoints, double scale);
    // "iphone4", "iphone5", "iphone6", "iphone6plus"; false (and nothing changes) for another name.
    bool setModel(const QString &model);

protected:
    friend class NSObject; // NSObject::make
    UIScreen() = default;

private:
    CGSize size_ = {320, 568};
    double scale_ = 2;
};
