#!/usr/bin/env bash
# Rewrites the seed corpora and the known-fault inputs in fuzz/ from the program's own writers.
# Usage: fuzz/make-corpus.sh [BUILD-FOLDER]   (default: build, the release preset's folder)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target fuzz_make_corpus
QT_QPA_PLATFORM=offscreen "$build/fuzz/fuzz_make_corpus" fuzz
