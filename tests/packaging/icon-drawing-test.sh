#!/usr/bin/env bash
# The committed button image and scalable icon are what tools/make_icon.py
# draws: neither was edited by hand nor left behind a change of the drawing.
# Exits 77, "skipped", without python3.
#   icon-drawing-test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
if ! command -v python3 >/dev/null; then
  echo "skipped: python3 is not installed"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-icon.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$source_dir/tools/make_icon.py" "$work/icon.tiff" --svg "$work/icon.svg" || exit 1
failed=0
cmp "$work/icon.tiff" "$source_dir/resources/icon.tiff" || failed=1
cmp "$work/icon.svg" "$source_dir/resources/icons/org.example.tintaro.Panel.svg" || failed=1
[ $failed -eq 0 ] && echo "resources/icon.tiff and the scalable icon are tools/make_icon.py's drawing"
exit $failed
