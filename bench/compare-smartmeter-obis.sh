#!/usr/bin/env bash
# Times kestrune-cli annotate (text and --json) against the npm reader smartmeter-obis on the SML
# capture of the benchmarks (3,000 files, about 1 MB): the median of RUNS runs of each, process
# start included, and the peak resident size. Needs node and npm; the package is installed into
# WORK (default build/bench/smartmeter-obis) on the first run.
#
#   bench/compare-smartmeter-obis.sh [RUNS]      after scripts/build.sh (or --target kestrune-cli
#                                                kestrune_bench_capture)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
build="${KESTRUNE_BUILD_DIR:-build}"
cli="${KESTRUNE_BENCH_CLI:-$build/cli/kestrune-cli}"
work="${WORK:-$build/bench/smartmeter-obis}"
capture="$work/sml-capture.bin"

mkdir -p "$work"
if [ ! -d "$work/node_modules/smartmeter-obis" ]; then
  echo "Installing smartmeter-obis into $work ..."
  (cd "$work" && npm install --no-save --silent smartmeter-obis >/dev/null)
fi
cp bench/smartmeter-obis-read.js "$work/read.js"
"$build/bench/kestrune_bench_capture" sml "$capture"

# Prints "SECONDS PEAK_KIB" of one run of the command, its output discarded.
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
  cat "$work/time.txt"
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
echo "smartmeter-obis reads: $(cd "$work" && node read.js "$capture")"
report "kestrune-cli annotate" sh -c "exec '$cli' annotate < '$capture'"
report "kestrune-cli annotate --json" sh -c "exec '$cli' annotate --json < '$capture'"
report "smartmeter-obis" node "$work/read.js" "$capture"
json=$(cat "$work/kestrune-cli annotate --json.median")
text=$(cat "$work/kestrune-cli annotate.median")
theirs=$(cat "$work/smartmeter-obis.median")
printf 'annotate --json / smartmeter-obis: %.3f\n' "$(echo "$json / $theirs" | bc -l)"
printf 'annotate --json / annotate:        %.2f\n' "$(echo "$json / $text" | bc -l)"
