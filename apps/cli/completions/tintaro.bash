# bash completion for tintaro: subcommands, their options and values, and
# colour names of the table (from `tintaro complete`) for `name`.

_tintaro()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local commands="name complete check-table check-update about help"
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    case $prev in
        --table|-t|--credits) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --metric) COMPREPLY=($(compgen -W "rgb oklab ciede2000" -- "$cur")); return ;;
        --color) COMPREPLY=($(compgen -W "auto always never" -- "$cur")); return ;;
        --top|-n|--url) return ;;
    esac
    local options
    case ${COMP_WORDS[1]} in
        name) options="--table -t --json -j --top -n --ignore-case -i --metric --color --help" ;;
        complete) options="--table -t --help" ;;
        check-table) options="--help"; [[ $cur != -* ]] && { COMPREPLY=($(compgen -f -- "$cur")); return; } ;;
        check-update) options="--url --json --help" ;;
        about) options="--credits --json --help" ;;
        help) COMPREPLY=($(compgen -W "$commands" -- "$cur")); return ;;
        *) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ ${COMP_WORDS[1]} == name && -n $cur ]]; then
        local IFS=$'\n'
        COMPREPLY=($(tintaro complete -- "$cur" 2>/dev/null))
    fi
}
complete -F _tintaro tintaro
