#!/usr/bin/env bash
# Installs everything, checks the C++ layout, builds from nothing and runs every test:
# the whole suite in the release build players run (engine checks compiled out), again
# under AddressSanitizer + UBSan, the threaded suites under ThreadSanitizer, the Debian
# package installed into a fresh Debian root and played there, then every
# fuzz target for a short, bounded time (scripts/fuzz.sh SECONDS runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
jobs=$(nproc)
for preset in release asan tsan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
done
ctest --preset release -j "$jobs"
# The Debian package as a player gets it: installed by apt into a fresh
# Debian root, run there headless and from its menu entry in a window.
rm -f build/release/vellumor_*.deb
(cd build/release && cpack -G DEB >/dev/null)
# debootstrap, mounts and chroot need root: a normal user's run asks sudo, as the
# package install does.
sudo_if_needed=()
[ "$(id -u)" -ne 0 ] && sudo_if_needed=(sudo)
"${sudo_if_needed[@]}" scripts/fresh-root-test.sh build/release/vellumor_*.deb build/release/fresh-root
ctest --preset asan -j "$jobs"
ctest --preset tsan -j "$jobs" -L tsan
scripts/fuzz.sh 10
