/*
 * Reads and writes the sandbox list through property-list serialization and StringDictionary. load
 * tries a strict string-dictionary read first, then a looser read of any dictionary, and sets the
 * file aside only when neither works; the other methods pass straight through to StringDictionary
 * or to the file.
 */
#include "home/SandboxList.h"

#include "home/DamagedFile.h"
#include "home/DocumentFiles.h"
#include "platform/foundation/NSPropertyListSerialization.h"

QString SandboxList::path() { return DocumentFiles::allNumberPath(); }

std::optional<StringDictionary> SandboxList::load()
{
    const QString file = path();
    if (std::optional<StringDictionary> list = NSPropertyListSerialization::stringDictionaryWithContentsOfFile(file))
        return list;
    // Only a file that DamagedFile::present reports goes on to the looser read or to being kept
    // aside; otherwise the result is simply no list.
    if (!DamagedFile::present(file))
        return std::nullopt;
    if (const std::optional<PlistDictionary> any = NSPropertyListSerialization::dictionaryWithContentsOfFile(file)) {
        StringDictionary list;
        list.reserve(any->count());
        for (const auto entry : *any)
            list.setObject(entry.value.isString() ? entry.value.toString() : entry.key, entry.key);
        return list;
    }
    DamagedFile::keepAside(file);
    return std::nullopt;
}

long SandboxList::size(const std::optional<StringDictionary> &list) { return list ? list->count() : 0; }

QStringList SandboxList::keys(const std::optional<StringDictionary> &list)
{
    return list ? list->allKeys() : QStringList();
}

QStringList SandboxList::keys(const std::optional<StringDictionary> &list, long n)
{
    // A count of zero or below returns an empty list without calling firstKeys.
    return list && n > 0 ? list->firstKeys(n) : QStringList();
}

void SandboxList::merge(StringDictionary &list, const StringDictionary &incoming)
{
    list.addEntriesFromDictionary(incoming);
}

void SandboxList::removeKeys(StringDictionary &list, const QStringList &keys) { list.removeObjectsForKeys(keys); }

void SandboxList::empty(StringDictionary &list) { list.removeAllObjects(); }

bool SandboxList::write(const StringDictionary &list)
{
    return NSPropertyListSerialization::writeToFile(list, path(), true);
}
