/*
 * Converts between PlistDate and text through an ICU SimpleDateFormat. The setters store the
 * format, locale or zone name and drop the cached ICU object. icu() then rebuilds it lazily from
 * those three values on the next parse or format. Values pass through the milliseconds ICU uses,
 * converted from and to PlistDate's Unix seconds.
 */
#include "platform/foundation/NSDateFormatter.h"

#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

icu::UnicodeString toIcu(const QString &s)
{
    // QString and UnicodeString both hold UTF-16, so the code units are copied as they are;
    // fromIcu does the same in the other direction.
    return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

std::unique_ptr<icu::TimeZone> zoneNamed(const std::optional<QString> &name)
{
    if (!name)
        return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(toIcu(*name)));
}

bool isUnknown(const icu::TimeZone &zone)
{
    icu::UnicodeString id;
    zone.getID(id);
    // For an ID it does not know, ICU's createTimeZone returns a zone with this ID instead of
    // failing, so this check is what rejects unknown names.
    return id == icu::UnicodeString(u"Etc/Unknown");
}

constexpr double kMillisecondsPerSecond = 1000.0;

} // namespace

// Built on first use after a change of format, locale or time zone.
struct NSDateFormatter::Icu {
    std::unique_ptr<icu::SimpleDateFormat> format;
};

NSDateFormatter::NSDateFormatter() = default;
NSDateFormatter::~NSDateFormatter() = default;

std::shared_ptr<NSDateFormatter> NSDateFormatter::create()
{
    return NSObject::make<NSDateFormatter>();
}

void NSDateFormatter::setDateFormat(const QString &format)
{
    format_ = format;
    icu_.reset();
}

QString NSDateFormatter::dateFormat() const
{
    return format_;
}

bool NSDateFormatter::setTimeZone(const std::optional<QString> &name)
{
    // nullopt, meaning the system zone, is always accepted. A named zone is checked first, and a
    // rejected name changes neither timeZone_ nor the cache.
    if (name) {
        auto zone = zoneNamed(name);
        if (!zone || isUnknown(*zone))
            return false;
    }
    timeZone_ = name;
    icu_.reset();
    return true;
}

QString NSDateFormatter::timeZoneName() const
{
    auto zone = zoneNamed(timeZone_);
    icu::UnicodeString id;
    zone->getID(id);
    return fromIcu(id);
}

void NSDateFormatter::setLocale(const QString &identifier)
{
    locale_ = identifier;
    icu_.reset();
}

QString NSDateFormatter::localeIdentifier() const
{
    return locale_;
}

NSDateFormatter::Icu &NSDateFormatter::icu() const
{
    if (icu_)
        return *icu_;
    // The cache is filled before anything can fail. When ICU rejects the pattern or locale, the
    // Icu keeps a null format, and later calls return nothing without retrying until a setter
    // clears it.
    icu_ = std::make_unique<Icu>();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(locale_.toLatin1().constData());
    auto format = std::make_unique<icu::SimpleDateFormat>(toIcu(format_), locale, status);
    if (U_FAILURE(status))
        return *icu_;
    // adoptTimeZone takes ownership of the zone, hence release().
    format->adoptTimeZone(zoneNamed(timeZone_).release());
    // The platform's formatters are not lenient: "2024-02-30" or "25:00" name no date.
    format->setLenient(false);
    icu_->format = std::move(format);
    return *icu_;
}

std::optional<PlistDate> NSDateFormatter::dateFromString(const std::optional<QString> &text) const
{
    if (!text || format_.isEmpty())
        return std::nullopt;
    auto &formatter = icu().format;
    if (!formatter)
        return std::nullopt;
    const icu::UnicodeString source = toIcu(*text);
    icu::ParsePosition position(0);
    const UDate milliseconds = formatter->parse(source, position);
    // A partial parse also fails. With format "yyyy-MM-dd", the text "2024-01-01x" stops at index
    // 10, which is short of the length 11.
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return std::nullopt;
    // ICU's UDate counts milliseconds since 1970; for example, 1,500 ms becomes 1.5 Unix seconds.
    return PlistDate::fromUnixSeconds(milliseconds / kMillisecondsPerSecond);
}

QString NSDateFormatter::stringFromDate(const PlistDate &date) const
{
    if (format_.isEmpty())
        return QString();
    auto &formatter = icu().format;
    if (!formatter)
        return QString();
    icu::UnicodeString out;
    formatter->format(UDate(date.unixSeconds() * kMillisecondsPerSecond), out);
    return fromIcu(out);
}
