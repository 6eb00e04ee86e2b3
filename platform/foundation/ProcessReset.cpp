#include "platform/foundation/ProcessReset_p.h"

#include <algorithm>
#include <vector>

namespace {

struct Entry {
    int rank;
    std::function<void()> reset;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> list;
    return list;
}

} // namespace

bool ProcessReset::add(int rank, std::function<void()> reset)
{
    auto &list = entries();
    const auto at = std::upper_bound(list.begin(), list.end(), rank,
                                     [](int r, const Entry &e) { return r < e.rank; });
    list.insert(at, {rank, std::move(reset)});
    return true;
}

void ProcessReset::resetAll()
{
    // A reset may reach a singleton for the first time, which registers its own reset as it is made.
    const std::vector<Entry> snapshot = entries();
    for (const Entry &entry : snapshot)
        entry.reset();
}

void ProcessReset::reset(Rank rank)
{
    const std::vector<Entry> snapshot = entries();
    for (const Entry &entry : snapshot)
        if (entry.rank == rank)
            entry.reset();
}
