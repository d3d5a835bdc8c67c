#!/usr/bin/env bash
# Checks the two Debian packages of Kestrune:
# - each holds every file an installation needs, its manual pages read without warnings, the
#   window's menu entry and metainfo validate, and lintian reports nothing at all (errors,
#   warnings, infos, pedantic tags), apart from the overrides the packages bring, each saying
#   why;
# - kestrune-cli neither links nor depends on Qt Widgets, Qt GUI or QScintilla, and a fresh
#   system would install it without them (apt's solver run on an empty package status);
# - dpkg installs both into a fresh root, where the installed kestrune-cli describes a code on
#   its built-in database, says "Not found" with exit status 1, and its commands complete
#   from the completion files of bash, zsh and fish it brings.
#
#   packaging/check-package.sh build/kestrune-cli_<version>_<arch>.deb build/kestrune_<version>_<arch>.deb
set -euo pipefail
cli_deb="$(realpath "$1")"
window_deb="$(realpath "$2")"
cd "$(dirname "$0")/.."
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

[ "$(dpkg-deb -f "$cli_deb" Package)" = kestrune-cli ] || fail "$cli_deb is not the package kestrune-cli"
[ "$(dpkg-deb -f "$window_deb" Package)" = kestrune ] || fail "$window_deb is not the package kestrune"

cli_files=(
  usr/bin/kestrune-cli
  usr/share/man/man1/kestrune-cli.1.gz
  usr/share/bash-completion/completions/kestrune-cli
  usr/share/zsh/vendor-completions/_kestrune-cli
  usr/share/fish/vendor_completions.d/kestrune-cli.fish
  usr/share/doc/kestrune-cli/README.md usr/share/doc/kestrune-cli/copyright usr/share/doc/kestrune-cli/changelog.gz
  usr/share/lintian/overrides/kestrune-cli
  usr/share/doc/kestrune-cli/examples/readouts/dlms-ciphered.txt
  usr/share/doc/kestrune-cli/examples/csv/1.csv
)
window_files=(
  usr/bin/Kestrune
  usr/share/kestrune/Kestrune.chm
  usr/share/man/man1/Kestrune.1.gz
  usr/share/doc/kestrune/README.md usr/share/doc/kestrune/copyright usr/share/doc/kestrune/changelog.gz
  usr/share/lintian/overrides/kestrune
  usr/share/applications/org.kestrune.Kestrune.desktop
  usr/share/metainfo/org.kestrune.Kestrune.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/kestrune.svg
)
for size in 16 22 24 32 48 64 128 256; do
  window_files+=("usr/share/icons/hicolor/${size}x${size}/apps/kestrune.png")
done
for page in app/help/*.html app/help/help.css; do
  window_files+=("usr/share/kestrune/help/$(basename "$page")")
done
check_files() { # DEB FILE...
  local deb="$1" contents file
  shift
  contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
  for file in "$@"; do
    grep -qxF "./$file" <<<"$contents" || fail "$(basename "$deb") lacks /$file"
  done
}
check_files "$cli_deb" "${cli_files[@]}"
check_files "$window_deb" "${window_files[@]}"

# Only what the command line needs.
graphical='libqt6widgets|libqt6gui|libqscintilla'
if dpkg-deb -f "$cli_deb" Depends | grep -qE "$graphical"; then
  fail "kestrune-cli depends on: $(dpkg-deb -f "$cli_deb" Depends)"
fi
[[ "$(dpkg-deb -f "$window_deb" Depends)" == *"kestrune-cli (= $(dpkg-deb -f "$cli_deb" Version))"* ]] ||
  fail "kestrune does not depend on kestrune-cli of its version: $(dpkg-deb -f "$window_deb" Depends)"
fresh_install="$(apt-get install --simulate -o Dir::State::status=/dev/null "$cli_deb" 2>&1)" ||
  fail "apt cannot install kestrune-cli on a fresh system: $fresh_install"
pulled="$(awk '$1 == "Inst" {print $2}' <<<"$fresh_install")"
grep -qx kestrune-cli <<<"$pulled" || fail "apt would not install kestrune-cli on a fresh system: $fresh_install"
if grep -E "^($graphical)" <<<"$pulled"; then
  fail "on a fresh system kestrune-cli pulls in the graphical libraries above"
fi

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
# A fresh root: dpkg's database empty; the libraries the programs need are the host's.
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends -i "$cli_deb" "$window_deb" >"$root/dpkg.log" 2>&1 ||
  fail "dpkg cannot install both packages into a fresh root: $(cat "$root/dpkg.log")"

desktop-file-validate "$root/usr/share/applications/org.kestrune.Kestrune.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.kestrune.Kestrune.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate: $(appstreamcli validate --no-net "$root/usr/share/metainfo/org.kestrune.Kestrune.metainfo.xml")"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man $(basename "$page"): $warnings"
done
for deb in "$cli_deb" "$window_deb"; do
  lintian --display-info --pedantic --fail-on error,warning,info,pedantic "$deb" || fail "lintian on $(basename "$deb")"
done

cli="$root/usr/bin/kestrune-cli"
described="$("$cli" describe 1.0.1.8.0.255)" || fail "the installed kestrune-cli failed"
[[ "$described" == *"Active power+"* ]] || fail "the installed kestrune-cli describes 1.0.1.8.0.255 as: $described"
status=0
"$cli" describe 1.0.200.1.1.1 >/dev/null 2>&1 || status=$?
[ $status -eq 1 ] || fail "the installed kestrune-cli gives exit status $status for a code not found"
examples="$root/usr/share/doc/kestrune-cli/examples"
annotated="$("$cli" annotate --key 102132435465768798A9BACBDCEDFE0F --auth-key A0A1A2A3A4A5A6A7A8A9AAABACADAEAF \
  "$examples/readouts/dlms-ciphered.txt")" || fail "the installed kestrune-cli cannot annotate its ciphered example"
[[ "$annotated" == *"1-0:1.8.0*255 = 4711815 Wh"* ]] ||
  fail "the installed kestrune-cli annotates its ciphered example as: $annotated"

# Each shell completes "kestrune-cli se" to "search" from the file the package installed.
completed="$(XDG_DATA_DIRS="$root/usr/share" bash -c '
  source /usr/share/bash-completion/bash_completion
  __load_completion kestrune-cli
  COMP_WORDS=(kestrune-cli se); COMP_CWORD=1
  _kestrune_cli; echo "${COMPREPLY[*]}"')" || true
[[ "$completed" == "search" ]] || fail "bash completes \"kestrune-cli se\" to: \"$completed\""
# fish loads a command's completion once the command is on the PATH.
completed="$(PATH="$root/usr/bin:$PATH" fish --no-config -c "
  set fish_complete_path $root/usr/share/fish/vendor_completions.d
  complete -C 'kestrune-cli se'" | cut -f1)" || true
[[ "$completed" == "search" ]] || fail "fish completes \"kestrune-cli se\" to: \"$completed\""
# zsh: compinit finds the function in the package's folder and binds it to kestrune-cli.
bound="$(zsh -f -c "fpath=($root/usr/share/zsh/vendor-completions \$fpath)
  autoload -Uz compinit && compinit -u -D && print -r -- \$_comps[kestrune-cli]")" || true
[[ "$bound" == "_kestrune-cli" ]] || fail "zsh binds kestrune-cli to: \"$bound\""
zsh -n "$root/usr/share/zsh/vendor-completions/_kestrune-cli" || fail "zsh cannot read _kestrune-cli"

[ $failed -eq 0 ] && echo "Packages checked: $(basename "$cli_deb") $(basename "$window_deb")"
exit $failed
