#pragma once
// Shared pieces of the fuzz targets: the libFuzzer entry points and a check that aborts with a message, so that
// a broken property shows up as a crash with its reason (in the fuzzer and in the replay test alike).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);

#define FUZZ_CHECK(condition, what)                                                                                \
    do {                                                                                                           \
        if (!(condition)) {                                                                                        \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__);                     \
            std::abort();                                                                                          \
        }                                                                                                          \
    } while (0)
