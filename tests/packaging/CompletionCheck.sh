# What the completion tests share, sourced by each: a temporary folder to complete names in
# (the folder csvdir, the files book.xlsx and base.db), made the current one, and the check of
# one completed line.
cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
mkdir csvdir
touch book.xlsx base.db

failures=0
# compare LINE EXPECTED GOT: the candidates, sorted and on one line, for the completed LINE.
compare()
{
    if [[ "$3" != "$2" ]]; then
        echo "FAILED: '$1' completes to '$3', expected '$2'"
        failures=$((failures + 1))
    fi
}
