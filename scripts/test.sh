#!/usr/bin/env bash
# Installs what is missing (the program's packages and the tools of the tests), builds everything, tests and
# benchmarks included, and runs every test; then the sanitizer build of the tests that handle files, input and the
# address book, and a short pass of every fuzz target (see README.md).
# SORVANE_PLAIN_ONLY=1 stops after the ordinary tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --tests
SORVANE_CONFIGURE="-DSORVANE_TESTS=ON -DSORVANE_BENCH=ON" "$root/scripts/build.sh"
build=$(realpath -m "${SORVANE_BUILD_DIR:-$root/build}")
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300)
[ -n "${SORVANE_PLAIN_ONLY:-}" ] && exit 0
"$root/scripts/sanitize.sh" asan --ci
SORVANE_FUZZ_BUILD_DIR=$root/build-asan SORVANE_JOBS=$(nproc) "$root/scripts/fuzz.sh" 5
