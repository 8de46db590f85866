#!/usr/bin/env bash
# Installs every Debian 12 package Houndtown needs to build, test and run. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev
  libsdl2-dev libimgui-dev libglew-dev libepoxy-dev libgl-dev libstb-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  clang libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core
  libegl-mesa0 libegl-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { echo "install-deps: all packages present"; exit 0; }

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${#missing[@]} packages: ${missing[*]}"
echo "install-deps: updating the package lists"
"${sudo_cmd[@]}" apt-get update -q
echo "install-deps: downloading and installing (this can take a few minutes)"
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "install-deps: installed ${missing[*]}"
