#!/usr/bin/env bash
# Installs what building and running need (none of the test tools), builds the program alone and runs it with the
# given options. Without a display, where the window cannot open, it runs the headless demonstration
# (scripts/demo.sh) instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target sorvane
build=$(realpath -m "${SORVANE_BUILD_DIR:-$root/build}")
window=1
for a in "$@"; do
  case "$a" in
    --script|--script=*|--screenshot|--screenshot=*|--help|-h) window=0 ;;
  esac
done
if [ "$window" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec "$root/scripts/demo.sh" "$@"
fi
exec "$build/Sorvane.app/sorvane" "$@"
