/*
 * Tests the multi-value list used for phone numbers. Entries keep their insertion order, each with
 * a value, an optional label and its own identifier, which an add writes back through an out
 * parameter. An immutable copy is a snapshot that later adds to the source do not change; adds to
 * the snapshot fail and set the identifier to invalid. A null list counts zero and refuses adds,
 * and the label constants are checked against exact texts.
 */
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"

#include <gtest/gtest.h>

TEST(ABMultiValue, KeepsEntriesInOrderWithTheirLabels)
{
    ABMutableMultiValueRef list = ABMultiValueCreateMutable(kABMultiStringPropertyType);
    ASSERT_TRUE(list);
    EXPECT_EQ(ABMultiValueGetPropertyType(list), kABMultiStringPropertyType);
    EXPECT_EQ(ABMultiValueGetCount(list), 0);

    // -5 is the starting value so the test shows each add overwrote its identifier.
    ABMultiValueIdentifier first = -5, second = -5, third = -5;
    EXPECT_TRUE(ABMultiValueAddValueAndLabel(list, QStringLiteral("13800000001"), kABWorkLabel, &first));
    EXPECT_TRUE(ABMultiValueAddValueAndLabel(list, QStringLiteral("13800000002"), std::nullopt, &second));
    EXPECT_TRUE(ABMultiValueAddValueAndLabel(list, QStringLiteral("13800000003"), kABPersonPhoneMobileLabel, &third));

    ASSERT_EQ(ABMultiValueGetCount(list), 3);
    EXPECT_EQ(ABMultiValueCopyLabelAtIndex(list, 0), kABWorkLabel);
    EXPECT_EQ(ABMultiValueCopyLabelAtIndex(list, 1), std::nullopt);
    // The mobile label constant equals this exact text, which the last test checks for each label.
    EXPECT_EQ(ABMultiValueCopyLabelAtIndex(list, 2), QStringLiteral("_$!<Mobile>!$_"));
    EXPECT_EQ(ABMultiValueCopyValueAtIndex(list, 0), QStringLiteral("13800000001"));
    EXPECT_EQ(ABMultiValueCopyValueAtIndex(list, 2), QStringLiteral("13800000003"));
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_EQ(ABMultiValueGetIdentifierAtIndex(list, 1), second);
}

TEST(ABMultiValue, ImmutableCopyIsASnapshotThatRefusesChanges)
{
    ABMutableMultiValueRef list = ABMultiValueCreateMutable(kABMultiStringPropertyType);
    ABMultiValueAddValueAndLabel(list, QStringLiteral("1"), kABHomeLabel);
    ABMultiValueRef snapshot = list->immutableCopy();
    ABMultiValueAddValueAndLabel(list, QStringLiteral("2"), kABHomeLabel);

    EXPECT_EQ(ABMultiValueGetCount(snapshot), 1);
    // It starts at 7 so the refused add can be seen resetting it to the invalid identifier.
    ABMultiValueIdentifier identifier = 7;
    EXPECT_FALSE(ABMultiValueAddValueAndLabel(snapshot, QStringLiteral("3"), kABHomeLabel, &identifier));
    EXPECT_EQ(identifier, kABMultiValueInvalidIdentifier);
    EXPECT_EQ(ABMultiValueGetCount(snapshot), 1);
    EXPECT_FALSE(ABMultiValueAddValueAndLabel(nullptr, QStringLiteral("3"), kABHomeLabel));
    EXPECT_EQ(ABMultiValueGetCount(nullptr), 0);
}

TEST(ABMultiValue, PlatformLabelTexts)
{
    EXPECT_EQ(kABPersonPhoneMobileLabel, QStringLiteral("_$!<Mobile>!$_"));
    EXPECT_EQ(kABPersonPhoneMainLabel, QStringLiteral("_$!<Main>!$_"));
    EXPECT_EQ(kABPersonPhoneIPhoneLabel, QStringLiteral("iPhone"));
    EXPECT_EQ(kABHomeLabel, QStringLiteral("_$!<Home>!$_"));
    EXPECT_EQ(kABWorkLabel, QStringLiteral("_$!<Work>!$_"));
    EXPECT_EQ(kABOtherLabel, QStringLiteral("_$!<Other>!$_"));
}
