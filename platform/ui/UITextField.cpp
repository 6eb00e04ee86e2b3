/*
 * Implements a one-line text field control that keeps its text in a QString and edits it only at
 * the end. Editing starts and stops through becomeFirstResponder and resignFirstResponder, which
 * first ask the delegate, then set editing_ and send the EditingDidBegin or EditingDidEnd actions.
 * insertText, deleteBackward and paste all go through replaceRange, which lets the delegate refuse
 * the change and sends EditingChanged after each change it makes. A tap that ends inside the
 * enabled field makes it first responder. The methods that call out to the delegate or send
 * actions hold a strong reference to the field, so a callback that drops the field's last owner
 * does not free it during the call.
 */
#include "platform/ui/UITextField.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIPasteboard.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UIWindow.h"

std::shared_ptr<UITextField> UITextField::create(CGRect frame)
{
    auto field = NSObject::make<UITextField>();
    field->initWithFrame(frame);
    return field;
}

void UITextField::initWithFrame(CGRect frame)
{
    UIControl::initWithFrame(frame);
    font_ = UIFont::systemFontOfSize(17);
    textColor_ = UIColor::blackColor();
}

void UITextField::setText(const std::optional<QString> &text)
{
    // A null text is stored as an empty string.
    text_ = text.value_or(QString());
}

void UITextField::setFont(std::shared_ptr<UIFont> font)
{
    // A null font or colour restores the default set in initWithFrame.
    font_ = font ? std::move(font) : UIFont::systemFontOfSize(17);
}

void UITextField::setTextColor(std::shared_ptr<UIColor> color)
{
    textColor_ = color ? std::move(color) : UIColor::blackColor();
}

void UITextField::setEnabled(bool enabled)
{
    UIControl::setEnabled(enabled);
    // Disabling a field that is being edited ends the edit through the usual delegate calls and
    // actions.
    if (!enabled && isFirstResponder())
        resignFirstResponder();
}

CGRect UITextField::textRectForBounds(CGRect bounds) const
{
    // Each border style insets by a fixed amount. For example, 100 x 30 bounds with a bezel give
    // 92 x 22 at (4, 4); the rounded rect insets only horizontally.
    switch (borderStyle_) {
    case UITextBorderStyleNone:
        return bounds;
    case UITextBorderStyleLine:
        return CGRectInset(bounds, 2, 2);
    case UITextBorderStyleBezel:
        return CGRectInset(bounds, 4, 4);
    case UITextBorderStyleRoundedRect:
        return CGRectInset(bounds, 7, 0);
    }
    return bounds;
}

CGRect UITextField::placeholderRectForBounds(CGRect bounds) const
{
    return textRectForBounds(bounds);
}

CGRect UITextField::editingRectForBounds(CGRect bounds) const
{
    return textRectForBounds(bounds);
}

// MARK: Editing

bool UITextField::canBecomeFirstResponder() const
{
    return isEnabled() && window() != nullptr;
}

bool UITextField::becomeFirstResponder()
{
    // A field that is already editing returns true without asking the delegate or sending actions
    // again.
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    const auto keep = self<UITextField>();
    auto delegate = this->delegate();
    if (delegate && !delegate->textFieldShouldBeginEditing(*this))
        return false;
    if (!UIControl::becomeFirstResponder())
        return false;
    editing_ = true;
    // The text is cleared directly, not through replaceRange, so the delegate is not asked and no
    // EditingChanged is sent.
    if (clearsOnBeginEditing_)
        text_.clear();
    if (delegate)
        delegate->textFieldDidBeginEditing(*this);
    sendActions(UIControlEventEditingDidBegin, nullptr);
    return true;
}

bool UITextField::canResignFirstResponder() const
{
    return true;
}

bool UITextField::resignFirstResponder()
{
    // When the field is not first responder, the delegate is not asked and no actions are sent.
    if (!isFirstResponder())
        return UIControl::resignFirstResponder();
    const auto keep = self<UITextField>();
    auto delegate = this->delegate();
    if (delegate && !delegate->textFieldShouldEndEditing(*this))
        return false;
    // If the base class refuses, editing_ stays true and the delegate is not told that editing
    // ended.
    if (!UIControl::resignFirstResponder())
        return false;
    editing_ = false;
    if (delegate)
        delegate->textFieldDidEndEditing(*this);
    sendActions(UIControlEventEditingDidEnd, nullptr);
    return true;
}

bool UITextField::replaceRange(NSRange range, const QString &replacement)
{
    const auto keep = self<UITextField>();
    if (auto delegate = this->delegate();
        delegate && !delegate->shouldChangeCharactersInRange(*this, range, replacement))
        return false;
    // The delegate may have changed the text while it was asked; the range is clamped to what is there now.
    const qsizetype length = text_.size();
    const qsizetype location = std::min<qsizetype>(qsizetype(range.location), length);
    // For example, with text "abc" and range {5, 2}: location becomes 3 and count becomes 0, so
    // the replacement is appended.
    const qsizetype count = std::min<qsizetype>(qsizetype(range.length), length - location);
    text_.replace(location, count, replacement);
    sendActions(UIControlEventEditingChanged, nullptr);
    return true;
}

void UITextField::insertText(const QString &text)
{
    if (text.isEmpty())
        return;
    // Typed text always goes at the end, as an empty range there.
    replaceRange(NSMakeRange(static_cast<unsigned long>(text_.size()), 0), text);
}

void UITextField::deleteBackward()
{
    if (text_.isEmpty())
        return;
    qsizetype count = 1;
    const qsizetype length = text_.size();
    // A trailing surrogate pair is one character outside the Basic Multilingual Plane, so both
    // UTF-16 units are removed together.
    if (length >= 2 && text_.at(length - 1).isLowSurrogate() && text_.at(length - 2).isHighSurrogate())
        count = 2;
    replaceRange(NSMakeRange(static_cast<unsigned long>(length - count), static_cast<unsigned long>(count)),
                 QString());
}

void UITextField::returnKey()
{
    const auto keep = self<UITextField>();
    if (auto delegate = this->delegate(); delegate && !delegate->textFieldShouldReturn(*this))
        return;
    // The return key ends editing only when some target listens for EditingDidEndOnExit; otherwise
    // it does nothing after the delegate's check.
    if (allControlEvents() & UIControlEventEditingDidEndOnExit) {
        sendActions(UIControlEventEditingDidEndOnExit, nullptr);
        resignFirstResponder();
    }
}

void UITextField::paste()
{
    const auto &string = UIPasteboard::generalPasteboard()->string();
    // A missing or empty pasteboard string changes nothing and sends no action.
    if (!string || string->isEmpty())
        return;
    replaceRange(NSMakeRange(static_cast<unsigned long>(text_.size()), 0), *string);
}

void UITextField::touchesEnded(const UITouchSet &touches, UIEvent *event)
{
    const auto keep = self<UITextField>();
    // The enabled state is read before the base class handles the end of the touch. The field then
    // takes focus only if the touch ended inside it and it is not already editing.
    const bool wasTracking = isEnabled() && !touches.empty();
    UIControl::touchesEnded(touches, event);
    if (wasTracking && isTouchInside() && !isFirstResponder())
        becomeFirstResponder();
}
