#!/usr/bin/env bash
# Installs the Debian packages Sorvane needs. Idempotent; silent when everything is present.
#   scripts/install-deps.sh           what building and running the program need
#   scripts/install-deps.sh --tests   that and the tools of the tests, benchmarks, sanitizer builds and fuzzing
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev fonts-wqy-microhei
  libpugixml-dev libicu-dev libsqlite3-dev libfreexl-dev
  libphonenumber-dev libprotobuf-dev libboost-dev
  python3
)
case "${1:-}" in
  "") ;;
  --tests)
    pkgs+=(
      googletest libgtest-dev libgmock-dev libbenchmark-dev
      libx11-dev python3-xlwt xvfb xauth
      clang libclang-rt-14-dev llvm
    )
    ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
