#!/usr/bin/env bash
# The first frame after exec of the game and of the floor window, started in turn under one Xvfb
# (1024x768, both at 1x), for bench/desktop_idle.sh: prints "name value" lines.
#   first_frame_ms        the game's median over its starts (the trace's wall clock)
#   floor_first_frame_ms  the floor's median
#   first_frame_ratio     the median of each start's ratio to the floor start just before it
# Taken in turn, both see the machine at the same moment: its speed moves from minute to minute,
# by more than the difference measured.
# Usage: bench/first_frames.sh GAME FLOOR [PAIRS]   (default 10 pairs of starts)
set -uo pipefail
game=$1 floor=$2 pairs=${3:-10}
source=$(cd "$(dirname "$0")/.." && pwd)
. "$source/bench/desktop_run.sh"

# first_frame EXECUTABLE ARGUMENT...: milliseconds from exec to its first frame, or nothing.
# Each start waits a second first: a first frame right after another program ended, or after the
# server started, is many times slower.
first_frame() {
  local started pid
  sleep 1
  started=$(date +%s%N)
  MIRA_TRACE_FRAMES=1 "$@" 2>"$work/start.log" &
  pid=$!
  for _ in $(seq 250); do
    grep -q ' frame ' "$work/start.log" && break
    sleep 0.02
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  awk -v s="$started" '$2 == "frame" { printf "%.2f\n", ($3 - s / 1000) / 1000; exit }' "$work/start.log"
}

start_xvfb 1024x768 || exit 1
for _ in $(seq "$pairs"); do
  floor_ms=$(first_frame "$floor" 1)
  game_ms=$(first_frame "$game" --data-dir "$work/data")
  if [ -z "$floor_ms" ] || [ -z "$game_ms" ]; then
    echo "a start showed no frame" >&2
    cat "$work/start.log" >&2
    exit 1
  fi
  echo "$game_ms" >>"$work/game"
  echo "$floor_ms" >>"$work/floor"
  awk -v g="$game_ms" -v f="$floor_ms" 'BEGIN { printf "%.3f\n", g / f }' >>"$work/ratio"
done
echo "first_frame_ms $(median <"$work/game")"
echo "floor_first_frame_ms $(median <"$work/floor")"
echo "first_frame_ratio $(median <"$work/ratio")"
