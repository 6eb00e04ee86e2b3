#pragma once
// The sandbox list: Documents/Context/allNumber.plist, a dictionary of strings whose keys are the numbers
// waiting for the import (a generated number is its own value; a spreadsheet row maps column B to column A).
// Only the keys are used. Every operation works on a whole dictionary read from or written to the file; the
// keys keep the dictionary's insertion order, which is the order the import takes them in.

#include "platform/foundation/StringDictionary.h"

#include <QString>
#include <QStringList>

#include <optional>

class SandboxList {
public:
    // Documents/Context/allNumber.plist under the current home directory.
    static QString path();

    // The list in the file; no list when the file is missing. Only the keys count: a dictionary holding values of
    // other kinds reads too (a value that is no string reads as its key). A file that stands there but does not
    // read as a dictionary (cut short, an array root, no read permission) is kept aside first (DamagedFile), so
    // no new list is written over it; then there is no list.
    static std::optional<StringDictionary> load();

    // The number of keys; no list has size 0.
    static long size(const std::optional<StringDictionary> &list);
    // The keys in the list's order; none for no list.
    static QStringList keys(const std::optional<StringDictionary> &list);
    // The first n keys in the list's order (all of them when n >= size); O(n).
    static QStringList keys(const std::optional<StringDictionary> &list, long n);

    // Copies every pair of `incoming` in, in its order; a key already there takes the incoming value and keeps
    // its place, so it stands once.
    static void merge(StringDictionary &list, const StringDictionary &incoming);
    // Removes each given key; keys that are not there are passed over.
    static void removeKeys(StringDictionary &list, const QStringList &keys);
    // Removes every pair.
    static void empty(StringDictionary &list);

    // Replaces the file with the whole list, atomically. True when it was stored; a failure (a missing Context
    // folder, a full disk) leaves the previous file whole.
    static bool write(const StringDictionary &list);
};
