#!/usr/bin/env bash
# Times kestrune-cli annotate (text and --json) against the npm reader smartmeter-obis on the SML
# capture of the benchmarks (3,000 files, about 1 MB): the median processor time of RUNS runs of
# each (default 3), process start included, and the peak resident size. Needs node and npm; the package is
# installed into WORK (default build/bench/smartmeter-obis) on the first run.
#
#   bench/compare-smartmeter-obis.sh [RUNS]      after scripts/build.sh (or --target kestrune-cli
#                                                kestrune_bench_capture)
#
# smartmeter-obis is fed the capture as its serial transport is fed a port, and whole, as a file
# or a paste hands it over (see smartmeter-obis-read.js); KESTRUNE_BENCH_CLI measures another
# build of kestrune-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
build="$(realpath "${KESTRUNE_BUILD_DIR:-build}")"
cli="$(realpath "${KESTRUNE_BENCH_CLI:-$build/cli/kestrune-cli}")"
work="${WORK:-$build/bench/smartmeter-obis}"
mkdir -p "$work"
work="$(realpath "$work")"
capture="$work/sml-capture.bin"

if [ ! -d "$work/node_modules/smartmeter-obis" ]; then
  echo "Installing smartmeter-obis into $work ..."
  (cd "$work" && npm install --no-save --silent smartmeter-obis >/dev/null)
fi
cp bench/smartmeter-obis-read.js "$work/read.js"
"$build/bench/kestrune_bench_capture" sml "$capture"

# Prints "SECONDS PEAK_KIB" of one run of the command, its output discarded: the processor time
# (user and system), which a machine shared with other work changes less than the time on the
# clock.
measure() {
  /usr/bin/time -f '%U %S %M' -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
  read -r user system kib <"$work/time.txt"
  echo "$(echo "$user + $system" | bc) $kib"
}

# The median time and the largest peak of RUNS runs.
report() {
  local name="$1"
  shift
  local times=() peak=0
  for _ in $(seq "$runs"); do
    read -r seconds kib < <(measure "$@")
    times+=("$seconds")
    [ "$kib" -gt "$peak" ] && peak="$kib"
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  printf '%-34s %8.3f s  %6.1f MiB\n' "$name" "$median" "$(echo "$peak / 1024" | bc -l)"
  echo "$median" >"$work/$name.median"
}

echo "SML capture: $(stat -c %s "$capture") bytes; $runs runs each, median"
echo "smartmeter-obis reads: $(node "$work/read.js" "$capture")"
report "kestrune-cli annotate" sh -c "exec '$cli' annotate < '$capture'"
report "kestrune-cli annotate --json" sh -c "exec '$cli' annotate --json < '$capture'"
report "smartmeter-obis, 1 KiB pieces" node "$work/read.js" "$capture"
report "smartmeter-obis, whole capture" node "$work/read.js" "$capture" whole
median() { cat "$work/$1.median"; }
json=$(median "kestrune-cli annotate --json")
printf 'annotate --json / smartmeter-obis, 1 KiB pieces:   %.3f\n' "$(echo "$json / $(median "smartmeter-obis, 1 KiB pieces")" | bc -l)"
printf 'annotate --json / smartmeter-obis, whole capture: %.3f\n' "$(echo "$json / $(median "smartmeter-obis, whole capture")" | bc -l)"
printf 'annotate --json / annotate:                       %.2f\n' "$(echo "$json / $(median "kestrune-cli annotate")" | bc -l)"
