#pragma once
// UIColor(Extension): three fixed greys, a colour read from hexadecimal text and a colour written as text.
//
// Hexadecimal forms (after an optional leading "#", "0x" or "0X"): RGB and RRGGBB, alpha 1.0; ARGB and AARRGGBB,
// alpha first. Every other length gives no colour.

#include <QString>

#include <memory>
#include <optional>

class UIColor;

namespace UIColorExtension {

std::shared_ptr<UIColor> color102();   // 102/255 grey, opaque
std::shared_ptr<UIColor> color153_9(); // 153/255 grey, alpha 0.9
std::shared_ptr<UIColor> color242();   // 242/255 grey, opaque

// +colorWithHexString: text written by stringWithColor ("[...]") reads back as the clear colour. With a
// leading "#", "0x" or "0X", every occurrence of that mark is removed and the rest upper-cased; other text is
// read as it stands. A missing text or a length other than 3, 4, 6 or 8 gives nothing.
std::shared_ptr<UIColor> colorWithHexString(const std::optional<QString> &text);

// +stringWithColor: "[R,G,B,A]" with R, G and B the components times 255 cut toward zero and A with six
// decimals ("[255,255,255,1.000000]"); "" for no colour; "[0,0,0,0.000000]" for a colour without components
// (a pattern colour).
QString stringWithColor(const std::shared_ptr<UIColor> &color);

// +colorComponentFrom:start:length:Case: the `length` UTF-16 units from `start` (cut at the end of the text),
// a single digit doubled ("F" reads as "FF"), read as unsigned hexadecimal and divided by 255. Text without a
// hexadecimal number reads as 0. componentCase names the component (1 red, 2 green, 3 blue, 0 alpha) and does not
// change the value; outside 0 to 3 the result is 0.
double colorComponentFrom(const QString &text, unsigned long start, unsigned long length, int componentCase);

} // namespace UIColorExtension
