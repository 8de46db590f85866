#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for a bounded time on its corpus in
# fuzz/corpus/<target>. New inputs go to build/fuzz/found/<target>, not into the repository;
# a crash, leak or time-out leaves its input in build/fuzz/artifacts/ and fails the run.
#   bash scripts/fuzz.sh [seconds per target, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
targets=(SceneLoaderFuzz ScriptFuzz PreferenceStoreFuzz RemoteConfigFuzz PromotionFeedFuzz)
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"
mkdir -p build/fuzz/artifacts
for target in "${targets[@]}"; do
  found="build/fuzz/found/$target"
  mkdir -p "$found"
  echo "fuzz: $target for $seconds s"
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$target-" \
    "$found" "fuzz/corpus/$target" >"build/fuzz/$target.log" 2>&1 || status=$?
  grep -E "^Done" "build/fuzz/$target.log" || true
  if [ "${status:-0}" -ne 0 ] || compgen -G "build/fuzz/artifacts/$target-*" >/dev/null; then
    tail -40 "build/fuzz/$target.log"
    echo "fuzz: $target failed; its input is in build/fuzz/artifacts/"
    exit 1
  fi
done
echo "fuzz: every target ran $seconds s without a fault"
