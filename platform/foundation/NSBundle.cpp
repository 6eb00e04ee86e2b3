/*
 * Resolves paths inside bundle folders. The main bundle is created once, under a mutex, from the
 * executable's folder, and it registers a reset that points it back there. setMainBundlePath
 * changes the path in place under the bundle's own pathMutex_, so existing references see the new
 * folder. Lookups join a checked plain file name to bundlePath() and return the path only when
 * something exists there.
 */
#include "platform/foundation/NSBundle_p.h"

#include "platform/foundation/ProcessReset_p.h"

#include <QFileInfo>

#include <filesystem>
#include <mutex>

namespace {

QString executableFolder()
{
    std::error_code error;
    // /proc/self/exe is a link to the running program; if it cannot be read, the folder is the
    // empty string.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return QString();
    return QString::fromStdString(exe.parent_path().string());
}

// One main bundle for the process; a test may point it at another folder, which keeps every reference to it
// valid (mainBundle() hands out a reference).
struct MainBundle {
    std::mutex mutex;
    std::shared_ptr<NSBundle> bundle;
};

MainBundle &mainState()
{
    static MainBundle state;
    return state;
}

QString withoutTrailingSlash(QString path)
{
    // The size > 1 test keeps a lone "/" intact, while "/a//" becomes "/a".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

} // namespace

NSBundle::NSBundle(QString path)
    : path_(withoutTrailingSlash(std::move(path)))
{
}

NSBundle &NSBundle::mainBundle()
{
    auto &state = mainState();
    std::lock_guard lock(state.mutex);
    if (!state.bundle) {
        state.bundle = NSObject::make<NSBundle>(executableFolder());
        // Registered only when the bundle is first made, so ProcessReset is given this one reset
        // that returns the path to the executable's folder.
        ProcessReset::add(ProcessReset::Bundle, [] { NSBundlePrivate::setMainBundlePath(std::nullopt); });
    }
    return *state.bundle;
}

void NSBundlePrivate::setMainBundlePath(const std::optional<QString> &path)
{
    // Going through mainBundle() makes sure the bundle exists; its state lock is released on
    // return, before pathMutex_ is taken here.
    NSBundle &bundle = NSBundle::mainBundle();
    std::lock_guard lock(bundle.pathMutex_);
    bundle.path_ = withoutTrailingSlash(path.value_or(executableFolder()));
}

std::shared_ptr<NSBundle> NSBundle::bundleWithPath(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return nullptr;
    return NSObject::make<NSBundle>(path);
}

QString NSBundle::bundlePath() const
{
    std::lock_guard lock(pathMutex_);
    return path_;
}

QString NSBundle::bundleIdentifier() const
{
    return QStringLiteral("com.sorvane.app");
}

std::optional<QString> NSBundle::existing(const QString &fileName) const
{
    if (!isPlainFileName(fileName))
        return std::nullopt;
    const QString path = bundlePath() + u'/' + fileName;
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

std::optional<QString> NSBundle::pathForResource(const std::optional<QString> &name,
                                                 const std::optional<QString> &type) const
{
    if (!name)
        return std::nullopt;
    QString extension = type.value_or(QString());
    // A type of ".png" and a type of "png" both look for NAME.png; a type that is empty, missing
    // or only "." looks up NAME as given.
    if (extension.startsWith(u'.'))
        extension.remove(0, 1);
    if (extension.isEmpty())
        return existing(*name);
    // The extension is checked on its own, so a type such as "x/y" finds nothing even before
    // existing() checks the joined name.
    if (!isPlainFileName(extension))
        return std::nullopt;
    return existing(*name + u'.' + extension);
}

std::optional<QString> NSBundle::pathForAuxiliaryExecutable(const QString &name) const
{
    return existing(name);
}
