#!/usr/bin/env bash
# Installs every Debian package the project builds, tests or runs with.
# Packages already present are skipped; the package lists are refreshed only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev libloki-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev liblzo2-dev
  libogg-dev libvorbis-dev libtheora-dev libvpx-dev libwebm-dev
  libopenal-dev libopenal1 libopenal-data
  libsdl2-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  xvfb
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
