#!/bin/sh
# The sandbox list of 1,000,000 numbers (key = value = an 11-digit number, about 54 MB of XML): load and save
# timed here (bench_plist) and with Python's plistlib (/usr/bin/python3) on the same file, printed side by side.
# Usage: bench/plist_compare.sh [BUILD_DIR]   (default: build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
[ -x "$build/bench/bench_plist" ] || { echo "no $build/bench/bench_plist: build the target bench_plist first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PLIST_BENCH_FILE="$work/allNumber.plist" "$build/bench/bench_plist" \
    --benchmark_out="$work/bench.json" --benchmark_out_format=json >&2
/usr/bin/python3 "$here/plist_python.py" "$work/allNumber.plist" "$work/bench.json"
