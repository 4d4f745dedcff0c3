#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang into build-fuzz/ and runs each
# for SECONDS (default 30) on a scratch copy of its seeds (fuzz/corpus/ and
# fuzz/regressions/), so the repository is never written. Fails when any
# harness finds a crash, a leak, a timeout or an input that needs too much
# memory; the input that did it is kept in build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
#   scripts/fuzz.sh --within WALL_SECONDS [HARNESS...]
#
# TINTARO_FUZZ_JOBS runs that many harnesses at once (default 1). With
# --within, every harness gets the same share of WALL_SECONDS of wall clock
# at that many jobs (at least 30 seconds each): more jobs, more time each.
set -euo pipefail
cd "$(dirname "$0")/.."

within=""
if [ "${1:-}" = "--within" ]; then
  within=$2
  shift 2
  seconds=30
else
  seconds=${1:-30}
  shift || true
fi
only=("$@")
jobs=${TINTARO_FUZZ_JOBS:-1}
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTINTARO_BUILD_FUZZ=ON -DTINTARO_BUILD_PANEL=ON -DTINTARO_BUILD_TESTS=OFF -DTINTARO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tintaro_fuzzers

artifacts="$PWD/$build/artifacts"
logs="$PWD/$build/logs"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts" "$logs"

# One harness: name, corpus, max_len, dictionary ("-": none), extra seed
# folders ("-": none, else comma-separated).
run_harness() {
  local name=$1 corpus=$2 max_len=$3 dict=$4 seeds=$5
  local work="$scratch/$name"
  mkdir -p "$work"
  local folder
  for folder in "$corpus" ${seeds//,/ }; do
    [ "$folder" != "-" ] && [ -d "fuzz/corpus/$folder" ] && cp -R "fuzz/corpus/$folder/." "$work/"
  done
  # Inputs that once found a bug are seeds too.
  [ -d "fuzz/regressions/$corpus" ] && cp -R "fuzz/regressions/$corpus/." "$work/"
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
  export LSAN_OPTIONS=suppressions="$PWD/fuzz/lsan-suppressions.txt"
  local limits=(-rss_limit_mb=2048 -timeout=10 -artifact_prefix="$artifacts/$name-")

  # Every seed whole first: fuzzing cuts inputs to max_len, and some hostile
  # seeds are hostile only at full size.
  local seeds_given=("$work"/*)
  if [ -e "${seeds_given[0]}" ] && ! "$build/fuzz/$name" "${limits[@]}" "${seeds_given[@]}" \
      >"$logs/$name.seeds.log" 2>&1; then
    echo "FAILED  $name on its seeds: see $logs/$name.seeds.log"
    tail -n 40 "$logs/$name.seeds.log"
    return 1
  fi

  local args=("${limits[@]}" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1)
  [ "$dict" != "-" ] && args+=(-dict="fuzz/$dict")
  if "$build/fuzz/$name" "${args[@]}" "$work" >"$logs/$name.log" 2>&1; then
    echo "ok      $name ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" | grep -o '[0-9]*$') runs)"
  else
    echo "FAILED  $name: see $logs/$name.log"
    tail -n 40 "$logs/$name.log"
    ls "$artifacts/$name-"* 2>/dev/null | sed 's/^/  input: /'
    return 1
  fi
}

if [ -n "$within" ]; then
  count=0
  while read -r name _; do
    [ -z "$name" ] && continue
    if [ ${#only[@]} -eq 0 ] || [[ " ${only[*]} " =~ " $name " ]]; then count=$((count + 1)); fi
  done <"$build/fuzz/harnesses.txt"
  rounds=$(( (count + jobs - 1) / jobs ))
  [ "$rounds" -lt 1 ] && rounds=1
  seconds=$(( within / rounds ))
  [ "$seconds" -lt 30 ] && seconds=30
  echo "fuzzing $count harnesses, $jobs at a time, ${seconds} s each"
fi

failed=0
running=0
while read -r name corpus max_len dict seeds; do
  [ -z "$name" ] && continue
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " =~ " $name " ]]; then
    continue
  fi
  if [ ! -x "$build/fuzz/$name" ]; then
    echo "FAILED  $name: not built"
    failed=1
    continue
  fi
  run_harness "$name" "$corpus" "$max_len" "$dict" "$seeds" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done <"$build/fuzz/harnesses.txt"
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

exit "$failed"
