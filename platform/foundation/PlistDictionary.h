#pragma once
// The dictionary of a property list (NSDictionary / NSMutableDictionary holding property-list values).
// Keys keep insertion order: a loaded file keeps its order, a new key goes at the end and replacing a value keeps
// its place. Equality ignores order. Copies share their storage until one of them changes (copy-on-write).

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class PlistValue;

class PlistDictionary {
public:
    PlistDictionary();
    PlistDictionary(std::initializer_list<std::pair<QString, PlistValue>> pairs);
    PlistDictionary(const PlistDictionary &other);
    PlistDictionary(PlistDictionary &&other) noexcept;
    PlistDictionary &operator=(const PlistDictionary &other);
    PlistDictionary &operator=(PlistDictionary &&other) noexcept;
    ~PlistDictionary();

    long count() const;
    bool isEmpty() const { return count() == 0; }
    bool contains(const QString &key) const;

    // The value for the key; nullptr when the key is absent. Valid until the dictionary changes.
    const PlistValue *find(const QString &key) const;
    std::optional<PlistValue> objectForKey(const QString &key) const;
    // The value for the key when it is a string; nothing when absent or of another kind.
    std::optional<QString> stringForKey(const QString &key) const;

    // -setObject:forKey:. A new key goes at the end; an existing key keeps its place.
    void setObject(const PlistValue &value, const QString &key);
    // Removing keeps the order of the others; O(count).
    void removeObjectForKey(const QString &key);
    void removeAllObjects();
    // Copies every pair of `other` in, in its order; an existing key takes the incoming value and keeps its place.
    void addEntriesFromDictionary(const PlistDictionary &other);

    // Keys in order.
    QStringList allKeys() const;

    bool operator==(const PlistDictionary &other) const;
    bool operator!=(const PlistDictionary &other) const { return !(*this == other); }

    struct Entry {
        const QString &key;
        const PlistValue &value;
    };
    class const_iterator {
    public:
        Entry operator*() const;
        const_iterator &operator++()
        {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator &o) const { return i_ != o.i_; }

    private:
        friend class PlistDictionary;
        const_iterator(const PlistDictionary *d, long i) : d_(d), i_(i) {}
        const PlistDictionary *d_;
        long i_;
    };
    // Iteration in key order; invalidated by any change.
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, count()); }

    // Pair at position i in key order (0 <= i < count()).
    Entry at(long i) const;

    // Reserves room for n pairs (readers call it before filling).
    void reserve(long n);

private:
    struct Data;
    void detach();
    std::shared_ptr<Data> d_;
};
