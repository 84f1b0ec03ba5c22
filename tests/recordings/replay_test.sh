#!/usr/bin/env bash
# Every recording of this folder, made by playing the game in its window (make.sh) or on the page
# (make_page.sh), replays headless to its recorded screens and leaves the data file its session
# left (NAME.mira.dat).
# Arguments: the mira executable and the source folder.
set -uo pipefail
mira=$1
source=$2
. "$source/tests/support/original_locale.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 count=0
for recording in "$source"/tests/recordings/*.script; do
  name=$(basename "$recording" .script)
  mkdir -p "$work/$name"
  cp "$source"/data/*.PAT "$work/$name/"
  if ! "$mira" --script "$recording" --data-dir "$work/$name" 2>"$work/$name.log"; then
    echo "FAIL: $name does not replay: $(cat "$work/$name.log")"
    failures=$((failures + 1))
  elif ! cmp -s "$work/$name/mira.dat" "$source/tests/recordings/$name.mira.dat"; then
    echo "FAIL: $name leaves another mira.dat"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "FAIL: no recording in tests/recordings"; exit 1; }
exit $((failures > 0))
