#pragma once
// The application's only road to the device's address book: read every person as contact records, add
// records as new people, remove people by joined name. Each operation asks for contacts access and returns at
// once; the access answer arrives on the address book's worker thread, which only hands the work step to the
// main queue. So every read, add, removal and completion runs on the main thread, always after the caller's
// current turn of the main queue, also when access was granted before. A refusal does no work.
//
// Each work step opens a handle of its own and closes it at its end; nothing is held between operations.

#include "home/RVContact.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/NSObject.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class optionToPhoneBookObject : public NSObject {
public:
    NS_CLASS_NAME(optionToPhoneBookObject)

    // The read's completion: the records, in the store's order.
    using AllPeopleBlock = std::function<void(const RVContactList &contacts)>;

    // What became of an add or a removal.
    enum class Outcome {
        Refused, // contacts access is not granted: nothing changed
        Saved,   // the work step ran and its one save stored every change
        Failed,  // no handle opened or the save failed: nothing changed
    };
    using OutcomeBlock = std::function<void(Outcome outcome)>;

    // alloc + init.
    static std::shared_ptr<optionToPhoneBookObject> create();
    virtual void init();

    // Stores the blocks and asks for access. Granted: getContactsFromAddressBooksub() runs on the main queue and
    // calls one of them once. Refused: the block is never called; `failed`, when given, runs on the main queue
    // with Outcome::Refused. The pending request holds this object until then, so the caller may drop it at once.
    void getContactsFromAddressBookBlock(AllPeopleBlock block, OutcomeBlock failed = nullptr);

    // Asks for access. Granted: addContactsToAddressBook1() runs on the main queue. The optional completion
    // then runs on the main queue with the outcome (after a refusal too). The records are held until then.
    static void addContactsToAddressBook(RVContactList contacts, OutcomeBlock completion = nullptr);
    // Asks for access. Granted: delContactsToAddressBook1() runs on the main queue; completion as above.
    static void delContactsToAddressBook(RVContactList contacts, OutcomeBlock completion = nullptr);

    // The read's work step: `contacts` becomes a new list of one record per person, in the store's order, with
    // recordId, firstName, lastName, phone (the phone pick) and image (the person's image, else the bundle
    // image "icon-avatar-60x60"); then the block, when set, is called once with that very list. An address book
    // that cannot be opened or read (locked, damaged, written by a newer version) is not an empty one: the list
    // stays empty, the cause goes to standard error and the failure block, when set, is called with
    // Outcome::Failed instead of the block.
    void getContactsFromAddressBooksub();
    // The add's work step: one new person per record (first name, last name, e-mail, and one phone entry
    // labelled mobile holding `phone`), then one save for all of them.
    static Outcome addContactsToAddressBook1(const RVContactList &contacts);
    // The removal's work step: for each record, in order, the first person still present whose first name
    // followed directly by last name (missing parts as "") equals the record's is removed; at most one person
    // per record. Then one save.
    static Outcome delContactsToAddressBook1(const RVContactList &contacts);

    // The phone pick: the value of the first entry, in list order, whose label is exactly the mobile label or
    // the home label; nil without a list or without such an entry.
    std::optional<QString> getMobilePhoneProperty(const ABMultiValueRef &phones) const;

    const AllPeopleBlock &allpeopleBlock() const { return allpeopleBlock_; }
    void setAllpeopleBlock(AllPeopleBlock block) { allpeopleBlock_ = std::move(block); }
    const OutcomeBlock &failedBlock() const { return failedBlock_; }
    void setFailedBlock(OutcomeBlock block) { failedBlock_ = std::move(block); }
    const std::shared_ptr<RVContactList> &contacts() const { return contacts_; }
    void setContacts(std::shared_ptr<RVContactList> contacts) { contacts_ = std::move(contacts); }

    ~optionToPhoneBookObject() override;

protected:
    friend class NSObject; // NSObject::make
    optionToPhoneBookObject();

private:
    AllPeopleBlock allpeopleBlock_;
    OutcomeBlock failedBlock_;
    std::shared_ptr<RVContactList> contacts_;
};
