/*
 * Checks that PlistDictionary works as an ordered map. Keys keep the order in which they were
 * first inserted, and replacing a value keeps the key in its place. A removed key closes its gap,
 * and a key added again goes to the end. The tests also cover typed lookups that give nullopt or
 * nullptr, merging from another dictionary (including itself), copies that don't share changes,
 * and equality that ignores key order but not values or key count.
 */
#include "platform/foundation/PlistValue.h"

#include <gtest/gtest.h>

TEST(PlistDictionaryTest, KeepsInsertionOrder)
{
    PlistDictionary d;
    d.setObject(1, "b");
    d.setObject(2, "a");
    d.setObject(3, "c");
    // Setting "a" again replaces 2 with 20 but leaves "a" in second place.
    d.setObject(20, "a");
    EXPECT_EQ(d.allKeys(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(d.find("a")->toInteger(), 20);
    d.removeObjectForKey("b");
    // Removing an absent key is expected to leave the dictionary unchanged.
    d.removeObjectForKey("missing");
    EXPECT_EQ(d.allKeys(), (QStringList{"a", "c"}));
    EXPECT_EQ(d.find("c")->toInteger(), 3);
    // A key that was removed and set again is appended at the end, not put back in its old place.
    d.setObject(4, "b");
    EXPECT_EQ(d.allKeys(), (QStringList{"a", "c", "b"}));
    QStringList iterated;
    // Iteration yields key and value pairs in key order, so the joined strings follow allKeys.
    for (const auto &[key, value] : d)
        iterated.append(key + "=" + QString::number(value.toInteger()));
    EXPECT_EQ(iterated, (QStringList{"a=20", "c=3", "b=4"}));
}

TEST(PlistDictionaryTest, LookupsByKind)
{
    const PlistDictionary d{{"s", "text"}, {"n", 5}};
    EXPECT_EQ(d.stringForKey("s"), QStringLiteral("text"));
    // stringForKey gives nullopt for a key holding a non-string value as well as for a missing
    // key.
    EXPECT_EQ(d.stringForKey("n"), std::nullopt);
    EXPECT_EQ(d.stringForKey("x"), std::nullopt);
    EXPECT_EQ(d.objectForKey("n"), PlistValue(5));
    EXPECT_EQ(d.objectForKey("x"), std::nullopt);
    EXPECT_EQ(d.find("x"), nullptr);
}

TEST(PlistDictionaryTest, MergeAndCopies)
{
    PlistDictionary a{{"a", 1}, {"b", 2}};
    const PlistDictionary snapshot = a;
    // The incoming "a" takes its new value 10 but keeps first place; the new key "c" is appended
    // after "b".
    a.addEntriesFromDictionary(PlistDictionary{{"c", 3}, {"a", 10}});
    // Merging a dictionary into itself must change neither order nor values.
    a.addEntriesFromDictionary(a);
    EXPECT_EQ(a.allKeys(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(a.find("a")->toInteger(), 10);
    // The snapshot was copied before the merge, so it keeps its two keys and the old value 1.
    EXPECT_EQ(snapshot.allKeys(), (QStringList{"a", "b"}));
    EXPECT_EQ(snapshot.find("a")->toInteger(), 1);

    EXPECT_EQ((PlistDictionary{{"x", 1}, {"y", 2}}), (PlistDictionary{{"y", 2}, {"x", 1}}));
    EXPECT_NE((PlistDictionary{{"x", 1}}), (PlistDictionary{{"x", 2}}));
    EXPECT_NE((PlistDictionary{{"x", 1}}), (PlistDictionary{{"x", 1}, {"y", 1}}));
    a.removeAllObjects();
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a, PlistDictionary());
}
