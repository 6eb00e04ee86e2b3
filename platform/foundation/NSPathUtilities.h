#pragma once
// The application's home directory, the standard search paths and the path methods of NSString.

#include <QString>
#include <QStringList>

// The application's home directory (the sandbox container). The host sets it at start-up; tests point it at a
// temporary folder. Until set, the process's $HOME.
QString NSHomeDirectory();
void NSSetHomeDirectory(const QString &path);

enum NSSearchPathDirectory {
    NSLibraryDirectory = 5,
    NSDocumentDirectory = 9,
    NSCachesDirectory = 13,
};

enum NSSearchPathDomainMask {
    NSUserDomainMask = 1,
};

// The user domain's folders under the home directory: home/Documents, home/Library, home/Library/Caches.
// Without tilde expansion the paths start with "~". Other domains give an empty list.
QStringList NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory, NSSearchPathDomainMask domainMask,
                                                bool expandTilde);

// NSString(NSStringPathExtensions). Paths are "/"-separated; runs of slashes count as one.
namespace NSStringPathExtensions {

// `path` and `component` joined with one slash; repeated slashes are folded and a trailing slash is dropped
// ("/tmp" + "/a/" -> "/tmp/a", "" + "a" -> "a", "/" + "a" -> "/a").
QString stringByAppendingPathComponent(const QString &path, const QString &component);
// "/tmp/a.txt" -> "a.txt", "/tmp/" -> "tmp", "/" -> "/", "" -> "".
QString lastPathComponent(const QString &path);
// "/tmp/a.txt" -> "/tmp", "/tmp/" -> "/", "/tmp" -> "/", "a.txt" -> "", "/" -> "/".
QString stringByDeletingLastPathComponent(const QString &path);
// "/tmp/a.tar.gz" -> "gz", "/tmp/a" -> "", "/tmp/.profile" -> "", "/tmp/" -> "".
QString pathExtension(const QString &path);
// A leading "~" or "~/" becomes the home directory; other paths come back unchanged (trailing slash dropped).
QString stringByExpandingTildeInPath(const QString &path);

} // namespace NSStringPathExtensions
