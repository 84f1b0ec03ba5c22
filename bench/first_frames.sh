#!/usr/bin/env bash
# The first content after exec of the game and of the floor window, started in turn (both at 1x,
# Xvfb 1024x768), for bench/desktop_idle.sh: prints "name value" lines.
#   first_frame_ms        the game's median over its starts (the trace's wall clock), a kept window
#                         place with no window manager
#   floor_first_frame_ms  the floor's median
#   first_frame_ratio     the median of each start's ratio to the floor start just before it
#   first_content_ms.WM.CASE, first_content_ratio.WM.CASE
#                         the same for every kind of start: WM bare (no window manager) or
#                         openbox (when installed); CASE fresh (no settings folder), kept (the
#                         place the last run left), moved (a place and size of another run),
#                         fullscreen
#   peak_mb.WM.CASE       the game's median peak memory (VmHWM) at the end of those starts, its
#                         opening screen shown (fullscreen: the screen's 1024x768)
# First content: the first frame the game shows with 100,000 pixels or more lit (its trace counts
# them), not a blank one. Taken in turn, both see the machine at the same moment: its speed moves
# from minute to minute, by more than the difference measured.
# Usage: bench/first_frames.sh GAME FLOOR [PAIRS]   (default 10 pairs of starts a case)
set -uo pipefail
game=$1 floor=$2 pairs=${3:-10}
source=$(cd "$(dirname "$0")/.." && pwd)
. "$source/bench/desktop_run.sh"

# first_content EXECUTABLE ARGUMENT...: milliseconds from exec to its first content, or nothing.
# Each start waits a second first: a first frame right after another program ended, or after the
# server started, is many times slower.
first_content() {
  local started pid
  sleep 1
  started=$(date +%s%N)
  MIRA_TRACE_FRAMES=1 "$@" 2>"$work/start.log" &
  pid=$!
  for _ in $(seq 250); do
    content_after "$started" <"$work/start.log" | grep -q . && break
    sleep 0.02
  done
  # Long enough for the game to keep its window's place, as a player's run does.
  sleep 0.3
  awk '/^VmHWM/ { printf "%.1f\n", $2 / 1024 }' "/proc/$pid/status" >"$work/start.peak" 2>/dev/null
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  content_after "$started" <"$work/start.log"
}

# The floor's frames give no count: its first frame is its content.
content_after() {
  awk -v s="$1" '$2 == "frame" && (NF < 5 || $5 >= 100000) { printf "%.2f\n", ($3 - s / 1000) / 1000; exit }'
}

# prepare CASE: the settings folder as that kind of start finds it.
prepare() {
  case $1 in
    fresh) rm -rf "$XDG_CONFIG_HOME" ;;
    kept) ;;
    moved) mkdir -p "$XDG_CONFIG_HOME/mira"
      printf 'window-x=40\nwindow-y=30\nwindow-width=900\nwindow-height=600\n' >"$XDG_CONFIG_HOME/mira/settings" ;;
    fullscreen) mkdir -p "$XDG_CONFIG_HOME/mira"; printf 'fullscreen=yes\n' >"$XDG_CONFIG_HOME/mira/settings" ;;
  esac
}

# measure WM CASE: PAIRS starts in turn; figures into $work/WM.CASE.{game,floor,ratio}.
measure() {
  local name="$1.$2" floor_ms game_ms
  rm -rf "$XDG_CONFIG_HOME"
  [ "$2" = kept ] && first_content "$game" --data-dir "$work/data" >/dev/null  # a place to keep
  for _ in $(seq "$pairs"); do
    floor_ms=$(first_content "$floor" 1)
    prepare "$2"
    game_ms=$(first_content "$game" --data-dir "$work/data")
    if [ -z "$floor_ms" ] || [ -z "$game_ms" ]; then
      echo "a start showed no content ($name)" >&2
      cat "$work/start.log" >&2
      exit 1
    fi
    echo "$game_ms" >>"$work/$name.game"
    echo "$floor_ms" >>"$work/$name.floor"
    cat "$work/start.peak" >>"$work/$name.peak"
    awk -v g="$game_ms" -v f="$floor_ms" 'BEGIN { printf "%.3f\n", g / f }' >>"$work/$name.ratio"
  done
  echo "first_content_ms.$name $(median <"$work/$name.game")"
  echo "first_content_ratio.$name $(median <"$work/$name.ratio")"
  echo "peak_mb.$name $(median <"$work/$name.peak")"
}

managers=(bare)
command -v openbox >/dev/null && managers+=(openbox)
for manager in "${managers[@]}"; do
  start_xvfb 1024x768 || exit 1
  [ "$manager" = openbox ] && start_window_manager
  for kind in fresh kept moved fullscreen; do
    # Fullscreen needs a window manager to say so.
    [ "$kind" = fullscreen ] && [ "$manager" = bare ] && continue
    measure "$manager" "$kind"
  done
  stop_x_session
  wm_pid="" mira_pid=""
done
echo "first_frame_ms $(median <"$work/bare.kept.game")"
echo "floor_first_frame_ms $(median <"$work/bare.kept.floor")"
echo "first_frame_ratio $(median <"$work/bare.kept.ratio")"
