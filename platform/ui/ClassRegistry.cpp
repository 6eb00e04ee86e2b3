/*
 * Keeps the process-wide class table behind one recursive mutex. Names own their NSClass records,
 * types point at them, and every entry point first makes sure the platform's classes are in.
 * Records are never removed, so the references and pointers handed out stay valid for the life of
 * the program.
 */
#include "ClassRegistry.h"

#include <QtGlobal>

#include <map>
#include <mutex>
#include <unordered_map>

namespace {

struct Registry {
    std::recursive_mutex mutex;
    // unique_ptr keeps each NSClass at a fixed address, which byType and callers hold on to.
    std::map<QString, std::unique_ptr<NSClass>> byName;
    // Holds no ownership. emplace keeps the first record for a type, so a type registered under
    // two names maps to the first of them.
    std::unordered_map<std::type_index, const NSClass *> byType;
    bool platformRegistered = false;
};

Registry &registry()
{
    // A function-local static is built on first use, so registrations run from static initializers
    // in other files find it ready, whatever the order of initialization.
    static Registry r;
    return r;
}

} // namespace

// The platform's classes go in before any look-up or registration of the application, under the lock; the
// flag is set first because registerPlatformClasses() itself registers through add() (the mutex is recursive).
void ClassRegistry::ensurePlatformClassesLocked()
{
    Registry &r = registry();
    if (!r.platformRegistered) {
        r.platformRegistered = true;
        registerPlatformClasses();
    }
}

const NSClass &ClassRegistry::add(const QString &name, NSClass::Factory factory, NSClass::KindTest kindTest,
                                  std::type_index type)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    ensurePlatformClassesLocked();
    auto it = r.byName.find(name);
    // A name registered again returns the record already there; the new factory and kind test are
    // discarded.
    if (it != r.byName.end()) {
        Q_ASSERT_X(it->second->type_ == type, "ClassRegistry", "class name registered twice for different types");
        return *it->second;
    }
    auto cls = std::make_unique<NSClass>(name, std::move(factory), std::move(kindTest), type);
    const NSClass &ref = *cls;
    r.byName.emplace(name, std::move(cls));
    r.byType.emplace(type, &ref);
    return ref;
}

const NSClass *ClassRegistry::classNamed(const QString &name)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    ensurePlatformClassesLocked();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const NSClass *ClassRegistry::classForType(std::type_index type)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    ensurePlatformClassesLocked();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<QString> ClassRegistry::registeredNames()
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    ensurePlatformClassesLocked();
    std::vector<QString> names;
    names.reserve(r.byName.size());
    // std::map keeps its keys sorted, so the names come out in QString order.
    for (const auto &entry : r.byName)
        names.push_back(entry.first);
    return names;
}
