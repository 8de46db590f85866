#!/usr/bin/env bash
# Runs every libFuzzer target of the sanitizer build for a bounded time on its corpus in
# fuzz/corpus/<target>, one target per core. New inputs go to build/asan/fuzz-found/<target>,
# not into the repository; a crash, leak or time-out leaves its input in
# build/asan/fuzz-artifacts/ and fails the run.
#   bash scripts/fuzz.sh [seconds per target, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
targets=(SceneLoaderFuzz ScriptFuzz PreferenceStoreFuzz RemoteConfigFuzz PromotionFeedFuzz)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target "${targets[@]}"
out=build/asan
mkdir -p "$out/fuzz-artifacts"
fuzz_one() {
  local target="$1" found="$out/fuzz-found/$1" status=0
  mkdir -p "$found"
  "$out/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/fuzz-artifacts/$target-" \
    "$found" "fuzz/corpus/$target" >"$out/fuzz-$target.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || compgen -G "$out/fuzz-artifacts/$target-*" >/dev/null; then
    tail -40 "$out/fuzz-$target.log"
    echo "fuzz: $target failed; its input is in $out/fuzz-artifacts/"
    return 1
  fi
  echo "fuzz: $target: $(grep -E "^Done" "$out/fuzz-$target.log" || echo done)"
}
echo "fuzz: ${#targets[@]} targets for $seconds s each, $(nproc) at a time"
failed=0
running=0
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  running=$((running + 1))
  if ((running >= $(nproc))); then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done
if ((failed)); then exit 1; fi
echo "fuzz: every target ran $seconds s without a fault"
