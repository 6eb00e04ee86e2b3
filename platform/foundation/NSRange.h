#pragma once
// A range of UTF-16 units in a text.

inline constexpr unsigned long NSNotFound = static_cast<unsigned long>(-1);

struct NSRange {
    unsigned long location = 0;
    unsigned long length = 0;
    bool operator==(const NSRange &) const = default;
};
inline NSRange NSMakeRange(unsigned long location, unsigned long length) { return {location, length}; }
