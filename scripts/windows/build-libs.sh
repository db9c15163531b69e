#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libraries the Windows build links, from Debian's sources, with
# the MinGW toolchain of cmake/mingw-w64.cmake, and installs them into PREFIX:
# Qt (static: Core, Gui, Widgets, Test, the Windows platform plugin and style;
# see qt.cmake), libjpeg-turbo, GoogleTest and Google Benchmark.
# Usage: scripts/windows/build-libs.sh PREFIX WORKDIR
# WORKDIR holds the sources and build trees and may be removed afterwards.
# Needs the packages and deb-src lines scripts/windows.sh sets up.
set -euo pipefail

prefix=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$(cd "$here/../../cmake" && pwd)/mingw-w64.cmake
jobs=${VELMORA_JOBS:-2}

mkdir -p "$work"
cd "$work"

# Debian's source of one package, unpacked with Debian's patches applied.
source_of() {
  local package=$1
  if [ ! -d "$package" ]; then
    apt-get source --download-only "$package" >/dev/null
    dpkg-source -x "$package"_*.dsc "$package" >/dev/null
  fi
}

# Configures, builds and installs one CMake project for Windows. The folders
# go by their real paths: Qt refuses a build folder reached through a symbolic
# link, and a build resumed under another path would be a build anew.
build() {
  local name=$1 source tree
  source=$(realpath "$2")
  tree=$(realpath -m "build-$name")
  shift 2
  cmake -S "$source" -B "$tree" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -Wno-dev "$@" >"build-$name.log"
  cmake --build "$tree" --parallel "$jobs" >>"build-$name.log"
  cmake --install "$tree" >>"build-$name.log"
}

source_of libjpeg-turbo
build libjpeg libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF

build googletest /usr/src/googletest

source_of benchmark
# Debian's patch stops it from reading the version from git; 0.0.0 makes it
# take the project's own.
build benchmark benchmark -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DGIT_VERSION=0.0.0

source_of qt6-base
for patch in "$here"/qt-*.patch; do
  [ -e "$patch" ] || continue
  patch --reverse --dry-run --force -p1 -d qt6-base <"$patch" >/dev/null ||
    patch --batch -p1 -d qt6-base <"$patch" >/dev/null
done
# Qt's code generators come from the host's Qt of the same version.
build qt qt6-base -C "$here/qt.cmake" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
