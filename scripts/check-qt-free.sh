#!/usr/bin/env bash
# Checks that no source file of the given folders (the layers below the window) includes a Qt
# header, nor names the Qt module that a header of its own could bring in.
#
#   scripts/check-qt-free.sh FOLDER...
#
# The build runs it as the test qt_free_sources with the folders that CMake lists as Qt-free.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -gt 0 ]] || { sed -n '2,7p' "$0" >&2; exit 2; }
found="$(grep -rnE --include='*.h' --include='*.cpp' --include='*.S.in' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]|Qt[A-Za-z]*/)' "$@" || true)"
if [[ -n "$found" ]]; then
  echo "$found"
  echo "Qt headers in layers that use standard C++ only (above)" >&2
  exit 1
fi
echo "No Qt header in: $*"
