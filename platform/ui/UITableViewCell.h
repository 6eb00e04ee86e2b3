#pragma once
// A row of a table: a content view that fills the cell (less the accessory), and a text label and an image view
// made on first use. A cell with a reuse identifier goes into its table's reuse queue when it scrolls out and
// comes back from dequeueReusableCellWithIdentifier, after prepareForReuse.

#include "platform/ui/UIView.h"

#include <QString>

#include <memory>
#include <optional>

class UIImageView;
class UILabel;

enum UITableViewCellStyle {
    UITableViewCellStyleDefault,
    UITableViewCellStyleValue1,
    UITableViewCellStyleValue2,
    UITableViewCellStyleSubtitle,
};

enum UITableViewCellSelectionStyle {
    UITableViewCellSelectionStyleNone,
    UITableViewCellSelectionStyleBlue,
    UITableViewCellSelectionStyleGray,
    UITableViewCellSelectionStyleDefault,
};

enum UITableViewCellAccessoryType {
    UITableViewCellAccessoryNone,
    UITableViewCellAccessoryDisclosureIndicator,
    UITableViewCellAccessoryDetailDisclosureButton,
    UITableViewCellAccessoryCheckmark,
    UITableViewCellAccessoryDetailButton,
};

class UITableViewCell : public UIView {
public:
    NS_CLASS_NAME(UITableViewCell)

    static constexpr double kDefaultHeight = 44;   // points
    static constexpr double kAccessoryWidth = 33;  // room taken at the right by an accessory, points
    static constexpr double kLabelMargin = 15;     // points

    // alloc + initWithStyle:reuseIdentifier:, reaching a subclass's override.
    template <class T = UITableViewCell>
    static std::shared_ptr<T> create(UITableViewCellStyle style, const std::optional<QString> &reuseIdentifier)
    {
        auto cell = NSObject::make<T>();
        cell->initWithStyle(style, reuseIdentifier);
        return cell;
    }
    // The designated initializer: a 320 x 44 cell with its content view.
    virtual void initWithStyle(UITableViewCellStyle style, const std::optional<QString> &reuseIdentifier);

    UITableViewCellStyle style() const { return style_; }
    const std::optional<QString> &reuseIdentifier() const { return reuseIdentifier_; }

    const std::shared_ptr<UIView> &contentView() const { return contentView_; }
    // Made on first use, inside the content view.
    std::shared_ptr<UILabel> textLabel();
    std::shared_ptr<UILabel> detailTextLabel(); // null for the default style, which has none
    std::shared_ptr<UIImageView> imageView();

    UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }
    UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(UITableViewCellAccessoryType type);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelected(selected, false); }
    // The selected look (labels highlighted) unless the selection style is none.
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);
    // Whether the renderer shows the selection background now.
    bool showsSelectionBackground() const
    {
        return (selected_ || highlighted_) && selectionStyle_ != UITableViewCellSelectionStyleNone;
    }

    // Called by dequeueReusableCellWithIdentifier before the cell is handed out again: clears the selected and
    // highlighted state.
    virtual void prepareForReuse();

    void layoutSubviews() override;

protected:
    friend class NSObject; // NSObject::make
    UITableViewCell() = default;

private:
    void updateLabelHighlight();

    UITableViewCellStyle style_ = UITableViewCellStyleDefault;
    std::optional<QString> reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UILabel> detailTextLabel_;
    std::shared_ptr<UIImageView> imageView_;
    UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyleBlue;
    UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryNone;
    bool selected_ = false;
    bool highlighted_ = false;
};
