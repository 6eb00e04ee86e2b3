#!/usr/bin/env bash
# Installs the Debian packages Sorvane needs. Idempotent; silent when everything is present.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev fonts-wqy-microhei
  libpugixml-dev libicu-dev libsqlite3-dev libfreexl-dev
  libphonenumber-dev libprotobuf-dev libboost-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev python3 python3-xlwt xvfb xauth
  clang libclang-rt-14-dev llvm
)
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
