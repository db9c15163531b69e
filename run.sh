#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, and starts Velmora on the demo course the
# build renders (build/demo), or on the course in FOLDER (a folder that holds
# a folder named data).
#   ./run.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build

course=${1:-build/demo}
if [ ! -d "$course/data" ] && [ ! -d "$course/Data" ]; then
  echo "There is no data folder in $course." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the program on. Without one, run it in a virtual display with a window manager:" >&2
  echo "  cd $course && xvfb-run -a -s '-screen 0 1280x1024x24' sh -c 'openbox & $root/build/Velmora'" >&2
  exit 1
fi
cd "$course"
exec "$root/build/Velmora"
