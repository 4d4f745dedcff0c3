#!/usr/bin/env bash
# Whole-process comparisons, side by side: each pair of programs runs
# alternately (A B A B ...), and the table shows each one's median wall-clock
# time, its median peak memory, and the ratios of the medians.
#
#   bench/compare.sh [ROUNDS] [WHAT...]    (default 11 rounds, every pair)
#
# WHAT picks the pairs whose description holds it, as in
# `bench/compare.sh 15 "first frame"`. The rows of eight processors against
# one run on 0-7 and 0, or on TINTARO_COMPARE_CPUS (eight of them, the first
# alone for the one), for the quiet processors of a shared machine.
#
# Builds a RelWithDebInfo tree of its own in build-bench/ with the update URL
# a user's build has (the default), so that the panel's first frame includes
# the page's version check as a user's does (without a network the check
# ends at the failed name look-up, after libcurl is loaded); for the first
# frames also the panel and picker with an empty update URL in
# build-bench-no-check/ (a build that never contacts the network). Then the
# plain C namer and the C++ one-liner it compares against, and installs the npm packages it
# compares with (nearest-color 0.4.4, color-name-list 14.29.0 for the
# 31,881-name table, color-name 2.0.0 for the 148 CSS names) into
# build-bench/npm when they are missing. Data goes to build-bench/data.
set -euo pipefail

rounds=${1:-11}
shift $(($# > 0 ? 1 : 0))
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$source_dir/build-bench
data=$build/data
npm_dir=$build/npm
mkdir -p "$data" "$npm_dir"

echo "== building (RelWithDebInfo, 4 jobs) in $build"
# -U: a tree configured before with another update URL gets the default back.
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTINTARO_BUILD_BENCH=ON -DTINTARO_BUILD_TESTS=OFF -UTINTARO_UPDATE_URL >/dev/null
cmake --build "$build" -j4 --target tintaro tintaro-panel Tintaro plain_colour_dialog >/dev/null

# Whether the pairs chosen on the command line include one described so.
wanted() {
    [ ${#chosen[@]} -eq 0 ] && return 0
    local part
    for part in "${chosen[@]}"; do
        case "$1" in *"$part"*) return 0 ;; esac
    done
    return 1
}
chosen=("$@")
no_check=$source_dir/build-bench-no-check
if wanted "first frame, offscreen, built without the version check"; then
    echo "== building the panel without the version check in $no_check"
    cmake -S "$source_dir" -B "$no_check" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTINTARO_BUILD_BENCH=OFF -DTINTARO_BUILD_TESTS=OFF -DTINTARO_UPDATE_URL= >/dev/null
    cmake --build "$no_check" -j4 --target tintaro-panel Tintaro >/dev/null
fi

cc -O2 -o "$build/plain_name" "$source_dir/bench/compare/plain_name.c" -lm
c++ -O2 -o "$build/hello" "$source_dir/bench/compare/hello.cpp"

if [ ! -x /usr/bin/time ]; then
    echo "compare.sh: GNU time measures the peak memory (apt-get install time)" >&2
    exit 1
fi
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "compare.sh: node and npm are needed for the nearest-color rows (apt-get install nodejs npm)" >&2
    exit 1
fi
if [ ! -d "$npm_dir/node_modules/nearest-color" ] || [ ! -d "$npm_dir/node_modules/color-name-list" ] \
    || [ ! -d "$npm_dir/node_modules/color-name" ]; then
    echo "== installing nearest-color@0.4.4, color-name-list@14.29.0 and color-name@2.0.0 with npm"
    (cd "$npm_dir" && npm install --no-audit --no-fund --silent \
        nearest-color@0.4.4 color-name-list@14.29.0 color-name@2.0.0 >/dev/null)
fi
# A real stylesheet for tintaro scan: bootstrap.css, 281 KB, 477 colours.
if [ ! -f "$npm_dir/node_modules/bootstrap/dist/css/bootstrap.css" ]; then
    echo "== installing bootstrap@5.3.3 with npm"
    (cd "$npm_dir" && npm install --no-audit --no-fund --silent --ignore-scripts bootstrap@5.3.3 >/dev/null)
fi

echo "== writing the tables and inputs"
export NODE_PATH=$npm_dir/node_modules
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" - "$source_dir" "$build" "$data" <<'PY'
import json, os, plistlib, random, subprocess, sys
source, build, data = sys.argv[1:4]
npm = os.environ["NODE_PATH"]

def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")

def write_tables(stem, pairs):
    with open(f"{data}/{stem}.plist", "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n')
        for name, text in pairs:
            out.write(f"\t<key>{xml_escape(name)}</key>\n\t<string>{text}</string>\n")
        out.write("</dict>\n</plist>\n")
    with open(f"{data}/{stem}.bplist", "wb") as out:
        plistlib.dump(dict(pairs), out, fmt=plistlib.FMT_BINARY, sort_keys=False)
    with open(f"{data}/{stem}.tsv", "w", encoding="utf-8") as out:
        for name, text in pairs:
            out.write(f"{name}\t{text}\n")
    with open(f"{data}/{stem}.json", "w", encoding="utf-8") as out:
        json.dump(dict(pairs), out)

with open(f"{build}/pickers/Tintaro.colorPicker/Contents/Resources/colors.plist", "rb") as f:
    write_tables("shipped", list(plistlib.load(f).items()))
with open(f"{npm}/color-name-list/dist/colornames.json", encoding="utf-8") as f:
    write_tables("color-name-list", [(c["name"], c["hex"]) for c in json.load(f)])
css = json.loads(subprocess.check_output(["node", "-e",
    "const c = require('color-name'); process.stdout.write(JSON.stringify(c.default || c))"]))
write_tables("css", [(name, "#%02x%02x%02x" % tuple(rgb)) for name, rgb in css.items()])

random.seed(15)
for count in (2000, 1000000):
    with open(f"{data}/colours-{count}.txt", "w") as out:
        for _ in range(count):
            out.write("#%06x\n" % random.getrandbits(24))
PY

echo "== measuring: $rounds rounds, each pair alternating"
"$python" - "$build" "$data" "$rounds" "$source_dir/bench/compare/nearest_color_name.js" "$no_check" "$@" <<'PY'
import os, statistics, subprocess, sys, tempfile, time
build, data, rounds, nearest_js, no_check = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
chosen = sys.argv[6:]
tintaro = f"{build}/bin/tintaro"
panel_env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=tempfile.mkdtemp(),
                 XDG_DATA_HOME=tempfile.mkdtemp())
scratch = tempfile.mkdtemp()

def run(command, stdin=None, env=None):
    """Wall-clock seconds of one whole process."""
    with open(stdin or os.devnull, "rb") as given, open(f"{scratch}/out", "wb") as out:
        start = time.perf_counter()
        subprocess.run(command, stdin=given, stdout=out, stderr=subprocess.DEVNULL, env=env)
        return time.perf_counter() - start

def peak(command, stdin=None, env=None):
    """Peak resident kilobytes, as GNU time reports them (a child of the
    interpreter would count the interpreter's own pages)."""
    with open(stdin or os.devnull, "rb") as given, open(f"{scratch}/out", "wb") as out:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", f"{scratch}/peak", *command], stdin=given,
                       stdout=out, stderr=subprocess.DEVNULL, env=env)
    with open(f"{scratch}/peak") as f:
        return int(f.read().split()[-1])

def wanted(what):
    return not chosen or any(part in what for part in chosen)

def libraries_initialised(command, env):
    """How many shared libraries the dynamic loader initialises in a run."""
    report = subprocess.run(command, env=dict(env, LD_DEBUG="libs"), stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, errors="replace").stderr
    return sum("calling init:" in line for line in report.splitlines())

initialised = []

def pair(what, a, b, goal=""):
    if not wanted(what):
        return
    times = {0: [], 1: []}
    for _ in range(rounds):
        for side, command in ((0, a), (1, b)):
            times[side].append(run(*command[1:]))
    ta, tb = statistics.median(times[0]), statistics.median(times[1])
    ma, mb = peak(*a[1:]), peak(*b[1:])
    rows.append((what, a[0], ta, ma, b[0], tb, mb, tb / ta, goal))

def seconds(s):
    return f"{s * 1000:.2f} ms" if s < 1 else f"{s:.3f} s"

rows = []
shipped = f"{data}/shipped.tsv"
pair("start-up: --version", ("tintaro --version", [tintaro, "--version"]),
     ("C++ hello", [f"{build}/hello"]), "B/A >= 0.5")
pair("one naming, shipped table", ("tintaro name '#ff8000'", [tintaro, "name", "#ff8000"]),
     ("C++ hello", [f"{build}/hello"]), "B/A >= 0.5")
pair("load 31,881 names, XML", ("tintaro name --table cnl.plist", [tintaro, "name", "--table", f"{data}/color-name-list.plist", "#ff8000"]),
     ("C++ hello", [f"{build}/hello"]))
pair("load 31,881 names, binary", ("tintaro name --table cnl.bplist", [tintaro, "name", "--table", f"{data}/color-name-list.bplist", "#ff8000"]),
     ("C++ hello", [f"{build}/hello"]))
million = f"{data}/colours-1000000.txt"
# What cat reads besides the input: an output of the size the namer writes.
for stem, table in (("shipped", []), ("cnl", ["--table", f"{data}/color-name-list.plist"])):
    if not wanted("1,000,000 colours"):
        break
    with open(million, "rb") as given, open(f"{scratch}/out-{stem}", "wb") as out:
        subprocess.run([tintaro, "name", *table], stdin=given, stdout=out, check=True)
pair("1,000,000 colours, shipped table", ("tintaro name < 1M", [tintaro, "name"], million),
     ("plain C (fgets/sscanf/linear/printf)", [f"{build}/plain_name", shipped], million), "B/A >= 8")
pair("1,000,000 colours, shipped table, floor", ("tintaro name < 1M", [tintaro, "name"], million),
     ("cat of the same input and output", ["cat", million, f"{scratch}/out-shipped"]))
# Descriptions are made beside the namings: they cost at most half again.
pair("1,000,000 colours, shipped table, --describe", ("tintaro name --describe < 1M", [tintaro, "name", "--describe"], million),
     ("tintaro name < 1M", [tintaro, "name"], million), "B/A >= 0.67")
pair("1,000,000 colours, shipped table, --json", ("tintaro name --json < 1M", [tintaro, "name", "--json"], million),
     ("plain C (text)", [f"{build}/plain_name", shipped], million))
pair("1,000,000 colours, 31,881 names", ("tintaro name --table cnl < 1M", [tintaro, "name", "--table", f"{data}/color-name-list.plist"], million),
     ("cat of the same input and output", ["cat", million, f"{scratch}/out-cnl"]))
# The same runs on eight processors against one of them alone: 0-7 and 0,
# or the quiet ones of a shared machine (TINTARO_COMPARE_CPUS=2,3,5-10).
eight = os.environ.get("TINTARO_COMPARE_CPUS", "0-7")
one = eight.split(",")[0].split("-")[0]
cnl_plist = f"{data}/color-name-list.plist"
pair("1,000,000 colours, 31,881 names, 8 processors against 1",
     (f"taskset -c {eight} tintaro name --table cnl < 1M", ["taskset", "-c", eight, tintaro, "name", "--table", cnl_plist], million),
     (f"taskset -c {one} tintaro name --table cnl < 1M", ["taskset", "-c", one, tintaro, "name", "--table", cnl_plist], million), "B/A >= 5")
pair("1,000,000 colours, shipped table, 8 processors against 1",
     (f"taskset -c {eight} tintaro name < 1M", ["taskset", "-c", eight, tintaro, "name"], million),
     (f"taskset -c {one} tintaro name < 1M", ["taskset", "-c", one, tintaro, "name"], million))
two_thousand = f"{data}/colours-2000.txt"
pair("2,000 colours, 148 CSS names", ("tintaro name --table css < 2k", [tintaro, "name", "--table", f"{data}/css.plist"], two_thousand),
     ("plain C (fgets/sscanf/linear/printf)", [f"{build}/plain_name", f"{data}/css.tsv"], two_thousand), "B/A >= 1.5")
pair("2,000 colours, 31,881 names", ("tintaro name --table cnl < 2k", [tintaro, "name", "--table", f"{data}/color-name-list.plist"], two_thousand),
     ("nearest-color 0.4.4 (node)", ["node", nearest_js, f"{data}/color-name-list.json"], two_thousand), "B/A >= 50")
pair("1,000,000 colours, 148 CSS names", ("tintaro name --table css < 1M", [tintaro, "name", "--table", f"{data}/css.plist"], million),
     ("nearest-color 0.4.4 (node)", ["node", nearest_js, f"{data}/css.json"], million), "B/A >= 5")
# Scanning a stylesheet against naming the colours it holds, given one a line.
bootstrap = os.path.join(os.environ["NODE_PATH"], "bootstrap/dist/css/bootstrap.css")
if wanted("bootstrap.css"):
    found = subprocess.run([tintaro, "scan", bootstrap], capture_output=True, text=True, check=True).stdout
    with open(f"{data}/bootstrap-colours.txt", "w") as out:
        for line in found.splitlines():
            text = line.split("\t")[1]
            if text != "transparent":
                out.write(text + "\n")
pair("bootstrap.css, scan against naming its 477 colours", ("tintaro scan bootstrap.css", [tintaro, "scan", bootstrap]),
     ("tintaro name < its 477 colours", [tintaro, "name"], f"{data}/bootstrap-colours.txt"), "B/A >= 0.1")
# The panel opens on the Tintaro page, whose version check fetches the
# default update URL, as a user's panel does.
dialog = ("Qt Widgets + QColorDialog", [f"{build}/bench/plain_colour_dialog", "--screenshot", f"{scratch}/dialog.png"], None, panel_env)
panel = ("tintaro-panel --screenshot", [f"{build}/bin/tintaro-panel", "--pickers", f"{build}/pickers", "--screenshot", f"{scratch}/panel.png", "--color", "#ff8000"], None, panel_env)
panel_no_check = ("tintaro-panel --screenshot (no check)", [f"{no_check}/bin/tintaro-panel", "--pickers", f"{no_check}/pickers", "--screenshot", f"{scratch}/panel.png", "--color", "#ff8000"], None, panel_env)
pair("first frame, offscreen", panel, dialog, "A/B <= 1.1")
pair("first frame, offscreen, built without the version check", panel_no_check, dialog, "A/B <= 1.1")
if wanted("first frame, offscreen"):
    for name, command, _, env in (panel, panel_no_check, dialog):
        initialised.append((name, libraries_initialised(command, env)))

print()
print(f"| what | A | A time | A peak | B | B time | B peak | B/A | A/B | goal |")
print(f"|---|---|---|---|---|---|---|---|---|---|")
for what, a, ta, ma, b, tb, mb, ratio, goal in rows:
    print(f"| {what} | `{a}` | {seconds(ta)} | {ma / 1024:.1f} MB | `{b}` | {seconds(tb)} | {mb / 1024:.1f} MB | {ratio:.2f} | {1 / ratio:.2f} | {goal} |")
if initialised:
    print()
    print("shared libraries initialised (LD_DEBUG=libs): "
          + ", ".join(f"`{name}` {count}" for name, count in initialised))
PY
