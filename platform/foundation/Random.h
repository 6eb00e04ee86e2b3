#pragma once
// arc4random and arc4random_uniform from the system's generator (glibc's arc4random, seeded by getrandom).
// They are members here because glibc 2.36 declares ::arc4random itself; code calls Random::arc4random() so
// that tests can script the draws.

#include <cstddef>
#include <cstdint>
#include <vector>

class Random {
public:
    // A uniformly distributed 32-bit value; a scripted draw first, while any are left.
    static std::uint32_t arc4random();
    // A uniform value below upperBound (0 for an upper bound below 2), without modulo bias. A scripted draw d
    // gives d % upperBound.
    static std::uint32_t arc4random_uniform(std::uint32_t upperBound);

    // Tests: the given values are the next draws, in order; then the system generator again. Thread-safe.
    static void scriptDraws(std::vector<std::uint32_t> draws);
    static void clearScript();
    static std::size_t scriptedDrawsLeft();
};
