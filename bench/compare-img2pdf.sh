#!/bin/sh
# gemino-lst print against gemino-lst extract followed by img2pdf on the same pictures: the
# default face list (Buchstaben.lst, 62 pictures) and the benchmark's list of 100 photos, printed
# as a user prints them (pairs, 50 mm on A4), img2pdf putting each record on a page of its own.
# Prints the PDFs' sizes and the best of RUNS wall times, both commands on the same CPUs.
# Usage: bench/compare-img2pdf.sh [BUILD_FOLDER] [RUNS] [CPUS]
#        (default: build, 5 runs, every CPU; CPUS as taskset takes them, e.g. 0 or 0-3)
# Installs Debian's img2pdf when it is missing: only this script does that.
set -eu

build=${1:-build}
runs=${2:-5}
cpus=${3:-}
lst="$build/gemino-lst"
lists_maker="$build/bench/gemino_print_bench"
faces="$build/Listen/Buchstaben.lst"
for program in "$lst" "$lists_maker"; do
    if [ ! -x "$program" ]; then
        echo "missing $program: build the targets gemino-lst and gemino_print_bench first" >&2
        exit 2
    fi
done

if ! command -v img2pdf >/dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y --no-install-recommends img2pdf >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$lists_maker" --write-lists "$work"

pinned() {
    if [ -n "$cpus" ]; then taskset -c "$cpus" "$@"; else "$@"; fi
}

# Milliseconds of the best of $runs runs of the command (the files stay in the page cache).
best_ms() {
    best=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -rf "$work/out" && mkdir "$work/out"
        start=$(date +%s%N)
        pinned "$@" >/dev/null
        end=$(date +%s%N)
        ms=$(( (end - start) / 1000000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
        i=$((i + 1))
    done
    echo "$best"
}


ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "cores: ${cpus:-all of $(nproc)}, load: $(cut -d' ' -f1-3 /proc/loadavg)"
lst=$(cd "$(dirname "$lst")" && pwd)/gemino-lst
for list in "$faces" "$work/Fotos.lst"; do
    yardstick="'$lst' extract '$list' '$work/out/bilder' && \
        img2pdf '$work/out/bilder'/*.jpg -o '$work/out/img2pdf.pdf'"
    printed=$(best_ms "$lst" print "$list" "$work/out/karten.pdf")
    theirs_ms=$(best_ms sh -c "$yardstick")
    rm -rf "$work/out" && mkdir "$work/out"
    "$lst" print "$list" "$work/out/karten.pdf" >/dev/null
    sh -c "$yardstick" >/dev/null
    ours=$(stat -c %s "$work/out/karten.pdf")
    theirs=$(stat -c %s "$work/out/img2pdf.pdf")
    echo "$(basename "$list"):"
    echo "  PDF size:   print ${ours} B, img2pdf ${theirs} B ($(ratio "$ours" "$theirs") x)"
    echo "  wall time:  print ${printed} ms, extract + img2pdf ${theirs_ms} ms" \
         "($(ratio "$printed" "$theirs_ms") x)"
done
