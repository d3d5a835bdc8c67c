#!/usr/bin/env bash
# Tests the fish completion of kestrune-cli as fish completes a command line: the completion
# file loaded, `complete -C LINE` run, its candidates compared.
#
#   FishCompletionTest.sh COMPLETION_FILE
set -uo pipefail
completion="$(realpath "$1")"
source "$(dirname "$0")/CompletionCheck.sh"

# expect "LINE" "EXPECTED CANDIDATES": the last word of LINE is the one completed.
expect()
{
    compare "$1" "$2" "$(fish --no-config -c "source '$completion'; complete -C '$1'" | cut -f1 | sort | xargs)"
}

expect "kestrune-cli " "annotate describe save search words"
expect "kestrune-cli s" "save search"
expect "kestrune-cli --" "--csv --db --help --plain-db --version --workbook"
expect "kestrune-cli --csv " "csvdir/"
expect "kestrune-cli --workbook b" "base.db book.xlsx"
expect "kestrune-cli --csv csvdir " "annotate describe save search words"
expect "kestrune-cli search --" "--code --help --hex --json --media --raw --text"
expect "kestrune-cli -v search --r" "--raw"
expect "kestrune-cli search -A " ""
expect "kestrune-cli save " "base.db book.xlsx csvdir/"
expect "kestrune-cli save base.db --" "--help --plain"
expect "kestrune-cli describe --" "--help --json --media"
expect "kestrune-cli describe 1.0.1.8.0.255 " ""
expect "kestrune-cli annotate b" "base.db book.xlsx"
expect "kestrune-cli annotate --" "--auth-key --help --json --key --key-file --media"
expect "kestrune-cli annotate --key-file b" "base.db book.xlsx"
expect "kestrune-cli words --" "--help --json"
exit $((failures > 0))
