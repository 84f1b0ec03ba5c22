#!/usr/bin/env bash
# The size of a recording (mira --record) of 1, 10 and 60 minutes of play: a headless session of
# games one after another, a key every 400 ms (arrows), each game
# ended after a minute by Esc, the game-over box's menu button, and a name entered should the
# score enter the ranking (clicks that miss the menu's buttons when it does not).
# Prints "recording_bytes_<minutes>min BYTES" for each, and the bytes per minute.
# Usage: bench/recording_sizes.sh [path/to/mira]   (default: build/mira)
set -uo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
mira=${1:-$source/build/mira}
[ -x "$mira" ] || { echo "not built: $mira" >&2; exit 1; }
. "$source/tests/support/original_locale.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# session MINUTES: the script of that many minutes of play.
session() {
  awk -v minutes="$1" 'BEGIN {
    srand(1)
    split("left right left right down", keys, " ")
    print "wait 300\nkey space\nwait 500"
    for (game = 0; game < minutes; ++game) {
      print "click 300 130\nwait 1500"
      for (i = 0; i < 145; ++i) print "key " keys[int(rand() * 5) + 1] "\nwait 400"
      print "key esc\nwait 300\nclick 300 216\nwait 300\nclick 208 120\nclick 208 120\nclick 576 88\nwait 500"
    }
    print "end"
  }'
}

for minutes in 1 10 60; do
  folder=$work/$minutes
  mkdir -p "$folder"
  cp "$source"/data/* "$folder/" 2>/dev/null
  session "$minutes" >"$folder/session.script"
  "$mira" --script "$folder/session.script" --data-dir "$folder" --record "$folder/run.script" ||
    { echo "the $minutes-minute session failed" >&2; exit 1; }
  bytes=$(wc -c <"$folder/run.script")
  echo "recording_bytes_${minutes}min $bytes"
  echo "recording_bytes_per_minute_${minutes}min $((bytes / minutes))"
  mkdir -p "$folder/replay"
  cp "$source"/data/*.PAT "$folder/replay/"
  "$mira" --script "$folder/run.script" --data-dir "$folder/replay" ||
    { echo "the $minutes-minute recording does not replay" >&2; exit 1; }
done
