#!/usr/bin/env bash
# The reader of NEWS.md on notes written for it: texts with the characters
# CMake lists and XML treat specially, a bullet point over several lines, a
# word too long to wrap, a leap day; and every kind of mistake it refuses,
# each with the line it is on.
#   release-notes-reader-test.sh CMAKE WriteReleaseFiles.cmake METAINFO_TEMPLATE release-files-test.sh
set -uo pipefail
cmake=$1
writer=$2
template=$3
release_files_test=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-release-notes.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# write VERSION: reads the notes from standard input, makes the files.
write() {
  cat >"$work/NEWS.md"
  rm -f "$work/changelog" "$work/changelog.gz" "$work/metainfo.xml"
  "$cmake" -DNEWS="$work/NEWS.md" -DVERSION="$1" -DCHANGELOG="$work/changelog" -DMETAINFO_IN="$template" \
    -DMETAINFO="$work/metainfo.xml" -DHOME_PAGE_URL=https://tintaro.example.org/ -P "$writer" >"$work/said" 2>&1
}

# The good notes: one release of each month besides, so that every month's
# week days are checked.
{
  cat <<'NOTES'
# Releases

Some words of introduction; with [brackets] and ## not at the start.

## 2.0 (2028-02-29)

- Names `a;b` tables [twice as fast] & <quietly>.
- A bullet point that goes on
  over an indented line and then a word too long for any line:
  tintaro_name_colours_from_a_table_of_many_names_read_in_one_pass_without_a_tree
- Third; last.

NOTES
  for month in 12 11 10 09 08 07 06 05 04 03 02; do
    printf '## 1.%d (2027-%s-%02d)\n- Release %s.\n\n' "$((10#$month))" "$month" "$((10#$month + 15))" "$month"
  done
  printf '## 1.0.1~rc1 (2027-01-03)\n- First.\n'
} | write 2.0
if [ $? -ne 0 ]; then
  fail "good notes were refused: $(cat "$work/said")"
else
  gzip -9nkf "$work/changelog"
  "$release_files_test" "$work/NEWS.md" 2.0 "$work/changelog" "$work/metainfo.xml" || fail "the files made differ from the notes"
  grep -qxF '  * Names `a;b` tables [twice as fast] & <quietly>.' "$work/changelog" ||
    fail "the first item is not in the changelog as written: $(cat "$work/changelog")"
  grep -qxF '    tintaro_name_colours_from_a_table_of_many_names_read_in_one_pass_without_a_tree' \
    "$work/changelog" || fail "the long word is not on a line of its own: $(cat "$work/changelog")"
  grep -qxF '  * A bullet point that goes on over an indented line and then a word too long' "$work/changelog" ||
    fail "the second item is not joined and wrapped: $(cat "$work/changelog")"
  grep -qF '<li>Names <code>a;b</code> tables [twice as fast] &amp; &lt;quietly&gt;.</li>' "$work/metainfo.xml" ||
    fail "the first item is not in the metainfo, escaped: $(cat "$work/metainfo.xml")"
  [ "$(sed -n '/<releases>/,$p' "$work/metainfo.xml" | grep -c '<li>')" -eq 15 ] ||
    fail "the metainfo's releases do not hold 3 + 11 + 1 items: $(cat "$work/metainfo.xml")"
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --no-color "$work/metainfo.xml" >"$work/said" 2>&1 ||
      fail "appstreamcli refused the metainfo: $(cat "$work/said")"
  fi
fi

# refused NAME VERSION MESSAGE: the notes on standard input are refused with MESSAGE.
refused() {
  write "$2"
  local status=$?
  if [ $status -eq 0 ]; then
    fail "$1: accepted"
  elif ! tr -s ' \n' ' ' <"$work/said" | grep -qF -- "$3"; then
    fail "$1: refused without saying \"$3\": $(cat "$work/said")"
  fi
}

refused "another version than the project's" 1.1 "The newest release in $work/NEWS.md is 1.0, but project(VERSION) is 1.1" <<'NOTES'
## 1.0 (2027-01-03)
- First.
NOTES
refused "a heading without a date" 1.0 "NEWS.md:3: a release heading is" <<'NOTES'
# Releases

## 1.0
- First.
NOTES
refused "a heading with a date in another form" 1.0 "NEWS.md:1: a release heading is" <<'NOTES'
## 1.0 (3 January 2027)
- First.
NOTES
refused "a version with a hyphen" 1.0-1 "NEWS.md:1: a release heading is" <<'NOTES'
## 1.0-1 (2027-01-03)
- First.
NOTES
refused "the 30th of February" 1.0 "NEWS.md:1: 2027-02-30 is no day of the calendar" <<'NOTES'
## 1.0 (2027-02-30)
- First.
NOTES
refused "the 29th of February of a common year" 1.0 "NEWS.md:1: 2100-02-29 is no day of the calendar" <<'NOTES'
## 1.0 (2100-02-29)
- First.
NOTES
refused "a thirteenth month" 1.0 "NEWS.md:1: 2027-13-01 has no month 13" <<'NOTES'
## 1.0 (2027-13-01)
- First.
NOTES
refused "a release without bullet points before another" 2.0 "NEWS.md:3: the release before this heading has no bullet points" <<'NOTES'
## 2.0 (2027-02-01)

## 1.0 (2027-01-03)
- First.
NOTES
refused "a last release without bullet points" 1.0 "release 1.0 has no bullet points" <<'NOTES'
## 1.0 (2027-01-03)

NOTES
refused "the oldest release first" 1.0 "NEWS.md:3: 2.0 comes after 1.0: the newest release goes first" <<'NOTES'
## 1.0 (2027-01-03)
- First.
## 2.0 (2027-02-01)
- Second.
NOTES
refused "a newer release dated earlier" 2.0 "NEWS.md:3: 1.0 is dated 2027-03-01, after 2.0 (2027-02-01)" <<'NOTES'
## 2.0 (2027-02-01)
- Second.
## 1.0 (2027-03-01)
- First.
NOTES
refused "a paragraph under a release" 1.0 "NEWS.md:3: expected a bullet point" <<'NOTES'
## 1.0 (2027-01-03)
- First.
This line is no bullet point.
NOTES
refused "an indented line after a blank one" 1.0 "NEWS.md:4: an indented line outside a bullet point" <<'NOTES'
## 1.0 (2027-01-03)
- First.

  goes on?
NOTES
refused "a title after the releases began" 1.0 "NEWS.md:3: a title after the first release" <<'NOTES'
## 1.0 (2027-01-03)
- First.
# Older releases
NOTES
refused "no release at all" 1.0 "holds no release" <<'NOTES'
# Releases

- Nothing yet.
NOTES
"$cmake" -DNEWS="$work/missing.md" -DVERSION=1.0 -DCHANGELOG="$work/changelog" -P "$writer" >"$work/said" 2>&1 &&
  fail "missing notes: accepted"
grep -qF "The release notes $work/missing.md are missing" "$work/said" || fail "missing notes: $(cat "$work/said")"

[ $failures -eq 0 ] && echo "the release notes reader takes the good notes and refuses each mistake"
[ $failures -eq 0 ]
