/*
 * Checks StringDictionary, an insertion-ordered map from string keys to string values, against
 * Model, a plain vector of pairs searched linearly. expectMatches compares count, key order,
 * iteration order and every lookup with the model. The tests drive both with the same calls: fixed
 * cases, repeated removal of the first keys, merges, copies and 20000 random steps. A final test
 * measures the memory used by a 200000-pair list. setObject takes the value first and the key
 * second, and Model::set follows the same order.
 */
#include "platform/foundation/StringDictionary.h"

#include <gtest/gtest.h>

#include <QHash>

#include <random>
#include <vector>

namespace {

// The reference model: pairs in insertion order.
struct Model {
    std::vector<std::pair<QString, QString>> pairs;

    // Linear search that returns the index of the key, or -1 when the key is absent.
    qsizetype find(const QString &key) const
    {
        for (qsizetype i = 0; i < qsizetype(pairs.size()); ++i) {
            if (pairs[size_t(i)].first == key)
                return i;
        }
        return -1;
    }
    // An existing key gets the new value in its old place, while a new key goes last, as
    // StringDictionary is expected to behave.
    void set(const QString &value, const QString &key)
    {
        const qsizetype i = find(key);
        if (i >= 0)
            pairs[size_t(i)].second = value;
        else
            pairs.emplace_back(key, value);
    }
    // Erasing shifts the later pairs left, so the remaining keys keep their order; a missing key
    // is ignored.
    void remove(const QString &key)
    {
        const qsizetype i = find(key);
        if (i >= 0)
            pairs.erase(pairs.begin() + i);
    }
    QStringList keys() const
    {
        QStringList k;
        for (const auto &p : pairs)
            k.append(p.first);
        return k;
    }
};

void expectMatches(const StringDictionary &d, const Model &m)
{
    // ASSERT returns from this helper at the first mismatch, so a divergence is reported once
    // rather than for every key.
    ASSERT_EQ(d.count(), long(m.pairs.size()));
    ASSERT_EQ(d.allKeys(), m.keys());
    std::vector<std::pair<QString, QString>> iterated;
    // Iterating the dictionary must yield the same pairs, in the same order, as the model's
    // vector.
    for (const auto &pair : d)
        iterated.push_back(pair);
    ASSERT_EQ(iterated, m.pairs);
    for (const auto &[key, value] : m.pairs) {
        ASSERT_TRUE(d.contains(key)) << key.toStdString();
        ASSERT_EQ(d.objectForKey(key), value) << key.toStdString();
    }
}

QString number(long n)
{
    // Adds n to a fixed 11-digit base, so every n used here (up to 1399993) gives a distinct
    // 11-digit string.
    return QStringLiteral("%1").arg(13800000000L + n);
}

} // namespace

TEST(StringDictionaryTest, KeepsInsertionOrderAndPlaceOnReplace)
{
    StringDictionary d;
    d.setObject(QStringLiteral("1"), QStringLiteral("b"));
    d.setObject(QStringLiteral("2"), QStringLiteral("a"));
    d.setObject(QStringLiteral("3"), QStringLiteral("c"));
    // Replacing "a" changes its value to "9" but keeps it second, and the count stays at 3.
    d.setObject(QStringLiteral("9"), QStringLiteral("a"));
    EXPECT_EQ(d.allKeys(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(d.objectForKey(QStringLiteral("a")), QStringLiteral("9"));
    EXPECT_EQ(d.objectForKey(QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(d.count(), 3);
}

TEST(StringDictionaryTest, TextsOfEveryKindRoundTrip)
{
    // Latin-1, wide (CJK, surrogate pairs), empty, embedded U+0000, characters XML escapes, a value equal to its
    // key and a value differing only in width.
    const std::vector<std::pair<QString, QString>> pairs = {
        {QStringLiteral("13800000000"), QStringLiteral("13800000000")},
        {QString::fromUtf8("广东省深圳市"), QString::fromUtf8("深圳")},
        {QString::fromUtf8("caf\u00e9"), QString::fromUtf8("caf\u00e9")},
        {QString::fromUtf8("\U0001F600"), QString::fromUtf8("smile \U0001F600")},
        {QString(), QStringLiteral("empty key")},
        {QStringLiteral("empty value"), QString()},
        {QString(QChar(0)) + QStringLiteral("x"), QStringLiteral("a") + QChar(0)},
        {QStringLiteral("<&>"), QStringLiteral("\r\n\t")},
        {QString::fromUtf8("\u0100"), QString::fromUtf8("\u00ff")},
    };
    // Each pair is applied to both the dictionary and the model. Empty keys, empty values and
    // embedded U+0000 must survive as distinct texts rather than being cut short.
    StringDictionary d;
    Model m;
    for (const auto &[k, v] : pairs) {
        d.setObject(v, k);
        m.set(v, k);
    }
    expectMatches(d, m);
    // These texts appear only as a value or as part of a key, so they must not be found as keys.
    EXPECT_FALSE(d.contains(QString::fromUtf8("\u00ff")));
    EXPECT_FALSE(d.contains(QStringLiteral("x")));
}

TEST(StringDictionaryTest, RemovesKeysAndPassesOverMissingOnes)
{
    StringDictionary d{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};
    d.removeObjectForKey(QStringLiteral("zz"));
    EXPECT_EQ(d.count(), 4);
    // Duplicates and missing keys in the list are passed over; only "b" and "d" are removed.
    d.removeObjectsForKeys({"b", "zz", "b", "d"});
    EXPECT_EQ(d.allKeys(), (QStringList{"a", "c"}));
    d.setObject(QStringLiteral("5"), QStringLiteral("b"));
    EXPECT_EQ(d.allKeys(), (QStringList{"a", "c", "b"}));
    d.removeObjectsForKeys({"a", "b", "c"});
    EXPECT_TRUE(d.isEmpty());
    // An emptied dictionary iterates nothing, yet it still takes new keys afterwards.
    EXPECT_EQ(d.begin(), d.end());
    d.setObject(QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(d.allKeys(), QStringList{"y"});
}

TEST(StringDictionaryTest, MergeTakesIncomingValueAndKeepsPlace)
{
    StringDictionary list{{"a", "1"}, {"b", "2"}, {"c", "3"}};
    const StringDictionary incoming{{"d", "4"}, {"b", "20"}, {"e", "e"}};
    // "b" takes the incoming "20" but stays second, "d" and "e" follow in incoming order, and
    // incoming keeps its three pairs.
    list.addEntriesFromDictionary(incoming);
    EXPECT_EQ(list.allKeys(), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(list.objectForKey(QStringLiteral("b")), QStringLiteral("20"));
    EXPECT_EQ(list.objectForKey(QStringLiteral("e")), QStringLiteral("e"));
    EXPECT_EQ(incoming.count(), 3);

    StringDictionary self = list;
    // Merging into itself must leave contents equal to the copy `list`.
    self.addEntriesFromDictionary(self);
    EXPECT_EQ(self, list);

    StringDictionary empty;
    empty.addEntriesFromDictionary(incoming);
    EXPECT_EQ(empty.allKeys(), incoming.allKeys());
    // Changing the dictionary that received the merge must not reach incoming.
    empty.setObject(QStringLiteral("x"), QStringLiteral("d"));
    EXPECT_EQ(incoming.objectForKey(QStringLiteral("d")), QStringLiteral("4"));
}

TEST(StringDictionaryTest, CopiesAreIndependent)
{
    StringDictionary a;
    for (long i = 0; i < 1000; ++i)
        a.setObject(number(i), number(i));
    StringDictionary b = a;
    QStringList firstHalf;
    for (long i = 0; i < 700; ++i)
        firstHalf.append(number(i));
    // After this, a must still hold all 1000 pairs in their first order and b only the last 300,
    // so changes to the copy stay out of the original.
    b.removeObjectsForKeys(firstHalf); // compacts b
    b.setObject(QStringLiteral("v"), number(999));
    EXPECT_EQ(a.count(), 1000);
    EXPECT_EQ(a.objectForKey(number(999)), number(999));
    EXPECT_EQ(a.firstKeys(2), (QStringList{number(0), number(1)}));
    EXPECT_EQ(b.count(), 300);
    EXPECT_EQ(b.firstKeys(2), (QStringList{number(700), number(701)}));
    EXPECT_EQ(b.objectForKey(number(999)), QStringLiteral("v"));

    // The moved-to dictionary holds the 300 pairs that b had.
    StringDictionary moved = std::move(b);
    EXPECT_EQ(moved.count(), 300);
}

TEST(StringDictionaryTest, EqualityIgnoresOrder)
{
    const StringDictionary a{{"a", "1"}, {"b", QString::fromUtf8("二")}};
    const StringDictionary b{{"b", QString::fromUtf8("二")}, {"a", "1"}};
    const StringDictionary c{{"b", "2"}, {"a", "1"}};
    const StringDictionary d{{"a", "1"}};
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, d);
    // Two empty dictionaries compare equal.
    EXPECT_EQ(StringDictionary(), StringDictionary{});
}

TEST(StringDictionaryTest, ImportPatternTakesAndRemovesTheFirstKeys)
{
    // The import takes the first n keys and removes them, again and again.
    StringDictionary d;
    Model m;
    // 5000 keys taken 337 at a time make 14 full rounds of 4718 keys and a last round of 282.
    for (long i = 0; i < 5000; ++i) {
        d.setObject(number(i), number(i));
        m.set(number(i), number(i));
    }
    while (d.count() > 0) {
        // firstKeys gives the first n keys in order, or all that are left when fewer remain.
        const QStringList taken = d.firstKeys(337);
        const QStringList expected = m.keys().mid(0, 337);
        ASSERT_EQ(taken, expected);
        d.removeObjectsForKeys(taken);
        for (const QString &k : taken)
            m.remove(k);
        ASSERT_EQ(d.count(), long(m.pairs.size()));
    }
    // On an empty dictionary firstKeys returns an empty list.
    EXPECT_EQ(d.firstKeys(10), QStringList());
}

TEST(StringDictionaryTest, RandomOperationsMatchTheModel)
{
    // A fixed seed makes the sequence of operations the same on every run.
    std::mt19937 random(20240611);
    StringDictionary d;
    Model m;
    // Keys are drawn from four small pools so that sets, removes and merges often hit keys that
    // already exist. Three pools mix in non-ASCII text or an ampersand.
    auto randomText = [&]() {
        switch (random() % 4) {
        case 0:
            return number(random() % 300);
        case 1:
            return QString::fromUtf8("键") + QString::number(random() % 50);
        case 2:
            return QStringLiteral("k&%1").arg(random() % 50);
        default:
            return QString::fromUtf8("\u00e9") + QString::number(random() % 50);
        }
    };
    for (int step = 0; step < 20000; ++step) {
        // Five in ten steps set a key, three in ten remove one key, one in ten removes 20 keys at
        // once and one in ten merges a five-key dictionary.
        const unsigned op = random() % 10;
        const QString key = randomText();
        if (op < 5) {
            // Half of the sets use the key as its own value.
            const QString value = random() % 2 ? key : randomText();
            d.setObject(value, key);
            m.set(value, key);
        } else if (op < 8) {
            d.removeObjectForKey(key);
            m.remove(key);
        } else if (op == 8) {
            QStringList keys;
            for (int i = 0; i < 20; ++i)
                keys.append(randomText());
            d.removeObjectsForKeys(keys);
            for (const QString &k : keys)
                m.remove(k);
        } else {
            StringDictionary other;
            for (int i = 0; i < 5; ++i) {
                const QString k = randomText();
                const QString v = randomText();
                other.setObject(v, k);
            }
            // The model is fed from other's own iteration, so a key repeated while building other
            // is applied once, with the value other kept.
            for (const auto &[k, v] : other)
                m.set(v, k);
            d.addEntriesFromDictionary(other);
        }
        // The full comparison runs every 500 steps and again after the last step, which keeps the
        // test quick.
        if (step % 500 == 0)
            expectMatches(d, m);
    }
    expectMatches(d, m);
}

TEST(StringDictionaryTest, SandboxListIsCompact)
{
    // The sandbox list's shape: key = value = an 11-digit number.
    StringDictionary d;
    // 200000 keys spaced 7 apart, all distinct.
    constexpr long n = 200000;
    for (long i = 0; i < n; ++i) {
        const QString k = number(i * 7);
        d.setObject(k, k);
    }
    ASSERT_EQ(d.count(), n);
    // 11 bytes of text, a 16-byte entry and the index: well under 64 bytes a pair.
    EXPECT_LT(d.memoryUsage() / n, 64u);
    // A key deep in the list must still return its value.
    EXPECT_EQ(d.objectForKey(number(7 * 1234)), number(7 * 1234));
}
