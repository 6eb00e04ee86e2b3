#pragma once
// Named notifications, delivered synchronously inside the post, on the posting thread, in registration order.
// An observer's registration ends with the observer: a registration holds the observer weakly and is skipped
// and pruned once the observer is gone.

#include "platform/foundation/NSObject.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The record handed to observers.
struct NSNotification {
    QString name;
    std::shared_ptr<NSObject> object;
    std::optional<QVariantMap> userInfo;
};

class NSNotificationCenter {
public:
    using Handler = std::function<void(const NSNotification &)>;

    static NSNotificationCenter &defaultCenter();

    // Registers `handler` for notifications called `name` (nullopt: every name) posted with `object` (nullptr:
    // any object). The observer's address is the key for removeObserver; the registration lasts while the
    // observer lives. Handlers should hold the observer weakly or not at all.
    void addObserver(const std::shared_ptr<NSObject> &observer, const std::optional<QString> &name,
                     const NSObject *object, Handler handler);
    // The same for an observer that is not an NSObject: `key` identifies it, `lifetime` tells whether it lives.
    void addObserver(const void *key, std::weak_ptr<const void> lifetime, const std::optional<QString> &name,
                     const NSObject *object, Handler handler);

    // Ends every registration of the observer, or only those for `name`. Safe in the observer's destructor and
    // during a post (a removed registration receives nothing more, not even later in the same post).
    void removeObserver(const NSObject *observer);
    void removeObserver(const void *key);
    void removeObserver(const NSObject *observer, const QString &name);
    void removeObserver(const void *key, const QString &name);

    // Delivers to every matching registration made before the post began; an observer added by a handler
    // first hears the next post. Each observer is kept alive while its handler runs.
    void postNotificationName(const QString &name, std::shared_ptr<NSObject> object = nullptr,
                              std::optional<QVariantMap> userInfo = std::nullopt);
    void postNotification(const NSNotification &notification);

    // Live registrations (dead observers are not counted).
    size_t observerCount() const;

    NSNotificationCenter() = default;
    NSNotificationCenter(const NSNotificationCenter &) = delete;
    NSNotificationCenter &operator=(const NSNotificationCenter &) = delete;

private:
    struct Registration;
    void remove(const void *key, const std::optional<QString> &name);
    std::vector<std::shared_ptr<Registration>> takeIf(const std::function<bool(const Registration &)> &match);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Registration>> registrations_;
};
