#!/usr/bin/env bash
# Builds the sanitizer preset (clang, address and undefined-behaviour sanitizers) and runs every
# test suite (unit, scenario and script tests) under it, as CI does.
#   bash scripts/test.sh [preset, default asan]    e.g. `debug` for a quicker build without them
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
preset="${1:-asan}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
