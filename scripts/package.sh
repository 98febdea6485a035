#!/usr/bin/env bash
# Builds the Debian package gemino_<version>_<arch>.deb in a release build of its own.
# Usage: scripts/package.sh [build folder]   (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build="${1:-build-package}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DGEMINO_BUILD_TESTS=OFF -DGEMINO_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB)
ls -1 "$build"/gemino_*.deb
