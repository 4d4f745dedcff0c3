#!/usr/bin/env bash
# The changelog and the AppStream metainfo the build made say what NEWS.md
# says: the same releases, versions and dates, newest first, the newest the
# project's version; the changelog reads as a Debian changelog with dates
# whose week days are right, and its compressed copy is the same text with a
# header free of file names and times.
#   release-files-test.sh NEWS.md PROJECT_VERSION CHANGELOG METAINFO
set -uo pipefail
news=$1
version=$2
changelog=$3
metainfo=$4

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
same() {  # same WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    fail "$1: expected"$'\n'"$2"$'\n'"but got"$'\n'"$3"
  fi
}

expected=$(sed -n 's/^## \([^ ]*\) (\([0-9-]*\))$/\1 \2/p' "$news")
[ -n "$expected" ] || fail "no release headings found in $news"
same "the newest release in $news" "$version" "$(head -n1 <<<"$expected" | cut -d' ' -f1)"

# The changelog, read by dpkg's own parser: it must not complain.
parsed=$(dpkg-parsechangelog -l "$changelog" --all --format rfc822 2>"$changelog.warnings")
[ $? -eq 0 ] || fail "dpkg-parsechangelog refused $changelog"
[ -s "$changelog.warnings" ] && fail "dpkg-parsechangelog warned: $(cat "$changelog.warnings")"
rm -f "$changelog.warnings"
releases=""
while IFS= read -r line; do
  case $line in
    Version:*) entry_version=${line#Version: } ;;
    Date:*)
      date=${line#Date: }
      # GNU date ignores the week day it is given: write the date again and compare.
      same "the date of $entry_version" "$(date -u -d "${date#*, }" '+%a, %d %b %Y %H:%M:%S %z')" "$date"
      releases+="$entry_version $(date -u -d "${date#*, }" +%F)"$'\n'
      ;;
    Distribution:*) same "the distribution of $entry_version" "Distribution: unstable" "$line" ;;
    Urgency:*) same "the urgency of $entry_version" "Urgency: medium" "$line" ;;
    Maintainer:*)
      same "the maintainer of $entry_version" "Maintainer: The Tintaro developers <developers@tintaro.example.org>" \
        "$line"
      ;;
  esac
done <<<"$parsed"
same "the changelog's releases" "$expected" "${releases%$'\n'}"
same "the changelog's package" "tintaro" "$(dpkg-parsechangelog -l "$changelog" -S Source)"
# Past 80 columns only a trailer line or a word too long for any line.
long=$(grep -v '^ -- ' "$changelog" | awk '{ text = $0; sub(/^ +(\* )?/, "", text) } length($0) > 80 && index(text, " ")')
if [ -n "$long" ]; then
  fail "changelog lines longer than 80 columns that could be wrapped:"$'\n'"$long"
fi

# The compressed copy: the same text, and gzip -n's header (no name, no time).
if [ -e "$changelog.gz" ]; then
  same "changelog.gz unpacked" "$(cat "$changelog")" "$(gzip -dc "$changelog.gz")"
  same "changelog.gz's header flags and time" "00 00 00 00 00" \
    "$(od -An -tx1 -j3 -N5 "$changelog.gz" | tr -s ' ' | sed 's/^ //')"
else
  fail "$changelog.gz is missing"
fi

# The metainfo's releases, in order.
metainfo_releases=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" |
  sed 's/<release version="\([^"]*\)" date="\([^"]*\)"/\1 \2/')
same "the metainfo's releases" "$expected" "$metainfo_releases"

[ $failures -eq 0 ] && echo "the changelog and the metainfo follow $news: $(wc -l <<<"$expected") release(s)"
[ $failures -eq 0 ]
