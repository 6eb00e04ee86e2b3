/*
 * Hands out random draws from the system generator unless a test has queued values. Both draw
 * functions check a mutex-guarded queue first, and the test hooks fill or empty it. The Random
 * reset registered with ProcessReset also empties the queue.
 */
#include "platform/foundation/Random.h"

#include "platform/foundation/ProcessReset_p.h"

#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>

namespace {

struct Script {
    std::mutex mutex;
    std::deque<std::uint32_t> draws;
};

Script &script()
{
    static Script s;
    return s;
}

// Initialising this constant is what registers the reset, at the Random rank.
const bool resetRegistered = ProcessReset::add(ProcessReset::Random, [] { Random::clearScript(); });

std::optional<std::uint32_t> nextScripted()
{
    auto &s = script();
    std::lock_guard lock(s.mutex);
    if (s.draws.empty())
        return std::nullopt;
    const std::uint32_t value = s.draws.front();
    s.draws.pop_front();
    return value;
}

} // namespace

std::uint32_t Random::arc4random()
{
    if (auto scripted = nextScripted())
        return *scripted;
    return ::arc4random();
}

std::uint32_t Random::arc4random_uniform(std::uint32_t upperBound)
{
    // Checked before the queue, so a bound below 2 uses up no scripted draw.
    if (upperBound < 2)
        return 0;
    if (auto scripted = nextScripted())
        return *scripted % upperBound;
    return ::arc4random_uniform(upperBound);
}

void Random::scriptDraws(std::vector<std::uint32_t> draws)
{
    auto &s = script();
    std::lock_guard lock(s.mutex);
    // Replaces any draws still queued rather than adding to them.
    s.draws.assign(draws.begin(), draws.end());
}

void Random::clearScript()
{
    auto &s = script();
    std::lock_guard lock(s.mutex);
    s.draws.clear();
}

std::size_t Random::scriptedDrawsLeft()
{
    auto &s = script();
    std::lock_guard lock(s.mutex);
    return s.draws.size();
}
