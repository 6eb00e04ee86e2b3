/*
 * Stores, reads, removes and settles the pending-import record kept in one property-list file.
 * read() accepts a numbers array with a text total, or a dictionary of strings whose keys are the
 * numbers; a present file that matches neither is moved aside. write() always stores the array
 * form. settle() checks the record against the address book, takes the imported numbers out of the
 * sandbox list, writes the total and only then removes the record. A failed write returns early
 * and leaves the record.
 */
#include "home/ImportJournal.h"

#include "home/DamagedFile.h"
#include "home/DocumentFiles.h"
#include "home/SandboxList.h"

#include "platform/foundation/NSStringReaders.h"
#include "platform/foundation/PlistValue.h"

#include <QFile>

#include <limits>

namespace {

QString numbersKey() { return QStringLiteral("numbers"); }

} // namespace

QString ImportJournal::path() { return DocumentFiles::importPendingPath(); }

bool ImportJournal::present() { return DamagedFile::present(path()); }

std::optional<ImportJournal::Record> ImportJournal::read()
{
    // Checked first, so a missing file gives nothing without going through the keep-aside step.
    if (!present())
        return std::nullopt;
    const std::optional<PlistDictionary> stored = DocumentFiles::readDictionary(path());
    if (stored) {
        Record record;
        // Array form: the total must be text and every element a string, or the whole file counts
        // as unreadable. For example, a numbers array with no "phoneNumber" is kept aside.
        if (const PlistValue *numbers = stored->find(numbersKey()); numbers && numbers->isArray()) {
            const std::optional<QString> total = stored->stringForKey(DocumentFiles::phoneNumberKey());
            bool whole = bool(total);
            for (const PlistValue &number : numbers->toArray()) {
                whole = whole && number.isString();
                record.numbers.append(number.toString());
            }
            if (whole) {
                record.total = total;
                return record;
            }
        } else {
            // Dictionary form: every value must be a string; the keys become the numbers, in the
            // dictionary's iteration order.
            bool whole = true;
            for (const auto entry : *stored) {
                whole = whole && entry.value.isString();
                record.numbers.append(entry.key);
            }
            if (whole)
                return record;
        }
    }
    // Reached when the file did not parse or matched neither form. By default the user is told,
    // and the file leaves the path if the rename works.
    DamagedFile::keepAside(path());
    return std::nullopt;
}

bool ImportJournal::write(const Record &record)
{
    PlistArray numbers;
    numbers.reserve(size_t(record.numbers.size()));
    for (const QString &number : record.numbers)
        numbers.emplace_back(number);
    PlistDictionary stored{{numbersKey(), PlistValue(std::move(numbers))}};
    if (record.total)
        stored.setObject(PlistValue(*record.total), DocumentFiles::phoneNumberKey());
    return DocumentFiles::writeDictionary(stored, path());
}

bool ImportJournal::remove()
{
    if (!present())
        return true;
    // A failed removal is logged, and false tells the caller the record still stands.
    if (QFile::remove(path()))
        return true;
    qWarning("%s: the import record cannot be removed", qUtf8Printable(path()));
    return false;
}

ImportJournal::Settlement ImportJournal::settle(const Record &record, const QSet<QString> &inAddressBook)
{
    // True as soon as one recorded number is missing from the address book; an empty record never
    // counts as unsaved.
    const auto notSaved = [&] {
        for (const QString &number : record.numbers) {
            if (!inAddressBook.contains(number))
                return true;
        }
        return false;
    };
    // Array form with a number missing: the import was not saved, so the record is dropped and the
    // list and total stay untouched (Settled, no total).
    if (record.total && notSaved()) {
        remove();
        return {};
    }
    std::optional<StringDictionary> list = SandboxList::load();
    QStringList imported = record.numbers;
    // Dictionary form: only numbers in both the address book and the list count. With numbers A,
    // B, C, where A and B are in the book and B and C in the list, only B counts. When none count,
    // the record is dropped.
    if (!record.total) {
        imported.clear();
        for (const QString &number : record.numbers) {
            if (inAddressBook.contains(number) && list && list->contains(number))
                imported.append(number);
        }
        if (imported.isEmpty()) {
            remove();
            return {};
        }
    }

    if (list) {
        const long before = list->count();
        SandboxList::removeKeys(*list, imported);
        // The list is written only when removal shrank it, so settling a second time writes no
        // list. A failed write returns before the total is touched.
        if (list->count() != before && !SandboxList::write(*list))
            return {Outcome::ListNotWritten, std::nullopt};
    }
    PlistDictionary stored = DocumentFiles::readTotleImport();
    // A recorded total is written as it is, so a repeat gives the same value. Otherwise the stored
    // total is raised by the count: "40" with 3 numbers gives "43".
    const QString total = record.total.value_or(
        raised(stored.stringForKey(DocumentFiles::phoneNumberKey()), imported.size()));
    stored.setObject(PlistValue(total), DocumentFiles::phoneNumberKey());
    if (!DocumentFiles::writeDictionary(stored, DocumentFiles::totleImportPath()))
        return {Outcome::TotalNotWritten, std::nullopt};
    // Removed only after both writes succeeded; a failed removal does not change the outcome.
    remove();
    return {Outcome::Settled, stored};
}

QString ImportJournal::raised(const std::optional<QString> &total, long long added)
{
    const long long before = NSStringReaders::longLongValue(total.value_or(QString()));
    // The sum is formed only when it cannot pass the maximum. For example, the maximum minus 1
    // plus 3 gives the maximum.
    const long long after =
        before > std::numeric_limits<long long>::max() - added ? std::numeric_limits<long long>::max() : before + added;
    return QString::number(after);
}
