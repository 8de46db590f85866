#!/usr/bin/env bash
# Random player input over every screen under the address and undefined sanitizers, one monkey
# per core.
#   bash scripts/monkey.sh [runs, default 100] [seconds per run, default 60] [first seed, default 1]
# A run's seconds are game time, which the headless game plays faster than real time: a
# one-minute run takes about four seconds of a core on this build. CI runs the default (a few
# minutes on two cores); about an hour on two cores: bash scripts/monkey.sh 1700.
# A failing run k is replayed alone with: build/asan/tools/monkey/monkey --seed S --first-run k --runs 1
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-100}"
seconds="${2:-60}"
seed="${3:-1}"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target monkey
jobs="$(nproc)"
((jobs > runs)) && jobs="$runs"
echo "monkey: $runs runs of $seconds s from seed $seed, $jobs at a time (actions in build/asan/monkey-*.log)"
# Monkey j plays runs j, j + jobs, j + 2 jobs, ...: run k keeps seed + k and scene k whichever
# monkey plays it.
rm -f build/asan/monkey-*.log
pids=()
for ((j = 0; j < jobs; j++)); do
  (
    for ((run = j; run < runs; run += jobs)); do
      ASAN_OPTIONS=detect_leaks=1 build/asan/tools/monkey/monkey --seed "$seed" --first-run "$run" \
        --runs 1 --seconds "$seconds" >>"build/asan/monkey-$j.log" 2>&1 || {
        echo "monkey: run $run failed"; tail -40 "build/asan/monkey-$j.log"; exit 1; }
    done
  ) &
  pids+=("$!")
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
grep -hE "^run [0-9]+: [0-9]+ actions" build/asan/monkey-*.log | sort -n -k2 || true
if ((failed)); then echo "monkey: a run failed"; exit 1; fi
echo "monkey: $runs runs ended"
