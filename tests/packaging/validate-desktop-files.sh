#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo as the desktop's own tools
# read them: desktop-file-validate must say nothing at all (not even a hint),
# appstreamcli must find no error and no warning (notes at the "info" level,
# such as a home page on plain http, are allowed). Exits 77, "skipped", when
# a validator is not installed.
#   validate-desktop-files.sh DESKTOP_ENTRY METAINFO
set -uo pipefail
desktop=$1
metainfo=$2

missing=()
command -v desktop-file-validate >/dev/null || missing+=("desktop-file-validate (package desktop-file-utils)")
command -v appstreamcli >/dev/null || missing+=("appstreamcli (package appstream)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: not installed: ${missing[*]}"
  exit 77
fi

failed=0
said=$(desktop-file-validate "$desktop" 2>&1)
status=$?
echo "desktop-file-validate $desktop: status $status"
[ -n "$said" ] && echo "$said"
if [ $status -ne 0 ] || [ -n "$said" ]; then
  failed=1
fi

said=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1)
status=$?
echo "appstreamcli validate --no-net $metainfo: status $status"
echo "$said"
if [ $status -ne 0 ] || grep -Eq '^[EW]: ' <<<"$said"; then
  failed=1
fi
exit $failed
