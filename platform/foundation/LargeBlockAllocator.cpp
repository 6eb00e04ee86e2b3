#include "platform/foundation/LargeBlockAllocator_p.h"

#include <cstdint>

#include <sys/mman.h>

namespace LargeBlocks {

namespace {

std::size_t roundUp(std::size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

} // namespace

void *allocate(std::size_t bytes)
{
    const std::size_t length = roundUp(bytes);
    // Map one huge page more than needed and trim both ends so the block starts on a huge-page boundary.
    void *raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t(kHugePage) - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + length + kHugePage;
    if (end > aligned + length)
        ::munmap(reinterpret_cast<void *>(aligned + length), end - (aligned + length));
    ::madvise(reinterpret_cast<void *>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}

void release(void *p, std::size_t bytes)
{
    if (p)
        ::munmap(p, roundUp(bytes));
}

} // namespace LargeBlocks
