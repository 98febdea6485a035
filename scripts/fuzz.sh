#!/usr/bin/env bash
# Runs one fuzz target of the fuzz build on its corpus for a while:
#   scripts/fuzz.sh [--no-build] TARGET SECONDS [libFuzzer options...]
# TARGET is piclist, jpeg, settings, listpicture or metafile. New inputs go to
# BUILD/fuzz-work/TARGET/corpus, inputs that fail to BUILD/fuzz-work/TARGET/artifacts; the
# corpus in fuzz/ stays as the seed script made it. BUILD is build-fuzz unless GEMINO_FUZZ_BUILD
# names another folder. Exits non-zero when the target fails on an input. --no-build runs the
# target as it is built: several runs at once would otherwise start builds of one folder at once.
set -euo pipefail
cd "$(dirname "$0")/.."

build_first=1
if [[ ${1-} == --no-build ]]; then
  build_first=0
  shift
fi
if (($# < 2)); then
  echo "usage: scripts/fuzz.sh [--no-build] TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
build=${GEMINO_FUZZ_BUILD:-build-fuzz}

case $target in
  # A list may hold 1 GiB of decoded pictures, beside the sanitizer's own memory.
  piclist) options=(-max_len=16384 -rss_limit_mb=4096 -timeout=30 -dict=fuzz/dict/jpeg.dict) ;;
  # Large pictures take up to a second within the scan budget: picked less often, for speed.
  jpeg) options=(-max_len=16384 -rss_limit_mb=3072 -timeout=30 -dict=fuzz/dict/jpeg.dict
    -entropic_scale_per_exec_time=1) ;;
  settings) options=(-max_len=4096 -timeout=10 -dict=fuzz/dict/settings.dict) ;;
  listpicture) options=(-max_len=16384 -rss_limit_mb=3072 -timeout=30) ;;
  # The helper's own limits: 5 seconds (here 15, as the sanitizer slows large buffers down) and
  # 512 MB of address space, where a larger allocation fails (libwmf sizes some from fields of
  # the file) and the renderer reports it; the sanitizer's allocator fails them alike here.
  metafile)
    # libwmf leaks on every call (the helper is a process per picture): leak checks after each
    # input would take most of the time.
    options=(-max_len=16384 -rss_limit_mb=3072 -malloc_limit_mb=3072 -timeout=15 -detect_leaks=0)
    export ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=448${ASAN_OPTIONS:+:$ASAN_OPTIONS}
    ;;
  *)
    echo "unknown fuzz target: $target" >&2
    exit 2
    ;;
esac

if ((build_first)); then
  if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake --preset fuzz -B "$build"
  fi
  cmake --build "$build" --target "fuzz_$target"
elif [[ ! -x $build/fuzz/fuzz_$target ]]; then
  echo "fuzz_$target is not built in $build" >&2
  exit 2
fi

work=$build/fuzz-work/$target
mkdir -p "$work/corpus" "$work/artifacts"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
inputs=("$work/corpus" "fuzz/corpus/$target")
if [[ -d fuzz/regressions/$target ]]; then inputs+=("fuzz/regressions/$target"); fi
run() {
  "$build/fuzz/fuzz_$target" "${inputs[@]}" -artifact_prefix="$work/artifacts/" \
    -print_final_stats=1 "${options[@]}" "$@"
}

if [[ $target != metafile ]]; then
  run -max_total_time="$seconds" "$@"
  exit
fi

# libwmf and libemf2svg crash (or hang) on some damaged files; the game only ever runs them in the
# helper process, where that is a load error. Such a fault is set aside and fuzzing goes on; a
# fault anywhere else is ours and ends the run. Where it happened is read from the stack in the
# report: its first frame outside the sanitizer, libFuzzer and the C and C++ runtime libraries
# is either in a library (theirs) or in this program (ours).
mkdir -p "$work/fenced"
end=$((SECONDS + seconds))
while ((SECONDS < end)); do
  log=$(mktemp)
  if run -max_total_time=$((end - SECONDS)) "$@" 2>&1 | tee "$log"; then
    rm -f "$log"
    exit 0
  fi
  artifact=$(grep -oE "Test unit written to .*" "$log" | tail -n 1 | sed 's/Test unit written to //')
  # libwmf's leaks pile up over many inputs (the helper renders one): start afresh.
  if grep -q "ERROR: libFuzzer: out-of-memory (used: " "$log"; then
    rm -f "$log" "$artifact"
    echo "memory filled up by libwmf's leaks: fuzzing goes on in a new process"
    continue
  fi
  frame=$(grep -E '^ +#[0-9]+ ' "$log" |
    grep -vE '__asan|__interceptor|__sanitizer|fuzzer::|/lib(c|m|stdc\+\+|gcc_s)\.so' |
    grep -vE ' in [^ ]+ (math|sysdeps|csu|nptl|stdlib|string|signal|malloc|libio)/' |
    head -n 1 || true)
  rm -f "$log"
  if [[ -n $artifact && $frame =~ \(/[^\)]*\.so[.0-9]*\+0x ]]; then
    echo "fenced library fault: $(basename "$artifact") in ${frame##*/}"
    mv "$artifact" "$work/fenced/"
  else
    echo "fault in our code: ${artifact:-(no input saved)}"
    echo "$frame"
    exit 1
  fi
done
