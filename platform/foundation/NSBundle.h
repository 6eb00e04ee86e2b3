#pragma once
// The application bundle: the folder of the running program and the resources shipped beside it.

#include "platform/foundation/NSObject.h"

#include <QString>

#include <mutex>
#include <optional>

namespace NSBundlePrivate {
void setMainBundlePath(const std::optional<QString> &path);
}

class NSBundle : public NSObject {
public:
    NS_CLASS_NAME(NSBundle)

    // The folder of the running executable (/proc/self/exe), unless a test set another (NSBundle_p.h).
    static NSBundle &mainBundle();

    static std::shared_ptr<NSBundle> bundleWithPath(const QString &path);

    QString bundlePath() const;
    // Resources lie in the bundle folder itself, as on the phone.
    QString resourcePath() const { return bundlePath(); }
    QString bundleIdentifier() const;

    // pathForResource:ofType: — the path of NAME.TYPE in the bundle folder (TYPE empty or missing: NAME as
    // given), when such a file or folder exists. Names are plain file names: one holding "/" or a NUL, or
    // naming "." or "..", finds nothing.
    std::optional<QString> pathForResource(const std::optional<QString> &name,
                                           const std::optional<QString> &type) const;
    // The path of a file called `name` in the bundle folder, when it exists.
    std::optional<QString> pathForAuxiliaryExecutable(const QString &name) const;

protected:
    friend class NSObject; // NSObject::make
    explicit NSBundle(QString path);

private:
    friend void NSBundlePrivate::setMainBundlePath(const std::optional<QString> &path);
    std::optional<QString> existing(const QString &fileName) const;
    mutable std::mutex pathMutex_; // only the main bundle's path changes, and only in tests
    QString path_;
};
