#!/usr/bin/env bash
# Builds the tests with clang under a sanitizer, in a folder of their own, and runs them.
#   scripts/sanitize.sh asan [--ci]   AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/): every test, or
#                                      with --ci the tests of platform/foundation, platform/addressbook, home/ and
#                                      numberlibrary/ plus the fuzz replays
#   scripts/sanitize.sh tsan           ThreadSanitizer (build-tsan/): the address-book and home tests
# Leaks are reported except fontconfig's own (scripts/sanitizers/lsan.supp). Any report fails the run.
# Environment: SORVANE_JOBS (build jobs, default nproc), SORVANE_SANITIZE_BUILD_DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-asan}
scope=${2:-all}
jobs=${SORVANE_JOBS:-$(nproc)}
"$root/scripts/install-deps.sh" --tests

case "$kind" in
  asan)
    # fuzzer-no-link adds the fuzzers' coverage hooks, so that scripts/fuzz.sh can build its targets here too
    # (SORVANE_FUZZ_BUILD_DIR=build-asan) instead of compiling the libraries once more.
    sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
    sanitize+=" -fsanitize=fuzzer-no-link"
    options=(-DSORVANE_FUZZ=ON)
    if [ "$scope" = --ci ]; then
      binaries=(test_foundation test_addressbook test_home test_numberlibrary)
      replays=(plist_xml plist_binary string_dictionary xml_parser)
      targets=("${binaries[@]}" "${replays[@]/#/fuzz_replay_}")
    else
      targets=(all)
    fi
    ;;
  tsan)
    sanitize="-fsanitize=thread"
    options=()
    binaries=(test_addressbook test_home)
    replays=()
    targets=("${binaries[@]}")
    ;;
  *) echo "usage: $0 asan [--ci] | tsan" >&2; exit 2 ;;
esac

build=$(realpath -m "${SORVANE_SANITIZE_BUILD_DIR:-$root/build-$kind}")
# Tests are listed when ctest runs, not at build time, so that listing them runs under the same settings.
. "$root/scripts/lib/clang-build.sh"
configure_clang_build "$root" "$build" "-O1 -g1 -fno-omit-frame-pointer $sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
  -DSORVANE_TESTS=ON -DSORVANE_BENCH=OFF "${options[@]}"
# The build runs generators (catalogue, images) built with the sanitizer: their leaks at exit, and the races
# ThreadSanitizer sees inside Qt's uninstrumented font threads, are of no interest there.
ASAN_OPTIONS=detect_leaks=0 TSAN_OPTIONS=report_bugs=0 cmake --build "$build" -j"$jobs" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
cd "$build"
if [ "${targets[0]}" = all ]; then
  exec ctest --output-on-failure -j"$(nproc)" --timeout 900
fi
# Only some binaries are built: run them directly (ctest would list the others too).
# Under ThreadSanitizer, the home tests that render or read a workbook are left out: rendering runs in Qt's own
# (uninstrumented) painting threads, whose atomics it cannot see, and QProcess starts the workbook reader with a
# raw clone() that its runtime cannot follow.
filter='*'
[ "$kind" = tsan ] && filter='-*Render*:*Reference*:*Xls*:*Spreadsheet*:*ClearingTheSandbox*:*clearing_the_sandbox*:*spreadsheet_reader*'
for b in "${binaries[@]}"; do
  echo "== $b"
  "./tests/$b" --gtest_brief=1 --gtest_filter="$( [ "$b" = test_home ] && echo "$filter" || echo '*')"
done
for r in "${replays[@]}"; do
  inputs=("$root/tests/fuzz/corpus/$r")
  [ -d "$root/tests/fuzz/regressions/$r" ] && inputs+=("$root/tests/fuzz/regressions/$r")
  "./tests/fuzz/fuzz_replay_$r" "${inputs[@]}" 2>/dev/null
done
