#pragma once
// Dates to and from text with a fixed format ("yyyy-MM-dd HH:mm:ss" style, ICU/Unicode date field patterns),
// as the platform's NSDateFormatter. Dates are PlistDate (seconds since 2001-01-01 00:00:00 UTC).
// Parsing is strict: the whole text must follow the format and name a real date. One formatter serves one
// thread at a time.

#include "platform/foundation/NSObject.h"
#include "platform/foundation/PlistValue.h"

#include <QString>

#include <memory>
#include <optional>

class NSDateFormatter : public NSObject {
public:
    NS_CLASS_NAME(NSDateFormatter)

    // A formatter with no format, the locale en_US_POSIX and the system's time zone.
    static std::shared_ptr<NSDateFormatter> create();

    void setDateFormat(const QString &format);
    QString dateFormat() const;

    // An IANA time zone ("Asia/Shanghai", "UTC") or a GMT offset ("GMT+08:00"); false, and no change, for a
    // name the time-zone database does not know. nullopt returns to the system's time zone.
    bool setTimeZone(const std::optional<QString> &name);
    QString timeZoneName() const;

    // A locale identifier ("en_US_POSIX", "zh_CN"); it decides month and day names, not the numbers' digits
    // of a fixed numeric format.
    void setLocale(const QString &identifier);
    QString localeIdentifier() const;

    // nullopt when the text does not follow the format, names no real date, or no format is set.
    std::optional<PlistDate> dateFromString(const std::optional<QString> &text) const;
    // "" when no format is set.
    QString stringFromDate(const PlistDate &date) const;

    ~NSDateFormatter() override;

protected:
    friend class NSObject; // NSObject::make
    NSDateFormatter();

private:
    struct Icu;
    Icu &icu() const;

    QString format_;
    std::optional<QString> timeZone_;
    QString locale_ = QStringLiteral("en_US_POSIX");
    mutable std::unique_ptr<Icu> icu_;
};
