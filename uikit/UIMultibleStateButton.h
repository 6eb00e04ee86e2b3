#pragma once
// A data button that shows the image and the title of one of several states, chosen by index. The image names
// and the titles are two lists that may differ in length; a state shows what its index has in each list.

#include "uikit/UIDataButton.h"

#include <QString>

#include <memory>
#include <vector>

class UIMultibleStateButton : public UIDataButton {
public:
    NS_CLASS_NAME(UIMultibleStateButton)

    // +buttonWithType: the type is ignored: a custom-type button made by initWithFrame with a zero frame.
    static std::shared_ptr<UIMultibleStateButton> buttonWithType(UIButtonType type);
    static std::shared_ptr<UIMultibleStateButton> create(CGRect frame = CGRectZero);
    // Base initialisation, then empty lists and state 0.
    void initWithFrame(CGRect frame) override;

    // The lists' contents become the given items, in order.
    void setImageAryWithImages(const std::vector<QString> &images);
    void setTitleAryWithTitles(const std::vector<QString> &titles);
    const std::vector<QString> &imgAry() const { return imgAry_; }
    const std::vector<QString> &titleAry() const { return titleAry_; }

    // Shows state `state`: its image (by name) and its title for the normal state, each only when its list
    // reaches that far. An index outside both lists (negative included) changes nothing, the index neither.
    void setButtonState(long state);
    long getCurrentStateIndex() const { return currentStateIndex_; }
    long currentStateIndex() const { return currentStateIndex_; }
    void setCurrentStateIndex(long index) { currentStateIndex_ = index; }

protected:
    friend class NSObject; // NSObject::make
    UIMultibleStateButton() = default;

private:
    std::vector<QString> imgAry_;
    std::vector<QString> titleAry_;
    long currentStateIndex_ = 0;
};
