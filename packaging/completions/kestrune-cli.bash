# Bash completion of kestrune-cli: the source options and the commands first, then the options
# of the command given; file and folder names where one is expected.

# The options each command takes; a command is completed once it is listed here.
declare -gA _kestrune_cli_command_options=(
    [search]="-A -B -C -D -E -F --hex --code --media --text --raw --json --help"
    [describe]="--media --json --help"
    [annotate]="--media --json --key --auth-key --key-file --help"
    [words]="--json --help"
    [save]="--plain --help"
)
_kestrune_cli_sources="--csv --workbook --db --plain-db -v"

_kestrune_cli()
{
    local current="${COMP_WORDS[COMP_CWORD]}" previous="${COMP_WORDS[COMP_CWORD - 1]}"
    COMPREPLY=()

    case "$previous" in
        --csv)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -d -- "$current")
            return ;;
        --workbook|--db|--plain-db|--key-file)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$current")
            return ;;
        -[A-F]|--code|--text|--media|--key|--auth-key)
            return ;;
    esac

    local command="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ -v "_kestrune_cli_command_options[${COMP_WORDS[i]}]" ]]; then
            command="${COMP_WORDS[i]}"
            break
        fi
    done

    if [[ -z "$command" ]]; then
        local first=""
        ((COMP_CWORD == 1)) && first="--help --version"
        mapfile -t COMPREPLY < <(compgen -W "$_kestrune_cli_sources ${!_kestrune_cli_command_options[*]} $first" -- "$current")
    elif [[ ( "$command" == save || "$command" == annotate ) && "$current" != -* ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$current")
    elif [[ "$command" != describe || "$current" == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "${_kestrune_cli_command_options[$command]}" -- "$current")
    fi
}

complete -F _kestrune_cli kestrune-cli
