#!/usr/bin/env bash
# Fails when a source file includes a folder its own folder must not include,
# by the table in scripts/layering.rules (beside this script). Lists every
# such include as FILE:LINE, then exits with status 1.
#
#   scripts/check-layering.sh [ROOT]     ROOT: the source tree (default: this
#                                        script's repository)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "${1:-$here/..}" && pwd)
rules=$here/layering.rules

folders=()
declare -A allowed=()
while read -r folder rest; do
  [[ -z $folder || $folder == \#* ]] && continue
  folders+=("$folder")
  allowed[$folder]=" $rest "
done <"$rules"
# Longest first, so that a file belongs to the deepest folder that has a line.
mapfile -t folders < <(printf '%s\n' "${folders[@]}" | awk '{ print length($0), $0 }' | sort -rn | cut -d' ' -f2-)

# Top-level folders whose files are ours: the source folders, and the ones no
# source file may reach into.
declare -A ours=([tests]=1 [bench]=1 [fuzz]=1 [resources]=1 [tools]=1)
scanned=()
for folder in "${folders[@]}"; do
  top=${folder%%/*}
  if [[ -z ${ours[$top]:-} || ${ours[$top]} != source ]]; then
    ours[$top]=source
    [[ -d $root/$top ]] && scanned+=("$top")
  fi
done

# Sets `part` to the folder of the table that PATH (from the root) belongs to,
# or to nothing.
part_of() {
  part=""
  local f
  for f in "${folders[@]}"; do
    if [[ $1 == "$f"* ]]; then part=$f; return; fi
  done
}

# Folds "a/b/../c" into "a/c".
normalised() {
  local -a out=()
  local piece
  IFS=/ read -ra pieces <<<"$1"
  for piece in "${pieces[@]}"; do
    case $piece in
      "" | .) ;;
      ..) [[ ${#out[@]} -gt 0 ]] && unset 'out[-1]' ;;
      *) out+=("$piece") ;;
    esac
  done
  local IFS=/
  printf '%s' "${out[*]}"
}

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
qt_pattern='^Q[A-Za-z0-9]*(/|$)'

violations=0
report() {
  echo "$1" >&2
  violations=$((violations + 1))
}

if [[ ${#scanned[@]} -gt 0 ]]; then
  mapfile -t scanned < <(printf "%s\n" "${scanned[@]}" | sort)
  cd "$root"
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ $include_pattern ]] || continue
    bracket=${BASH_REMATCH[1]}
    target=${BASH_REMATCH[2]}

    part_of "$file"
    from=$part
    [[ -z $from ]] && continue

    if [[ $bracket == '<' ]]; then
      if [[ $target =~ $qt_pattern ]]; then
        [[ ${allowed[$from]} == *" <Qt> "* ]] ||
          report "$file:$line: $from includes <$target>: the toolkit is for the Qt backend and the panel only"
        continue
      fi
      resolved=$target
    else
      # A quoted include is looked for beside the file first.
      dir=$(dirname "$file")
      if [[ -e $dir/$target ]]; then
        resolved=$(normalised "$dir/$target")
      else
        resolved=$(normalised "$target")
      fi
    fi

    top=${resolved%%/*}
    [[ $resolved == */* && -n ${ours[$top]:-} ]] || continue
    part_of "$resolved"
    if [[ -z $part ]]; then
      report "$file:$line: $from includes $target, from $top/, which no source folder may include"
    elif [[ ${allowed[$from]} != *" $part "* ]]; then
      report "$file:$line: $from includes $target ($part); $from may include only:${allowed[$from]% }"
    fi
  done < <(grep -rnHE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.inc' \
             '^[[:space:]]*#[[:space:]]*include' "${scanned[@]}" | sort)
fi

if [[ $violations -gt 0 ]]; then
  echo "check-layering: $violations include(s) against scripts/layering.rules" >&2
  exit 1
fi
echo "check-layering: every include of ${scanned[*]} keeps to scripts/layering.rules"
