#!/bin/sh
# How soon the start-up window appears after launch, against a bare Qt window, in one run.
# Usage: bench/window-time.sh [BUILD_FOLDER] [RUNS]   (default: build, 15 runs; medians count)
# Runs on a fresh Xvfb of 1024 x 768 without a window manager; installs Debian's xvfb when it is
# missing: only this script does that.
set -eu

build=${1:-build}
runs=${2:-15}
bench="$build/bench/gemino_window_time_bench"
bare="$build/bench/gemino_bare_window"
for program in "$build/Gemino" "$bench" "$bare"; do
    if [ ! -x "$program" ]; then
        echo "missing $program: build Gemino and the benchmarks first (the xcb headers are needed)" >&2
        exit 2
    fi
done

if ! command -v Xvfb >/dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y --no-install-recommends xvfb >/dev/null
fi

display=:97
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
echo "cores: $(nproc)"
DISPLAY=$display "$bench" --runs "$runs" "$build/Gemino" "$bare"
