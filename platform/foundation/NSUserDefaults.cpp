/*
 * Keeps one shared defaults object whose dictionary mirrors a property-list file named from the
 * home directory and the bundle identifier. Every accessor locks the instance mutex and calls
 * ensureLoaded first, which rereads the file whenever the computed path differs from the one last
 * loaded. Every setter then writes the whole dictionary through store(), and synchronize() writes
 * again only when the last write failed. The shared instance and the identifier sit behind a
 * separate mutex, and a process reset drops the shared instance so the next use reads the file
 * afresh.
 */
#include "platform/foundation/NSUserDefaults.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/ProcessReset_p.h"

namespace {

std::mutex sharedMutex;
std::shared_ptr<NSUserDefaults> sharedInstance;
// Changing the identifier changes path(), so the next access on an existing instance loads a
// different file.
QString identifier = QStringLiteral("com.sorvane.app");

// Registered during static initialisation, so each reset of the Files kind clears the shared
// instance.
const bool resetRegistered =
    ProcessReset::add(ProcessReset::Files, [] { NSUserDefaults::resetStandardUserDefaults(); });

} // namespace

std::shared_ptr<NSUserDefaults> NSUserDefaults::standardUserDefaults()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = NSObject::make<NSUserDefaults>();
    return sharedInstance;
}

void NSUserDefaults::resetStandardUserDefaults()
{
    std::lock_guard lock(sharedMutex);
    sharedInstance.reset();
}

QString NSUserDefaults::bundleIdentifier()
{
    std::lock_guard lock(sharedMutex);
    return identifier;
}

void NSUserDefaults::setBundleIdentifier(const QString &value)
{
    std::lock_guard lock(sharedMutex);
    identifier = value;
}

QString NSUserDefaults::path() const
{
    using namespace NSStringPathExtensions;
    return stringByAppendingPathComponent(NSHomeDirectory(),
                                          QStringLiteral("Library/Preferences/") + bundleIdentifier()
                                              + QStringLiteral(".plist"));
}

// Loads the file for the current home directory unless it is the one already held.
void NSUserDefaults::ensureLoaded() const
{
    const QString current = path();
    // A path change (new home directory or identifier) throws away the held values, including any
    // whose write failed and that are still dirty.
    if (loaded_ && current == loadedPath_)
        return;
    // A missing or unreadable file gives an empty dictionary.
    values_ = NSPropertyListSerialization::dictionaryWithContentsOfFile(current).value_or(PlistDictionary());
    loadedPath_ = current;
    loaded_ = true;
    dirty_ = false;
}

bool NSUserDefaults::store()
{
    const QString folder = NSStringPathExtensions::stringByDeletingLastPathComponent(loadedPath_);
    // The folder is created on every write because the home directory may be new. dirty_ records a
    // failed write so that synchronize() can retry it.
    NSFileManager::defaultManager()->createDirectoryAtPath(folder, true);
    dirty_ = !NSPropertyListSerialization::writeToFile(values_, loadedPath_);
    return !dirty_;
}

std::optional<PlistValue> NSUserDefaults::objectForKey(const QString &key) const
{
    std::lock_guard lock(mutex_);
    ensureLoaded();
    return values_.objectForKey(key);
}

void NSUserDefaults::setObject(const PlistValue &value, const QString &key)
{
    std::lock_guard lock(mutex_);
    ensureLoaded();
    values_.setObject(value, key);
    // The file is written even when the value is unchanged.
    store();
}

void NSUserDefaults::removeObjectForKey(const QString &key)
{
    std::lock_guard lock(mutex_);
    ensureLoaded();
    // Removing an absent key writes nothing.
    if (!values_.contains(key))
        return;
    values_.removeObjectForKey(key);
    store();
}

float NSUserDefaults::floatForKey(const QString &key) const
{
    // Read as a double and then narrowed, so floats and doubles share one stored form.
    return static_cast<float>(doubleForKey(key));
}

double NSUserDefaults::doubleForKey(const QString &key) const
{
    const auto v = objectForKey(key);
    return v ? v->toReal() : 0.0;
}

long NSUserDefaults::integerForKey(const QString &key) const
{
    const auto v = objectForKey(key);
    return v ? static_cast<long>(v->toInteger()) : 0;
}

bool NSUserDefaults::boolForKey(const QString &key) const
{
    const auto v = objectForKey(key);
    return v && v->toBool();
}

void NSUserDefaults::setFloat(float value, const QString &key)
{
    setObject(PlistValue(static_cast<double>(value)), key);
}

void NSUserDefaults::setInteger(long value, const QString &key)
{
    setObject(PlistValue(value), key);
}

void NSUserDefaults::setDouble(double value, const QString &key)
{
    setObject(PlistValue(value), key);
}

void NSUserDefaults::setBool(bool value, const QString &key)
{
    setObject(PlistValue(value), key);
}

PlistDictionary NSUserDefaults::dictionaryRepresentation() const
{
    std::lock_guard lock(mutex_);
    ensureLoaded();
    return values_;
}

bool NSUserDefaults::synchronize()
{
    std::lock_guard lock(mutex_);
    ensureLoaded();
    return dirty_ ? store() : true;
}
