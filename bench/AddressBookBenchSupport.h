#pragma once
// The address-book benchmarks' fixture: the size of the book and a fresh device folder with access granted.

#include "platform/addressbook/ABAddressBook.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

constexpr int kPeople = 50000;

// The device folder lives as long as the returned object.
inline std::unique_ptr<QTemporaryDir> freshDevice()
{
    auto device = std::make_unique<QTemporaryDir>();
    ABSetDeviceDirectory(device->path());
    ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusAuthorized);
    return device;
}

// Each iteration on a fresh device: prepare() runs with the clock stopped and its result goes to timed(), which
// runs on the clock; the result and the device are dropped with the clock stopped again.
template <class Prepare, class Timed>
void timeOnFreshDevices(benchmark::State &state, Prepare prepare, Timed timed)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto device = freshDevice();
        auto prepared = prepare();
        state.ResumeTiming();
        timed(prepared);
        state.PauseTiming();
        {
            [[maybe_unused]] const auto dropped = std::move(prepared);
        }
        device.reset();
        state.ResumeTiming();
    }
}
