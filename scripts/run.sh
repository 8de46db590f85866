#!/usr/bin/env bash
# Builds the release preset and starts the game; arguments go to houndtown.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target houndtown >/dev/null
exec build/release/houndtown "$@"
