# fish completion for tintaro.

# The keys of the name lists: the first word of each line of `tintaro names`
# after its header.
function __tintaro_list_keys
    tintaro names 2>/dev/null | tail -n +2 | string replace -r -- ' .*' ''
end

# The table the line names (-t FILE, -tFILE, --table FILE, --table=FILE, or
# TINTARO_TABLE=FILE before the command) or the name list (--names LIST,
# --names=LIST), as options for `tintaro complete`.
function __tintaro_table_options
    set -l tokens (commandline -opc)
    set -l file
    set -l list
    set -l i 2
    while test $i -le (count $tokens)
        set -l token $tokens[$i]
        switch $token
            case --
                break
            case 'TINTARO_TABLE=*'
                set file (string replace -- TINTARO_TABLE= '' $token)
            case -t --table
                set i (math $i + 1)
                test $i -le (count $tokens); and set file $tokens[$i]
            case '--table=*'
                set file (string replace -- --table= '' $token)
            case --names
                set i (math $i + 1)
                test $i -le (count $tokens); and set list $tokens[$i]
            case '--names=*'
                set list (string replace -- --names= '' $token)
            case '--*'
            case '-*t*'
                # A bundle: the t takes the rest, unless an n came first.
                set -l before (string replace -r -- 't.*' '' $token)
                if not string match -q -- '*n*' $before
                    set file (string replace -r -- '^[^t]*t' '' $token)
                    if test -z "$file"
                        set i (math $i + 1)
                        test $i -le (count $tokens); and set file $tokens[$i]
                    end
                end
        end
        set i (math $i + 1)
    end
    if test -n "$list"
        printf '%s\n' --names $list
    else if test -n "$file"
        string replace -r -- '^~/' "$HOME/" $file | read -l expanded
        printf '%s\n' --table $expanded
    end
end

function __tintaro_colour_names
    set -l prefix (commandline -ct)
    test -n "$prefix"; or return
    tintaro complete (__tintaro_table_options) -- $prefix 2>/dev/null
end

set -l commands name scan names complete check-table check-update about help
complete -c tintaro -f
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a name -d 'Name colours with the nearest entry'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a scan -d 'Name every colour in text files'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a names -d 'The name lists to name from'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a complete -d 'Completions of a prefix'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a check-table -d 'Check colour table files'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a check-update -d 'Run the version check'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a about -d 'What the about sheet shows'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a help -d 'Help on a subcommand or topic'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -l help -d 'Show help'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -l version -d 'Show the version'

complete -c tintaro -n "__fish_seen_subcommand_from help" -a "$commands colours"
complete -c tintaro -n "__fish_seen_subcommand_from name scan complete" -s t -l table -r -F -d 'Colour table file'
complete -c tintaro -n "__fish_seen_subcommand_from name scan complete" -l names -x -a '(__tintaro_list_keys)' -d 'Name list'
complete -c tintaro -n "__fish_seen_subcommand_from name scan check-table names" -s j -l json -d 'JSON output'
complete -c tintaro -n "__fish_seen_subcommand_from name scan" -s n -l top -x -d 'The N nearest entries'
complete -c tintaro -n "__fish_seen_subcommand_from name" -s i -l ignore-case -d 'Colour names in any case'
complete -c tintaro -n "__fish_seen_subcommand_from name scan" -l metric -x -a 'rgb oklab ciede2000' -d 'How nearness is measured'
complete -c tintaro -n "__fish_seen_subcommand_from scan" -s v -l verbose -d 'Say what was skipped'
complete -c tintaro -n "__fish_seen_subcommand_from name scan" -l describe -d 'Add the description and hue family'
complete -c tintaro -n "__fish_seen_subcommand_from name" -l color -x -a 'auto always never' -d 'Colour swatches'
complete -c tintaro -n "__fish_seen_subcommand_from name" -a '(__tintaro_colour_names)'
complete -c tintaro -n "__fish_seen_subcommand_from check-table scan" -F
complete -c tintaro -n "__fish_seen_subcommand_from check-update about" -l json -d 'JSON output'
complete -c tintaro -n "__fish_seen_subcommand_from check-update" -l url -x -d 'Update information URL'
complete -c tintaro -n "__fish_seen_subcommand_from about" -l credits -r -F -d 'Credits document'
complete -c tintaro -n "__fish_seen_subcommand_from $commands" -s h -l help -d 'Show help'
