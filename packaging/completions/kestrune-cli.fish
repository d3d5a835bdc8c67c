# Fish completion of kestrune-cli: the sources and commands first, then the options of the
# command given; folder and file names where one is expected.

set -l commands search describe annotate words save
set -l before_command "not __fish_seen_subcommand_from $commands"

complete -c kestrune-cli -f
complete -c kestrune-cli -n $before_command -l csv -x -a '(__fish_complete_directories)' -d 'Load the definition files DIR/0.csv .. DIR/9.csv'
complete -c kestrune-cli -n $before_command -l workbook -r -F -d 'Import an object-definition workbook'
complete -c kestrune-cli -n $before_command -l db -r -F -d 'Read a ciphered database container'
complete -c kestrune-cli -n $before_command -l plain-db -r -F -d 'Read a plain database stream'
complete -c kestrune-cli -n $before_command -s v -d 'Write the progress of the load to standard error'
complete -c kestrune-cli -s h -l help -d 'Show the usage'
complete -c kestrune-cli -n $before_command -l version -d 'Show the version'

complete -c kestrune-cli -n $before_command -a search -d 'List the definitions that cover the given fields and words'
complete -c kestrune-cli -n $before_command -a describe -d 'The description of each code'
complete -c kestrune-cli -n $before_command -a annotate -d 'Name the code of every line of meter readouts'
complete -c kestrune-cli -n $before_command -a words -d 'Every word of the database'
complete -c kestrune-cli -n $before_command -a save -d 'Write the database to a file'

set -l search "__fish_seen_subcommand_from search"
for group in A B C D E F
    complete -c kestrune-cli -n $search -s $group -x -d "Value of group $group"
end
complete -c kestrune-cli -n $search -l hex -d 'Read the values as hexadecimal digits'
complete -c kestrune-cli -n $search -l code -x -d 'All six groups at once'
complete -c kestrune-cli -n $search -l text -x -d 'Words that must occur, -word for words that must not'
complete -c kestrune-cli -n $search -l raw -d 'One result line per definition'

complete -c kestrune-cli -n "__fish_seen_subcommand_from search describe annotate" -l media -x -d 'A and B of the codes written without them'
complete -c kestrune-cli -n "__fish_seen_subcommand_from search describe annotate words" -l json -d 'Write one JSON document'
complete -c kestrune-cli -n "__fish_seen_subcommand_from annotate" -F
complete -c kestrune-cli -n "__fish_seen_subcommand_from annotate" -l key -x -d 'Encryption key of ciphered pushes, 32 hexadecimal digits'
complete -c kestrune-cli -n "__fish_seen_subcommand_from annotate" -l auth-key -x -d 'Authentication key of ciphered pushes'
complete -c kestrune-cli -n "__fish_seen_subcommand_from annotate" -l key-file -r -F -d 'Keys of several meters, a line each'
complete -c kestrune-cli -n "__fish_seen_subcommand_from save" -l plain -d 'Write the plain stream'
complete -c kestrune-cli -n "__fish_seen_subcommand_from save" -F
