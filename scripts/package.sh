#!/usr/bin/env bash
# Builds the Debian package: a Release tree in build-package/ installed under
# /usr, without the version check (an installed package is updated by the
# package manager, and a distribution's programs do not contact the network
# unasked), packed by CPack. Prints the package's path last.
#
#   scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-package}
scripts/install-deps.sh >&2
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DTINTARO_UPDATE_URL= \
  -DTINTARO_BUILD_TESTS=OFF -DTINTARO_BUILD_BENCH=OFF -DTINTARO_BUILD_FUZZ=OFF >&2
cmake --build "$build" >&2
# Only the new package is left in the tree, so that its name is certain.
rm -f "$build"/tintaro_*.deb
(cd "$build" && cpack -G DEB >&2)
package=$(ls "$build"/tintaro_*.deb)
realpath "$package"
