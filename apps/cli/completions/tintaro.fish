# fish completion for tintaro.

set -l commands name complete check-table check-update about help
complete -c tintaro -f
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a name -d 'Name colours with the nearest entry'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a complete -d 'Completions of a prefix'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a check-table -d 'Check colour table files'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a check-update -d 'Run the version check'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a about -d 'What the about sheet shows'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -a help -d 'Help on a subcommand'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -l help -d 'Show help'
complete -c tintaro -n "not __fish_seen_subcommand_from $commands" -l version -d 'Show the version'

complete -c tintaro -n "__fish_seen_subcommand_from help" -a "$commands"
complete -c tintaro -n "__fish_seen_subcommand_from name complete" -s t -l table -r -F -d 'Colour table file'
complete -c tintaro -n "__fish_seen_subcommand_from name" -s j -l json -d 'One JSON object per line'
complete -c tintaro -n "__fish_seen_subcommand_from name" -s n -l top -x -d 'The N nearest entries'
complete -c tintaro -n "__fish_seen_subcommand_from name" -s i -l ignore-case -d 'Colour names in any case'
complete -c tintaro -n "__fish_seen_subcommand_from name" -l metric -x -a 'rgb oklab ciede2000' -d 'How nearness is measured'
complete -c tintaro -n "__fish_seen_subcommand_from name" -l color -x -a 'auto always never' -d 'Colour swatches'
complete -c tintaro -n "__fish_seen_subcommand_from name" -a '(tintaro complete -- (commandline -ct) 2>/dev/null)'
complete -c tintaro -n "__fish_seen_subcommand_from check-table" -F
complete -c tintaro -n "__fish_seen_subcommand_from check-table check-update about" -l json -d 'JSON output'
complete -c tintaro -n "__fish_seen_subcommand_from check-update" -l url -x -d 'Update information URL'
complete -c tintaro -n "__fish_seen_subcommand_from about" -l credits -r -F -d 'Credits document'
complete -c tintaro -n "__fish_seen_subcommand_from $commands" -l help -d 'Show help'
