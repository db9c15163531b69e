#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each fuzz target of the checked build (build-asan/, made by
# scripts/sanitize.sh: clang, AddressSanitizer and UndefinedBehaviorSanitizer;
# built here when missing) for a bounded time on its seeds (the pictures
# velmora-fuzz-seeds makes, the texts in fuzz/corpus/). Fails when any target
# reports a crash, a sanitizer finding, a leak, a hang or a broken promise;
# the input that did it is kept in build-asan/fuzz/findings/.
#
#   scripts/fuzz.sh [seconds per target, 7 unless given]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-7}
out=$PWD/build-asan/fuzz
export UBSAN_OPTIONS=print_stacktrace=1

cmake -S . -B build-asan -G Ninja -DVELMORA_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-asan --target fuzz-targets
"$out/velmora-fuzz-seeds" "$out/seeds"

# Headers that claim a huge picture are refused before anything is allocated
# for it: their run allows no allocation over 1 MB.
for huge in bitmap/huge.bmp jpeg/huge.jpg; do
  target=velmora-fuzz-${huge%%/*}
  if ! "$out/$target" -malloc_limit_mb=1 "$out/seeds/$huge" >"$out/huge.log" 2>&1; then
    tail -n 40 "$out/huge.log"
    echo "fuzz: $huge made $target allocate before refusing it" >&2
    exit 1
  fi
done
echo "fuzz: huge.bmp and huge.jpg refused before allocating"

# target and the folder of its seeds (absolute: the targets work in a scratch folder)
targets=(
  "integers $PWD/fuzz/corpus/integers"
  "firstline $PWD/fuzz/corpus/lines"
  "lines $PWD/fuzz/corpus/lines"
  "trainer $PWD/fuzz/corpus/trainer"
  "testrun $PWD/fuzz/corpus/testrun"
  "bitmap $out/seeds/bitmap"
  "jpeg $out/seeds/jpeg"
  "cursor $out/seeds/cursor"
)

# A hang shows as a timeout of one input after 10 s.
mkdir -p "$out/findings" "$out/logs"
failed=()
for entry in "${targets[@]}"; do
  read -r name seeds <<<"$entry"
  corpus=$out/corpus/$name  # grows from run to run; the seeds stay as they are
  log=$out/logs/$name.log
  mkdir -p "$corpus"
  if "$out/velmora-fuzz-$name" -max_total_time="$seconds" -timeout=10 \
      -artifact_prefix="$out/findings/$name-" "$corpus" "$seeds" >"$log" 2>&1; then
    echo "fuzz $name: $(grep -o 'Done [0-9]* runs' "$log" | tail -1) in ${seconds} s"
  else
    tail -n 60 "$log"
    echo "fuzz $name: FAILED (log $log)"
    failed+=("$name")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "Fuzz targets with findings: ${failed[*]}" >&2; exit 1; }
