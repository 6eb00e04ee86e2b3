#pragma once
// Line-break modes and text alignments, with the platform's values.

enum NSLineBreakMode : long {
    NSLineBreakByWordWrapping = 0, // wrap at word boundaries; a word wider than the line breaks between characters
    NSLineBreakByCharWrapping,     // wrap between any two characters
    NSLineBreakByClipping,         // no ellipsis; what does not fit is clipped
    NSLineBreakByTruncatingHead,   // "…wxyz" on the last line
    NSLineBreakByTruncatingTail,   // "abcd…" on the last line
    NSLineBreakByTruncatingMiddle, // "ab…yz" on the last line
};

enum NSTextAlignment : long {
    NSTextAlignmentLeft = 0,
    NSTextAlignmentCenter = 1,
    NSTextAlignmentRight = 2,
    NSTextAlignmentJustified = 3,
    NSTextAlignmentNatural = 4,
};
