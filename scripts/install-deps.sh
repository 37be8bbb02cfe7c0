#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need; with
# --game, only what building and playing the game needs (a build with
# -DBUILD_TESTING=OFF).
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  openjdk-17-jdk-headless libmqtt-client-java mosquitto
  python3 python3-pil
  fonts-dejavu-core fonts-liberation fonts-droid-fallback fonts-noto-cjk
  sox libsox-fmt-base vorbis-tools
)
if [[ ${1:-} != --game ]]; then
  PACKAGES+=(
    clang libclang-rt-14-dev clang-format
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openssl
    rabbitmq-server
    pgn-extract stockfish
    lintian desktop-file-utils debootstrap openbox xdotool x11-utils imagemagick
  )
fi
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
