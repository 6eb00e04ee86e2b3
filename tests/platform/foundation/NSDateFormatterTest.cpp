/*
 * Tests NSDateFormatter parsing, formatting and settings against fixed instants counted from
 * kMarch1. Each case builds a fresh formatter from a pattern and a time-zone name, then either
 * parses text and compares Unix seconds or formats a PlistDate. A PlistDate of 0 is expected to
 * print as 2001-01-01 00:00 in UTC. Rejections cover impossible dates, trailing text, a wrong
 * separator, empty or absent input and a missing zone offset.
 */
#include "platform/foundation/NSDateFormatter.h"

#include <gtest/gtest.h>

namespace {

// 2024-03-01 00:00:00 UTC in seconds since 1970.
constexpr double kMarch1 = 1709251200.0;

// An unknown zone is recorded as a failure, but the formatter is still returned and keeps its
// previous zone.
std::shared_ptr<NSDateFormatter> formatter(const QString &format, const QString &zone)
{
    auto f = NSDateFormatter::create();
    f->setDateFormat(format);
    EXPECT_TRUE(f->setTimeZone(zone));
    return f;
}

TEST(NSDateFormatterTest, ParsesTheTwoRecordFormats)
{
    struct Case {
        const char *format;
        const char *zone;
        const char *text;
        std::optional<double> unixSeconds;
    };
    // Example: midnight in Shanghai (UTC+8) is 16:00 UTC on the previous day, so kMarch1 - 8*3600.
    // An offset in the text overrides the formatter's zone: 08:30+0800 is 00:30 UTC (kMarch1 +
    // 1800), and 08:30-0130 is 10:00 UTC (kMarch1 + 10*3600).
    const Case cases[] = {
        {"yyyy-MM-dd", "UTC", "2024-03-01", kMarch1},
        {"yyyy-MM-dd", "Asia/Shanghai", "2024-03-01", kMarch1 - 8 * 3600},
        {"yyyy-MM-dd", "UTC", "2024-02-29", kMarch1 - 86400},
        {"yyyy-MM-dd", "UTC", "2024-02-30", std::nullopt},
        {"yyyy-MM-dd", "UTC", "2023-02-29", std::nullopt},
        {"yyyy-MM-dd", "UTC", "2024-13-01", std::nullopt},
        {"yyyy-MM-dd", "UTC", "2024-03-01x", std::nullopt},
        {"yyyy-MM-dd", "UTC", "2024-03-01 10:00:00", std::nullopt},
        {"yyyy-MM-dd", "UTC", "2024/03/01", std::nullopt},
        {"yyyy-MM-dd", "UTC", "", std::nullopt},
        {"yyyy-MM-dd", "UTC", "tomorrow", std::nullopt},
        {"yyyy-MM-dd'T'HH:mm:ssZ", "UTC", "2024-03-01T08:30:00+0800", kMarch1 + 1800},
        {"yyyy-MM-dd'T'HH:mm:ssZ", "Asia/Shanghai", "2024-03-01T08:30:00+0000", kMarch1 + 8 * 3600 + 1800},
        {"yyyy-MM-dd'T'HH:mm:ssZ", "UTC", "2024-03-01T08:30:00-0130", kMarch1 + 10 * 3600},
        {"yyyy-MM-dd'T'HH:mm:ssZ", "UTC", "2024-03-01T08:30:00", std::nullopt},
        {"yyyy-MM-dd'T'HH:mm:ssZ", "UTC", "2024-03-01 08:30:00+0800", std::nullopt},
        {"yyyy-MM-dd'T'HH:mm:ssZ", "UTC", "2024-03-01T25:30:00+0800", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.zone + " " + c.text);
        const auto date = formatter(c.format, c.zone)->dateFromString(QString(c.text));
        ASSERT_EQ(date.has_value(), c.unixSeconds.has_value());
        if (date) {
            EXPECT_DOUBLE_EQ(date->unixSeconds(), *c.unixSeconds);
        }
    }
    // Absent input parses to nothing rather than failing the call.
    EXPECT_FALSE(formatter("yyyy-MM-dd", "UTC")->dateFromString(std::nullopt));
}

TEST(NSDateFormatterTest, RoundTripsThroughText)
{
    auto f = formatter("yyyy-MM-dd HH:mm:ss", "Asia/Shanghai");
    // 3723 seconds is 1 h 2 min 3 s after midnight UTC.
    const PlistDate date = PlistDate::fromUnixSeconds(kMarch1 + 3723); // 01:02:03 UTC
    // Shanghai is 8 hours ahead, so 01:02:03 UTC prints as 09:02:03.
    EXPECT_EQ(f->stringFromDate(date), "2024-03-01 09:02:03");
    const auto back = f->dateFromString(f->stringFromDate(date));
    ASSERT_TRUE(back);
    // Compared in reference-date seconds, so a whole-second instant survives the round trip
    // exactly.
    EXPECT_DOUBLE_EQ(back->timeIntervalSinceReferenceDate, date.timeIntervalSinceReferenceDate);

    EXPECT_EQ(formatter("yyyy-MM-dd", "UTC")->stringFromDate(PlistDate{0}), "2001-01-01");
    EXPECT_EQ(formatter("yyyy-MM-dd'T'HH:mm:ssZ", "UTC")->stringFromDate(PlistDate{0}), "2001-01-01T00:00:00+0000");
    EXPECT_EQ(formatter("EEE, d MMM yyyy", "UTC")->stringFromDate(PlistDate{0}), "Mon, 1 Jan 2001");
}

TEST(NSDateFormatterTest, SettingsAndTheirDefaults)
{
    auto f = NSDateFormatter::create();
    // A new formatter has the POSIX locale and an empty pattern. With that pattern, formatting
    // yields an empty string and parsing yields nothing.
    EXPECT_EQ(f->localeIdentifier(), "en_US_POSIX");
    EXPECT_EQ(f->dateFormat(), "");
    EXPECT_EQ(f->stringFromDate(PlistDate{0}), "");
    EXPECT_FALSE(f->dateFromString(QString("2024-03-01")));

    f->setDateFormat("yyyy-MM-dd HH:mm");
    ASSERT_TRUE(f->setTimeZone(QString("UTC")));
    // A rejected zone leaves the previous one in place, as the next line checks.
    EXPECT_FALSE(f->setTimeZone(QString("Nowhere/Atlantis")));
    EXPECT_EQ(f->timeZoneName(), "UTC");
    EXPECT_EQ(f->stringFromDate(PlistDate{0}), "2001-01-01 00:00");
    // A fixed-offset name is accepted too and moves the reference instant to 08:00.
    ASSERT_TRUE(f->setTimeZone(QString("GMT+08:00")));
    EXPECT_EQ(f->stringFromDate(PlistDate{0}), "2001-01-01 08:00");

    // The format can change between uses.
    f->setDateFormat("HH:mm");
    EXPECT_EQ(f->stringFromDate(PlistDate{0}), "08:00");

    // Month and weekday text now comes from the zh_CN locale, so EEEE prints Monday in Chinese.
    f->setLocale("zh_CN");
    f->setDateFormat("yyyy年M月d日 EEEE");
    EXPECT_EQ(f->stringFromDate(PlistDate{0}), QString::fromUtf8("2001年1月1日 星期一"));
}

} // namespace
