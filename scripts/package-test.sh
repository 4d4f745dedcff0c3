#!/usr/bin/env bash
# Builds the Debian package and tries it as a newcomer would: lintian and the
# desktop validators on it, then, in a fresh minimal Debian 12 root made for
# the purpose (with this machine's Debian package sources), an install with
# apt-get, the programs run as installed, and a purge that must leave nothing
# of the package behind. Making the root needs root rights: without them, or
# where the root cannot be made, that part is skipped with a message.
#
#   scripts/package-test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

fail() { echo "package-test: $*" >&2; exit 1; }

deb=$(scripts/package.sh "$@" | tail -n1)
[ -f "$deb" ] || fail "scripts/package.sh made no package"
echo "=== package: $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

echo "=== lintian --fail-on error,warning"
# lintian notes that it runs as root; that is CI's choice, not the package's.
lintian --fail-on error,warning --info "$deb" 2> >(grep -v 'running with root privileges' >&2)
echo "lintian: clean"

unpacked=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-unpacked.XXXXXX")
root=""
cleanup() {
  rm -rf "$unpacked"
  if [ -n "$root" ]; then
    for mounted in "$root/proc" "$root/dev/pts"; do
      mountpoint -q "$mounted" 2>/dev/null && umount -l "$mounted"
    done
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$unpacked"

echo "=== the name lists and their index"
for list in resources/names/LISTS resources/names/*.plist; do
  [ -f "$unpacked/usr/share/tintaro/names/$(basename "$list")" ] || fail "the package holds no $(basename "$list")"
done
echo "name lists: $(ls "$unpacked/usr/share/tintaro/names" | wc -l) files in /usr/share/tintaro/names"

echo "=== desktop-file-validate"
shopt -s nullglob
desktop=("$unpacked"/usr/share/applications/*.desktop)
[ ${#desktop[@]} -eq 1 ] || fail "the package holds ${#desktop[@]} desktop entries, not one"
said=$(desktop-file-validate "${desktop[@]}" 2>&1) || fail "desktop-file-validate failed: $said"
[ -z "$said" ] || fail "desktop-file-validate has something to say: $said"
echo "desktop-file-validate: $(basename "${desktop[0]}") clean"

echo "=== appstreamcli validate --no-net"
metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] || fail "the package holds ${#metainfo[@]} metainfo files, not one"
said=$(appstreamcli validate --no-net --no-color "${metainfo[@]}" 2>&1) || fail "appstreamcli validate failed: $said"
echo "$said"
if grep -qE '^(E|W):' <<<"$said"; then fail "appstreamcli reports errors or warnings"; fi

if [ "$(id -u)" -ne 0 ]; then
  echo "=== skipped: installing into a fresh Debian root needs root rights"
  exit 0
fi

# This machine's Debian sources for the release the package is built on.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
mapfile -t sources < <(apt-cache policy | awk -v release="$codename" '
  /^ *[0-9]+ (http|https|file):/ {
    split($3, part, "/");
    if (part[1] == release || index(part[1], release "-") == 1) print "deb " $2 " " part[1] " " part[2]
  }' | sort -u)
[ ${#sources[@]} -gt 0 ] || fail "no Debian package source for $codename on this machine"
mirror=$(printf '%s\n' "${sources[@]}" | awk -v release="$codename" '$3 == release {print $2; exit}')
[ -n "$mirror" ] || fail "no source of $codename itself among: ${sources[*]}"

root=$(mktemp -d /var/tmp/tintaro-root.XXXXXX)
echo "=== a fresh $codename root in $root (debootstrap --variant=minbase, $mirror)"
if ! debootstrap --variant=minbase "$codename" "$root" "$mirror" >"$root.log" 2>&1; then
  echo "=== skipped: the root cannot be made here; debootstrap said:"
  tail -n 5 "$root.log"
  rm -f "$root.log"
  exit 0
fi
rm -f "$root.log"
printf '%s\n' "${sources[@]}" >"$root/etc/apt/sources.list"
mount -t proc proc "$root/proc" 2>/dev/null || echo "(no /proc in the root: continuing without)"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }

package_file=$(basename "$deb")
cp "$deb" "$root/tmp/$package_file"
echo "=== apt-get install ./$package_file"
# apt's own output is kept in a log, shown when a step fails.
apt_log="$unpacked/apt.log"
apt_in_root() { in_root "$@" >>"$apt_log" 2>&1 || { cat "$apt_log" >&2; fail "failed in the root: $*"; }; }
apt_in_root apt-get update
apt_in_root sh -c "cd /tmp && apt-get install -y ./$package_file"
grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$apt_log" | tail -n 1
in_root dpkg-query -L tintaro | sort >"$unpacked/installed.list"
echo "installed $(wc -l <"$unpacked/installed.list") paths"

echo "=== tintaro name '#ff8000'"
named=$(in_root tintaro name '#ff8000')
echo "$named"
[ "$named" = "$(printf '#ff8000\tDarkOrange\t#ff8c00\t99')" ] || fail "the installed tool named #ff8000 otherwise"

echo "=== tintaro name --names xkcd '#ff8000'"
named=$(in_root tintaro name --names xkcd '#ff8000')
echo "$named"
[ "$named" = "$(printf '#ff8000\tpumpkin orange\t#fb7d07\t97')" ] || fail "the installed tool did not name from the installed list"
# Every list of the index, and the shipped table first.
lists=$(in_root tintaro names | tail -n +2 | wc -l)
[ "$lists" -eq $(( $(grep -c -v '^#' resources/names/LISTS) + 1 )) ] || fail "the installed tool lists $lists name lists"

echo "=== tintaro-panel --version, with no display"
in_root tintaro-panel --version || fail "tintaro-panel --version failed without a display"

echo "=== QT_QPA_PLATFORM=offscreen tintaro-panel --page Tintaro --screenshot"
in_root env QT_QPA_PLATFORM=offscreen tintaro-panel --page Tintaro --color '#ff8000' --screenshot /tmp/page.png \
  2> >(grep -v -e 'XDG_RUNTIME_DIR not set' -e 'propagateSizeHints' >&2) || fail "the installed panel did not show its Tintaro page"
[ -s "$root/tmp/page.png" ] || fail "the installed panel wrote no screenshot"
cp "$root/tmp/page.png" "$(dirname "$deb")/installed-page.png"
echo "screenshot: $(dirname "$deb")/installed-page.png"

echo "=== man -w tintaro tintaro-panel"
apt_in_root apt-get install -y --no-install-recommends man-db
in_root man -w tintaro tintaro-panel || fail "man does not find the manual pages"

echo "=== apt-get purge tintaro"
apt_in_root apt-get purge -y tintaro
left=()
while IFS= read -r path; do
  [ -n "$path" ] && [ "$path" != "/." ] || continue
  if [ -L "$root$path" ] || [ -f "$root$path" ]; then
    left+=("$path")
  elif [ -d "$root$path" ] && [[ "$path" == *tintaro* ]]; then
    left+=("$path/")
  fi
done <"$unpacked/installed.list"
if in_root dpkg-query -W -f='${Status}' tintaro 2>/dev/null | grep -q .; then left+=("(dpkg still knows the package)"); fi
[ ${#left[@]} -eq 0 ] || fail "the purge left: ${left[*]}"
echo "purge: nothing of the package is left"
