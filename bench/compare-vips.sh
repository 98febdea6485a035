#!/bin/sh
# gemino-lst create against vipsthumbnail -s 200 on the same 40 synthetic 4000 x 3000 photos.
# Usage: bench/compare-vips.sh [BUILD_FOLDER] [RUNS]   (default: build, 5 runs; best run counts)
# Installs Debian's libvips-tools when vipsthumbnail is missing: only this script does that.
set -eu

build=${1:-build}
runs=${2:-5}
lst="$build/gemino-lst"
photos_maker="$build/bench/gemino_pipeline_bench"
for program in "$lst" "$photos_maker"; do
    if [ ! -x "$program" ]; then
        echo "missing $program: build the targets gemino-lst and gemino_pipeline_bench first" >&2
        exit 2
    fi
done

if ! command -v vipsthumbnail >/dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y --no-install-recommends libvips-tools >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "making 40 photos of 4000 x 3000 ..."
QT_QPA_PLATFORM=offscreen "$photos_maker" --write-photos "$work/Fotos"

# Milliseconds of the best of $runs runs of the command (the files stay in the page cache).
best_ms() {
    best=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -rf "$work/out" && mkdir "$work/out"
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        ms=$(( (end - start) / 1000000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
        i=$((i + 1))
    done
    echo "$best"
}

faces=$(best_ms "$lst" create "$work/out/karten.lst" "$work/Fotos")
backs=$(best_ms "$lst" create --backs "$work/out/karten.lst" "$work/Fotos")
vips=$(best_ms vipsthumbnail -s 200 -o "$work/out/%s.jpg[Q=85]" "$work"/Fotos/*.jpg)

echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "vipsthumbnail -s 200:          ${vips} ms"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "gemino-lst create (faces):     ${faces} ms  ($(ratio "$faces" "$vips") x vips)"
echo "gemino-lst create --backs:     ${backs} ms  ($(ratio "$backs" "$vips") x vips)"
