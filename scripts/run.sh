#!/usr/bin/env bash
# Installs the dependencies, builds the program folder build/ and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake --preset release
cmake --build --preset release -j "$(nproc)"
exec ./build/Gemino
