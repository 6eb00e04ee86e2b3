#pragma once
// The 64-point top bar that every content screen lays over the top of its view (status-bar strip included): the
// blue background, a centred title in the 44-point strip below the status bar, a left button, an optional right
// button and a hairline along the bottom edge. W, the main screen's width, is read when each part is built.
//
// The left button is created disabled: it shows the disabled-state image "0app" and sends no action, whatever a
// screen adds to it.

#include "platform/ui/UIView.h"

#include <QString>

#include <memory>

class UIButton;
class UIColor;
class UILabel;

class YWNavigationBarView : public UIView {
public:
    NS_CLASS_NAME(YWNavigationBarView)

    static constexpr double kHeight = 64;          // points, status-bar strip included
    static constexpr long kLeftButtonTag = 99901;
    static constexpr long kRightButtonTag = 99902;

    // -initWithTitle: the bar (0, 0, W, 64) with its title label and hairline, no buttons yet.
    static std::shared_ptr<YWNavigationBarView> create(const QString &title);
    virtual void initWithTitle(const QString &title);

    // Makes the left button (0, 20, 44, 44), stores it in leftButton and adds it to the bar.
    void createLeftButtonWithTitle(const QString &title);
    // Makes the right button (W - 52, 20, 44, 44), stores it in rightButton and adds it to the bar.
    void createRightButtonWithTitle(const QString &title);
    // Sets the right button's hidden flag; nothing when there is no right button.
    void hiddenRightButton(bool hidden);

    // Red 31/225 (not 31/255), green 184/255, blue 1.0.
    static std::shared_ptr<UIColor> barColor();

    const std::shared_ptr<UILabel> &titleLabel() const { return titleLabel_; }
    void setTitleLabel(std::shared_ptr<UILabel> label) { titleLabel_ = std::move(label); }
    const std::shared_ptr<UIButton> &leftButton() const { return leftButton_; }
    void setLeftButton(std::shared_ptr<UIButton> button) { leftButton_ = std::move(button); }
    const std::shared_ptr<UIButton> &rightButton() const { return rightButton_; }
    void setRightButton(std::shared_ptr<UIButton> button) { rightButton_ = std::move(button); }
    const std::shared_ptr<UIView> &line() const { return line_; }
    void setLine(std::shared_ptr<UIView> line) { line_ = std::move(line); }

protected:
    friend class NSObject; // NSObject::make
    YWNavigationBarView() = default;

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> leftButton_;
    std::shared_ptr<UIButton> rightButton_;
    std::shared_ptr<UIView> line_;
};
