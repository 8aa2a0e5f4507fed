#!/usr/bin/env bash
# Installs what is missing, builds, and then starts the program ("run") or
# runs every test ("test"). Safe to run again: it does only what is needed.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in run|test) ;; *) echo "usage: $0 run|test" >&2; exit 2 ;; esac

# Qt's CMake package also looks for libxkbcommon-dev; without it every configure
# reports XKB as missing.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libxkbcommon-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-vlgothic locales)
# The tests read printed PDFs with pdftotext and pdftoppm, and convert CSV
# files through headless LibreOffice Calc.
if [ "$mode" = test ]; then packages+=(poppler-utils libreoffice-calc-nogui); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      # A system installed with a root password has no sudo.
      echo "These packages are missing: ${missing[*]}" >&2
      echo "Installing them needs root, and sudo is not installed here. Either run this command" >&2
      echo "as root (su - to become root, then cd to this folder and run: bash setup.sh $mode)," >&2
      echo "or install sudo and join the sudo group as root (apt-get install sudo, then" >&2
      echo "usermod -aG sudo $(id -un)), log in again and run: bash setup.sh $mode" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  # Through env, as sudo starts its command with a clean environment.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
# One build folder for both: "run" builds only the program in it, "test"
# everything, so neither compiles again what the other has built.
builddir=build
if [ ! -f "$builddir/build.ninja" ]; then
  cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPG_BUILD_TESTS=ON
fi

if [ "$mode" = test ]; then
  cmake --build "$builddir" -j "$jobs"
  export QT_QPA_PLATFORM=offscreen
  ctest --test-dir "$builddir" -j "$jobs" --output-on-failure --timeout 600
else
  cmake --build "$builddir" -j "$jobs" --target pg7700ax
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "PG-7700AX is built, but it needs a desktop session to show its window, and there is none here" >&2
    echo "(neither DISPLAY nor WAYLAND_DISPLAY is set). Start it from a terminal of your desktop, or" >&2
    echo "without one on a virtual screen (package xvfb): xvfb-run ./$builddir/pg7700ax" >&2
    exit 1
  fi
  exec "./$builddir/pg7700ax" "${@:2}"
fi
