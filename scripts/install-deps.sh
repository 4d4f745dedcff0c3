#!/usr/bin/env bash
# Installs the Debian packages that building, testing and fuzzing need.
# Idempotent and quick when everything is already there: apt is only
# touched when a package is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries of the picker and its platform layer
  libplist-dev libplist-utils libcurl4-openssl-dev libtiff-dev
  libpugixml-dev libcpp-httplib-dev zlib1g-dev
  # the Qt host
  qt6-base-dev qt6-tools-dev libqt6opengl6-dev qt6-image-formats-plugins
  libqt6uitools6 libgl-dev
  # running the panel without a display
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "install-deps: missing packages (${missing[*]}) and no sudo to install them" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
