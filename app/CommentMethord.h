#pragma once
// Property-list file helpers: dictionaries read from the main bundle's resources and from the Documents folder.
// Class operations only; no state.

#include "platform/foundation/NSObject.h"
#include "platform/foundation/PlistDictionary.h"
#include "platform/foundation/StringDictionary.h"

#include <QString>

#include <optional>

class PlistValue;

class CommentMethord : public NSObject {
public:
    NS_CLASS_NAME(CommentMethord)

    // +getDataInmuluFileName: — the main bundle's resource NAME of type "plist" read as a dictionary; nothing
    // when the bundle has no such resource, the file is not a readable property list, or its root is not a
    // dictionary.
    static std::optional<PlistDictionary> getDataInmuluFileName(const QString &name);
    // The same resource read as a dictionary of strings by the compact reader (the segment table: about 320,000
    // pairs); nothing also when a key or value is not a string.
    static std::optional<StringDictionary> getStringDataInmuluFileName(const QString &name);

    // +getDataInFileName: — Documents/NAME.plist read as a dictionary, under the same rules. ".plist" is always
    // appended, also to a name that already ends in it. Documents is the first document directory of the user
    // domain; nothing when none is listed.
    static std::optional<PlistDictionary> getDataInFileName(const QString &name);

    // +saveDataInFileName:andData: — writes the object, atomically, as an XML property list to
    // Documents/NAME.plist, the file getDataInFileName reads. A failure is not reported.
    static void saveDataInFileName(const QString &name, const PlistValue &data);

protected:
    friend class NSObject; // NSObject::make
    CommentMethord() = default;
};
