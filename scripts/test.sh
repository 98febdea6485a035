#!/usr/bin/env bash
# Installs the dependencies, builds the normal and the sanitizer build and runs every test (the
# fuzz targets replay their corpora there), then runs each fuzz target for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
jobs=$(nproc)

cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# A smoke run of every fuzz target: a fault the corpora do not reach yet may turn up here.
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
for target in piclist jpeg settings listpicture metafile; do
  bash scripts/fuzz.sh "$target" 60
done
