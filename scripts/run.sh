#!/usr/bin/env bash
# Installs what the build needs, builds into build/, names a few colours with
# the command-line tool, then opens the colour panel on the Tintaro page (or,
# without a display, writes a screenshot of it).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build

echo "== tintaro name '#ff8000' '#123456' 0,128,128 '#FAEBD7'"
build/bin/tintaro name '#ff8000' '#123456' 0,128,128 '#FAEBD7'

if [ -x build/bin/tintaro-panel ]; then
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "== opening the colour panel on the Tintaro page"
    exec build/bin/tintaro-panel --pickers build/pickers --page Tintaro "$@"
  else
    shot="$PWD/build/tintaro-page.png"
    echo "== no display here: writing a screenshot of the Tintaro page instead"
    QT_QPA_PLATFORM=offscreen build/bin/tintaro-panel --pickers build/pickers --page Tintaro \
      --color '#ff8000' --screenshot "$shot" "$@"
    echo "screenshot of the page: $shot"
  fi
fi
