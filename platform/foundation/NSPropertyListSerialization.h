#pragma once
// Property-list files: reading the XML and binary forms (told apart by content), writing the XML form in the
// platform's layout, atomic file writes, and a read cache for large string dictionaries.
//
// Readers give nothing for a missing file, an unreadable one, a malformed one, or one whose root is not what the
// caller asked for; they never report why. Writers return whether the whole file was stored.

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/PlistValue.h"
#include "platform/foundation/StringDictionary.h"

#include <QByteArray>
#include <QString>

#include <optional>

enum class NSPropertyListFormat { XML, Binary };

class NSPropertyListSerialization {
public:
    // --- In memory ---

    // Parses the XML or binary form; nothing when the bytes are not a property list.
    static std::optional<PlistValue> propertyListWithData(const QByteArray &data,
                                                          NSPropertyListFormat *format = nullptr);
    // The XML form, in the platform's layout: XML declaration, DOCTYPE, <plist version="1.0">, tab indentation,
    // empty containers as <dict/> and <array/>. Other characters XML 1.0 cannot hold (control characters other than
    // tab, line feed and CR; U+FFFE, U+FFFF; half a surrogate pair) are written as U+FFFD. Empty when a string
    // holds U+0000 (writeToFile then fails and leaves the file as it was).
    static QByteArray dataWithPropertyList(const PlistValue &value);
    static QByteArray dataWithPropertyList(const StringDictionary &dictionary);
    // A dictionary of strings only, else nothing.
    static std::optional<StringDictionary> stringDictionaryWithData(const QByteArray &data);

    // --- Files ---

    // NSDictionary/NSArray -initWithContentsOfFile: and friends.
    static std::optional<PlistValue> propertyListWithContentsOfFile(const QString &path);
    // Only when the root is a dictionary.
    static std::optional<PlistDictionary> dictionaryWithContentsOfFile(const QString &path);
    // Only when the root is a dictionary whose keys and values are all strings. Reuses the dictionary last read
    // or written for the path while the file is unchanged (see the read cache below).
    static std::optional<StringDictionary> stringDictionaryWithContentsOfFile(const QString &path);

    // -writeToFile:atomically: in the XML form. Atomic unless told otherwise (see NSFileManager::writeData).
    static bool writeToFile(const PlistValue &value, const QString &path, bool atomically = true);
    static bool writeToFile(const PlistDictionary &dictionary, const QString &path, bool atomically = true);
    static bool writeToFile(const StringDictionary &dictionary, const QString &path, bool atomically = true,
                            const NSAtomicWriteHooks &hooks = {});

    // --- Read cache ---
    // stringDictionaryWithContentsOfFile keeps the last dictionary read or written for a few paths together
    // with the file's identity (device, inode, size, modification and change times in ns). A read reuses it only
    // while the identity is unchanged; when the file's times are too recent to rule out a later change within
    // the same clock tick, the bytes are compared by digest first. Writes through writeToFile update it.

    // Drops every cached dictionary.
    static void clearCache();
    // Turns the cache on or off (on by default); off also clears it.
    static void setCacheEnabled(bool enabled);
};
