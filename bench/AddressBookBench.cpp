// The address book on its SQLite store in a temporary device folder: an import of 50,000 contacts (each a
// generated name and one mobile number) in one save, and a read of every person with names and phones.

#include "AddressBookBenchSupport.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABPerson.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

ABRecordRef contact(int i)
{
    ABRecordRef person = ABPersonCreate();
    ABRecordSetValue(person, kABPersonFirstNameProperty, QStringLiteral("王浩云%1").arg(i));
    ABRecordSetValue(person, kABPersonLastNameProperty, std::nullopt);
    ABRecordSetValue(person, kABPersonEmailProperty, std::nullopt);
    ABMutableMultiValueRef phones = ABMultiValueCreateMutable(kABMultiStringPropertyType);
    ABMultiValueAddValueAndLabel(phones, QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0')),
                                 kABPersonPhoneMobileLabel);
    ABRecordSetValue(person, kABPersonPhoneProperty, phones);
    return person;
}

bool addAll(int count)
{
    ABAddressBookRef handle = ABAddressBookCreateWithOptions();
    if (!handle)
        return false;
    for (int i = 0; i < count; ++i)
        ABAddressBookAddRecord(handle, contact(i));
    return ABAddressBookSave(handle);
}

// Making the people, adding them to a handle and saving them in one transaction (fsync included).
void BM_Add50000InOneSave(benchmark::State &state)
{
    timeOnFreshDevices(state, [] { return 0; }, [&](int) {
        if (!addAll(kPeople))
            state.SkipWithError("save failed");
    });
    state.SetItemsProcessed(state.iterations() * kPeople);
}
BENCHMARK(BM_Add50000InOneSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The save alone: the people are made and added before the clock runs.
void BM_Save50000(benchmark::State &state)
{
    auto filledHandle = [] {
        ABAddressBookRef handle = ABAddressBookCreateWithOptions();
        for (int i = 0; i < kPeople; ++i)
            ABAddressBookAddRecord(handle, contact(i));
        return handle;
    };
    timeOnFreshDevices(state, filledHandle, [&](ABAddressBookRef &handle) {
        if (!ABAddressBookSave(handle))
            state.SkipWithError("save failed");
    });
}
BENCHMARK(BM_Save50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A handle opened, every person copied, and each one's first and last name and phone entries read, as the
// application's read step does.
void BM_Read50000(benchmark::State &state)
{
    auto device = freshDevice();
    if (!addAll(kPeople)) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state) {
        ABAddressBookRef handle = ABAddressBookCreateWithOptions();
        const std::vector<ABRecordRef> people = ABAddressBookCopyArrayOfAllPeople(handle);
        long found = 0;
        for (const ABRecordRef &person : people) {
            benchmark::DoNotOptimize(ABRecordGetRecordID(person));
            benchmark::DoNotOptimize(ABRecordCopyValue(person, kABPersonFirstNameProperty).toString());
            benchmark::DoNotOptimize(ABRecordCopyValue(person, kABPersonLastNameProperty).toString());
            const ABMultiValueRef phones = ABRecordCopyValue(person, kABPersonPhoneProperty).toMultiValue();
            for (long i = 0; i < ABMultiValueGetCount(phones); ++i) {
                if (ABMultiValueCopyLabelAtIndex(phones, i) == kABPersonPhoneMobileLabel) {
                    benchmark::DoNotOptimize(ABMultiValueCopyValueAtIndex(phones, i));
                    ++found;
                    break;
                }
            }
            benchmark::DoNotOptimize(ABPersonCopyImageData(person));
        }
        if (found != kPeople)
            state.SkipWithError("people missing");
    }
    state.SetItemsProcessed(state.iterations() * kPeople);
}
BENCHMARK(BM_Read50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counting, as the home screen's counter asks.
void BM_Count50000(benchmark::State &state)
{
    auto device = freshDevice();
    if (!addAll(kPeople)) {
        state.SkipWithError("setup failed");
        return;
    }
    ABAddressBookRef handle = ABAddressBookCreateWithOptions();
    for (auto _ : state)
        benchmark::DoNotOptimize(ABAddressBookGetPersonCount(handle));
}
BENCHMARK(BM_Count50000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
