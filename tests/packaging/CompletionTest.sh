#!/usr/bin/env bash
# Tests the bash completion of kestrune-cli as bash calls it: COMP_WORDS and COMP_CWORD set for
# the line being completed, the completion function run, COMPREPLY compared.
#
#   CompletionTest.sh COMPLETION_FILE
set -uo pipefail
source "$1"
source "$(dirname "$0")/CompletionCheck.sh"

# expect "LINE" "EXPECTED REPLIES": the last word of LINE is the one completed ("" for a new word).
expect()
{
    read -ra COMP_WORDS <<<"$1"
    [[ "$1" == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _kestrune_cli
    compare "$1" "$2" "$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)"
}

expect "kestrune-cli " "--csv --db --help --plain-db --version --workbook -v annotate describe save search words"
expect "kestrune-cli s" "save search"
expect "kestrune-cli --" "--csv --db --help --plain-db --version --workbook"
expect "kestrune-cli --csv " "csvdir"
expect "kestrune-cli --workbook b" "base.db book.xlsx"
expect "kestrune-cli --db ba" "base.db"
expect "kestrune-cli --csv csvdir " "--csv --db --plain-db --workbook -v annotate describe save search words"
expect "kestrune-cli search -" "--code --help --hex --json --media --raw --text -A -B -C -D -E -F"
expect "kestrune-cli -v search --r" "--raw"
expect "kestrune-cli --workbook book.xlsx search -A 1 --" "--code --help --hex --json --media --raw --text"
expect "kestrune-cli search -A " ""
expect "kestrune-cli search --text " ""
expect "kestrune-cli save " "base.db book.xlsx csvdir"
expect "kestrune-cli save base.db -" "--help --plain"
expect "kestrune-cli describe 1.0.1.8.0.255 " ""
expect "kestrune-cli describe -" "--help --json --media"
expect "kestrune-cli annotate --media " ""
expect "kestrune-cli annotate b" "base.db book.xlsx"
expect "kestrune-cli annotate -" "--auth-key --help --json --key --key-file --media"
expect "kestrune-cli annotate --key " ""
expect "kestrune-cli annotate --key-file b" "base.db book.xlsx"
expect "kestrune-cli words -" "--help --json"

[[ "$(complete -p kestrune-cli)" == "complete -F _kestrune_cli kestrune-cli" ]] ||
    { echo "FAILED: kestrune-cli is not bound to _kestrune_cli"; failures=$((failures + 1)); }
exit $((failures > 0))
