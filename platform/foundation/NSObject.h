#pragma once
// Root of the reference-counted object graph. Objects live in std::shared_ptr (strong) and std::weak_ptr (weak),
// as the platform counts its references. Initializers are static create(...) functions that construct the object
// with NSObject::make<T>() and then run a virtual init step, so a base initializer reaches a subclass's override
// and an object may hand `self` to others while it initializes.

#include <QString>

#include <memory>
#include <utility>

class NSObject : public std::enable_shared_from_this<NSObject> {
public:
    virtual ~NSObject() = default;

    // The class name as the platform spells it ("UIView", "QNToast"); used by class look-up and dumps.
    virtual QString className() const { return QStringLiteral("NSObject"); }

    template <class T = NSObject>
    std::shared_ptr<T> self()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <class T = NSObject>
    std::shared_ptr<const T> self() const
    {
        return std::static_pointer_cast<const T>(shared_from_this());
    }
    template <class T = NSObject>
    std::weak_ptr<T> weakSelf()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    // Constructs a T held by a shared_ptr; the caller then runs T's init step.
    template <class T, class... Args>
    static std::shared_ptr<T> make(Args &&...args)
    {
        return std::shared_ptr<T>(new T(std::forward<Args>(args)...));
    }

protected:
    NSObject() = default;
    NSObject(const NSObject &) = delete;
    NSObject &operator=(const NSObject &) = delete;
};

// Declares className() for a class; put it in the class body.
#define NS_CLASS_NAME(Name) \
    QString className() const override { return QStringLiteral(#Name); }
