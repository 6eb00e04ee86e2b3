/*
 * Tests editing in a text field through its delegate. A recording Delegate logs every call it gets
 * and refuses begin, end or change according to flags the test sets. The fixture puts one field
 * with that delegate in a shown key window. Keys reach the field through the application
 * (insertText, deleteBackward, paste, returnKey), which hands them to the first responder. The
 * field offers each edit to the delegate as a range and a replacement, and the tests then compare
 * the log and the field's text.
 */
#include "UITestSupport.h"

#include "platform/ui/UIPasteboard.h"
#include "platform/ui/UITextField.h"

#include <QStringList>

namespace {

// Records the delegate calls; refuses what the test says.
class Delegate : public NSObject, public UITextFieldDelegate {
public:
    bool textFieldShouldBeginEditing(UITextField &) override
    {
        log.append("shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(UITextField &) override { log.append("didBegin"); }
    bool textFieldShouldEndEditing(UITextField &) override
    {
        log.append("shouldEnd");
        return allowEnd;
    }
    void textFieldDidEndEditing(UITextField &field) override { log.append("didEnd:" + field.text()); }
    // Each offered edit is logged as change(location,length,replacement), so an empty replacement
    // shows as "change(1,1,)".
    bool shouldChangeCharactersInRange(UITextField &field, NSRange range, const QString &replacement) override
    {
        log.append(QStringLiteral("change(%1,%2,%3)").arg(range.location).arg(range.length).arg(replacement));
        if (limitToSeven) {
            // The seven-character limit of the custom segment field: a long change is cut and refused.
            QString result = field.text();
            result.replace(qsizetype(range.location), qsizetype(range.length), replacement);
            // Example: pasting "12345678901" at (0,0) gives 11 characters, so the text is set to
            // "1234567" and the edit refused. Inserting "9" at (7,0) gives 8 characters and is cut
            // back the same way. Only a change whose range length is exactly 1 skips the check.
            if (range.length != 1 && result.size() >= 8) {
                field.setText(result.left(7));
                return false;
            }
        }
        return allowChange;
    }
    bool textFieldShouldReturn(UITextField &field) override
    {
        log.append("return");
        // Resigning here is what ends editing. The test expects "return" to be followed by
        // "shouldEnd" and "didEnd".
        field.resignFirstResponder();
        return true;
    }

    QStringList log;
    // Every flag defaults to allowing everything, and tests flip them as needed.
    bool allowBegin = true, allowEnd = true, allowChange = true, limitToSeven = false;
};

class UITextFieldTest : public UITestCase {
protected:
    void SetUp() override
    {
        UITestCase::SetUp();
        window = makeWindow();
        // The frame (10,100,200,30) is chosen so that the tapped point (50,110) falls inside the
        // field.
        field = UITextField::create(CGRectMake(10, 100, 200, 30));
        delegate = NSObject::make<Delegate>();
        field->setDelegate(delegate);
        window->addSubview(field);
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITextField> field;
    std::shared_ptr<Delegate> delegate;
};

TEST_F(UITextFieldTest, TapBeginsEditingAndKeysGoThroughTheDelegate)
{
    EXPECT_FALSE(app()->insertText("x")); // no first responder yet
    tap(CGPointMake(50, 110));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(app()->firstResponder(), field);

    app()->insertText("1");
    app()->insertText("8");
    delegate->allowChange = false;
    app()->insertText("6"); // refused: nothing changes
    delegate->allowChange = true;
    app()->deleteBackward();
    EXPECT_EQ(field->text(), "1");
    // Trace: "1" at (0,0) and "8" at (1,0) give "18". The refused "6" is still logged at (2,0) but
    // leaves "18". The backspace asks for (1,1) and leaves "1".
    EXPECT_EQ(delegate->log, QStringList({"shouldBegin", "didBegin", "change(0,0,1)", "change(1,0,8)",
                                          "change(2,0,6)", "change(1,1,)"}));
}

TEST_F(UITextFieldTest, PasteIsOneReplacementAndALongPasteIsCutByTheDelegate)
{
    delegate->limitToSeven = true;
    field->becomeFirstResponder();
    // The log is cleared after becoming first responder, so only the paste is left to compare.
    delegate->log.clear();
    app()->paste("12345678901");
    EXPECT_EQ(delegate->log, QStringList({"change(0,0,12345678901)"}));
    EXPECT_EQ(field->text(), "1234567");
    // The pasteboard keeps the full pasted string even though the delegate cut the field's text.
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), QStringLiteral("12345678901"));
    app()->insertText("9"); // an eighth character is cut back to seven
    EXPECT_EQ(field->text(), "1234567");
}

TEST_F(UITextFieldTest, BackspaceRemovesASurrogatePairAsOneAndDoesNothingWhenEmpty)
{
    field->setText(QStringLiteral("a😀"));
    field->becomeFirstResponder();
    delegate->log.clear();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "a");
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "");
    // The emoji is two UTF-16 units, so the first backspace asks for (1,2). The third backspace,
    // on empty text, reaches no delegate call.
    EXPECT_EQ(delegate->log, QStringList({"change(1,2,)", "change(0,1,)"}));
}

TEST_F(UITextFieldTest, ReturnAndResigningEndEditing)
{
    field->becomeFirstResponder();
    app()->insertText("5");
    delegate->log.clear();
    EXPECT_TRUE(app()->returnKey());
    EXPECT_EQ(delegate->log, QStringList({"return", "shouldEnd", "didEnd:5"}));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(app()->firstResponder(), nullptr);
    delegate->log.clear();
    // Editing has already ended, so resigning succeeds without asking the delegate.
    EXPECT_TRUE(field->resignFirstResponder()); // not editing: nothing to ask
    EXPECT_TRUE(delegate->log.isEmpty());
}

TEST_F(UITextFieldTest, RefusalsKeepTheEditingStateAsItWas)
{
    delegate->allowBegin = false;
    tap(CGPointMake(50, 110));
    EXPECT_FALSE(field->isFirstResponder());

    delegate->allowBegin = true;
    field->becomeFirstResponder();
    delegate->allowEnd = false;
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_TRUE(field->isEditing());
    // Another field cannot take over while this one refuses to end.
    auto other = UITextField::create(CGRectMake(10, 200, 200, 30));
    window->addSubview(other);
    EXPECT_FALSE(other->becomeFirstResponder());
    delegate->allowEnd = true;
    // Once ending is allowed, the other field takes over and the first one ends with its empty
    // text.
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate->log.last(), "didEnd:");
}

TEST_F(UITextFieldTest, LeavingTheWindowEndsEditingAndAFieldOffScreenCannotBegin)
{
    field->becomeFirstResponder();
    field->removeFromSuperview();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate->log.last(), "didEnd:");
    EXPECT_FALSE(field->becomeFirstResponder());

    window->addSubview(field);
    field->setEnabled(false);
    EXPECT_FALSE(field->becomeFirstResponder());
}

TEST_F(UITextFieldTest, NilTextReadsEmptyAndEditingEventsReachTargets)
{
    field->setText(std::nullopt);
    // Setting no text reads back as an empty string.
    EXPECT_EQ(field->text(), QString());
    QStringList events;
    field->addTarget(nullptr, {}, [&](NSObject *, UIControl &, UIEvent *) { events.append("began"); },
                     UIControlEventEditingDidBegin);
    field->addTarget(nullptr, {}, [&](NSObject *, UIControl &, UIEvent *) { events.append("changed"); },
                     UIControlEventEditingChanged);
    field->addTarget(nullptr, {}, [&](NSObject *, UIControl &, UIEvent *) { events.append("ended"); },
                     UIControlEventEditingDidEnd);
    // Targets fire in the order begin, change (from the insert), end.
    field->becomeFirstResponder();
    app()->insertText("a");
    field->resignFirstResponder();
    EXPECT_EQ(events, QStringList({"began", "changed", "ended"}));
}

} // namespace
