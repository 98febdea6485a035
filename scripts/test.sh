#!/usr/bin/env bash
# Installs the dependencies, builds the normal, the sanitizer and the fuzz build, then runs every
# test of the first two (the fuzz targets replay their corpora there) while each fuzz target runs
# for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
jobs=$(nproc)

for preset in release asan fuzz; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
done

# A smoke run of every fuzz target: a fault the corpora do not reach yet may turn up here. The
# targets run side by side, each for its minute, and the tests run meanwhile: they are short
# and would otherwise leave the cores idle. Each target writes its own log, shown when it fails.
targets=(piclist jpeg settings listpicture metafile)
logs=build-fuzz/fuzz-logs
rm -rf "$logs"
mkdir -p "$logs"
declare -A fuzzer
for target in "${targets[@]}"; do
  # Niced: the tests beside them have time limits (the metafile helper's), the fuzzers none.
  nice -n 10 bash scripts/fuzz.sh --no-build "$target" 60 >"$logs/$target.log" 2>&1 &
  fuzzer[$target]=$!
done

failed=()
ctest --preset release -j "$jobs" || failed+=("release tests")
ctest --preset asan -j "$jobs" || failed+=("sanitizer tests")

for target in "${targets[@]}"; do
  if wait "${fuzzer[$target]}"; then
    runs=$(awk '/stat::number_of_executed_units/ { n += $2 } END { print n + 0 }' "$logs/$target.log")
    echo "fuzz_$target: $runs inputs, no fault"
  else
    echo "fuzz_$target failed; its output ($logs/$target.log):"
    cat "$logs/$target.log"
    failed+=("fuzz_$target")
  fi
done

if ((${#failed[@]} > 0)); then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
