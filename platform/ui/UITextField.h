#pragma once
// The text field: one line of editable text. A tap makes it the first responder (editing); keys from the host
// arrive through UIApplication (insertText, deleteBackward, returnKey, paste) and every change is first offered to
// the delegate's shouldChangeCharactersInRange (a refused change changes nothing). The caret stays at the end of
// the text; ranges and lengths are in UTF-16 units.

#include "platform/foundation/NSRange.h"
#include "platform/graphics/NSParagraphStyle.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIControl.h"

#include <QString>

#include <memory>
#include <optional>

class UIColor;
class UIFont;
class UITextField;


enum UITextBorderStyle { UITextBorderStyleNone, UITextBorderStyleLine, UITextBorderStyleBezel, UITextBorderStyleRoundedRect };
enum UITextFieldViewMode {
    UITextFieldViewModeNever,
    UITextFieldViewModeWhileEditing,
    UITextFieldViewModeUnlessEditing,
    UITextFieldViewModeAlways,
};
enum UIKeyboardType {
    UIKeyboardTypeDefault,
    UIKeyboardTypeASCIICapable,
    UIKeyboardTypeNumbersAndPunctuation,
    UIKeyboardTypeURL,
    UIKeyboardTypeNumberPad,
    UIKeyboardTypePhonePad,
    UIKeyboardTypeNamePhonePad,
    UIKeyboardTypeEmailAddress,
    UIKeyboardTypeDecimalPad,
    UIKeyboardTypeTwitter,
    UIKeyboardTypeWebSearch,
};
enum UIReturnKeyType {
    UIReturnKeyDefault,
    UIReturnKeyGo,
    UIReturnKeyGoogle,
    UIReturnKeyJoin,
    UIReturnKeyNext,
    UIReturnKeyRoute,
    UIReturnKeySearch,
    UIReturnKeySend,
    UIReturnKeyYahoo,
    UIReturnKeyDone,
    UIReturnKeyEmergencyCall,
};

// Delegate of a text field (held weakly); the defaults answer yes and do nothing.
class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(UITextField &textField) { return true; }
    virtual void textFieldDidBeginEditing(UITextField &textField) {}
    virtual bool textFieldShouldEndEditing(UITextField &textField) { return true; }
    virtual void textFieldDidEndEditing(UITextField &textField) {}
    virtual bool shouldChangeCharactersInRange(UITextField &textField, NSRange range, const QString &replacement)
    {
        return true;
    }
    virtual bool textFieldShouldClear(UITextField &textField) { return true; }
    virtual bool textFieldShouldReturn(UITextField &textField) { return true; }
};

class UITextField : public UIControl, public UIKeyInput {
public:
    NS_CLASS_NAME(UITextField)

    static std::shared_ptr<UITextField> create(CGRect frame = CGRectZero);
    void initWithFrame(CGRect frame) override;

    // Never nil: a field without text has "" (setting nil gives "").
    QString text() const { return text_; }
    void setText(const std::optional<QString> &text);
    const std::optional<QString> &placeholder() const { return placeholder_; }
    void setPlaceholder(const std::optional<QString> &placeholder) { placeholder_ = placeholder; }
    UITextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(UITextBorderStyle style) { borderStyle_ = style; }
    NSTextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(NSTextAlignment alignment) { textAlignment_ = alignment; }
    std::shared_ptr<UIFont> font() const { return font_; } // system 17 by default
    void setFont(std::shared_ptr<UIFont> font);          // null restores the default
    std::shared_ptr<UIColor> textColor() const { return textColor_; } // black by default
    void setTextColor(std::shared_ptr<UIColor> color);                // null restores the default
    UIKeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }
    UIReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(UIReturnKeyType type) { returnKeyType_ = type; }
    bool isSecureTextEntry() const { return secureTextEntry_; }
    void setSecureTextEntry(bool secure) { secureTextEntry_ = secure; }
    UITextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(UITextFieldViewMode mode) { clearButtonMode_ = mode; }
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }

    std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return editing_; }

    // Rectangles for the renderer, in the field's coordinates: the border's inset area for the text and the
    // placeholder (the same rectangle while editing).
    virtual CGRect textRectForBounds(CGRect bounds) const;
    virtual CGRect placeholderRectForBounds(CGRect bounds) const;
    virtual CGRect editingRectForBounds(CGRect bounds) const;

    // First responder: becoming it asks textFieldShouldBeginEditing and then tells textFieldDidBeginEditing;
    // resigning asks textFieldShouldEndEditing and then tells textFieldDidEndEditing. A field must be enabled and
    // in a window to begin editing.
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool canResignFirstResponder() const override;
    bool resignFirstResponder() override;

    // Keys (UIKeyInput). insertText replaces the empty range at the end by text; deleteBackward replaces the last
    // character (a surrogate pair as one) by "" and does nothing on an empty field.
    bool hasText() const override { return !text_.isEmpty(); }
    void insertText(const QString &text) override;
    void deleteBackward() override;
    // The return key: asks textFieldShouldReturn; on yes, sends EditingDidEndOnExit actions (and, when there
    // are any, ends editing as the platform does).
    void returnKey() override;
    // Pastes the general pasteboard's text as one change at the end.
    void paste() override;

    // A tap (touch-up inside) begins editing.
    void touchesEnded(const UITouchSet &touches, UIEvent *event) override;
    void setEnabled(bool enabled) override;

protected:
    friend class NSObject; // NSObject::make
    UITextField() = default;

private:
    // Offers the change to the delegate; on yes applies it and sends EditingChanged. Returns whether it applied.
    bool replaceRange(NSRange range, const QString &replacement);

    QString text_;
    std::optional<QString> placeholder_;
    UITextBorderStyle borderStyle_ = UITextBorderStyleNone;
    NSTextAlignment textAlignment_ = NSTextAlignmentLeft;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    UIKeyboardType keyboardType_ = UIKeyboardTypeDefault;
    UIReturnKeyType returnKeyType_ = UIReturnKeyDefault;
    bool secureTextEntry_ = false;
    UITextFieldViewMode clearButtonMode_ = UITextFieldViewModeNever;
    bool clearsOnBeginEditing_ = false;
    std::weak_ptr<UITextFieldDelegate> delegate_;
    bool editing_ = false;
};
