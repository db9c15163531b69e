#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Velmora for 64-bit Windows on this Debian machine and tests it here:
# MinGW-w64 cross-compiles the program, the course tools and the whole test
# suite against a static Qt built from Debian's own source, and wine runs the
# tests under a Russian locale (the window tests with the Windows platform
# plugin in a virtual display). Then Velmora.exe is started on the demo course
# until its main window shows (build-windows/velmora.png is a screenshot), and
# a portable zip is packed: build-windows/Velmora-windows.zip.
#
# The libraries (Qt, libjpeg, GoogleTest, Google Benchmark) are built once per
# machine into a cache outside the clone, named after their versions and the
# recipe in scripts/windows/: $VELMORA_CACHE, by default /var/cache/velmora
# (or ~/.cache/velmora when that is not writable). The first run spends most
# of its time there.
#   scripts/windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$root/build-windows
triple=x86_64-w64-mingw32

if [ -z "${VELMORA_WINDOWS_INSIDE:-}" ]; then
  scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine wine64 googletest dpkg-dev nasm patch \
    cmake ninja-build qt6-base-dev qt6-base-dev-tools libjpeg-dev libbenchmark-dev locales \
    xvfb xauth xdotool imagemagick

  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)

  # Debian's sources are fetched with apt-get source, which needs deb-src
  # lines for the suites the machine installs from.
  if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base'; then
    echo "Adding deb-src lines for Debian's sources"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${sudo[@]}" tee /etc/apt/sources.list.d/velmora-deb-src.sources >/dev/null
    else
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
        "${sudo[@]}" tee /etc/apt/sources.list.d/velmora-deb-src.list >/dev/null
    fi
    "${sudo[@]}" apt-get update -qq
  fi

  # The program's home is a Russian Windows: wine takes its code page and
  # language from the Unix locale.
  if ! locale -a | grep -qi '^ru_RU\.utf-\?8$'; then
    "${sudo[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
  fi

  # The library cache, named after every version that goes into it.
  version() { dpkg-query -W -f='${Version}' "$1"; }
  recipe=$(cat scripts/windows/build-libs.sh scripts/windows/qt.cmake $(find scripts/windows -name 'qt-*.patch' | sort) \
    cmake/mingw-w64.cmake | sha1sum | cut -c1-10)
  key="qt$(version qt6-base-dev)-jpeg$(version libjpeg-dev)-gtest$(version googletest)"
  key+="-bench$(version libbenchmark-dev)-gcc$(version g++-mingw-w64-x86-64-posix)-$recipe"
  cache=${VELMORA_CACHE:-/var/cache/velmora}
  mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ] || cache=${XDG_CACHE_HOME:-$HOME/.cache}/velmora
  export VELMORA_MINGW_PREFIX=$cache/mingw-${key//[:~+]/_}
  if [ ! -f "$VELMORA_MINGW_PREFIX/built" ]; then
    echo "Building Qt, libjpeg, GoogleTest and Google Benchmark for Windows into $VELMORA_MINGW_PREFIX"
    echo "(once per machine; about 20 minutes on two cores)"
    started=$SECONDS
    rm -rf "$VELMORA_MINGW_PREFIX"
    # An interrupted build resumes in its own work folder; one of other
    # versions or another recipe is removed, as its build trees would keep
    # the options they were configured with.
    work=$VELMORA_MINGW_PREFIX.work
    for stale in "$cache"/*.work; do [ "$stale" = "$work" ] || rm -rf "$stale"; done
    scripts/windows/build-libs.sh "$VELMORA_MINGW_PREFIX" "$work"
    rm -rf "$work"
    touch "$VELMORA_MINGW_PREFIX/built"
    echo "Libraries built in $((SECONDS - started)) s"
  fi

  export VELMORA_WINDOWS_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

# Wine: a prefix of its own beside the build, quiet, in Russian. One
# wineserver runs for the whole run with wine's own services started here, on
# /dev/null: started by the first test instead, they would hold its output
# open and ctest would wait for them. Each program then also starts fast.
export WINEPREFIX=$out/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=ru_RU.UTF-8
# The static Qt has only its Windows platform, and wine hands the programs the
# Unix environment: a platform named there would stop every one of them.
unset QT_QPA_PLATFORM
mkdir -p "$WINEPREFIX"
wineserver --persistent </dev/null >/dev/null 2>&1
trap 'wineserver --kill 2>/dev/null || true' EXIT
[ -f "$WINEPREFIX/system.reg" ] || echo "Creating the wine prefix"
wineboot --init </dev/null >/dev/null 2>&1
# No window manager runs in the virtual display: wine places, sizes and
# maximises the windows itself, as Windows does, instead of waiting for one to
# answer each time a window is shown or hidden.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1

# Wine's desktop is held open for the whole run by a program of its own, away
# from the output of the build's and ctest's commands (see
# scripts/windows/holddesktop.c).
$triple-gcc -O2 -o "$out/holddesktop.exe" scripts/windows/holddesktop.c
wine "$out/holddesktop.exe" </dev/null >"$out/holddesktop.log" 2>&1 &
for _ in $(seq 300); do grep -q "^open" "$out/holddesktop.log" && break; sleep 0.1; done
grep -q "^open" "$out/holddesktop.log" || { echo "Wine's desktop did not open." >&2; exit 1; }

# At -O2, as Qt itself is built: -O3 compiles a tenth longer for nothing a
# pupil would notice.
cmake -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_PREFIX_PATH="$VELMORA_MINGW_PREFIX" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine
cmake --build "$out/build"
# Now and then wine fails to start a program at all: the test "fails" in a
# hundredth of a second without a line of output (once in several thousand
# starts here). A failed test is run once more, its first failure left in the
# log; one that fails twice fails the run.
ctest --test-dir "$out/build" --output-on-failure -j2 --timeout 300 --repeat until-pass:2

# The program itself on the demo course: the splash, then the main window.
echo "Starting Velmora.exe on the demo course"
(cd "$out/build/demo" && exec wine "$out/build/Velmora.exe") </dev/null >/dev/null 2>&1 &
program=$!
shown=
for _ in $(seq 300); do
  if xdotool search --onlyvisible --name '^Тригонометрия$' >/dev/null 2>&1; then shown=1; break; fi
  sleep 0.1
done
[ -n "$shown" ] || { echo "The main window of Velmora.exe did not appear." >&2; exit 1; }
sleep 1
import -window root "$out/velmora.png"
kill "$program" 2>/dev/null || true
echo "The main window showed: $out/velmora.png"

# The portable zip: the program, the demo course, how to start it and the
# licences of the program and of the course.
package=$out/Velmora
rm -rf "$package" "$out/Velmora-windows.zip"
mkdir -p "$package"
$triple-strip -o "$package/Velmora.exe" "$out/build/Velmora.exe"
cp -r "$out/build/demo/data" "$package/"
# UTF-8 with a byte-order mark and CR LF line ends, as Notepad reads it best.
for text in scripts/windows/README.txt:README.txt COPYING:COPYING.txt course/source/LICENSE:COURSE-LICENSE.txt; do
  { printf '\xEF\xBB\xBF'; sed 's/$/\r/' "${text%%:*}"; } >"$package/${text#*:}"
done
(cd "$out" && cmake -E tar cf Velmora-windows.zip --format=zip Velmora)
echo "Portable zip: $out/Velmora-windows.zip"
