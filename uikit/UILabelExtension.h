#pragma once
// UILabel(Extension): two label factories, fitting a label's height to its text, and a text shown for a time.
// Frames are in points, times in seconds.

#include "platform/graphics/CGGeometry.h"

#include <QString>

#include <memory>
#include <optional>

class UILabel;

namespace UILabelExtension {

// +whiteLabelWithSize:Frame: white "Helvetica" text of the size on a clear background.
std::shared_ptr<UILabel> whiteLabelWithSize(double size, CGRect frame);
// +tittleViewLabelWithFrame:Text: centred white "Helvetica-Bold" 18 on a clear background, black shadow (0, -1).
std::shared_ptr<UILabel> tittleViewLabelWithFrame(CGRect frame, const std::optional<QString> &text);

// The height h of the label's text in its font, laid out in the label's width with its line count. Certer sets
// the height to h; Top shrinks the label to h keeping its top edge, Bottom keeping its bottom edge (both only
// when the label is higher than h).
void verticalAlignmentCerter(UILabel &label);
void verticalAlignmentTop(UILabel &label);
void verticalAlignmentBottom(UILabel &label);

// -setText:ForTime: shows `text` for `seconds`, then puts back the label's earlier text (a delayed revertText
// in the run loop's default mode). One temporary text is pending in the whole program: a new call first ends
// the pending one at once, putting its label's earlier text back, so a temporary text never comes back and a
// second label never gets the first label's text.
void setText(UILabel &label, const std::optional<QString> &text, double seconds);
// -revertText: sets the label's text and ends the pending temporary text.
void revertText(UILabel &label, const std::optional<QString> &text);

} // namespace UILabelExtension
