#!/usr/bin/env bash
# Installs what is missing, builds Sorvane and runs it with the given options.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target sorvane
build=${SORVANE_BUILD_DIR:-$root/build}
exec "$build/Sorvane.app/sorvane" "$@"
