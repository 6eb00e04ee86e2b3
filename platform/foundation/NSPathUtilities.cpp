/*
 * Path helpers that work only on strings, each result passed through standardizeSlashes. The home
 * directory is an optional override held under a mutex; without it, QDir::homePath() is read on
 * every call. A Files process reset clears the override, so later calls fall back to $HOME again.
 */
#include "platform/foundation/NSPathUtilities.h"

#include "platform/foundation/ProcessReset_p.h"

#include <QDir>

#include <mutex>
#include <optional>

namespace {

std::mutex homeMutex;
std::optional<QString> homeDirectory;

// The initializer runs during static initialization and exists only to register the reset hook.
const bool resetRegistered = ProcessReset::add(ProcessReset::Files, [] {
    std::lock_guard lock(homeMutex);
    homeDirectory.reset();
});

// Folds runs of slashes and drops a trailing slash (a lone "/" stays).
QString standardizeSlashes(const QString &path)
{
    QString out;
    out.reserve(path.size());
    for (QChar c : path) {
        // A slash is dropped when the output already ends in one: "//a///b/" becomes "/a/b/", then
        // the trailing slash is chopped to give "/a/b".
        if (c == u'/' && out.endsWith(u'/'))
            continue;
        out.append(c);
    }
    if (out.size() > 1 && out.endsWith(u'/'))
        out.chop(1);
    return out;
}

} // namespace

QString NSHomeDirectory()
{
    std::lock_guard lock(homeMutex);
    if (homeDirectory)
        return *homeDirectory;
    return standardizeSlashes(QDir::homePath());
}

void NSSetHomeDirectory(const QString &path)
{
    std::lock_guard lock(homeMutex);
    homeDirectory = standardizeSlashes(path);
}

QStringList NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory, NSSearchPathDomainMask domainMask,
                                                bool expandTilde)
{
    // Only the user domain is served; a mask without NSUserDomainMask gives an empty list.
    if (!(domainMask & NSUserDomainMask))
        return {};
    QString relative;
    switch (directory) {
    case NSDocumentDirectory:
        relative = QStringLiteral("Documents");
        break;
    case NSLibraryDirectory:
        relative = QStringLiteral("Library");
        break;
    case NSCachesDirectory:
        relative = QStringLiteral("Library/Caches");
        break;
    default:
        return {};
    }
    // Without expansion the base is "~", so NSDocumentDirectory gives "~/Documents".
    const QString base = expandTilde ? NSHomeDirectory() : QStringLiteral("~");
    return {NSStringPathExtensions::stringByAppendingPathComponent(base, relative)};
}

namespace NSStringPathExtensions {

QString stringByAppendingPathComponent(const QString &path, const QString &component)
{
    if (path.isEmpty())
        return standardizeSlashes(component);
    if (component.isEmpty())
        return standardizeSlashes(path);
    return standardizeSlashes(path + u'/' + component);
}

QString lastPathComponent(const QString &path)
{
    const QString p = standardizeSlashes(path);
    // Without this case, "/" would give lastIndexOf 0 and an empty mid(1).
    if (p == u"/")
        return p;
    const qsizetype slash = p.lastIndexOf(u'/');
    return slash < 0 ? p : p.mid(slash + 1);
}

QString stringByDeletingLastPathComponent(const QString &path)
{
    const QString p = standardizeSlashes(path);
    if (p == u"/")
        return p;
    const qsizetype slash = p.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    // A slash at index 0 means the parent is the root: "/tmp" gives "/".
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

QString pathExtension(const QString &path)
{
    const QString name = lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name whose only dot leads it (".profile") has no extension.
    if (dot <= 0 || name == u"/")
        return QString();
    return name.mid(dot + 1);
}

QString stringByExpandingTildeInPath(const QString &path)
{
    // Only "~" and "~/..." expand; "~user" stays as it is. "~/a" becomes the home directory
    // followed by "/a".
    if (path == u"~" || path.startsWith(u"~/"))
        return standardizeSlashes(NSHomeDirectory() + path.mid(1));
    return standardizeSlashes(path);
}

} // namespace NSStringPathExtensions
