/*
 * An insertion-ordered map from string keys to PlistValue, with its storage shared between copies
 * and copied on write. Entries sit in a vector that keeps their order, and a hash maps each key to
 * its position in that vector. A null d_ stands for an empty dictionary. Every mutator calls
 * detach() before writing, and removals renumber the positions of the entries that follow.
 */
#include "platform/foundation/PlistDictionary.h"

#include "platform/foundation/PlistValue.h"

#include <QHash>

#include <vector>

// Each index value must equal its key's position in entries; setObject and removeObjectForKey keep
// the two in step.
struct PlistDictionary::Data {
    std::vector<std::pair<QString, PlistValue>> entries;
    QHash<QString, long> index;
};

PlistDictionary::PlistDictionary() = default;

PlistDictionary::PlistDictionary(std::initializer_list<std::pair<QString, PlistValue>> pairs)
{
    reserve(static_cast<long>(pairs.size()));
    for (const auto &p : pairs)
        setObject(p.second, p.first);
}

PlistDictionary::PlistDictionary(const PlistDictionary &other) = default;
PlistDictionary::PlistDictionary(PlistDictionary &&other) noexcept = default;
PlistDictionary &PlistDictionary::operator=(const PlistDictionary &other) = default;
PlistDictionary &PlistDictionary::operator=(PlistDictionary &&other) noexcept = default;
PlistDictionary::~PlistDictionary() = default;

// Allocates on the first write and copies when another dictionary shares the data, so writes never
// show through earlier copies.
void PlistDictionary::detach()
{
    if (!d_)
        d_ = std::make_shared<Data>();
    else if (d_.use_count() > 1)
        d_ = std::make_shared<Data>(*d_);
}

long PlistDictionary::count() const
{
    return d_ ? static_cast<long>(d_->entries.size()) : 0;
}

bool PlistDictionary::contains(const QString &key) const
{
    return d_ && d_->index.contains(key);
}

const PlistValue *PlistDictionary::find(const QString &key) const
{
    if (!d_)
        return nullptr;
    auto it = d_->index.constFind(key);
    return it == d_->index.cend() ? nullptr : &d_->entries[static_cast<size_t>(*it)].second;
}

std::optional<PlistValue> PlistDictionary::objectForKey(const QString &key) const
{
    if (const PlistValue *v = find(key))
        return *v;
    return std::nullopt;
}

std::optional<QString> PlistDictionary::stringForKey(const QString &key) const
{
    const PlistValue *v = find(key);
    if (!v || !v->isString())
        return std::nullopt;
    return v->toString();
}

// An existing key keeps its position and only its value changes; a new key goes at the end, with
// index set to the old size.
void PlistDictionary::setObject(const PlistValue &value, const QString &key)
{
    detach();
    auto it = d_->index.constFind(key);
    if (it != d_->index.cend()) {
        d_->entries[static_cast<size_t>(*it)].second = value;
        return;
    }
    d_->index.insert(key, static_cast<long>(d_->entries.size()));
    d_->entries.emplace_back(key, value);
}

void PlistDictionary::removeObjectForKey(const QString &key)
{
    if (!contains(key))
        return;
    detach();
    // Erasing shifts later entries down one place: removing b from [a, b, c] moves c from 2 to 1,
    // so every position above i is decremented.
    const long i = d_->index.take(key);
    d_->entries.erase(d_->entries.begin() + i);
    for (auto it = d_->index.begin(); it != d_->index.end(); ++it) {
        if (*it > i)
            --*it;
    }
}

void PlistDictionary::removeAllObjects()
{
    // Only this dictionary's reference is dropped; copies keep their entries.
    d_.reset();
}

void PlistDictionary::addEntriesFromDictionary(const PlistDictionary &other)
{
    if (other.isEmpty())
        return;
    // When other is *this, the copy shares d_, so setObject's detach copies it and the loop reads
    // unchanged entries.
    const PlistDictionary source = other; // `other` may be *this
    reserve(count() + source.count());
    for (const auto &[key, value] : source)
        setObject(value, key);
}

QStringList PlistDictionary::allKeys() const
{
    QStringList keys;
    if (!d_)
        return keys;
    keys.reserve(static_cast<qsizetype>(d_->entries.size()));
    for (const auto &e : d_->entries)
        keys.append(e.first);
    return keys;
}

// Order is ignored: equal counts plus each key found with an equal value.
bool PlistDictionary::operator==(const PlistDictionary &other) const
{
    if (d_ == other.d_)
        return true;
    if (count() != other.count())
        return false;
    for (const auto &[key, value] : *this) {
        const PlistValue *v = other.find(key);
        if (!v || !(*v == value))
            return false;
    }
    return true;
}

PlistDictionary::Entry PlistDictionary::const_iterator::operator*() const
{
    return d_->at(i_);
}

PlistDictionary::Entry PlistDictionary::at(long i) const
{
    Q_ASSERT_X(d_ && i >= 0 && i < count(), "PlistDictionary::at", "index out of range");
    const auto &e = d_->entries[static_cast<size_t>(i)];
    return {e.first, e.second};
}

void PlistDictionary::reserve(long n)
{
    if (n <= count())
        return;
    detach();
    d_->entries.reserve(static_cast<size_t>(n));
    d_->index.reserve(n);
}
