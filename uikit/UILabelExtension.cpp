/*
 * Builds the two label styles, fits a label's frame height to its measured text, and runs the
 * program-wide temporary text. setText stores the label and its earlier text in one static record,
 * schedules a delayed revertText under the selector name below with the earlier text as argument,
 * and then shows the new text. revertText clears the pending flag. A later setText reads the
 * record to cancel and finish the earlier request before starting its own.
 */
#include "uikit/UILabelExtension.h"

#include "uikit/NSStringExtension.h"
#include "uikit/UIFontExtension.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

namespace {

// Height limit of the measurement, in points.
constexpr double kMeasureHeight = 333333;

// The scheduling call and its cancellation both pass this name, the same target and the same
// argument.
const QString kRevertSelector = QStringLiteral("revertText:");

// The one temporary-text record of the program.
struct TemporaryText {
    // True from setText until revertText runs, on whichever label.
    bool pending = false;
    std::optional<QString> saved;
    // Weak, so the record keeps no label alive; when it has expired, the next setText only clears
    // the pending flag.
    std::weak_ptr<UILabel> label; // the label `saved` belongs to
};

TemporaryText &temporaryText()
{
    // Function-local static: created on first use and shared by every call.
    static TemporaryText record;
    return record;
}

// A missing text becomes an empty QVariant, so a nil text still gives the same argument when
// scheduling and when cancelling.
QVariant argumentOf(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); }

double measuredHeight(const UILabel &label)
{
    // Only the height of the measured rectangle is used; the 333333-point height limit lets the
    // text take as many lines as numberOfLines allows.
    return NSStringExtension::heightForString(label.text(), CGSizeMake(label.frame().size.width, kMeasureHeight),
                                              label.font(), int(label.numberOfLines()))
        .size.height;
}

} // namespace

namespace UILabelExtension {

std::shared_ptr<UILabel> whiteLabelWithSize(double size, CGRect frame)
{
    auto label = UILabel::create(frame);
    label->setFont(UIFontExtension::fontWithSize(size));
    label->setTextColor(UIColor::whiteColor());
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::shared_ptr<UILabel> tittleViewLabelWithFrame(CGRect frame, const std::optional<QString> &text)
{
    auto label = UILabel::create(frame);
    label->setText(text);
    label->setTextColor(UIColor::colorWithRed(1.0, 1.0, 1.0, 1.0));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setFont(UIFont::fontWithName(QStringLiteral("Helvetica-Bold"), 18));
    label->setShadowColor(UIColor::blackColor());
    label->setShadowOffset(CGSizeMake(0, -1));
    return label;
}

void verticalAlignmentCerter(UILabel &label)
{
    const double h = measuredHeight(label);
    CGRect f = label.frame();
    // Set even when h is larger, so Certer can grow the label: a 20-point label whose text needs
    // 54 becomes 54 high.
    f.size.height = h;
    label.setFrame(f);
}

void verticalAlignmentTop(UILabel &label)
{
    const double h = measuredHeight(label);
    CGRect f = label.frame();
    if (f.size.height > h) {
        f.size.height = h;
        label.setFrame(f);
    }
}

void verticalAlignmentBottom(UILabel &label)
{
    const double h = measuredHeight(label);
    CGRect f = label.frame();
    if (f.size.height > h) {
        // Moving the top by the lost height keeps the bottom edge: y 10, height 100, h 40 gives y
        // 70, height 40, bottom still at 110.
        f.origin.y += f.size.height - h;
        f.size.height = h;
        label.setFrame(f);
    }
}

void setText(UILabel &label, const std::optional<QString> &text, double seconds)
{
    TemporaryText &record = temporaryText();
    if (record.pending) {
        // The pending text is ended on the label it belongs to, which its delayed revert still holds.
        if (auto pendingLabel = record.label.lock()) {
            // The saved text is the argument the pending revert was scheduled with, so this
            // cancels exactly that request before it is finished here at once.
            cancelPreviousPerformRequests(pendingLabel.get(), kRevertSelector, argumentOf(record.saved));
            revertText(*pendingLabel, record.saved);
        } else {
            // The label is gone, so there is no text to restore; only the flag is cleared.
            record.pending = false;
        }
    }
    // The closure holds this strong reference, which keeps the label alive until its revert runs.
    const auto target = label.self<UILabel>();
    record.pending = true;
    record.saved = label.text();
    record.label = target;
    const std::optional<QString> earlier = label.text();
    performSelectorAfterDelay(target.get(), kRevertSelector, argumentOf(earlier), seconds,
                              [target, earlier] { revertText(*target, earlier); });
    // The new text is shown only after the earlier text has been saved and the revert scheduled.
    label.setText(text);
}

void revertText(UILabel &label, const std::optional<QString> &text)
{
    label.setText(text);
    // Cleared whatever label is passed, so a direct revertText call also ends the pending record.
    temporaryText().pending = false;
}

} // namespace UILabelExtension
