#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Gemino needs.
# Idempotent: packages that are already installed are skipped.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkgconf qt6-base-dev qt6-svg-dev libjpeg62-turbo-dev
  libemf2svg-dev libwmf-dev libexpat1-dev libfreetype-dev libgtest-dev libbenchmark-dev
  libxcb1-dev  # the window-time benchmark watches the X server itself
  libcairo2-dev  # gemino-lst print writes its PDF with cairo
  # fuzzing (libFuzzer with clang)
  clang libclang-rt-14-dev
  # run and test
  qt6-translations-l10n fonts-liberation2 fonts-dejavu-core fonts-urw-base35
  libqt6svg6 qt6-qpa-plugins qt6-image-formats-plugins
  poppler-utils  # the print tests render gemino-lst's PDFs with pdftoppm
  # the screen-reader test: its own X server, D-Bus session and AT-SPI bus, keys and a client
  xvfb xdotool dbus-daemon dbus-x11 at-spi2-core python3-pyatspi
  img2pdf  # the print benchmark's yardstick for the PDF's size and time
  # install checks and the Debian package
  desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
