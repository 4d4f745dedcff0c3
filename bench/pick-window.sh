#!/usr/bin/env bash
# How long `tintaro-panel --pick` takes to show its pick window on X11, and
# the process's peak memory, on large screens: each setup runs on an Xvfb of
# its own, the pointer on its first screen, and every round starts the pick,
# waits for its window to be visible, then ends it with Escape.
#
#   bench/pick-window.sh [ROUNDS] [BUILD]     (default 5 rounds, build/)
#
# Setups: one 1920x1080 screen; one 16000x16000 screen; three X screens
# (1920x1080, 8000x8000, 1280x1024), picking on the 1080p one. The table shows the median time to the window
# (from the start of the process; polled every 10 ms, so within ~15 ms) and
# the median peak RSS (GNU time), with the slowest round's time beside it.
set -euo pipefail

rounds=${1:-5}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${2:-$source_dir/build}" && pwd)
panel=$build/bin/tintaro-panel
pickers=$build/pickers

for tool in Xvfb xdotool xsetroot /usr/bin/time; do
    if ! command -v "$tool" >/dev/null; then
        echo "pick-window.sh: $tool is needed (scripts/install-deps.sh installs it; GNU time: apt-get install time)" >&2
        exit 1
    fi
done
[ -x "$panel" ] || { echo "pick-window.sh: no $panel (build it first)" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-pick-bench.XXXXXX")
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Starts Xvfb with a screen of each given size; sets $display.
start_x() {
    local screens=() number=0
    for size in "$@"; do
        screens+=(-screen "$number" "$size")
        number=$((number + 1))
    done
    exec 3>"$scratch/display"
    Xvfb -displayfd 3 "${screens[@]}" -nolisten tcp -noreset 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 200); do
        [ -s "$scratch/display" ] && break
        sleep 0.05
    done
    if [ ! -s "$scratch/display" ]; then
        echo "pick-window.sh: Xvfb could not make the screens $*:" >&2
        cat "$scratch/xvfb.log" >&2
        return 1
    fi
    display=:$(head -n1 "$scratch/display")
}

stop_x() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    : >"$scratch/display"
}

# One round: prints "MS KB" (time to the visible window, peak RSS).
one_round() {
    local start pid child windows shown="" rss
    start=$(now_ms)
    DISPLAY=$display QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tintaro-bench-bus \
        XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
        /usr/bin/time -o "$scratch/rss" -f '%M' "$panel" --pick --pickers "$pickers" >/dev/null 2>"$scratch/err" &
    pid=$!
    child=""
    while kill -0 "$pid" 2>/dev/null; do
        [ -n "$child" ] || child=$(pgrep -P "$pid" || true)
        if [ -n "$child" ] && windows=$(DISPLAY=$display xdotool search --onlyvisible --pid "$child" 2>/dev/null) \
            && [ -n "$windows" ]; then
            shown=$(( $(now_ms) - start ))
            break
        fi
        if [ $(( $(now_ms) - start )) -gt 60000 ]; then
            break
        fi
        sleep 0.01
    done
    # Escape until it ends: a window shown before its keyboard grab holds misses the first.
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        DISPLAY=$display xdotool key Escape 2>/dev/null || true
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$child" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
    rss=$(tail -n1 "$scratch/rss")
    echo "${shown:-never} $rss"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "-") }'; }
largest() { sort -n | tail -n1; }

run_setup() {
    local name=$1
    shift
    if ! start_x "$@"; then
        printf '%-44s %s\n' "$name" "skipped: Xvfb cannot make it here"
        return
    fi
    DISPLAY=$display xsetroot -solid '#3a7bd5'
    DISPLAY=$display xdotool mousemove --screen 0 400 300
    : >"$scratch/times"
    : >"$scratch/peaks"
    for _ in $(seq "$rounds"); do
        read -r ms kb < <(one_round)
        echo "$ms" >>"$scratch/times"
        echo "$kb" >>"$scratch/peaks"
    done
    stop_x
    local t tmax rss
    t=$(median <"$scratch/times")
    tmax=$(largest <"$scratch/times")
    rss=$(median <"$scratch/peaks")
    printf '%-44s %10s %10s %12s\n' "$name" "$t" "$tmax" "$(( rss / 1024 ))"
}

echo "== $panel, $rounds rounds each"
printf '%-44s %10s %10s %12s\n' "setup" "window ms" "slowest" "peak RSS MB"
run_setup "one screen, 1920x1080" 1920x1080x24
run_setup "one screen, 16000x16000" 16000x16000x24
run_setup "three screens, 1920x1080 + 8000x8000 + 1280x1024" 1920x1080x24 8000x8000x24 1280x1024x24
