#pragma once
// Process-wide state that tests put back between tests. Each singleton that keeps such state registers its own
// reset where the state lives; the test programs run every registered reset before and after each test
// (tests/support/TestMain.cpp), so fixtures only set up what they use.

#include <functional>

namespace ProcessReset {

// Resets run by ascending rank: an alert hides its window before the application drops the windows, and the run
// loop drops queued blocks after the objects that queued them are gone.
enum Rank {
    Alerts = 0,
    Application = 10,
    Screen = 15,
    AddressBook = 20,
    RunLoop = 30,
    Bundle = 40,
    Files = 45, // user defaults, the home directory override, the property-list read cache
    Random = 50,
};

// Registers a reset; returns true so that a namespace-scope initialiser can call it.
bool add(int rank, std::function<void()> reset);
// Runs every registered reset, by rank (registration order within a rank).
void resetAll();
// Runs the resets of one rank only (a test that starts its application afresh midway).
void reset(Rank rank);

} // namespace ProcessReset
