#include "platform/foundation/NSBundle.h"

#include <QFileInfo>

#include <filesystem>
#include <mutex>

namespace {

QString executableFolder()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return QString();
    return QString::fromStdString(exe.parent_path().string());
}

struct MainBundle {
    std::mutex mutex;
    std::shared_ptr<NSBundle> executable;
    std::shared_ptr<NSBundle> overridden;
};

MainBundle &mainState()
{
    static MainBundle state;
    return state;
}

QString withoutTrailingSlash(QString path)
{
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
    if (state.overridden)
        return *state.overridden;
    if (!state.executable)
        state.executable = NSObject::make<NSBundle>(executableFolder());
    return *state.executable;
}

void NSBundle::setMainBundlePathForTesting(const std::optional<QString> &path)
{
    auto &state = mainState();
    std::lock_guard lock(state.mutex);
    // The replaced bundle stays alive: callers may still hold a reference to it.
    static std::vector<std::shared_ptr<NSBundle>> retired;
    if (state.overridden)
        retired.push_back(state.overridden);
    state.overridden = path ? NSObject::make<NSBundle>(*path) : nullptr;
}

std::shared_ptr<NSBundle> NSBundle::bundleWithPath(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return nullptr;
    return NSObject::make<NSBundle>(path);
}

QString NSBundle::bundlePath() const
{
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
    const QString path = path_ + u'/' + fileName;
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
    if (extension.startsWith(u'.'))
        extension.remove(0, 1);
    if (extension.isEmpty())
        return existing(*name);
    if (!isPlainFileName(extension))
        return std::nullopt;
    return existing(*name + u'.' + extension);
}

std::optional<QString> NSBundle::pathForAuxiliaryExecutable(const QString &name) const
{
    return existing(name);
}
