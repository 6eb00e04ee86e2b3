#pragma once
// NSMutableDictionary<NSString *, NSString *> for large string tables (the sandbox list: up to millions of
// 11-digit numbers). Keys keep insertion order: a new key goes at the end, replacing a value keeps its place.
// Equality ignores order.
//
// Storage is compact: text lives in one arena (Latin-1 when every UTF-16 unit fits in a byte, raw UTF-16
// otherwise), a value equal to its key is not stored again, and an open-addressing index maps keys to entries.
// Lookup, insert and remove are O(1) on average; removed entries are skipped and compacted away in bulk.
// Copies share their storage until one of them changes (copy-on-write); moves are free.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class StringDictionary {
public:
    StringDictionary();
    StringDictionary(std::initializer_list<std::pair<QString, QString>> pairs);
    StringDictionary(const StringDictionary &other);
    StringDictionary(StringDictionary &&other) noexcept;
    StringDictionary &operator=(const StringDictionary &other);
    StringDictionary &operator=(StringDictionary &&other) noexcept;
    ~StringDictionary();

    long count() const;
    bool isEmpty() const { return count() == 0; }
    bool contains(const QString &key) const;

    // -objectForKey:; nothing when the key is absent.
    std::optional<QString> objectForKey(const QString &key) const;
    std::optional<QString> value(const QString &key) const { return objectForKey(key); }

    // -setObject:forKey: (value first, as the platform's selector). A new key goes at the end; an existing key
    // takes the value and keeps its place.
    void setObject(const QString &value, const QString &key);
    void setValue(const QString &value, const QString &key) { setObject(value, key); }

    // -removeObjectForKey:; a key that is not there is passed over.
    void removeObjectForKey(const QString &key);
    // -removeObjectsForKeys:; keys that are not there are passed over.
    void removeObjectsForKeys(const QStringList &keys);
    // -removeAllObjects; releases the storage.
    void removeAllObjects();
    // -addEntriesFromDictionary: (the merge): every pair of `other` in its order; an existing key takes the
    // incoming value and keeps its place.
    void addEntriesFromDictionary(const StringDictionary &other);

    // -allKeys, in order. O(count).
    QStringList allKeys() const;
    // The first n keys in order (all of them when n >= count). O(n) when few keys were removed since the last
    // compaction.
    QStringList firstKeys(long n) const;

    bool operator==(const StringDictionary &other) const;
    bool operator!=(const StringDictionary &other) const { return !(*this == other); }

    // Iteration in key order, yielding (key, value) pairs by value; invalidated by any change.
    class const_iterator {
    public:
        std::pair<QString, QString> operator*() const;
        QString key() const;
        QString value() const;
        const_iterator &operator++();
        bool operator==(const const_iterator &o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator &o) const { return i_ != o.i_; }

    private:
        friend class StringDictionary;
        const_iterator(const StringDictionary *d, std::uint32_t i) : d_(d), i_(i) {}
        const StringDictionary *d_;
        std::uint32_t i_;
    };
    const_iterator begin() const;
    const_iterator end() const;

    // Reserves room for n pairs and `textUnits` UTF-16 units of text (readers call it before filling).
    void reserve(long n, long textUnits = 0);

    // Bytes held by the storage (arena, entries, index); for memory checks.
    std::size_t memoryUsage() const;

    struct Data;

private:
    friend class StringDictionaryAccess;
    void detach();
    std::shared_ptr<Data> d_;
};
