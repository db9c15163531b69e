#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program, every test and the fuzz targets into build-asan/ with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole
# suite there (scripts/fuzz.sh then runs the fuzz targets of the same build).
# Any report ends the test program that made it, so the test fails. Qt and the
# system libraries are not instrumented, but their allocations are watched:
# leak detection stays on (it has nothing to report from Qt or fontconfig on
# the offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."

# The build runs the tests' discovery and the picture drawing tool, so the
# options hold for it as well as for the tests.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1

cmake -S . -B build-asan -G Ninja -DVELMORA_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-asan
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j2
