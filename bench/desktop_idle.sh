#!/usr/bin/env bash
# The desktop game under Xvfb side by side with the floor (bench/floor_window, a bare X window
# that sleeps until input), each in turn, several runs of each (default 3): processor use on the
# opening screen, on the menu and in a game without input, wakeups and threads on the menu, peak
# memory, and input-to-frame in process at 1x (a 1024x768 screen) and 2x (1920x1080); and the
# first frame after exec, the two started in turn. Prints min/median of the runs beside the
# targets. bench/desktop_figures.sh makes the figures of one run of one program,
# bench/first_frames.sh the first frames of one run.
# Usage: bench/desktop_idle.sh [path/to/mira [path/to/floor_window]]   (default: build/...)
#   MIRA_BENCH_RUNS=N for another number of runs. The game inherits the environment, so
#   SDL_AUDIODRIVER=dummy measures it as if there were a sound device. The rows after the first
#   table count every thread, those that start and end within a window too (the beeper's, SDL's
#   audio thread), and give when a beep starts after the game asks for it.
set -uo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
mira=${1:-$source/build/mira}
floor=${2:-$source/build/bench/floor_window}
runs=${MIRA_BENCH_RUNS:-3}
for program in "$mira" "$floor"; do
  [ -x "$program" ] || { echo "not built: $program" >&2; exit 1; }
done

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# run KIND EXECUTABLE SCREEN WHAT SUFFIX: one run; its figures go to $results/KIND.NAME[SUFFIX].
run() {
  local out name value status
  out=$("$source/bench/desktop_figures.sh" "$1" "$2" "$3" "$4")
  status=$?
  if [ "$status" -eq 77 ]; then exit 77; fi
  [ "$status" -eq 0 ] || { echo "a $1 run on $3 failed" >&2; exit 1; }
  echo "$1 on $3: $(tr '\n' ' ' <<<"$out")"
  while read -r name value; do echo "$value" >>"$results/$1.$name$5"; done <<<"$out"
}
# first_frames: one run of starts in turn; the figures go to $results/game.first_frame_ms,
# floor.first_frame_ms and game.first_frame_ratio.
first_frames() {
  local out status
  out=$("$source/bench/first_frames.sh" "$mira" "$floor")
  status=$?
  if [ "$status" -eq 77 ]; then exit 77; fi
  [ "$status" -eq 0 ] || { echo "a run of first frames failed" >&2; exit 1; }
  echo "first frames: $(tr '\n' ' ' <<<"$out")"
  awk -v r="$results" '{ file = $1 == "floor_first_frame_ms" ? "floor.first_frame_ms" : "game." $1; print $2 >>(r "/" file) }' <<<"$out"
}
for i in $(seq "$runs"); do
  echo "run $i of $runs"
  first_frames
  for kind in game floor; do
    program=$mira
    [ "$kind" = floor ] && program=$floor
    run "$kind" "$program" 1024x768 full ""
    run "$kind" "$program" 1920x1080 latency _2x
  done
done

# stat FILE: "min / median" of its values, or "-".
stat() {
  [ -f "$1" ] || { echo "-"; return; }
  sort -g "$1" | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1] " / " m }'
}
median_of() { stat "$1" | awk '{ print $3 }'; }
# verdict MEDIAN LIMIT: whether the median is within the target.
verdict() { awk -v m="$1" -v l="$2" 'BEGIN { if (m == "" || l == "") print ""; else print (m + 0 <= l + 0 ? "met" : "not met") }'; }

echo
echo "Desktop under Xvfb, $runs runs each, min / median (processor time as % of one core)"
printf '%-34s %-20s %-20s %-22s %s\n' "" "game" "floor" "target (game)" ""
row() {  # LABEL NAME TARGET-TEXT LIMIT
  local game_median
  game_median=$(median_of "$results/game.$2")
  printf '%-34s %-20s %-20s %-22s %s\n' "$1" "$(stat "$results/game.$2")" "$(stat "$results/floor.$2")" "$3" \
    "$(verdict "$game_median" "$4")"
}
row "processor, opening screen (%)" credits_cpu "<= 0.3" 0.3
row "processor, menu (%)" idle_cpu "<= 0.05" 0.05
row "wakeups/s, menu" idle_wakeups "<= 2" 2
row "threads, menu" idle_threads "" ""
row "processor, game without input (%)" game_cpu "<= 0.3" 0.3
row "first frame after exec (ms)" first_frame_ms "" ""
row "first frame, x the floor's" first_frame_ratio "<= 2.5" 2.5
row "peak memory (MB)" peak_mb "<= 16" 16
row "peak memory, 2x (MB)" peak_mb_2x "<= 12" 12
row "peak memory, fullscreen (MB)" peak_mb.openbox.fullscreen "<= 12" 12
row "input to frame, 1x (ms)" latency_ms "<= 1" 1
row "input to frame, 2x (ms)" latency_ms_2x "<= 1.5" 1.5
echo "(the floor has one screen: its menu figures stand for all three; each start's first frame is"
echo " divided by the floor's just before it, 10 pairs a run)"
echo
echo "Every thread, those that end within the window too; wakeups = times a thread was run"
printf '%-34s %-20s %-20s %-22s %s\n' "" "game" "floor" "target (game)" ""
row "processor, opening screen (%)" credits_cpu_all "<= 0.03" 0.03
row "wakeups/s, opening screen" credits_wakeups_all "" ""
row "processor, menu (%)" idle_cpu_all "<= 0.05" 0.05
row "wakeups/s, menu" idle_wakeups_all "<= 1" 1
row "processor, game without input (%)" game_cpu_all "<= 0.05" 0.05
row "wakeups/s, game without input" game_wakeups_all "<= 5" 5
row "beep: Beep() to its first sample (ms)" beep_delay_ms "" ""
row "beep: the longest of a run (ms)" beep_delay_max_ms "" ""
row "beeps in a game's 10 s" beeps "" ""
