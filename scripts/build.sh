#!/usr/bin/env bash
# Configures and builds Sorvane into build/ (or $SORVANE_BUILD_DIR); the arguments go to `cmake --build`.
# SORVANE_CONFIGURE: cmake options (-DNAME=VALUE, separated by spaces) applied to the folder, configured already
# or not.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${SORVANE_BUILD_DIR:-$root/build}")
read -r -a configure <<<"${SORVANE_CONFIGURE:-}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
elif [ ${#configure[@]} -gt 0 ]; then
  cmake -S "$root" -B "$build" "${configure[@]}" >/dev/null
fi
cmake --build "$build" "$@"
