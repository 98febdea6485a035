#!/usr/bin/env bash
# The game as a screen reader sees it: the real program on its own X server (Xvfb) with a D-Bus
# session and the AT-SPI bus, read and played through a real AT-SPI client (pyatspi).
# Usage: run-atspi-test.sh GEMINO-PROGRAM FOLDER-WITH-Listen
# Exit 0 passed, 1 failed, 77 skipped because a program it needs is missing (which one is said).
set -u

gemino=$1
lists=$2
here=$(cd "$(dirname "$0")" && pwd)

skip() {
  echo "ÜBERSPRUNGEN: $1 fehlt (Debian-Paket $2; bash scripts/install-deps.sh installiert es)"
  exit 77
}
command -v Xvfb >/dev/null || skip Xvfb xvfb
command -v dbus-daemon >/dev/null || skip dbus-daemon dbus
command -v xdotool >/dev/null || skip xdotool xdotool
# Debian's own Python, which python3-pyatspi installs into (another python3 may come first in
# the PATH).
python=/usr/bin/python3
[[ -x $python ]] || python=$(command -v python3) || skip python3 python3
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [[ -x $candidate ]] && launcher=$candidate && break
done
[[ -n $launcher ]] || skip at-spi-bus-launcher at-spi2-core
"$python" -c 'import pyatspi' 2>/dev/null || skip "das Python-Modul pyatspi" python3-pyatspi

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

# A portable program folder of its own: the program, its default lists, no settings yet.
mkdir -p "$work/program/Listen" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cp "$gemino" "$work/program/Gemino"
cp "$lists"/Listen/DeckImg.lst "$lists"/Listen/Buchstaben.lst "$work/program/Listen/"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# An X server on a display number it picks itself, so a display in use is never touched.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || { echo "FEHLER: Xvfb ist nicht gestartet"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# A session bus of its own, and the accessibility bus on it.
dbus-daemon --session --nofork --nopidfile --print-address=1 >"$work/bus" 2>"$work/dbus.log" &
pids+=($!)
for _ in $(seq 100); do
  [[ -s $work/bus ]] && break
  sleep 0.1
done
[[ -s $work/bus ]] || { echo "FEHLER: kein D-Bus"; cat "$work/dbus.log"; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$work/program/Gemino" >"$work/gemino.log" 2>&1 &
pids+=($!)

timeout 90 "$python" "$here/read_board.py"
status=$?
if ((status != 0)); then
  echo "--- Ausgabe des Programms:"
  cat "$work/gemino.log"
  ((status == 124)) && echo "FEHLER: Zeit überschritten"
  exit 1
fi
exit 0
