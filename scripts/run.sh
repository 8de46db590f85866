#!/usr/bin/env bash
# Builds the release preset and starts the game; arguments go to houndtown. Each step says
# what it is doing, so a first run (packages, a full build) is never a silent minute.
set -euo pipefail
cd "$(dirname "$0")/.."
step() { echo "run.sh: $*"; }
step "checking the Debian packages the game needs"
bash scripts/install-deps.sh
step "configuring the release build (build/release)"
cmake --preset release
step "building houndtown ($(nproc) jobs; the first build takes a few minutes)"
cmake --build --preset release -j "$(nproc)" --target houndtown
step "starting houndtown $*"
exec build/release/houndtown "$@"
