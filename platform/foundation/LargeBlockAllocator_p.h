#pragma once
// Allocation of large blocks (the string dictionary's arrays, whole-file buffers) straight from the kernel, 2 MB
// aligned and marked for transparent huge pages. Faulting in fresh 4 KB pages dominates the cost of building a
// million-entry table on virtual machines; huge pages cut both the faults and the TLB misses of random probes.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace LargeBlocks {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this, ordinary allocation.
constexpr std::size_t kThreshold = std::size_t(1) << 20;

// A block of at least `bytes` bytes (rounded up to whole huge pages); nullptr when the kernel refuses.
void *allocate(std::size_t bytes);
void release(void *p, std::size_t bytes);

template <class T>
struct Allocator {
    using value_type = T;

    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U> &) noexcept
    {
    }

    T *allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kThreshold)
            return std::allocator<T>().allocate(n);
        if (void *p = LargeBlocks::allocate(bytes))
            return static_cast<T *>(p);
        throw std::bad_alloc();
    }
    void deallocate(T *p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kThreshold)
            std::allocator<T>().deallocate(p, n);
        else
            LargeBlocks::release(p, bytes);
    }

    // Elements made without a value are left uninitialised (no zero fill): containers are resized and then written.
    template <class U>
    void construct(U *p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <class U, class... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const Allocator<U> &) const noexcept
    {
        return true;
    }
};

} // namespace LargeBlocks
