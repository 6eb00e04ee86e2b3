#pragma once
// The user defaults: a property-list dictionary stored at home/Library/Preferences/<bundle identifier>.plist.
// Every change is written to the file at once, atomically, so a crash loses nothing that was set. The instance
// rereads the file when the home directory changes. Safe to use from any thread.

#include "platform/foundation/NSObject.h"
#include "platform/foundation/PlistValue.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>

class NSUserDefaults : public NSObject {
public:
    NS_CLASS_NAME(NSUserDefaults)

    static std::shared_ptr<NSUserDefaults> standardUserDefaults();
    // Drops the shared instance; the next standardUserDefaults() reads the file afresh (a restart, in tests).
    static void resetStandardUserDefaults();

    // The identifier naming the file ("com.sorvane.app" unless set).
    static QString bundleIdentifier();
    static void setBundleIdentifier(const QString &identifier);

    // home/Library/Preferences/<bundle identifier>.plist for the current home directory.
    QString path() const;

    std::optional<PlistValue> objectForKey(const QString &key) const;
    void setObject(const PlistValue &value, const QString &key);
    void removeObjectForKey(const QString &key);

    // The stored number (a string is read as a number; anything else and an absent key give 0).
    float floatForKey(const QString &key) const;
    long integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    // Stored as a real / an integer / a boolean.
    void setFloat(float value, const QString &key);
    void setInteger(long value, const QString &key);
    void setDouble(double value, const QString &key);
    void setBool(bool value, const QString &key);

    // The whole dictionary.
    PlistDictionary dictionaryRepresentation() const;

    // Writes the dictionary if an earlier write failed; true when the file holds every value set.
    bool synchronize();

protected:
    friend class NSObject; // NSObject::make
    NSUserDefaults() = default;

private:
    void ensureLoaded() const;
    bool store();

    mutable std::recursive_mutex mutex_;
    mutable QString loadedPath_;
    mutable bool loaded_ = false;
    mutable PlistDictionary values_;
    mutable bool dirty_ = false;
};
