#pragma once
// The record of an import under way: Documents/Context/importPending.plist,
// {"numbers": [the numbers taken, in order], "phoneNumber": the import total once they are all imported}.
//
// It is written before the address book is asked and dropped only once the sandbox list and the total are both
// stored, or when the address book did not save. While it stands no other import starts, so its numbers are never
// taken twice. Settling it is idempotent: the list loses the numbers (a second time changes nothing) and the total
// is written as recorded, not raised.
//
// A record of an earlier version holds the numbers as keys of a dictionary of strings and no total; it is settled
// as that version did: the numbers the address book holds and the list still holds leave the list and raise the
// total.

#include "platform/foundation/PlistDictionary.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class ImportJournal {
public:
    struct Record {
        QStringList numbers;
        // Decimal text; nothing in a record of an earlier version.
        std::optional<QString> total;
    };

    static QString path();
    // True when something stands at the path, readable or not.
    static bool present();
    // The record; nothing when it is missing or does not read (then it was kept aside, see DamagedFile).
    static std::optional<Record> read();
    // Replaces the file atomically; true when it was stored.
    static bool write(const Record &record);
    // Removes the file; true when none is left.
    static bool remove();

    enum class Outcome {
        Settled,         // list and total stored (or nothing was saved), the record is gone
        ListNotWritten,  // the record stays
        TotalNotWritten, // the list is stored, the record stays
    };
    struct Settlement {
        Outcome outcome = Outcome::Settled;
        // The total as stored by this settlement; nothing when it did not write one.
        std::optional<PlistDictionary> total;
    };
    // Settles the record against the phone numbers the address book holds: when every recorded number is there
    // the address book saved the import, and the numbers leave the list and the total is written; when not, the
    // address book did not save it and the record is dropped.
    static Settlement settle(const Record &record, const QSet<QString> &inAddressBook);

    // The import total raised by `added`, summed in 64 bits and held at the largest value.
    static QString raised(const std::optional<QString> &total, long long added);
};
