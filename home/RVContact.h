#pragma once
// A contact record: the plain record the address-book access object reads people into and builds people from,
// also filled from a key/value dictionary (-initWithAttributes:).

#include "platform/foundation/NSObject.h"
#include "platform/foundation/PlistValue.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class UIImage;

class RVContact : public NSObject {
public:
    NS_CLASS_NAME(RVContact)

    // A value of the attribute dictionary: nil (the platform's null object), a text, an integer, a real, a
    // flag or an image.
    using Value = std::variant<std::monostate, QString, long long, double, bool, std::shared_ptr<UIImage>>;
    // Key/value pairs, applied in order (a repeated key: the last one wins).
    using Attributes = std::vector<std::pair<QString, Value>>;

    // alloc + init: every property empty (nil, 0, NO).
    static std::shared_ptr<RVContact> create();
    // alloc + initWithAttributes:.
    static std::shared_ptr<RVContact> createWithAttributes(const Attributes &attributes);

    virtual void init();
    // Plain init, then setValue(value, key) for every pair (setValuesForKeysWithDictionary:).
    virtual void initWithAttributes(const Attributes &attributes);
    void setValuesForKeysWithDictionary(const Attributes &attributes);

    // The key mapping (exact, case-sensitive keys):
    //   "id"           recordId = the value's integerValue (a text read as the platform reads it; nil: 0)
    //   "firstName", "lastName", "phone", "email"
    //                  the property = the value when it is a text; any other kind (nil included) sets nil
    //   "image"        image = the value when it is an image; any other kind sets nil
    //   "isSelected"   selected = the value's boolValue (nil: NO)
    //   "date"         date = the text parsed with the format "yyyy-MM-dd"; nil when it does not parse
    //   "dateUpdated"  dateUpdated = the text parsed with "yyyy-MM-dd'T'HH:mm:ssZ"; nil when it does not parse
    // Any other key changes nothing and is no error. Dates use the device's time zone.
    virtual void setValue(const Value &value, const QString &key);

    // First name, one space, last name; only the one that is set; "" with neither.
    QString fullName() const;

    long recordId() const { return recordId_; }
    void setRecordId(long recordId) { recordId_ = recordId; }
    const std::optional<QString> &firstName() const { return firstName_; }
    void setFirstName(std::optional<QString> firstName) { firstName_ = std::move(firstName); }
    const std::optional<QString> &lastName() const { return lastName_; }
    void setLastName(std::optional<QString> lastName) { lastName_ = std::move(lastName); }
    const std::optional<QString> &phone() const { return phone_; }
    void setPhone(std::optional<QString> phone) { phone_ = std::move(phone); }
    const std::optional<QString> &email() const { return email_; }
    void setEmail(std::optional<QString> email) { email_ = std::move(email); }
    const std::shared_ptr<UIImage> &image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    const std::optional<PlistDate> &date() const { return date_; }
    void setDate(std::optional<PlistDate> date) { date_ = date; }
    const std::optional<PlistDate> &dateUpdated() const { return dateUpdated_; }
    void setDateUpdated(std::optional<PlistDate> dateUpdated) { dateUpdated_ = dateUpdated; }

    ~RVContact() override;

protected:
    friend class NSObject; // NSObject::make
    RVContact();

private:
    long recordId_ = 0;
    std::optional<QString> firstName_;
    std::optional<QString> lastName_;
    std::optional<QString> phone_;
    std::optional<QString> email_;
    std::shared_ptr<UIImage> image_;
    bool selected_ = false;
    std::optional<PlistDate> date_;
    std::optional<PlistDate> dateUpdated_;
};

using RVContactList = std::vector<std::shared_ptr<RVContact>>;
