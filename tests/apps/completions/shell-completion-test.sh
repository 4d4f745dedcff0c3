#!/bin/bash
# Drives an interactive shell in tmux with tintaro's completion script
# loaded: types a line, presses Tab, runs what the completion made of it,
# and checks what the tool then printed, so that a name or file name
# inserted unquoted or half-quoted fails.
#
# usage: shell-completion-test.sh SHELL COMPLETIONS_DIR TINTARO_DIR
# Exits 77 (skipped) when the shell or tmux is not installed.
set -u
shell=$1 completions=$2 tool_dir=$3

for program in "$shell" tmux; do
    if ! command -v "$program" > /dev/null; then
        echo "skipped: $program is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
socket=tintaro-completion-$$
trap 'tmux -L "$socket" kill-server 2> /dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
palette=$'GIMP Palette\nName: Test\n#\n220 220 220\tgainsboro (220 220 220)\n255 140   0\tDark Orange\n'
printf '%s' "$palette" > palette.gpl
mkdir "my dir" && printf '%s' "$palette" > "my dir/a b.gpl"

# The shell, started clean with only the completion script.
case $shell in
    bash)
        printf 'source %q\nPS1="$ "\n' "$completions/tintaro.bash" > "$work/bashrc"
        start=(bash --noprofile --rcfile "$work/bashrc" -i) ;;
    zsh)
        mkdir "$work/zdot"
        printf 'fpath=(%q $fpath)\nautoload -Uz compinit\ncompinit -u -D\nPS1="$ "\n' "$completions" \
            > "$work/zdot/.zshrc"
        start=(env ZDOTDIR="$work/zdot" zsh -i) ;;
    fish)
        start=(env XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" fish --no-config -i
            -C "source $(printf %q "$completions/tintaro.fish"); function fish_prompt; echo '\$ '; end; function fish_greeting; end") ;;
esac

failures=0 checks=0

# check NAME EXPECTED KEYS...: sends the keys (tmux send-keys arguments) to a
# fresh shell and waits for EXPECTED on the screen.
check()
{
    local name=$1 expected=$2
    shift 2
    tmux -L "$socket" kill-server 2> /dev/null
    socket=tintaro-completion-$$-$((++checks))
    tmux -L "$socket" -f /dev/null new-session -d -x 200 -y 30 -c "$work" \
        env -i HOME="$work" PATH="$tool_dir:/usr/bin:/bin" TERM=xterm NO_COLOR=1 LANG=C.UTF-8 "${start[@]}"
    local tries screen
    for ((tries = 0; tries < 100; tries++)); do
        screen=$(tmux -L "$socket" capture-pane -p 2> /dev/null)
        [[ $screen == *'$'* ]] && break
        sleep 0.1
    done
    local key
    for key in "$@"; do
        tmux -L "$socket" send-keys "$key"
        sleep 0.4
    done
    for ((tries = 0; tries < 50; tries++)); do
        # The pane shows tabs as blanks.
        screen=$(tmux -L "$socket" capture-pane -p -J | tr -s ' \t' '  ')
        [[ $screen == *"$(tr -s ' \t' '  ' <<< "$expected")"* ]] && { echo "ok: $name"; return; }
        sleep 0.1
    done
    echo "FAILED: $name: no \"$expected\" on the screen:"
    echo "$screen"
    failures=$((failures + 1))
}

# A name with blanks and parentheses from the table -t names.
check "name from -t, quoted" $'gainsboro (220 220 220)\tgainsboro (220 220 220)\t#dcdcdc\t100' \
    -l "tintaro name -t palette.gpl gains" Tab Enter
check "name from --table=" $'Dark Orange\tDark Orange\t#ff8c00\t100' \
    -l "tintaro name --table=palette.gpl dark" Tab Enter
# A bundle of short options whose t takes the next word.
check "name from -it" $'gainsboro (220 220 220)\tgainsboro (220 220 220)\t#dcdcdc\t100' \
    -l "tintaro name -it palette.gpl gains" Tab Enter
# The table named by TINTARO_TABLE before the command (bash does not show it
# to completion functions: there, exported).
if [[ $shell == bash ]]; then
    check "name from TINTARO_TABLE" $'Dark Orange\tDark Orange\t#ff8c00\t100' \
        -l "export TINTARO_TABLE=palette.gpl" Enter -l "tintaro name dark" Tab Enter
else
    check "name from TINTARO_TABLE" $'Dark Orange\tDark Orange\t#ff8c00\t100' \
        -l "TINTARO_TABLE=palette.gpl tintaro name dark" Tab Enter
fi
# A table whose file name holds blanks, quoted on the line.
check "name from a quoted table file" $'gainsboro (220 220 220)\tgainsboro (220 220 220)\t#dcdcdc\t100' \
    -l "tintaro name -t 'my dir/a b.gpl' gains" Tab Enter
# File names: a directory gets a / and no space, a blank is quoted.
check "check-table's files" "my dir/a b.gpl: 2 entries, 0 errors, 0 notes" \
    -l "tintaro check-table my" Tab -l "a" Tab Enter
check "a table file after -t" $'Dark Orange\tDark Orange\t#ff8c00\t100' \
    -l "tintaro name -t my" Tab -l "a" Tab -l " 'Dark Orange'" Enter
# An option of name's completed, and taken: the two description fields.
check "name's --describe" $'Dark Orange\tDark Orange\t#ff8c00\t100\tvivid orange\torange' \
    -l "tintaro name -t palette.gpl --desc" Tab -l " 'Dark Orange'" Enter

# A name list's key after --names, then a name of that list.
check "a list key after --names" $'#ff8000\tpumpkin orange\t#fb7d07\t97' \
    -l "tintaro name --names xk" Tab -l " '#ff8000'" Enter
check "name from --names" $'aquamarine\taquamarine\t#04d8b2\t100' \
    -l "tintaro name --names xkcd aquam" Tab Enter

exit $((failures > 0))
