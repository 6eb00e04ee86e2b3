#include "home/SandboxList.h"

#include "home/DocumentFiles.h"
#include "platform/foundation/NSPropertyListSerialization.h"

QString SandboxList::path() { return DocumentFiles::allNumberPath(); }

std::optional<StringDictionary> SandboxList::load()
{
    return NSPropertyListSerialization::stringDictionaryWithContentsOfFile(path());
}

long SandboxList::size(const std::optional<StringDictionary> &list) { return list ? list->count() : 0; }

QStringList SandboxList::keys(const std::optional<StringDictionary> &list)
{
    return list ? list->allKeys() : QStringList();
}

QStringList SandboxList::keys(const std::optional<StringDictionary> &list, long n)
{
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
