# bash completion for tintaro: subcommands, their options and values, file
# names, the keys of the name lists (from `tintaro names`) for --names, and
# colour names of the table (from `tintaro complete`) for `name`.

# A word as typed, its quotes and backslashes taken away and a leading ~/
# expanded: in REPLY.
_tintaro_dequote()
{
    local word=$1 plain= i
    case $word in
        \'*) word=${word#\'}; plain=${word%\'} ;;
        \"*) word=${word#\"}; word=${word%\"}
             for ((i = 0; i < ${#word}; i++)); do
                 [[ ${word:i:1} == \\ && ${word:i+1:1} == [\\\"\$\`] ]] && ((i++))
                 plain+=${word:i:1}
             done ;;
        *) for ((i = 0; i < ${#word}; i++)); do
               [[ ${word:i:1} == \\ ]] && ((i++))
               plain+=${word:i:1}
           done ;;
    esac
    [[ $plain == "~/"* ]] && plain=$HOME/${plain#"~/"}
    REPLY=$plain
}

# The keys of the name lists, one a line: the first word of each line of
# `tintaro names` after its header.
_tintaro_list_keys()
{
    local key rest IFS=$' \t\n'
    tintaro names 2>/dev/null | {
        read -r key rest
        while read -r key rest; do
            printf '%s\n' "$key"
        done
    }
}

# The table the line names, with -t FILE, -tFILE, --table FILE or
# --table=FILE: in REPLY (empty when none, and `tintaro complete` reads
# TINTARO_TABLE); the name list it names with --names LIST or --names=LIST
# in _tintaro_list. bash leaves a TINTARO_TABLE=FILE before the command out
# of what a completion function sees; an exported one reaches the tool.
_tintaro_table()
{
    local i word table=
    _tintaro_list=
    for ((i = 2; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
            --) break ;;
            --names)
                if [[ ${COMP_WORDS[i+1]} == = && i+2 -lt COMP_CWORD ]]; then
                    _tintaro_list=${COMP_WORDS[i+2]}; ((i += 2))
                elif ((i + 1 < COMP_CWORD)); then
                    _tintaro_list=${COMP_WORDS[i+1]}; ((i++))
                fi ;;
            -t|--table)
                # bash splits --table=FILE at the =.
                if [[ ${COMP_WORDS[i+1]} == = && i+2 -lt COMP_CWORD ]]; then
                    table=${COMP_WORDS[i+2]}; ((i += 2))
                elif ((i + 1 < COMP_CWORD)); then
                    table=${COMP_WORDS[i+1]}; ((i++))
                fi ;;
            -[!-]*t*)
                # A bundle whose t takes the rest: -it FILE, -itFILE.
                local rest=${word#*t}
                if [[ ${word%%t*} != *n* ]]; then
                    if [[ -n $rest ]]; then table=$rest
                    elif ((i + 1 < COMP_CWORD)); then table=${COMP_WORDS[i+1]}; ((i++)); fi
                fi ;;
        esac
    done
    _tintaro_dequote "$table"
}

# File names as bash gives them: one a line, quoted by readline, a / after
# a directory and no space.
_tintaro_files()
{
    _tintaro_dequote "$1"
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$REPLY"))
}

_tintaro()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local commands="name scan names complete check-table check-update about help"
    COMPREPLY=()
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    # --table=FILE is split at the = into three words.
    if [[ $prev == = && COMP_CWORD -ge 3 ]]; then
        prev=${COMP_WORDS[COMP_CWORD-2]}
    elif [[ $cur == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD-1]} cur=
    fi
    local subcommand=${COMP_WORDS[1]}
    case $subcommand:$prev in
        name:-t|name:--table|scan:-t|scan:--table|complete:-t|complete:--table|about:--credits) _tintaro_files "$cur"; return ;;
        name:--names|scan:--names|complete:--names)
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "$(_tintaro_list_keys)" -- "$cur")); return ;;
        name:--metric|scan:--metric) COMPREPLY=($(compgen -W "rgb oklab ciede2000" -- "$cur")); return ;;
        name:--color) COMPREPLY=($(compgen -W "auto always never" -- "$cur")); return ;;
        name:-n|name:--top|scan:-n|scan:--top|check-update:--url) return ;;
    esac
    local options
    case $subcommand in
        name) options="--table -t --names --json -j --top -n --ignore-case -i --metric --describe --color --help -h" ;;
        scan) options="--table -t --names --json -j --top -n --metric --describe --verbose -v --help -h" ;;
        complete) options="--table -t --names --help -h" ;;
        names) options="--json -j --help -h" ;;
        check-table) options="--json -j --help -h" ;;
        check-update) options="--url --json --help -h" ;;
        about) options="--credits --json --help -h" ;;
        help) [[ $COMP_CWORD -eq 2 ]] && COMPREPLY=($(compgen -W "$commands colours" -- "$cur")); return ;;
        *) return ;;
    esac
    local i ended=
    for ((i = 2; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == -- ]] && ended=1
    done
    if [[ -z $ended && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ $subcommand == check-table || $subcommand == scan ]]; then
        _tintaro_files "$cur"
    elif [[ $subcommand == name && -n $cur ]]; then
        _tintaro_table
        local table=$REPLY name
        _tintaro_dequote "$cur"
        local prefix=$REPLY
        local -a names
        local IFS=$'\n'
        if [[ -n $_tintaro_list ]]; then
            names=($(tintaro complete --names "$_tintaro_list" -- "$prefix" 2>/dev/null))
        elif [[ -n $table ]]; then
            names=($(tintaro complete --table "$table" -- "$prefix" 2>/dev/null))
        else
            names=($(tintaro complete -- "$prefix" 2>/dev/null))
        fi
        # Quoted for the line: a blank or a parenthesis is no end of the word.
        for name in "${names[@]}"; do
            COMPREPLY+=("$(printf '%q' "$name")")
        done
    fi
}
complete -F _tintaro tintaro
