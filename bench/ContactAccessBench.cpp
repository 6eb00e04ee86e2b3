// The access object's work steps on a 50,000-person store: the read into contact records, the add of an import,
// and the removal by joined name that empties the book (each record's namesakes found in one copy of all people).
// BM_RemoveFreshCopyPerRecord is the yardstick: a fresh copy of all people scanned for every record.

#include "home/optionToPhoneBookObject.h"

#include "AddressBookBenchSupport.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// An import's records: a generated name (200 distinct, so names repeat) and one number each.
RVContactList importRecords(int count)
{
    RVContactList records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        records.push_back(RVContact::createWithAttributes(
            {{"firstName", QStringLiteral("王浩云%1").arg(i % 200)},
             {"phone", QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0'))}}));
    }
    return records;
}

RVContactList readAll()
{
    auto object = optionToPhoneBookObject::create();
    object->getContactsFromAddressBooksub();
    return *object->contacts();
}

// The import's records stored and read back, as the clearing gets them.
RVContactList seeded(int people)
{
    optionToPhoneBookObject::addContactsToAddressBook1(importRecords(people));
    return readAll();
}

void BM_ReadIntoRecords(benchmark::State &state)
{
    NSBundlePrivate::setMainBundlePath(QStringLiteral(SORVANE_BUNDLE_DIR));
    auto device = freshDevice();
    optionToPhoneBookObject::addContactsToAddressBook1(importRecords(kPeople));
    for (auto _ : state) {
        RVContactList records = readAll();
        if (records.size() != kPeople)
            state.SkipWithError("read lost people");
        benchmark::DoNotOptimize(records);
    }
    state.SetItemsProcessed(state.iterations() * kPeople);
}
BENCHMARK(BM_ReadIntoRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AddImport(benchmark::State &state)
{
    const RVContactList records = importRecords(kPeople);
    timeOnFreshDevices(state, [] { return 0; }, [&](int) {
        if (optionToPhoneBookObject::addContactsToAddressBook1(records) != optionToPhoneBookObject::Outcome::Saved)
            state.SkipWithError("save failed");
    });
    state.SetItemsProcessed(state.iterations() * kPeople);
}
BENCHMARK(BM_AddImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The clearing: every record of a read handed to the removal.
void BM_RemoveEveryone(benchmark::State &state)
{
    const int people = int(state.range(0));
    timeOnFreshDevices(state, [people] { return seeded(people); }, [&](const RVContactList &records) {
        if (optionToPhoneBookObject::delContactsToAddressBook1(records) != optionToPhoneBookObject::Outcome::Saved)
            state.SkipWithError("save failed");
    });
    state.SetItemsProcessed(state.iterations() * people);
}
BENCHMARK(BM_RemoveEveryone)->Arg(1000)->Arg(4000)->Arg(kPeople)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RemoveFreshCopyPerRecord(benchmark::State &state)
{
    const int people = int(state.range(0));
    auto joined = [](const std::optional<QString> &first, const std::optional<QString> &last) {
        return first.value_or(QString()) + last.value_or(QString());
    };
    struct Run {
        RVContactList records;
        ABAddressBookRef handle;
    };
    timeOnFreshDevices(state, [people] { return Run{seeded(people), {}}; }, [&](Run &run) {
        ABAddressBookRef &handle = run.handle;
        handle = ABAddressBookCreateWithOptions();
        for (const auto &record : run.records) {
            const QString key = joined(record->firstName(), record->lastName());
            for (const ABRecordRef &person : ABAddressBookCopyArrayOfAllPeople(handle)) {
                if (joined(ABRecordCopyValue(person, kABPersonFirstNameProperty).toString(),
                           ABRecordCopyValue(person, kABPersonLastNameProperty).toString()) == key) {
                    ABAddressBookRemoveRecord(handle, person);
                    break;
                }
            }
        }
        if (!ABAddressBookSave(handle))
            state.SkipWithError("save failed");
    });
    state.SetItemsProcessed(state.iterations() * people);
}
BENCHMARK(BM_RemoveFreshCopyPerRecord)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
