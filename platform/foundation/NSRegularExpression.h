#pragma once
// Regular expressions in ICU syntax, as the platform's NSRegularExpression. Positions and lengths are in UTF-16
// units of the searched text. A compiled expression is immutable and may be used from several threads.

#include "platform/foundation/NSRange.h"
#include "platform/foundation/NSObject.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

enum NSRegularExpressionOptions : unsigned {
    NSRegularExpressionCaseInsensitive = 1 << 0,
    NSRegularExpressionAllowCommentsAndWhitespace = 1 << 1,
    NSRegularExpressionIgnoreMetacharacters = 1 << 2,
    NSRegularExpressionDotMatchesLineSeparators = 1 << 3,
    NSRegularExpressionAnchorsMatchLines = 1 << 4,
    NSRegularExpressionUseUnixLineSeparators = 1 << 5,
    NSRegularExpressionUseUnicodeWordBoundaries = 1 << 6,
};

// One match: range 0 is the whole match, range i the capture group i. A group that took no part in the match
// has location kNotFound and length 0.
struct NSTextCheckingResult {
    using Range = NSRange;
    static constexpr unsigned long kNotFound = NSNotFound;

    std::vector<Range> ranges;

    Range range() const { return ranges.at(0); }
    Range rangeAtIndex(size_t index) const { return ranges.at(index); }
    size_t numberOfRanges() const { return ranges.size(); }
    // The text of range `index` in the searched text; nullopt for a group that took no part.
    std::optional<QString> textIn(const QString &searched, size_t index = 0) const;
};

class NSRegularExpression : public NSObject {
public:
    NS_CLASS_NAME(NSRegularExpression)

    // regularExpressionWithPattern:options:error: — an empty pointer, and the reason in *error, when ICU
    // rejects the pattern.
    static std::shared_ptr<NSRegularExpression> regularExpressionWithPattern(const QString &pattern,
                                                                             unsigned options = 0,
                                                                             QString *error = nullptr);
    // escapedPatternForString: — the text with every metacharacter escaped.
    static QString escapedPatternForString(const QString &text);

    QString pattern() const;
    unsigned options() const;
    size_t numberOfCaptureGroups() const;

    // Every match from left to right without overlap (find-all), in the whole text or in [location,
    // location + length).
    std::vector<NSTextCheckingResult> matchesInString(const QString &text) const;
    std::vector<NSTextCheckingResult> matchesInString(const QString &text, unsigned long location,
                                                      unsigned long length) const;
    std::optional<NSTextCheckingResult> firstMatchInString(const QString &text) const;
    unsigned long numberOfMatchesInString(const QString &text) const;
    // The texts of every match, left to right.
    QStringList matchedStringsInString(const QString &text) const;
    // Whether the expression matches the whole text, as "SELF MATCHES %@" tests it.
    bool matchesEntireString(const QString &text) const;

    ~NSRegularExpression() override;

    struct Compiled;

protected:
    friend class NSObject; // NSObject::make
    explicit NSRegularExpression(std::unique_ptr<Compiled> compiled);

private:
    std::unique_ptr<Compiled> compiled_;
};
