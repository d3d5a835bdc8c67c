#!/usr/bin/env bash
# Cross-builds the layers written in standard C++ (support/, notation/, lexer/, readout/) and their
# unit tests for 64-bit Windows with MinGW-w64, statically linked, GoogleTest built from Debian's
# sources, and runs the tests under Wine through CTest.
#
#   scripts/windows-test.sh        build in build-windows/ (or $KESTRUNE_WINDOWS_BUILD_DIR) and test
#
# Wine gets a prefix of its own in the build folder (the first start creates it, some seconds) and
# says nothing of its own (WINEDEBUG=-all); its server stays up until the tests are done. The
# compiler's output is shown only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir="${KESTRUNE_WINDOWS_BUILD_DIR:-build-windows}"
mkdir -p "$build_dir"
export WINEPREFIX="$PWD/$build_dir/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no offer to install Mono or Gecko into the prefix
# One Wine server for the whole run, a program started while the server of the one before is
# shutting down may fail to start; the prefix is made ready first, so that Wine's own services
# start there, with no output of a test to keep open.
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1
trap 'wineserver -k || true' EXIT
wine wineboot --init >/dev/null 2>&1
log="$build_dir/build.log"
echo "Building the Windows core and its tests in $build_dir ..."
if ! { cmake -S . -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DKESTRUNE_BUILD_BENCHMARKS=OFF &&
       cmake --build "$build_dir" -j"$(nproc)"; } >"$log" 2>&1; then
  cat "$log"
  echo "Windows build failed (log: $log)" >&2
  exit 1
fi
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
