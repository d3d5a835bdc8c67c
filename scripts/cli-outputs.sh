#!/usr/bin/env bash
# Runs the built kestrune-cli over the examples and the test fixtures and compares everything it
# wrote (standard output, standard error, exit status, the bytes of each saved file) with the
# recorded outputs in tests/cli/outputs/. A changed byte anywhere is a difference.
#
#   scripts/cli-outputs.sh            compare build/cli/kestrune-cli with the recorded outputs
#   scripts/cli-outputs.sh --record   record the outputs of the build anew
#
# KESTRUNE_BUILD_DIR names another build folder. The built-in database is made from data/*.csv:
# where those change, record anew with a build whose behaviour is known to be right.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(cd "$root" && realpath "${KESTRUNE_BUILD_DIR:-build}")"
cli="$build_dir/cli/kestrune-cli"
recorded="$root/tests/cli/outputs"
record=false
if [[ "${1:-}" == "--record" ]]; then
  record=true
elif [[ $# -gt 0 ]]; then
  sed -n '2,10p' "$0" >&2
  exit 2
fi
[[ -x "$cli" ]] || { echo "No kestrune-cli in $build_dir: build it first" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/out"
mkdir -p "$out" "$work/run" "$work/home"
# Every path the program sees is relative to run/, so no output names this machine's folders.
cd "$work/run"
ln -s "$root/examples" examples
ln -s "$root/tests/readout/readouts" readouts
ln -s "$root/tests/excel/fixtures" fixtures
ln -s "$recorded/inputs" inputs
export LC_ALL=C.UTF-8 HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset LANGUAGE

# run NAME [--stdin FILE] ARGUMENT...: one case, written to out/NAME.
run() {
  local name="$1" input=/dev/null
  shift
  if [[ "${1:-}" == "--stdin" ]]; then
    input="$2"
    shift 2
  fi
  local status=0
  "$cli" "$@" <"$input" >"$work/stdout" 2>"$work/stderr" || status=$?
  {
    printf '$ kestrune-cli'
    printf ' %q' "$@"
    [[ "$input" == /dev/null ]] || printf ' < %s' "$input"
    printf '\n[stdout]\n'
    cat "$work/stdout"
    printf '[stderr]\n'
    cat "$work/stderr"
    printf '[status] %d\n' "$status"
  } >"$out/$name"
}

# saved NAME FILE: the size and digest of a file a case saved, added to that case.
saved() {
  if [[ -f "$2" ]]; then
    printf '[saved %s] %d bytes, sha256 %s\n' "$2" "$(stat -c %s "$2")" "$(sha256sum <"$2" | cut -d' ' -f1)"
  else
    printf '[saved %s] missing\n' "$2"
  fi >>"$out/$1"
}

csv=(--csv examples/csv)

# General usage and the command-line parser's messages.
run help --help
run version --version
for command in search describe annotate words save; do
  run "help-$command" "$command" --help
done
run usage-none
run usage-unknown-command frobnicate
run usage-missing-value search -B
run usage-unknown-option search --words
run usage-field-range search -C 256
run usage-hex-dollar search --hex -F '$FF'
run usage-short-code search --code 1.0.1.8
run usage-extra search extra
run usage-media-range describe --media 1-300 1.8.0
run usage-media-256 describe --media 256 1.8.0
run usage-annotate-option annotate --crc
run usage-global-option --frobnicate words
run usage-help-extra --help words
run usage-field-letter search -E C
run usage-code-letter search --code 1.8.C
run usage-two-sources --csv a --db b words
run usage-save-none save
run usage-save-extra save a b
run usage-words-extra words extra
run usage-missing-csv --csv /nonexistent words
run usage-missing-db --db /nonexistent describe --media x 1.8.0

# describe: the notations people write, on the built-in database and on the example files.
notations=(1.0.1.8.0.255 1-0:1.8.0*255 1-0:1.8.0 1-0:1.8 1.8.0 1.8.0*01 32.7.0 C.1.0 F.F 0100010800FF
  "01 00 01 08 00 ff" 01:00:01:08:00:FF 0x0100010800FF '$01.0.1.8.0.$FF' 1-0:1.8.0.255 0.0.96.1.0.255
  0-0:96.1.1 0-1:24.2.1 7-0:3.0.0 129-129:199.130.3 3.0.1.8.0.255 12-0:1.8.0 1.8.C x "")
for index in "${!notations[@]}"; do
  run "describe-builtin-$index" describe "${notations[$index]}"
  run "describe-csv-$index" "${csv[@]}" describe "${notations[$index]}"
done
run describe-many describe "${notations[@]}"
run describe-many-json describe --json "${notations[@]}"
run describe-csv-many "${csv[@]}" describe 1.0.2.8.3.255 1-0:32.7.0*255 0000600103FF 1.0.50.1.1.1 7-0:1.0
run describe-media describe --media 7 1.0.0
run describe-media-pair describe --media 0-1 96.1.0
run describe-csv-media "${csv[@]}" describe --media 7 1.0.0
printf '%s\n' 1.0.1.8.0.255 1-0:2.8.0 x '' 0-0:1.0.0 >codes.txt
run describe-stdin --stdin codes.txt describe -
run describe-stdin-json --stdin codes.txt describe --json
run describe-verbose -v "${csv[@]}" describe 0.0.1.0.0.255

# search: fields, codes, words, phrases and JSON.
run search-fields "${csv[@]}" search -A 1 -C 1 -E '$2'
run search-ranges "${csv[@]}" search -C 50 -D 9
run search-phrase "${csv[@]}" search --text '"integral 1" -"power+"' --raw
run search-code "${csv[@]}" search --code 7.0.1.0.0.255 --raw
run search-media-code "${csv[@]}" search --media 7 --code 1.0.0 --raw
run search-hex "${csv[@]}" search --hex -A 01 -C 20 --text voltage --raw
run search-none "${csv[@]}" search --text nothing
run search-json "${csv[@]}" search -A 1 --json
run builtin-search-fields search -A 1 -C 1 -D 8
run builtin-search-c search -C 1
run builtin-search-word search --text voltage
run builtin-search-words search --text 'active energy -import' --raw
run builtin-search-phrase search -C 1 -D 8 --text '"billing period"' --raw
run builtin-search-case search --text 'VOLTAGE Current' --raw
run builtin-search-code search --code 0.0.96.1.0.255
run builtin-search-hexcode search --hex --code 0100010800FF --raw
run builtin-search-json search -C 32 --json
run builtin-search-text-json search --text 'clock' --json
run builtin-search-media search --media 7 -C 3 --raw

# words
run words-builtin words
run words-builtin-json words --json
run words-csv "${csv[@]}" words
run words-csv-json "${csv[@]}" words --json

# annotate: every readout of the examples and the tests, as text and as JSON.
for readout in examples/readouts/* readouts/*; do
  name="$(basename "$readout")"
  keys=()
  [[ "$name" == dlms-ciphered.txt ]] &&
    keys=(--key 102132435465768798A9BACBDCEDFE0F --auth-key A0A1A2A3A4A5A6A7A8A9AAABACADAEAF)
  run "annotate-$name" annotate "${keys[@]}" "$readout"
  run "annotate-json-$name" annotate --json "${keys[@]}" "$readout"
  run "annotate-stdin-$name" --stdin "$readout" annotate "${keys[@]}"
done
run annotate-nokey annotate examples/readouts/dlms-ciphered.txt
run annotate-media annotate --media 0-1 examples/readouts/p1-telegram.txt
run annotate-two annotate examples/readouts/p1-telegram.txt readouts/iec-mode-c.txt

# workbooks: imports, their progress lines and their failures.
for workbook in inputs/*.xls inputs/*.xlsx fixtures/*.xls; do
  name="$(basename "$workbook")"
  run "workbook-words-$name" --workbook "$workbook" words
  run "workbook-search-$name" --workbook "$workbook" search -C 1 -D 8 --text rate --raw
  run "workbook-verbose-$name" -v --workbook "$workbook" describe 1.0.1.8.0.255
done

# save: the built-in database, the example files and workbooks, ciphered and plain; read back.
run save-builtin save builtin.kdb
saved save-builtin builtin.kdb
run save-builtin-plain save builtin.stream --plain
saved save-builtin-plain builtin.stream
run save-csv "${csv[@]}" save csv.kdb
saved save-csv csv.kdb
run save-csv-plain "${csv[@]}" save --plain csv.stream
saved save-csv-plain csv.stream
for workbook in inputs/*.xls inputs/*.xlsx; do
  name="$(basename "$workbook")"
  run "save-workbook-$name" --workbook "$workbook" save --plain "$name.stream"
  saved "save-workbook-$name" "$name.stream"
done
run save-again --db builtin.kdb save again.kdb
saved save-again again.kdb
run save-plain-again --plain-db builtin.stream save --plain again.stream
saved save-plain-again again.stream
run read-db-words --db csv.kdb words
run read-plain-describe --plain-db csv.stream describe 1.0.1.8.0.255
head -c 100 builtin.kdb >damaged.kdb
run read-damaged --db damaged.kdb words
run save-unwritable save missing-folder/x.kdb

if $record; then
  find "$recorded" -maxdepth 1 -type f -delete
  cp "$out"/* "$recorded/"
  echo "Recorded $(ls "$out" | wc -l) outputs in tests/cli/outputs/"
elif diff -r --exclude=inputs "$recorded" "$out" >"$work/diff"; then
  echo "All $(ls "$out" | wc -l) outputs match the recorded ones"
else
  head -200 "$work/diff"
  echo "The outputs differ from the recorded ones (above)" >&2
  exit 1
fi
