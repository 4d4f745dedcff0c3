#!/usr/bin/env bash
# Installs what the build needs, builds what it runs into build/ (the colour
# panel, the command-line tool and the picker bundle; not the tests or the
# benchmarks), names a few colours with the command-line tool, then opens
# the colour panel on the Tintaro page (or, without a display, writes a
# screenshot of it).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(tintaro Tintaro tintaro_bundle_resources)
if cmake --build build --target help | grep -q '^tintaro-panel:'; then
  targets+=(tintaro-panel)
fi
cmake --build build --target "${targets[@]}"

echo "== tintaro name '#ff8000' '#123456' 0,128,128 '#FAEBD7'"
build/bin/tintaro name '#ff8000' '#123456' 0,128,128 '#FAEBD7'

update_url=$(sed -n 's/^TINTARO_UPDATE_URL:STRING=//p' build/CMakeCache.txt)
if [ -n "$update_url" ]; then
  echo "== showing the page asks $update_url for a newer version"
  echo "   (configure with -DTINTARO_UPDATE_URL= for a build without that check)"
else
  echo "== this build has no version check: the page fetches nothing"
fi

# The offscreen platform's notes on a correct run (no size hints, no
# runtime folder) are no news to anyone: everything else it says is shown.
quiet_offscreen() {
  grep -v -e 'This plugin does not support propagateSizeHints()' \
    -e 'QStandardPaths: XDG_RUNTIME_DIR not set' >&2 || true
}

if [ -x build/bin/tintaro-panel ]; then
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "== opening the colour panel on the Tintaro page"
    exec build/bin/tintaro-panel --pickers build/pickers --page Tintaro "$@"
  else
    shot="$PWD/build/tintaro-page.png"
    echo "== no display here: writing a screenshot of the Tintaro page instead"
    { QT_QPA_PLATFORM=offscreen build/bin/tintaro-panel --pickers build/pickers --page Tintaro \
      --color '#ff8000' --screenshot "$shot" "$@" 2>&1 >&3 | quiet_offscreen; } 3>&1
    echo "screenshot of the page: $shot"
  fi
fi
