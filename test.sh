#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds everything into build/ and runs every test;
# builds the Debian package and tests the installed program from it;
# then runs the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/) and fuzzes every reader of outside
# input for a few seconds each (the same build), takes the picture tour: the real
# program in a virtual display, driven through every window; and last builds
# the program for Windows and runs the whole suite again there, under wine
# (build-windows/, see scripts/windows.sh). Any failure or report fails it.
# Each phase says when it starts and how long it took; the times of all of
# them are listed at the end, also when one fails.
set -euo pipefail
cd "$(dirname "$0")"

timings=()
phase() {
  local name=$1 started=$SECONDS
  shift
  echo "=== $name: started $(date +%H:%M:%S)"
  "$@"
  timings+=("$(printf '%-26s %5d s' "$name" $((SECONDS - started)))")
}
summary() {
  local status=$?
  echo "=== phases (${SECONDS} s in all):"
  printf '  %s\n' "${timings[@]}"
  [ "$status" -eq 0 ] || echo "=== failed in the phase after the last one listed"
}
trap summary EXIT

phase "set-up" scripts/install-deps.sh
phase "build" eval 'cmake -S . -B build -G Ninja >/dev/null && cmake --build build'
phase "tests" env QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j2
phase "package test" scripts/package-test.sh
phase "sanitized build and tests" scripts/sanitize.sh
phase "fuzzing" scripts/fuzz.sh 7
phase "picture tour" scripts/tour.sh build/tour
phase "Windows" scripts/windows.sh
