/*
 * Resolves a plist name to a path and hands that path to NSPropertyListSerialization. The two
 * bundle readers look the name up as a main-bundle resource. The Documents reader and writer both
 * go through documentsFile, so they address the same file. Every reader turns a missing path into
 * nullopt before reading anything, and the writer then silently does nothing.
 */
#include "app/CommentMethord.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/PlistValue.h"

namespace {

// For example, "Number" becomes <first document directory>/Number.plist; an empty directory list
// gives nullopt, which every caller passes on.
std::optional<QString> documentsFile(const QString &name)
{
    const QStringList documents = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true);
    if (documents.isEmpty())
        return std::nullopt;
    return NSStringPathExtensions::stringByAppendingPathComponent(documents.first(), name + QStringLiteral(".plist"));
}

} // namespace

std::optional<PlistDictionary> CommentMethord::getDataInmuluFileName(const QString &name)
{
    // No path means no read is tried at all.
    const auto path = NSBundle::mainBundle().pathForResource(name, QStringLiteral("plist"));
    if (!path)
        return std::nullopt;
    return NSPropertyListSerialization::dictionaryWithContentsOfFile(*path);
}

std::optional<StringDictionary> CommentMethord::getStringDataInmuluFileName(const QString &name)
{
    const auto path = NSBundle::mainBundle().pathForResource(name, QStringLiteral("plist"));
    if (!path)
        return std::nullopt;
    return NSPropertyListSerialization::stringDictionaryWithContentsOfFile(*path);
}

std::optional<PlistDictionary> CommentMethord::getDataInFileName(const QString &name)
{
    const auto path = documentsFile(name);
    if (!path)
        return std::nullopt;
    return NSPropertyListSerialization::dictionaryWithContentsOfFile(*path);
}

void CommentMethord::saveDataInFileName(const QString &name, const PlistValue &data)
{
    if (const auto path = documentsFile(name))
        NSPropertyListSerialization::writeToFile(data, *path, true);
}
