#!/usr/bin/env bash
# Random player input over every screen under the address and undefined sanitizers.
#   bash scripts/monkey.sh [runs, default 10] [seconds per run, default 60] [first seed, default 1]
# CI runs the default (about ten minutes of play); an hour on demand: bash scripts/monkey.sh 60.
# A failing run is replayed alone with: build/asan/tools/monkey/monkey --seed N --runs 1
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
seconds="${2:-60}"
seed="${3:-1}"
cmake --preset asan
cmake --build --preset asan -j "$(nproc)" --target monkey
log="build/asan/monkey.log"
echo "monkey: $runs runs of $seconds s from seed $seed (actions in $log)"
ASAN_OPTIONS=detect_leaks=1 build/asan/tools/monkey/monkey --seed "$seed" --runs "$runs" \
  --seconds "$seconds" >"$log" 2>&1 || { tail -40 "$log"; echo "monkey: a run failed"; exit 1; }
grep -E "^run [0-9]+: [0-9]+ actions" "$log"
tail -1 "$log"
