#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config git
  clang libclang-rt-14-dev clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  openjdk-17-jdk-headless
  python3 python3-pil
  fonts-dejavu-core fonts-liberation fonts-droid-fallback fonts-noto-cjk
  sox libsox-fmt-base vorbis-tools
  xvfb xauth
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
