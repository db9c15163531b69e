#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds everything into build/ and runs every test;
# builds the Debian package and tests the installed program from it;
# then runs the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/) and fuzzes every reader of outside
# input for a few seconds each (build-fuzz/), takes the picture tour: the real
# program in a virtual display, driven through every window; and last builds
# the program for Windows and runs the whole suite again there, under wine
# (build-windows/, see scripts/windows.sh). Any failure or report fails it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j2
scripts/package-test.sh

scripts/sanitize.sh
scripts/fuzz.sh 7
scripts/tour.sh build/tour
scripts/windows.sh
