#!/usr/bin/env bash
# Installs everything, builds the release preset and starts the game through
# its Java desktop host. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
exec build/release/run-host.sh "$@"
