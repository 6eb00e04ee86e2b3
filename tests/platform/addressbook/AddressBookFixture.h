/*
 * Gives each address-book test its own temporary device folder and contacts authorization, then
 * offers static helpers to build and read person records. SetUp must run before any test calls
 * open(), because it sets the folder through ABSetDeviceDirectory and grants access through
 * ABAddressBookSetAuthorizationStatus. makePerson builds a record from names and labelled phones.
 * phonesOf, firstName and firstNames read the same properties back in a form that compares
 * directly with makePerson's inputs.
 */
#pragma once
// A fresh device folder per test, with contacts access granted unless a test changes it, plus helpers to make
// and read people.

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABAddressBook_p.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABStore_p.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

class AddressBookFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // without a device folder.
        ASSERT_TRUE(device_.isValid());
        ABSetDeviceDirectory(device_.path());
        ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusAuthorized));
    }

    QString devicePath() const { return device_.path(); }

    static ABAddressBookRef open()
    {
        ABError error;
        // ASSERT cannot be used in a function that returns a value, so a failed creation is only
        // recorded; the handle is still returned and callers should check it.
        ABAddressBookRef handle = ABAddressBookCreateWithOptions(nullptr, &error);
        EXPECT_TRUE(handle) << error.description.toStdString();
        return handle;
    }

    using Phones = std::vector<std::pair<std::optional<QString>, QString>>; // (label, value)

    // Absent names are passed on to ABRecordSetValue as they are. The phone property is set only
    // when at least one pair is given, so a person made without phones has no phone list at all,
    // not an empty one.
    static ABRecordRef makePerson(const std::optional<QString> &first, const std::optional<QString> &last = {},
                                  const Phones &phones = {})
    {
        ABRecordRef person = ABPersonCreate();
        EXPECT_TRUE(ABRecordSetValue(person, kABPersonFirstNameProperty, first));
        EXPECT_TRUE(ABRecordSetValue(person, kABPersonLastNameProperty, last));
        if (!phones.empty()) {
            ABMutableMultiValueRef list = ABMultiValueCreateMutable(kABMultiStringPropertyType);
            for (const auto &[label, value] : phones)
                EXPECT_TRUE(ABMultiValueAddValueAndLabel(list, value, label));
            EXPECT_TRUE(ABRecordSetValue(person, kABPersonPhoneProperty, list));
        }
        return person;
    }

    static std::optional<QString> firstName(const ABRecordRef &person)
    {
        return ABRecordCopyValue(person, kABPersonFirstNameProperty).toString();
    }

    static Phones phonesOf(const ABRecordRef &person)
    {
        Phones phones;
        // Pairs are read in index order with the label first, matching the Phones layout that
        // makePerson accepts.
        const ABMultiValueRef list = ABRecordCopyValue(person, kABPersonPhoneProperty).toMultiValue();
        for (long i = 0; i < ABMultiValueGetCount(list); ++i)
            phones.emplace_back(ABMultiValueCopyLabelAtIndex(list, i), *ABMultiValueCopyValueAtIndex(list, i));
        return phones;
    }

    static std::vector<QString> firstNames(const ABAddressBookRef &handle)
    {
        std::vector<QString> names;
        for (const ABRecordRef &person : ABAddressBookCopyArrayOfAllPeople(handle))
            names.push_back(firstName(person).value_or(QStringLiteral("<none>")));
        return names;
    }

private:
    // QTemporaryDir deletes the folder when the fixture is destroyed, so each test starts from an
    // empty device.
    QTemporaryDir device_;
};
