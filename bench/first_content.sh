#!/usr/bin/env bash
# The first content after exec as a player sees it, of the game or a peer started in turn with the
# floor window at the game's scale, for bench/all.sh: prints "name value" lines.
#   floor_first_content_ms  the floor's median over the starts
#   first_content_ms        the program's median
#   first_content_ratio     the median of each start's ratio to the floor start just before it
# First content: the first reading of the screen from outside (bench/screen_watch, about every
# 0.1 ms) with 100,000 pixels or more that changed and are not black, timed from just before exec.
# Usage: bench/first_content.sh WIDTHxHEIGHT STARTS WHAT
#   WHAT: the game with no settings folder (fresh), with the one its last start left (kept), set
#   to fullscreen (fullscreen: it needs the window manager), or a peer's name (bench/peers.sh)
#   MIRA_BENCH_WINDOW_MANAGER=openbox runs openbox on the screen; MIRA_BENCH_GAME and
#   MIRA_BENCH_FLOOR name other builds of the game and the floor than build/'s.
set -uo pipefail
screen=$1 starts=$2 what=$3
source=$(cd "$(dirname "$0")/.." && pwd)
. "$source/bench/desktop_run.sh"
. "$source/bench/peers.sh"
peer_home
floor=("${MIRA_BENCH_FLOOR:-$source/build/bench/floor_window}" "$(floor_scale "$screen")")
[ -x "$screen_watch" ] || { echo "not built: $screen_watch" >&2; exit 1; }

case $what in
  fresh | kept | fullscreen) program=("${MIRA_BENCH_GAME:-$source/build/mira}" --data-dir "$work/data") ;;
  *) peer "$what" || { echo "not installed: $what" >&2; exit 1; }
    program=("${peer_command[@]}") ;;
esac

# first_content HOLD_MS COMMAND...: its milliseconds to first content, held HOLD_MS more (for the
# game, long enough to keep its window's place, as a player's run does). Each start waits a
# second first: a start right after another program ended, or after the server started, is
# many times slower.
first_content() {
  sleep 1
  "$screen_watch" content 100000 "$@" 2>"$work/start.log" | awk '{ print $2 }'
}

# The settings folder as this kind of start finds it.
prepare() {
  case $what in
    fresh) rm -rf "$XDG_CONFIG_HOME" ;;
    fullscreen) fullscreen_settings || exit 1 ;;
  esac
}

start_screen "$screen" || exit 1
[ "$what" = fresh ] || [ "$what" = fullscreen ] || first_content 2000 "${program[@]}" >/dev/null
for _ in $(seq "$starts"); do
  floor_ms=$(first_content 300 "${floor[@]}")
  prepare
  program_ms=$(first_content 300 "${program[@]}")
  if [ -z "$floor_ms" ] || [ -z "$program_ms" ]; then
    echo "a start showed no content ($what)" >&2
    cat "$work/start.log" >&2
    exit 1
  fi
  echo "$floor_ms" >>"$work/floor"
  echo "$program_ms" >>"$work/program"
  awk -v p="$program_ms" -v f="$floor_ms" 'BEGIN { printf "%.3f\n", p / f }' >>"$work/ratio"
done
echo "floor_first_content_ms $(median <"$work/floor")"
echo "first_content_ms $(median <"$work/program")"
echo "first_content_ratio $(median <"$work/ratio")"
