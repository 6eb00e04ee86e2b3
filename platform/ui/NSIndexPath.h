#pragma once
// An index path of a table: a section and a row within it. A value: copied, compared and hashed by its two
// indexes, ordered section first, as NSIndexPath's compare: orders them.

#include <QString>

#include <compare>
#include <cstddef>
#include <functional>

class NSIndexPath {
public:
    NSIndexPath() = default;
    NSIndexPath(long section, long row) : section_(section), row_(row) {}

    // +indexPathForRow:inSection:
    static NSIndexPath indexPathForRow(long row, long section) { return NSIndexPath(section, row); }

    long section() const { return section_; }
    long row() const { return row_; }

    auto operator<=>(const NSIndexPath &) const = default;
    bool operator==(const NSIndexPath &) const = default;

    QString description() const;

private:
    long section_ = 0;
    long row_ = 0;
};

template <>
struct std::hash<NSIndexPath> {
    std::size_t operator()(const NSIndexPath &p) const noexcept
    {
        return std::hash<long>()(p.section()) * 1000003u ^ std::hash<long>()(p.row());
    }
};
