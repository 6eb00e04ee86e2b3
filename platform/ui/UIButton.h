#pragma once
// The button: per-state title, title colour, title shadow colour, image and background image. A state without
// its own value shows the normal state's (selected|highlighted included). The title label and the image view are
// subviews laid out in the content rectangle: image then title, centred together as one row by default.

#include "platform/ui/UIControl.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

class UIColor;
class UIFont;
class UIImage;
class UILabel;
class UIImageView;

enum UIButtonType {
    UIButtonTypeCustom = 0,
    UIButtonTypeSystem,
    UIButtonTypeDetailDisclosure,
    UIButtonTypeInfoLight,
    UIButtonTypeInfoDark,
    UIButtonTypeContactAdd,
    UIButtonTypeRoundedRect = UIButtonTypeSystem,
};

class UIButton : public UIControl {
public:
    NS_CLASS_NAME(UIButton)

    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
    // A custom-type button.
    static std::shared_ptr<UIButton> create(CGRect frame = CGRectZero);
    void initWithFrame(CGRect frame) override;

    UIButtonType buttonType() const { return buttonType_; }

    void setTitle(const std::optional<QString> &title, UIControlState state);
    std::optional<QString> titleForState(UIControlState state) const;
    void setTitleColor(std::shared_ptr<UIColor> color, UIControlState state);
    std::shared_ptr<UIColor> titleColorForState(UIControlState state) const;
    void setTitleShadowColor(std::shared_ptr<UIColor> color, UIControlState state);
    std::shared_ptr<UIColor> titleShadowColorForState(UIControlState state) const;
    void setImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> imageForState(UIControlState state) const;
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> backgroundImageForState(UIControlState state) const;

    // The values for the current state().
    std::optional<QString> currentTitle() const;
    std::shared_ptr<UIColor> currentTitleColor() const;
    std::shared_ptr<UIColor> currentTitleShadowColor() const;
    std::shared_ptr<UIImage> currentImage() const;
    std::shared_ptr<UIImage> currentBackgroundImage() const;

    // The label that shows the current title (its font is the title font) and the view that shows the current
    // image; both are laid out by layoutSubviews.
    const std::shared_ptr<UILabel> &titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView> &imageView() const { return imageView_; }

    UIEdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(UIEdgeInsets insets);

    // Read by the renderer: a highlighted or disabled button tints its state-less image.
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImageWhenHighlighted_ = adjusts; }
    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts) { adjustsImageWhenDisabled_ = adjusts; }
    // Stored only: the renderer draws neither the touch glow nor a reversed title shadow.
    bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
    void setShowsTouchWhenHighlighted(bool shows) { showsTouchWhenHighlighted_ = shows; }
    bool reversesTitleShadowWhenHighlighted() const { return reversesTitleShadowWhenHighlighted_; }
    void setReversesTitleShadowWhenHighlighted(bool reverses) { reversesTitleShadowWhenHighlighted_ = reverses; }

    // Rectangles in the button's coordinates: the bounds minus contentEdgeInsets, then the image and title inside
    // it by the content alignments (each shifted by its own edge insets).
    virtual CGRect backgroundRectForBounds(CGRect bounds) const;
    virtual CGRect contentRectForBounds(CGRect bounds) const;
    virtual CGRect titleRectForContentRect(CGRect contentRect) const;
    virtual CGRect imageRectForContentRect(CGRect contentRect) const;

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;

protected:
    friend class NSObject; // NSObject::make
    UIButton() = default;

private:
    template <class V>
    static V valueForState(const std::map<UIControlState, V> &table, UIControlState state);
    void updateContent();
    CGSize titleSize() const;
    CGSize imageSize() const;

    UIButtonType buttonType_ = UIButtonTypeCustom;
    std::map<UIControlState, std::optional<QString>> titles_;
    std::map<UIControlState, std::shared_ptr<UIColor>> titleColors_;
    std::map<UIControlState, std::shared_ptr<UIColor>> titleShadowColors_;
    std::map<UIControlState, std::shared_ptr<UIImage>> images_;
    std::map<UIControlState, std::shared_ptr<UIImage>> backgroundImages_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_;
    UIEdgeInsets contentEdgeInsets_ = UIEdgeInsetsZero;
    UIEdgeInsets titleEdgeInsets_ = UIEdgeInsetsZero;
    UIEdgeInsets imageEdgeInsets_ = UIEdgeInsetsZero;
    bool adjustsImageWhenHighlighted_ = true;
    bool adjustsImageWhenDisabled_ = true;
    bool showsTouchWhenHighlighted_ = false;
    bool reversesTitleShadowWhenHighlighted_ = false;
};
