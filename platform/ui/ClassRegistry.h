#pragma once
// Classes by name (NSClassFromString / NSStringFromClass / isKindOfClass:). A class is registered once under the
// name the platform spells, with a factory that allocates and initializes an instance (alloc + init) and a
// kind test that also accepts instances of its subclasses. The platform's own classes are registered on the
// first look-up; a class of the application registers itself with NS_REGISTER_CLASS in its .cpp, or calls
// ClassRegistry::registerClass<T>() before the first look-up of its name.
//
// A static library links an object file only when something refers to it: a class registered by
// NS_REGISTER_CLASS alone is found only when its .cpp is linked for another reason (the program refers to the
// class), so code that names its delegate class should refer to it (NSStringFromClass(registerClass<T>(...))).

#include "platform/foundation/NSObject.h"

#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

class NSClass {
public:
    using Factory = std::function<std::shared_ptr<NSObject>()>;
    using KindTest = std::function<bool(const NSObject &)>;

    const QString &name() const { return name_; }
    // Whether create() can make instances (classes registered for look-up only cannot).
    bool canCreate() const { return bool(factory_); }
    // alloc + init; an empty pointer when the class has no factory or its initializer gives nil.
    std::shared_ptr<NSObject> create() const { return factory_ ? factory_() : nullptr; }
    // isKindOfClass: the object is an instance of this class or of a subclass.
    bool isInstance(const NSObject &object) const { return kindTest_(object); }

    NSClass(QString name, Factory factory, KindTest kindTest, std::type_index type)
        : name_(std::move(name)), factory_(std::move(factory)), kindTest_(std::move(kindTest)), type_(type)
    {
    }

private:
    friend class ClassRegistry;
    QString name_;
    Factory factory_;
    KindTest kindTest_;
    std::type_index type_;
};

class ClassRegistry {
public:
    // Registers T under `name` with T::create() as its factory when T has one. Registering the same type under
    // the same name again returns the class already there; another type under a taken name is a programming
    // error (asserted).
    template <class T>
    static const NSClass &registerClass(const QString &name)
    {
        NSClass::Factory factory;
        if constexpr (requires { { T::create() } -> std::convertible_to<std::shared_ptr<NSObject>>; })
            factory = [] { return std::shared_ptr<NSObject>(T::create()); };
        return registerClass<T>(name, std::move(factory));
    }
    template <class T>
    static const NSClass &registerClass(const QString &name, NSClass::Factory factory)
    {
        static_assert(std::derived_from<T, NSObject>);
        NSClass::KindTest kindTest;
        if constexpr (std::is_same_v<T, NSObject>)
            kindTest = [](const NSObject &) { return true; };
        else
            kindTest = [](const NSObject &o) { return dynamic_cast<const T *>(&o) != nullptr; };
        return add(name, std::move(factory), std::move(kindTest), typeid(T));
    }

    // The class registered under `name`, or null.
    static const NSClass *classNamed(const QString &name);
    // The class registered for T, or null.
    template <class T>
    static const NSClass *classForType()
    {
        return classForType(typeid(T));
    }
    static std::vector<QString> registeredNames();

private:
    static const NSClass &add(const QString &name, NSClass::Factory factory, NSClass::KindTest kindTest,
                              std::type_index type);
    static const NSClass *classForType(std::type_index type);
    static void ensurePlatformClassesLocked();
    // Registers the platform's classes (views, controls, controllers); runs once, on the first look-up.
    static void registerPlatformClasses();
};

// NSClassFromString: null for a name nothing registered.
inline const NSClass *NSClassFromString(const QString &name) { return ClassRegistry::classNamed(name); }
inline QString NSStringFromClass(const NSClass &cls) { return cls.name(); }
// -isKindOfClass: with a class that may be nil (NSClassFromString of an unknown name): false for a nil class or
// a nil object.
inline bool isKindOfClass(const NSObject *object, const NSClass *cls)
{
    return object && cls && cls->isInstance(*object);
}
// -isMemberOfClass: exactly that class, not a subclass.
inline bool isMemberOfClass(const NSObject *object, const NSClass *cls)
{
    return object && cls && object->className() == cls->name();
}

#define NS_REGISTER_CLASS_CONCAT2(a, b) a##b
#define NS_REGISTER_CLASS_CONCAT(a, b) NS_REGISTER_CLASS_CONCAT2(a, b)
// Registers a class under its own name while the program starts; put it in the class's .cpp.
#define NS_REGISTER_CLASS(Name)                                                                                   \
    namespace {                                                                                                 \
    const NSClass &NS_REGISTER_CLASS_CONCAT(nsRegisteredClass_, __LINE__) =                                    \
        ClassRegistry::registerClass<Name>(QStringLiteral(#Name));                                             \
    }
