#!/bin/bash
# bash's completion function, called as readline calls it, and fish's
# completions asked with complete -C: the options they offer after each
# subcommand are exactly those the subcommand's help lists (and so the ones
# it takes); in bash, a name from the table on the line comes back quoted
# for the line.
#
# usage: completion-options-test.sh COMPLETIONS_DIR TINTARO_DIR
set -u
completions=$1
PATH=$2:$PATH
source "$completions/tintaro.bash"
compopt() { :; }  # only readline's own calls may set options
failures=0

# complete WORDS...: COMPREPLY for the last word, one a line, sorted.
complete_words()
{
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tintaro tintaro "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

for subcommand in name scan names complete check-table check-update about; do
    listed=$(tintaro "$subcommand" --help | sed -n 's/^  \(-[a-z], \)\{0,1\}\(--[a-z-]*\).*/\1\2/p' \
        | tr -d ',' | tr ' ' '\n' | sort)
    offered=$(complete_words tintaro "$subcommand" -)
    if [[ $offered != "$listed" ]]; then
        echo "FAILED: $subcommand offers"; echo "$offered"; echo "but its help lists"; echo "$listed"
        failures=$((failures + 1))
    else
        echo "ok: $subcommand offers what its help lists"
    fi
    if ! command -v fish > /dev/null; then
        echo "skipped in fish: fish is not installed"
        continue
    fi
    offered=$(fish --no-config -c "source $(printf %q "$completions/tintaro.fish"); complete -C'tintaro $subcommand -'" \
        | cut -f1 | sort)
    if [[ $offered != "$listed" ]]; then
        echo "FAILED: in fish $subcommand offers"; echo "$offered"; echo "but its help lists"; echo "$listed"
        failures=$((failures + 1))
    else
        echo "ok: in fish $subcommand offers what its help lists"
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'GIMP Palette\n#\n220 220 220\tgainsboro (220 220 220)\n1 2 3\tit'"'"'s "dark"\n' > "$work/p.gpl"
cases=(
    "tintaro name -t $work/p.gpl gains|gainsboro\\ \\(220\\ 220\\ 220\\)"
    "tintaro name -it $work/p.gpl it|it\\'s\\ \\\"dark\\\""
    "tintaro name -t$work/p.gpl gains|gainsboro\\ \\(220\\ 220\\ 220\\)"
    "tintaro name --table = $work/p.gpl gains|gainsboro\\ \\(220\\ 220\\ 220\\)"
    # After --, -t is a colour: the default table's names.
    "tintaro name -n 2 -- -t $work/p.gpl gains|Gainsboro"
    # --names takes the keys of the lists, and its list's names follow it.
    "tintaro name --names xk|xkcd"
    "tintaro scan --names iscc|iscc-nbs"
    "tintaro complete --names mlmc-k|mlmc-korean"
    "tintaro name --names c|css"
    "tintaro name --names xkcd aquam|aquamarine"
    "tintaro name --names = xkcd pumpkin|pumpkin
pumpkin\\ orange"
)
for row in "${cases[@]}"; do
    read -ra words <<< "${row%%|*}"
    got=$(complete_words "${words[@]}")
    if [[ $got != "${row#*|}" ]]; then
        echo "FAILED: ${row%%|*}: got [$got], wanted [${row#*|}]"
        failures=$((failures + 1))
    else
        echo "ok: ${row%%|*}"
    fi
done
exit $((failures > 0))
