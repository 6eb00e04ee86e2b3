/*
 * Tests a person record in memory, before any store is involved. String properties tell "no value"
 * from an empty value: a null QString reads back as "", and only std::nullopt clears. A value of
 * the wrong kind, or an unknown property id, is refused with a reason and leaves the old value in
 * place. A phone list is taken as an immutable copy when it is set, and an empty list reads back
 * as no list. Image data can be set, tested and removed.
 */
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABRecord.h"

#include <gtest/gtest.h>

TEST(ABRecord, StringPropertiesSetClearAndTellEmptyFromNone)
{
    ABRecordRef person = ABPersonCreate();
    EXPECT_EQ(ABRecordGetRecordID(person), kABRecordInvalidID);

    for (ABPropertyID property : {kABPersonFirstNameProperty, kABPersonLastNameProperty, kABPersonEmailProperty}) {
        SCOPED_TRACE(property);
        EXPECT_TRUE(ABRecordCopyValue(person, property).isNull());
        EXPECT_TRUE(ABRecordSetValue(person, property, QStringLiteral("张三")));
        EXPECT_EQ(ABRecordCopyValue(person, property).toString(), QStringLiteral("张三"));
        // QString() is null in Qt, yet it is kept as an empty string; the next step shows that
        // only std::nullopt clears the property.
        EXPECT_TRUE(ABRecordSetValue(person, property, QString()));
        EXPECT_EQ(ABRecordCopyValue(person, property).toString(), QString(""));
        EXPECT_TRUE(ABRecordSetValue(person, property, std::nullopt));
        EXPECT_TRUE(ABRecordCopyValue(person, property).isNull());
    }
}

TEST(ABRecord, RefusesValuesOfTheWrongKindAndKeepsTheOldValue)
{
    ABRecordRef person = ABPersonCreate();
    ABRecordSetValue(person, kABPersonFirstNameProperty, QStringLiteral("李四"));
    ABMutableMultiValueRef list = ABMultiValueCreateMutable(kABMultiStringPropertyType);
    ABMultiValueAddValueAndLabel(list, QStringLiteral("13800000000"), kABPersonPhoneMobileLabel);
    ABRecordSetValue(person, kABPersonPhoneProperty, list);

    struct Case {
        ABPropertyID property;
        ABPropertyValue value;
    };
    const Case cases[] = {
        {kABPersonFirstNameProperty, list},
        {kABPersonEmailProperty, list},
        {kABPersonPhoneProperty, QStringLiteral("13800000000")},
        {99, QStringLiteral("x")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.property);
        ABError error;
        EXPECT_FALSE(ABRecordSetValue(person, c.property, c.value, &error));
        EXPECT_FALSE(error.description.isEmpty());
    }
    EXPECT_EQ(ABRecordCopyValue(person, kABPersonFirstNameProperty).toString(), QStringLiteral("李四"));
    // After every refused call, the phone list still holds its single entry.
    EXPECT_EQ(ABMultiValueGetCount(ABRecordCopyValue(person, kABPersonPhoneProperty).toMultiValue()), 1);
}

TEST(ABRecord, PhoneListIsCopiedWhenSet)
{
    ABRecordRef person = ABPersonCreate();
    ABMutableMultiValueRef list = ABMultiValueCreateMutable(kABMultiStringPropertyType);
    ABMultiValueAddValueAndLabel(list, QStringLiteral("1"), kABPersonPhoneMobileLabel);
    ASSERT_TRUE(ABRecordSetValue(person, kABPersonPhoneProperty, list));
    // This entry is appended after the list was set, so a stored count of 1 shows the record took
    // a copy.
    ABMultiValueAddValueAndLabel(list, QStringLiteral("2"), kABHomeLabel);

    const ABMultiValueRef stored = ABRecordCopyValue(person, kABPersonPhoneProperty).toMultiValue();
    ASSERT_EQ(ABMultiValueGetCount(stored), 1);
    EXPECT_FALSE(stored->isMutable());
    EXPECT_FALSE(ABMultiValueAddValueAndLabel(stored, QStringLiteral("3"), kABHomeLabel));

    // An empty list is no list, as the store gives it back.
    ASSERT_TRUE(ABRecordSetValue(person, kABPersonPhoneProperty, ABMultiValueCreateMutable(kABMultiStringPropertyType)));
    EXPECT_TRUE(ABRecordCopyValue(person, kABPersonPhoneProperty).isNull());
}

TEST(ABRecord, ImageDataInMemory)
{
    ABRecordRef person = ABPersonCreate();
    EXPECT_FALSE(ABPersonHasImageData(person));
    EXPECT_EQ(ABPersonCopyImageData(person), std::nullopt);

    // The explicit length 11 keeps the embedded NUL and the three bytes after it.
    const QByteArray bytes("\x89PNG\r\n\x1a\n\0\1\2", 11);
    ASSERT_TRUE(ABPersonSetImageData(person, bytes));
    EXPECT_TRUE(ABPersonHasImageData(person));
    EXPECT_EQ(ABPersonCopyImageData(person), bytes);

    ASSERT_TRUE(ABPersonRemoveImageData(person));
    EXPECT_FALSE(ABPersonHasImageData(person));
    EXPECT_EQ(ABPersonCopyImageData(person), std::nullopt);
}
