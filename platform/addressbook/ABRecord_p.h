#pragma once
// Internal state of a record, shared by the record functions, the handle and the store.

#include "platform/addressbook/ABRecord.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class ABAddressBook;
class ABStore;

// What the store keeps of a person.
struct ABPersonData {
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;
    ABMultiValueRef phones; // immutable; null: no phone list
    bool hasImage = false;
    // A person read from the store fetches its image on first use: `image` is meaningful once imageLoaded.
    bool imageLoaded = true;
    std::optional<QByteArray> image;
};

class ABRecordPrivate {
public:
    ABRecordID id = kABRecordInvalidID;
    ABPersonData data;
    bool imageChanged = false;              // a save must rewrite the stored image
    std::weak_ptr<ABAddressBook> addressBook; // the handle it was added to or read from
    std::shared_ptr<ABStore> store;           // the store it was read from (for the image on demand)

    // Records a change of a stored record on its handle, so the handle's next save writes it.
    void noteChanged(ABRecord &record);
};
