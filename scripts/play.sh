#!/usr/bin/env bash
# Installs what the game needs, builds the release preset without the tests
# and starts the game through its Java desktop host. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --game
cmake --preset release -DBUILD_TESTING=OFF
cmake --build --preset release -j "$(nproc)"
exec build/release/run-host.sh "$@"
