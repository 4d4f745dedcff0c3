#!/usr/bin/env bash
# Runs the colour panel as a screen reader meets it, then a command beside it.
#
#   run-panel-under-atspi.sh PANEL_PROGRAM -- COMMAND [ARG...]
#
# Within a private session bus of its own: the accessibility bus
# (at-spi-bus-launcher), an X server (Xvfb), the window manager named by
# TINTARO_ATSPI_WINDOW_MANAGER if any, and the panel with Qt's
# accessibility bridge on, started on #ff8000 (naming from the name list
# TINTARO_ATSPI_NAME_LIST, as if chosen in its settings, when that is
# set). COMMAND then runs with
# TINTARO_PANEL_PID set to the panel's process; its status is the script's.
# Exits 77 (a skip) and says what is missing where a piece is.
set -euo pipefail

if [ "${1:-}" != --inner ]; then
  panel=$1
  shift
  [ "${1:-}" = -- ] && shift
  missing=()
  [ -x /usr/libexec/at-spi-bus-launcher ] || missing+=("at-spi-bus-launcher (Debian at-spi2-core)")
  command -v dbus-run-session >/dev/null || missing+=("dbus-run-session (Debian dbus-daemon)")
  command -v Xvfb >/dev/null || missing+=("Xvfb (Debian xvfb)")
  command -v xdotool >/dev/null || missing+=("xdotool")
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=("pyatspi for /usr/bin/python3 (Debian python3-pyatspi)")
  if [ ${#missing[@]} -gt 0 ]; then
    printf 'SKIPPED: the accessibility test needs %s\n' "${missing[@]}"
    exit 77
  fi
  work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-atspi.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  # The panel's settings and history are the run's own.
  mkdir -p "$work/home/.config/Tintaro" "$work/runtime"
  if [ -n "${TINTARO_ATSPI_NAME_LIST:-}" ]; then
    printf '[General]\nnameList=%s\n' "$TINTARO_ATSPI_NAME_LIST" >"$work/home/.config/Tintaro/tintaro-panel.conf"
  fi
  chmod 700 "$work/runtime"
  status=0
  env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY -u AT_SPI_BUS_ADDRESS \
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_RUNTIME_DIR="$work/runtime" TINTARO_ATSPI_WORK="$work" \
    dbus-run-session -- "$0" --inner "$panel" "$@" || status=$?
  exit $status
fi

shift
panel=$1
shift
work=$TINTARO_ATSPI_WORK
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
pids+=($!)

Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

# A window manager started beside the panel may frame its window late or
# not at all; with none, the test gives the window the focus itself.
if [ -n "${TINTARO_ATSPI_WINDOW_MANAGER:-}" ]; then
  "$TINTARO_ATSPI_WINDOW_MANAGER" >"$work/window-manager.log" 2>&1 &
  pids+=($!)
  sleep 1
fi

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
  "$panel" --color '#ff8000' >"$work/panel.log" 2>&1 &
panel_pid=$!
pids+=($panel_pid)

status=0
TINTARO_PANEL_PID=$panel_pid "$@" || status=$?
if [ $status -ne 0 ] && [ $status -ne 77 ]; then
  echo "--- the panel's output:" >&2
  cat "$work/panel.log" >&2
fi
exit $status
