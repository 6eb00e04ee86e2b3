#include "home/optionToPhoneBookObject.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/UIImage.h"

#include <QtDebug>

#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Opens a handle only for the request, asks for access and sends `work(granted)` to the main queue. The answer
// arrives on the address book's worker thread; what `work` holds (the access object, its block, the records)
// travels with it, so it is used and released on the main thread, refusal included.
void requestAccess(std::function<void(bool granted)> work)
{
    const ABAddressBookRef handle = ABAddressBookCreateWithOptions(nullptr, nullptr);
    auto held = std::make_shared<std::function<void(bool)>>(std::move(work));
    ABAddressBookRequestAccessWithCompletion(handle, [held](bool granted, const ABError *) {
        dispatchAsyncMain([work = std::exchange(*held, nullptr), granted] { work(granted); });
    });
}

// The add and the removal: granted, the work step runs on the main queue with the records; the completion, when
// given, then hears the outcome there (Refused without running the step).
void requestChange(RVContactList contacts, optionToPhoneBookObject::OutcomeBlock completion,
                   optionToPhoneBookObject::Outcome (*workStep)(const RVContactList &))
{
    requestAccess([contacts = std::move(contacts), completion = std::move(completion), workStep](bool granted) {
        const auto outcome = granted ? workStep(contacts) : optionToPhoneBookObject::Outcome::Refused;
        if (completion)
            completion(outcome);
    });
}

optionToPhoneBookObject::Outcome failureOutcome(const ABError &error)
{
    return error.code == kABOperationNotPermittedByUserError ? optionToPhoneBookObject::Outcome::Refused
                                                             : optionToPhoneBookObject::Outcome::Failed;
}

// The joined name of the removal: first name directly followed by last name, a missing part as "".
QString joinedName(const std::optional<QString> &firstName, const std::optional<QString> &lastName)
{
    return firstName.value_or(QString()) + lastName.value_or(QString());
}

} // namespace

optionToPhoneBookObject::optionToPhoneBookObject() = default;
optionToPhoneBookObject::~optionToPhoneBookObject() = default;

std::shared_ptr<optionToPhoneBookObject> optionToPhoneBookObject::create()
{
    auto object = NSObject::make<optionToPhoneBookObject>();
    object->init();
    return object;
}

void optionToPhoneBookObject::init()
{
}

void optionToPhoneBookObject::getContactsFromAddressBookBlock(AllPeopleBlock block, OutcomeBlock failed)
{
    allpeopleBlock_ = std::move(block);
    failedBlock_ = std::move(failed);
    requestAccess([object = self<optionToPhoneBookObject>()](bool granted) {
        if (granted) {
            object->getContactsFromAddressBooksub();
        } else if (const OutcomeBlock failed = object->failedBlock_) {
            failed(Outcome::Refused);
        }
    });
}

void optionToPhoneBookObject::addContactsToAddressBook(RVContactList contacts, OutcomeBlock completion)
{
    requestChange(std::move(contacts), std::move(completion), &addContactsToAddressBook1);
}

void optionToPhoneBookObject::delContactsToAddressBook(RVContactList contacts, OutcomeBlock completion)
{
    requestChange(std::move(contacts), std::move(completion), &delContactsToAddressBook1);
}

void optionToPhoneBookObject::getContactsFromAddressBooksub()
{
    // Local strong references: the block may start another read on this object, which replaces both.
    const auto contacts = std::make_shared<RVContactList>();
    contacts_ = contacts;
    ABError error;
    const ABAddressBookRef handle = ABAddressBookCreateWithOptions(nullptr, &error);
    std::optional<std::vector<ABRecordRef>> read;
    if (handle)
        read = ABAddressBookReadAllPeople(handle, &error);
    if (!read) {
        qWarning("AddressBook: cannot read the people: %s", qUtf8Printable(error.description));
        if (const OutcomeBlock failed = failedBlock_)
            failed(failureOutcome(error));
        return;
    }
    const std::vector<ABRecordRef> &people = *read;
    contacts->reserve(people.size());
    std::shared_ptr<UIImage> avatar;
    bool avatarLooked = false;
    for (const ABRecordRef &person : people) {
        auto contact = RVContact::create();
        contact->setRecordId(ABRecordGetRecordID(person));
        contact->setFirstName(ABRecordCopyValue(person, kABPersonFirstNameProperty).toString());
        contact->setLastName(ABRecordCopyValue(person, kABPersonLastNameProperty).toString());
        contact->setPhone(getMobilePhoneProperty(ABRecordCopyValue(person, kABPersonPhoneProperty).toMultiValue()));
        std::shared_ptr<UIImage> image;
        if (const std::optional<QByteArray> data = ABPersonCopyImageData(person))
            image = UIImage::imageWithData(*data);
        if (!image) {
            if (!avatarLooked) {
                avatar = UIImage::imageNamed(QStringLiteral("icon-avatar-60x60"));
                avatarLooked = true;
            }
            image = avatar;
        }
        contact->setImage(std::move(image));
        contacts->push_back(std::move(contact));
    }
    if (const AllPeopleBlock block = allpeopleBlock_)
        block(*contacts);
}

optionToPhoneBookObject::Outcome optionToPhoneBookObject::addContactsToAddressBook1(const RVContactList &contacts)
{
    ABError error;
    const ABAddressBookRef handle = ABAddressBookCreateWithOptions(nullptr, &error);
    if (!handle)
        return failureOutcome(error);
    for (const std::shared_ptr<RVContact> &contact : contacts) {
        Q_ASSERT_X(contact, "optionToPhoneBookObject", "a list of records holds no null");
        if (!contact)
            continue;
        const ABRecordRef person = ABPersonCreate();
        ABRecordSetValue(person, kABPersonFirstNameProperty, contact->firstName());
        ABRecordSetValue(person, kABPersonLastNameProperty, contact->lastName());
        ABRecordSetValue(person, kABPersonEmailProperty, contact->email());
        const ABMutableMultiValueRef phones = ABMultiValueCreateMutable(kABMultiStringPropertyType);
        if (contact->phone())
            ABMultiValueAddValueAndLabel(phones, *contact->phone(), kABPersonPhoneMobileLabel);
        ABRecordSetValue(person, kABPersonPhoneProperty, phones);
        ABAddressBookAddRecord(handle, person);
    }
    if (!ABAddressBookSave(handle, &error))
        return failureOutcome(error);
    return Outcome::Saved;
}

optionToPhoneBookObject::Outcome optionToPhoneBookObject::delContactsToAddressBook1(const RVContactList &contacts)
{
    ABError error;
    const ABAddressBookRef handle = ABAddressBookCreateWithOptions(nullptr, &error);
    if (!handle)
        return failureOutcome(error);

    // One copy of all people, grouped by joined name in the store's order. Taking the next person of a group
    // is the same as scanning a fresh copy for the first match: the people before it were removed already.
    struct Namesakes {
        std::vector<ABRecordRef> people;
        std::size_t next = 0;
    };
    std::unordered_map<QString, Namesakes> byName;
    for (ABRecordRef &person : ABAddressBookCopyArrayOfAllPeople(handle)) {
        const QString name = joinedName(ABRecordCopyValue(person, kABPersonFirstNameProperty).toString(),
                                        ABRecordCopyValue(person, kABPersonLastNameProperty).toString());
        byName[name].people.push_back(std::move(person));
    }

    for (const std::shared_ptr<RVContact> &contact : contacts) {
        Q_ASSERT_X(contact, "optionToPhoneBookObject", "a list of records holds no null");
        if (!contact)
            continue;
        const auto found = byName.find(joinedName(contact->firstName(), contact->lastName()));
        if (found == byName.end() || found->second.next == found->second.people.size())
            continue;
        ABAddressBookRemoveRecord(handle, found->second.people[found->second.next++]);
    }
    if (!ABAddressBookSave(handle, &error))
        return failureOutcome(error);
    return Outcome::Saved;
}

std::optional<QString> optionToPhoneBookObject::getMobilePhoneProperty(const ABMultiValueRef &phones) const
{
    const long count = ABMultiValueGetCount(phones);
    for (long i = 0; i < count; ++i) {
        const std::optional<QString> label = ABMultiValueCopyLabelAtIndex(phones, i);
        if (label && (*label == kABPersonPhoneMobileLabel || *label == kABHomeLabel))
            return ABMultiValueCopyValueAtIndex(phones, i);
    }
    return std::nullopt;
}
