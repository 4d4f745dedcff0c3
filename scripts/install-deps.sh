#!/usr/bin/env bash
# Installs the Debian packages that building, testing and fuzzing need.
# Idempotent and quick when everything is already there: apt is only
# touched when a package is missing. It says one line per step; the
# package manager's own output goes to a log that is shown only when a
# step fails.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries of the picker and its platform layer
  libcurl4-openssl-dev libtiff-dev libpugixml-dev libicu-dev
  # tests: plistutil writes the binary golden property list; zlib for the
  # loopback server's compressed answers; OpenSSL for a TLS server with a
  # self-signed certificate, and the certificates a fetch trusts
  libplist-utils zlib1g-dev libssl-dev ca-certificates
  # the Qt host
  qt6-base-dev qt6-tools-dev libqt6opengl6-dev qt6-image-formats-plugins
  libqt6uitools6 libgl-dev
  # the screen-colour tests, which need a real X server
  xvfb xauth
  # the installed tool's tests: its manual page rendered, its zsh and fish
  # completions read by their shells, and each shell's completion typed
  # into in tmux
  man-db zsh fish tmux
  # the screen-pick tests: a private session bus, an X server with a known
  # root colour and synthetic clicks
  dbus-daemon x11-xserver-utils xdotool
  # the accessibility test: the accessibility bus and a real client of it
  # (pyatspi, for Debian's own python3)
  at-spi2-core python3-pyatspi
  # the desktop files: the sized icons drawn from the SVG (rsvg-convert), the
  # compressed changelog, and their checks (desktop-file-validate,
  # appstreamcli, dpkg-parsechangelog, lintian; python3 redraws the icons)
  librsvg2-bin gzip desktop-file-utils appstream dpkg-dev lintian python3
  # the X11 pick mode holds the pointer and the keyboard through xcb; its
  # test clicks through XTEST the moment the pick holds the pointer
  libxcb1-dev libxcb-xtest0-dev
  # bench/pick-window.sh: peak memory of a whole process (GNU time)
  time
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages are installed"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "install-deps: missing packages (${missing[*]}) and no sudo to install them" >&2
    exit 1
  fi
fi

log=$(mktemp "${TMPDIR:-/tmp}/tintaro-install-deps.XXXXXX")
# Runs one step with its output in the log; on failure shows the log.
step() {
  local what=$1
  shift
  echo "install-deps: $what"
  if ! "$@" >>"$log" 2>&1; then
    echo "install-deps: failed while $what; the package manager said:" >&2
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
}

step "updating the package lists" $sudo env DEBIAN_FRONTEND=noninteractive apt-get update
step "installing ${missing[*]}" \
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
rm -f "$log"
