#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) into build-fuzz/ and
# runs each for SECONDS (default 5), starting from its saved corpus and crash inputs (tests/fuzz/corpus/NAME,
# tests/fuzz/regressions/NAME). A crash input is left in build-fuzz/crashes/ and fails the run.
#   scripts/fuzz.sh [SECONDS] [NAME...]      names: see tests/fuzz/CMakeLists.txt (default: all)
# Environment: SORVANE_FUZZ_BUILD_DIR (default build-fuzz), SORVANE_JOBS (build jobs, default 2),
# SORVANE_FUZZ_NO_BUILD=1 (run what is built).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-5}
shift || true
build=$(realpath -m "${SORVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}")
jobs=${SORVANE_JOBS:-2}
all=(plist_xml plist_binary string_dictionary xml_parser layout_resource script_parser spreadsheet)
names=("$@")
[ ${#names[@]} -eq 0 ] && names=("${all[@]}")

"$root/scripts/install-deps.sh" --tests
. "$root/scripts/lib/clang-build.sh"
configure_clang_build "$root" "$build" \
  "-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DSORVANE_TESTS=OFF -DSORVANE_BENCH=OFF -DSORVANE_FUZZ=ON
[ -n "${SORVANE_FUZZ_NO_BUILD:-}" ] || cmake --build "$build" -j"$jobs" --target "${names[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for name in "${names[@]}"; do
  work="$build/corpus/$name"
  mkdir -p "$work" "$build/crashes"
  seeds=("$root/tests/fuzz/corpus/$name")
  [ -d "$root/tests/fuzz/regressions/$name" ] && seeds+=("$root/tests/fuzz/regressions/$name")
  log="$build/$name.log"
  if "$build/tests/fuzz/fuzz_$name" "$work" "${seeds[@]}" -max_total_time="$seconds" -max_len=65536 \
       -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/crashes/$name-" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $name: ${seconds}s, $runs executions, no crash"
  else
    echo "fuzz $name: CRASH (see $log and $build/crashes/)"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
