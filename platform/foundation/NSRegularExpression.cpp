/*
 * Wraps ICU's regular expressions. regularExpressionWithPattern compiles the pattern once into a
 * Compiled block that the object owns. Each search method makes its own RegexMatcher over a
 * no-copy view of the searched QString and drops it before returning, so the object keeps no state
 * between searches. resultOf turns the matcher's group positions into NSTextCheckingResult ranges.
 * Those ranges are counted in UTF-16 units, the same indices QString uses.
 */
#include "platform/foundation/NSRegularExpression.h"

#include <unicode/regex.h>
#include <unicode/utypes.h>

#include <algorithm>

// Keeps the pattern and option bits as the caller gave them, for pattern() and options(), next to
// the ICU pattern they were compiled into.
struct NSRegularExpression::Compiled {
    QString pattern;
    unsigned options = 0;
    std::unique_ptr<icu::RegexPattern> regex;
};

namespace {

// A read-only view of the QString's UTF-16 buffer, without a copy. A RegexMatcher keeps a reference to its
// input, so the view and the QString behind it must outlive the matcher.
icu::UnicodeString view(const QString &text)
{
    // The length is given in UTF-16 units, the same count as text.size(), so offsets ICU reports
    // can be used directly as QString indices.
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

// Each option bit adds exactly one ICU flag, and unknown bits are ignored. For example, options 1
// | 16 give UREGEX_CASE_INSENSITIVE | UREGEX_MULTILINE.
uint32_t icuFlags(unsigned options)
{
    uint32_t flags = 0;
    if (options & NSRegularExpressionCaseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options & NSRegularExpressionAllowCommentsAndWhitespace)
        flags |= UREGEX_COMMENTS;
    if (options & NSRegularExpressionIgnoreMetacharacters)
        flags |= UREGEX_LITERAL;
    if (options & NSRegularExpressionDotMatchesLineSeparators)
        flags |= UREGEX_DOTALL;
    if (options & NSRegularExpressionAnchorsMatchLines)
        flags |= UREGEX_MULTILINE;
    if (options & NSRegularExpressionUseUnixLineSeparators)
        flags |= UREGEX_UNIX_LINES;
    if (options & NSRegularExpressionUseUnicodeWordBoundaries)
        flags |= UREGEX_UWORD;
    return flags;
}

// Walks groups 0 through groupCount, so ranges[0] is the whole match. A group that took no part
// reports start -1. For example, "(a)|(b)" matched against "b" gives group 1 as {kNotFound, 0} and
// group 2 as {0, 1}.
NSTextCheckingResult resultOf(const icu::RegexMatcher &matcher)
{
    NSTextCheckingResult result;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t groups = matcher.groupCount();
    result.ranges.reserve(size_t(groups) + 1);
    for (int32_t g = 0; g <= groups; ++g) {
        const int32_t start = matcher.start(g, status);
        const int32_t end = matcher.end(g, status);
        if (U_FAILURE(status) || start < 0)
            result.ranges.push_back({NSTextCheckingResult::kNotFound, 0});
        else
            result.ranges.push_back({static_cast<unsigned long>(start), static_cast<unsigned long>(end - start)});
        // Cleared on each pass, so that an error on one group does not mark every later group as
        // not found.
        status = U_ZERO_ERROR;
    }
    return result;
}

} // namespace

std::optional<QString> NSTextCheckingResult::textIn(const QString &searched, size_t index) const
{
    // at() throws std::out_of_range when index exceeds the number of groups.
    const Range r = ranges.at(index);
    if (r.location == kNotFound)
        return std::nullopt;
    return searched.mid(qsizetype(r.location), qsizetype(r.length));
}

NSRegularExpression::NSRegularExpression(std::unique_ptr<Compiled> compiled)
    : compiled_(std::move(compiled))
{
}

NSRegularExpression::~NSRegularExpression() = default;

std::shared_ptr<NSRegularExpression> NSRegularExpression::regularExpressionWithPattern(const QString &pattern,
                                                                                      unsigned options,
                                                                                      QString *error)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    // Unlike view(), this constructor copies the characters, so the compiled pattern does not
    // depend on the caller's QString staying alive.
    const icu::UnicodeString source(reinterpret_cast<const UChar *>(pattern.utf16()), int32_t(pattern.size()));
    std::unique_ptr<icu::RegexPattern> regex(icu::RegexPattern::compile(source, icuFlags(options), parseError, status));
    // Both checks are needed because ICU reports failure through status and can also return no
    // pattern.
    if (U_FAILURE(status) || !regex) {
        if (error) {
            *error = QStringLiteral("%1 at offset %2 of the pattern")
                         .arg(QString::fromLatin1(u_errorName(status)))
                         .arg(parseError.offset);
        }
        return nullptr;
    }
    auto compiled = std::make_unique<Compiled>();
    compiled->pattern = pattern;
    compiled->options = options;
    compiled->regex = std::move(regex);
    return NSObject::make<NSRegularExpression>(std::move(compiled));
}

QString NSRegularExpression::escapedPatternForString(const QString &text)
{
    // Every character in this set gets a backslash before it, and all other characters pass
    // through unchanged. For example, "a.b" becomes "a\.b".
    static const QString special = QStringLiteral("\\*?+[](){}^$|./-");
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (QChar c : text) {
        if (special.contains(c))
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString NSRegularExpression::pattern() const
{
    return compiled_->pattern;
}

unsigned NSRegularExpression::options() const
{
    return compiled_->options;
}

// ICU gives the group count through a matcher, so one is built over an empty text only to ask. The
// result is 0 when ICU cannot create it.
size_t NSRegularExpression::numberOfCaptureGroups() const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString empty;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->regex->matcher(empty, status));
    return U_SUCCESS(status) ? size_t(matcher->groupCount()) : 0;
}

std::vector<NSTextCheckingResult> NSRegularExpression::matchesInString(const QString &text) const
{
    return matchesInString(text, 0, static_cast<unsigned long>(text.size()));
}

std::vector<NSTextCheckingResult> NSRegularExpression::matchesInString(const QString &text, unsigned long location,
                                                                       unsigned long length) const
{
    // Only checked in debug builds. The min() calls below clamp the range instead, so text of size
    // 10 with location 12 and length 5 becomes location 10 and length 0.
    Q_ASSERT_X(location <= static_cast<unsigned long>(text.size())
                   && length <= static_cast<unsigned long>(text.size()) - location,
               "NSRegularExpression::matchesInString", "range out of the text");
    const auto size = static_cast<unsigned long>(text.size());
    location = std::min(location, size);
    length = std::min(length, size - location);

    std::vector<NSTextCheckingResult> results;
    const icu::UnicodeString input = view(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->regex->matcher(input, status));
    if (U_FAILURE(status))
        return results;
    // By ICU's default anchoring bounds, ^ and $ match at the region's edges, not just at the
    // text's ends.
    matcher->region(int64_t(location), int64_t(location + length), status);
    while (U_SUCCESS(status) && matcher->find(status))
        results.push_back(resultOf(*matcher));
    return results;
}

std::optional<NSTextCheckingResult> NSRegularExpression::firstMatchInString(const QString &text) const
{
    const icu::UnicodeString input = view(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->regex->matcher(input, status));
    // find can fail and set status, so status is read again after find.
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status))
        return std::nullopt;
    return resultOf(*matcher);
}

unsigned long NSRegularExpression::numberOfMatchesInString(const QString &text) const
{
    const icu::UnicodeString input = view(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->regex->matcher(input, status));
    unsigned long count = 0;
    while (U_SUCCESS(status) && matcher->find(status))
        ++count;
    return count;
}

QStringList NSRegularExpression::matchedStringsInString(const QString &text) const
{
    QStringList texts;
    for (const auto &match : matchesInString(text))
        texts.append(*match.textIn(text));
    return texts;
}

bool NSRegularExpression::matchesEntireString(const QString &text) const
{
    const icu::UnicodeString input = view(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->regex->matcher(input, status));
    if (U_FAILURE(status))
        return false;
    // matches() requires the whole input to match, unlike find(), which accepts a match anywhere.
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}
