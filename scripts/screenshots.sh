#!/usr/bin/env bash
# Remakes docs/screenshots/*.png: builds the release preset and plays a new player's first
# session (tests/scripts/windowed_screens.hts) in a 1280x720 window under a virtual display,
# checks them (tests/tools/PngCheck.cpp) and copies every screen it saved. Run it after
# changing how the game looks.
#   bash scripts/screenshots.sh [JOBS, default nproc]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-$(nproc)}"
step() { echo "screenshots.sh: $*"; }
step "configuring and building the release preset"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target houndtown png_check
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
step "playing tests/scripts/windowed_screens.hts in the window (data in $data)"
if ! xvfb-run -a -s "-screen 0 1280x720x24" build/release/houndtown --windowed \
    --script tests/scripts/windowed_screens.hts --data-dir "$data" >"$data/transcript.txt" \
    2>"$data/stderr.txt"; then
  tail -n 20 "$data/transcript.txt"
  grep -v '^\[' "$data/stderr.txt" | tail -n 5
  step "the script failed; docs/screenshots is unchanged"
  exit 1
fi
step "checking every screenshot shows something"
if ! build/release/tests/png_check --transcript "$data/transcript.txt" "$data" 1280 720; then
  step "a screenshot is blank; docs/screenshots is unchanged"
  exit 1
fi
mkdir -p docs/screenshots
cp "$data"/screens/*.png docs/screenshots/
step "saved $(ls "$data"/screens/*.png | wc -l) screenshots in docs/screenshots:"
ls docs/screenshots
