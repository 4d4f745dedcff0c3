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
# Debian's own compiler and linker flags for packages, with every hardening
# feature (fortified functions, stack protector, read-only relocations
# bound at start).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags=$(dpkg-buildflags --get CFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="$cppflags $cflags" \
  -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DTINTARO_UPDATE_URL= \
  -DTINTARO_BUILD_TESTS=OFF -DTINTARO_BUILD_BENCH=OFF -DTINTARO_BUILD_FUZZ=OFF >&2
cmake --build "$build" >&2
# Only the new package is left in the tree, so that its name is certain.
rm -f "$build"/tintaro_*.deb
(cd "$build" && cpack -G DEB >&2)
package=$(ls "$build"/tintaro_*.deb)
realpath "$package"
