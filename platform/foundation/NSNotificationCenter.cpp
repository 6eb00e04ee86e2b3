/*
 * Registrations live in a vector of shared records guarded by one mutex. A post copies that vector
 * under the lock and runs the handlers outside it, so a handler may add, remove or post again
 * without deadlocking. Removal pulls matching records out through takeIf and sets their `removed`
 * flag, which a running post checks on its snapshot. Registrations whose observer has expired are
 * pruned lazily, on each add and after any post that met one.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <algorithm>
#include <atomic>

// `key` is matched by address for removal; `object` is compared by address with the posted object;
// `removed` is atomic because a post on another thread may read it while a removal sets it.
struct NSNotificationCenter::Registration {
    const void *key;
    std::weak_ptr<const void> lifetime;
    std::optional<QString> name;
    const NSObject *object;
    Handler handler;
    std::atomic<bool> removed{false};
};

NSNotificationCenter &NSNotificationCenter::defaultCenter()
{
    static NSNotificationCenter center;
    return center;
}

void NSNotificationCenter::addObserver(const std::shared_ptr<NSObject> &observer, const std::optional<QString> &name,
                                       const NSObject *object, Handler handler)
{
    Q_ASSERT_X(observer, "NSNotificationCenter::addObserver", "an observer is required");
    // The weak_ptr<const void> shares the observer's control block, so it expires exactly when the
    // observer does.
    addObserver(static_cast<const void *>(observer.get()), std::weak_ptr<const void>(observer), name, object,
                std::move(handler));
}

void NSNotificationCenter::addObserver(const void *key, std::weak_ptr<const void> lifetime,
                                       const std::optional<QString> &name, const NSObject *object, Handler handler)
{
    auto registration = std::make_shared<Registration>();
    registration->key = key;
    registration->lifetime = std::move(lifetime);
    registration->name = name;
    registration->object = object;
    registration->handler = std::move(handler);
    // Registrations of observers that are gone are pruned here as well as in posts.
    auto dead = takeIf([](const Registration &r) { return r.lifetime.expired(); });
    // `dead` is declared before the lock, so it is destroyed after the lock is released, and
    // handlers released with it may re-enter the center.
    std::lock_guard lock(mutex_);
    registrations_.push_back(std::move(registration));
}

std::vector<std::shared_ptr<NSNotificationCenter::Registration>>
NSNotificationCenter::takeIf(const std::function<bool(const Registration &)> &match)
{
    std::vector<std::shared_ptr<Registration>> taken;
    std::lock_guard lock(mutex_);
    // The partition is stable, so the registrations left behind keep their registration order,
    // which sets delivery order; the matches end up at the tail.
    auto firstTaken = std::stable_partition(registrations_.begin(), registrations_.end(),
                                      [&](const auto &r) { return !match(*r); });
    taken.assign(std::make_move_iterator(firstTaken), std::make_move_iterator(registrations_.end()));
    registrations_.erase(firstTaken, registrations_.end());
    return taken;
}

void NSNotificationCenter::remove(const void *key, const std::optional<QString> &name)
{
    // The taken handlers are destroyed by the caller's scope, outside the lock: what they hold may post or
    // register again.
    auto taken = takeIf([&](const Registration &r) { return r.key == key && (!name || r.name == name); });
    for (auto &r : taken)
        r->removed = true;
}

void NSNotificationCenter::removeObserver(const NSObject *observer)
{
    remove(static_cast<const void *>(observer), std::nullopt);
}

void NSNotificationCenter::removeObserver(const void *key)
{
    remove(key, std::nullopt);
}

void NSNotificationCenter::removeObserver(const NSObject *observer, const QString &name)
{
    remove(static_cast<const void *>(observer), name);
}

void NSNotificationCenter::removeObserver(const void *key, const QString &name)
{
    remove(key, name);
}

void NSNotificationCenter::postNotificationName(const QString &name, std::shared_ptr<NSObject> object,
                                                std::optional<QVariantMap> userInfo)
{
    postNotification(NSNotification{name, std::move(object), std::move(userInfo)});
}

void NSNotificationCenter::postNotification(const NSNotification &notification)
{
    bool sawDead = false;
    std::vector<std::shared_ptr<Registration>> snapshot;
    {
        std::lock_guard lock(mutex_);
        // The copy shares the Registration records, so a removal during the loop is still seen
        // through `removed`, while additions made by handlers reach only later posts.
        snapshot = registrations_;
    }
    for (const auto &r : snapshot) {
        if (r->removed)
            continue;
        if (r->name && *r->name != notification.name)
            continue;
        if (r->object && r->object != notification.object.get())
            continue;
        // Holding the locked pointer keeps the observer alive for the whole handler call.
        auto alive = r->lifetime.lock();
        if (!alive) {
            sawDead = true;
            continue;
        }
        r->handler(notification);
    }
    if (sawDead)
        takeIf([](const Registration &r) { return r.lifetime.expired(); });
}

size_t NSNotificationCenter::observerCount() const
{
    std::lock_guard lock(mutex_);
    return std::count_if(registrations_.begin(), registrations_.end(),
                         [](const auto &r) { return !r->removed && !r->lifetime.expired(); });
}
