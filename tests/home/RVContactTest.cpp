/*
 * Checks how RVContact turns an attribute dictionary into its properties: which keys are read,
 * which value kinds each accepts, how ids, flags and the two date formats are parsed, and how the
 * full name is joined. Fields copies every property into one comparable value, so a whole record
 * is checked at once, and its printer makes gtest failures readable.
 */
#include "home/RVContact.h"

#include "platform/graphics/UIImage.h"

#include <QDateTime>
#include <QImage>

#include <gtest/gtest.h>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The record's properties side by side, to compare whole records.
struct Fields {
    long recordId;
    std::optional<QString> firstName, lastName, phone, email;
    // The defaulted comparison compares this by pointer, so the same UIImage object must come
    // back.
    std::shared_ptr<UIImage> image;
    bool selected;
    std::optional<PlistDate> date, dateUpdated;
    bool operator==(const Fields &) const = default;
};

Fields fields(const RVContact &c)
{
    return {c.recordId(), c.firstName(), c.lastName(), c.phone(), c.email(), c.image(),
            c.isSelected(), c.date(), c.dateUpdated()};
}

std::ostream &operator<<(std::ostream &os, const Fields &f)
{
    auto text = [](const std::optional<QString> &s) { return s ? '"' + s->toStdString() + '"' : std::string("nil"); };
    auto date = [](const std::optional<PlistDate> &d) {
        return d ? std::to_string(d->unixSeconds()) : std::string("nil");
    };
    return os << "{id " << f.recordId << " " << text(f.firstName) << " " << text(f.lastName) << " phone "
              << text(f.phone) << " email " << text(f.email) << (f.image ? " image" : "") << " selected "
              << f.selected << " date " << date(f.date) << " updated " << date(f.dateUpdated) << "}";
}

// What create() and an empty dictionary must give: id 0, every text, image and date empty, not
// selected.
const Fields kEmpty{0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, false, std::nullopt,
                    std::nullopt};

// Midnight in the local time zone, since the date key is read as a local calendar day.
PlistDate localMidnight(int year, int month, int day)
{
    return PlistDate::fromUnixSeconds(double(QDateTime(QDate(year, month, day), QTime(0, 0)).toSecsSinceEpoch()));
}

} // namespace

TEST(RVContactTest, PlainInitLeavesEverythingEmpty)
{
    EXPECT_EQ(fields(*RVContact::create()), kEmpty);
    EXPECT_EQ(fields(*RVContact::createWithAttributes({})), kEmpty);
}

TEST(RVContactTest, EachKeySetsItsProperty)
{
    const auto image = UIImage::imageWithCGImage(CGImage::create(QImage(2, 2, QImage::Format_ARGB32)));
    using V = RVContact::Value;
    // Ids are read like leading integers: spaces skipped, sign kept, digits up to the first other
    // character, 0 when there are none, and 2,147,483,648 shows they are not limited to 32 bits. A
    // value must match its key's kind, or the property stays empty; isSelected is true for "1",
    // "YES" or true. A null value after a set clears it, and keys are matched exactly, case
    // included.
    struct Case {
        const char *name;
        RVContact::Attributes attributes;
        Fields expected;
    } cases[] = {
        {"id from text", {{"id", V(QString("42"))}}, [] { Fields f = kEmpty; f.recordId = 42; return f; }()},
        {"id as the platform reads text", {{"id", V(QString("  -7abc"))}}, [] { Fields f = kEmpty; f.recordId = -7; return f; }()},
        {"id from a number", {{"id", V(2147483648LL)}}, [] { Fields f = kEmpty; f.recordId = 2147483648L; return f; }()},
        {"id without digits", {{"id", V(QString("abc"))}}, kEmpty},
        {"isSelected from 1", {{"isSelected", V(QString("1"))}}, [] { Fields f = kEmpty; f.selected = true; return f; }()},
        {"isSelected from YES", {{"isSelected", V(QString("YES"))}}, [] { Fields f = kEmpty; f.selected = true; return f; }()},
        {"isSelected from a flag", {{"isSelected", V(true)}}, [] { Fields f = kEmpty; f.selected = true; return f; }()},
        {"isSelected from 0", {{"isSelected", V(QString("0"))}}, kEmpty},
        {"texts",
         {{"firstName", V(QString("张"))}, {"lastName", V(QString("三"))}, {"phone", V(QString("13800000000"))},
          {"email", V(QString("z@example.com"))}},
         [] {
             Fields f = kEmpty;
             f.firstName = "张";
             f.lastName = "三";
             f.phone = "13800000000";
             f.email = "z@example.com";
             return f;
         }()},
        {"empty text is not nil", {{"firstName", V(QString(""))}}, [] { Fields f = kEmpty; f.firstName = ""; return f; }()},
        {"image", {{"image", V(image)}}, [&] { Fields f = kEmpty; f.image = image; return f; }()},
        {"a text for the image key", {{"image", V(QString("icon"))}}, kEmpty},
        {"a number for a text key", {{"phone", V(138LL)}}, kEmpty},
        {"nil clears", {{"firstName", V(QString("张"))}, {"firstName", V()}}, kEmpty},
        {"keys outside the table", {{"FirstName", V(QString("张"))}, {"name", V(QString("张"))}, {"", V(true)}}, kEmpty},
    };
    // Each case builds a fresh contact, so no case sees another's values.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fields(*RVContact::createWithAttributes(c.attributes)), c.expected);
    }
}

TEST(RVContactTest, TheImportsDictionaryFillsOnlyFirstNameAndPhone)
{
    // The import dictionary passes plain QStrings, relying on their conversion to
    // RVContact::Value.
    auto contact = RVContact::createWithAttributes(
        {{"firstName", QStringLiteral("欧阳浩云")}, {"phone", QStringLiteral("13800138000")}});
    Fields expected = kEmpty;
    expected.firstName = "欧阳浩云";
    expected.phone = "13800138000";
    EXPECT_EQ(fields(*contact), expected);
}

TEST(RVContactTest, DatesFollowTheirOwnFormatsOnly)
{
    // date accepts only yyyy-MM-dd naming a real day (2015-02-29 fails, 2016-02-29 passes);
    // dateUpdated only yyyy-MM-ddTHH:mm:ss with a ±hhmm offset. 05:06:07 at +0800 is 21:06:07 UTC
    // the day before, 1425416767; at +0000 it is 28,800 seconds later, 1425445567.
    struct Case {
        const char *key;
        const char *text;
        std::optional<PlistDate> expected;
    } cases[] = {
        {"date", "2015-03-04", localMidnight(2015, 3, 4)},
        {"date", "2016-02-29", localMidnight(2016, 2, 29)},
        {"date", "2015-02-29", std::nullopt},
        {"date", "2015/03/04", std::nullopt},
        {"date", "2015-03-04T05:06:07+0800", std::nullopt},
        {"date", "", std::nullopt},
        {"dateUpdated", "2015-03-04T05:06:07+0800", PlistDate::fromUnixSeconds(1425416767)},
        {"dateUpdated", "2015-03-04T05:06:07+0000", PlistDate::fromUnixSeconds(1425445567)},
        {"dateUpdated", "2015-03-04 05:06:07+0800", std::nullopt},
        {"dateUpdated", "2015-03-04", std::nullopt},
        {"dateUpdated", "2015-13-04T05:06:07+0800", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        auto contact = RVContact::createWithAttributes({{c.key, QString::fromUtf8(c.text)}});
        const bool updated = QString::fromUtf8(c.key) == u"dateUpdated";
        EXPECT_EQ(updated ? contact->dateUpdated() : contact->date(), c.expected);
        // Setting one date key never sets the other.
        EXPECT_EQ(updated ? contact->date() : contact->dateUpdated(), std::nullopt);
    }

    auto contact = RVContact::createWithAttributes({{"date", QStringLiteral("2015-03-04")}});
    // A later value that does not parse replaces the earlier date with nil instead of leaving it
    // in place.
    contact->setValue(QStringLiteral("not a date"), QStringLiteral("date"));
    EXPECT_EQ(contact->date(), std::nullopt) << "a text that does not parse sets nil";
    contact->setValue(20150304LL, QStringLiteral("date"));
    EXPECT_EQ(contact->date(), std::nullopt) << "so does a number";
}

TEST(RVContactTest, FullName)
{
    struct Case {
        std::optional<QString> first, last;
        QString expected;
    } cases[] = {
        {"张", "三", "张 三"},
        {"张", std::nullopt, "张"},
        {std::nullopt, "三", "三"},
        {std::nullopt, std::nullopt, ""},
    };
    // The parts are joined by one space only when both are present; a nil part is dropped, and two
    // nil parts give an empty string.
    for (const Case &c : cases) {
        auto contact = RVContact::create();
        contact->setFirstName(c.first);
        contact->setLastName(c.last);
        EXPECT_EQ(contact->fullName(), c.expected);
    }
}
