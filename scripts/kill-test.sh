#!/usr/bin/env bash
# Kills the game at random moments while it saves, KILLS times (default
# 2000), and checks after each kill that every file loads and holds what one
# save or another wrote. Also the full disk and the read-only folder.
#   scripts/kill-test.sh [KILLS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-2000}
seed=${2:-$RANDOM}
case $kills$seed in '' | *[!0-9]*) echo "usage: scripts/kill-test.sh [KILLS] [SEED]" >&2; exit 2 ;; esac
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vellumor kill_tests
VELLUMOR_KILLS=$kills VELLUMOR_KILL_SEED=$seed build/default/kill_tests
