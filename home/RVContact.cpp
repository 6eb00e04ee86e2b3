/*
 * Implements the contact record's construction and its filling from key/value pairs. The factories
 * make the object through NSObject::make, then run init or initWithAttributes, which passes each
 * pair to setValue in order. setValue picks the field by key and converts the variant value with
 * three helpers: numberView for integers and flags, textOf for text fields and parseDate for
 * dates. fullName joins whichever name parts are set.
 */
#include "home/RVContact.h"

#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSStringReaders.h"
#include "platform/graphics/UIImage.h"

namespace {

// The number kinds of a value as the platform's number and text readers see them; nil and images read as
// nothing (0, NO).
PlistValue numberView(const RVContact::Value &value)
{
    // Texts are passed on unchanged, so PlistValue's own toInteger and toBool read them.
    struct Visitor {
        PlistValue operator()(std::monostate) const { return PlistValue(0LL); }
        PlistValue operator()(const QString &text) const { return PlistValue(text); }
        PlistValue operator()(long long number) const { return PlistValue(number); }
        PlistValue operator()(double number) const { return PlistValue(number); }
        PlistValue operator()(bool flag) const { return PlistValue(flag); }
        PlistValue operator()(const std::shared_ptr<UIImage> &) const { return PlistValue(0LL); }
    };
    return std::visit(Visitor{}, value);
}

std::optional<QString> textOf(const RVContact::Value &value)
{
    // Only the text kind counts: the integer 5 gives nothing, not "5".
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    return std::nullopt;
}

// A new formatter per parse, carrying only its format: the device's locale and time zone.
std::optional<PlistDate> parseDate(const RVContact::Value &value, const QString &format)
{
    const std::optional<QString> text = textOf(value);
    if (!text)
        return std::nullopt;
    auto formatter = NSDateFormatter::create();
    formatter->setDateFormat(format);
    return formatter->dateFromString(text);
}

} // namespace

RVContact::RVContact() = default;
RVContact::~RVContact() = default;

std::shared_ptr<RVContact> RVContact::create()
{
    auto contact = NSObject::make<RVContact>();
    contact->init();
    return contact;
}

std::shared_ptr<RVContact> RVContact::createWithAttributes(const Attributes &attributes)
{
    auto contact = NSObject::make<RVContact>();
    contact->initWithAttributes(attributes);
    return contact;
}

// Empty: the blank state comes from the member initialisers. Being virtual, an override also runs
// from initWithAttributes.
void RVContact::init()
{
}

void RVContact::initWithAttributes(const Attributes &attributes)
{
    init();
    setValuesForKeysWithDictionary(attributes);
}

void RVContact::setValuesForKeysWithDictionary(const Attributes &attributes)
{
    for (const auto &[key, value] : attributes)
        setValue(value, key);
}

void RVContact::setValue(const Value &value, const QString &key)
{
    if (key == u"id") {
        // A real or a text goes through PlistValue's integer reading, then is narrowed to long.
        recordId_ = static_cast<long>(numberView(value).toInteger());
    } else if (key == u"firstName") {
        firstName_ = textOf(value);
    } else if (key == u"lastName") {
        lastName_ = textOf(value);
    } else if (key == u"phone") {
        phone_ = textOf(value);
    } else if (key == u"email") {
        email_ = textOf(value);
    } else if (key == u"image") {
        const auto *image = std::get_if<std::shared_ptr<UIImage>>(&value);
        // A value of any other kind clears the image instead of keeping the old one.
        image_ = image ? *image : nullptr;
    } else if (key == u"isSelected") {
        selected_ = numberView(value).toBool();
    } else if (key == u"date") {
        // A non-text value gives nothing from parseDate, so it clears the date as well.
        date_ = parseDate(value, QStringLiteral("yyyy-MM-dd"));
    } else if (key == u"dateUpdated") {
        dateUpdated_ = parseDate(value, QStringLiteral("yyyy-MM-dd'T'HH:mm:ssZ"));
    }
}

QString RVContact::fullName() const
{
    // A set but empty part still counts: "" and "B" give " B".
    if (firstName_ && lastName_)
        return *firstName_ + u' ' + *lastName_;
    if (firstName_)
        return *firstName_;
    if (lastName_)
        return *lastName_;
    return QString();
}
