#!/usr/bin/env bash
# One run of one program under its own Xvfb, for bench/desktop_idle.sh: prints "name value" lines.
#   credits_cpu     % of one core over 10 s on the opening screen, no input (the game only)
#   idle_cpu        % of one core over 10 s on the menu (the floor: its only screen)
#   idle_wakeups    wakeups a second over those 10 s (voluntary context switches of all threads)
#   idle_threads    threads on the menu
#   game_cpu        % of one core over 10 s of a game without input (the game only)
#   credits_wakeups, game_wakeups  wakeups a second over those windows
#   NAME_cpu_all, NAME_wakeups_all   the same windows (credits, idle, game) counting every thread,
#                   those that start and end within the window too (the beeper's, SDL's audio
#                   thread): % of one core, and times a thread was put on a CPU a second
#   beep_delay_ms, beep_delay_max_ms, beeps   in the game's window: median and longest time from
#                   a Beep() to its first sample handed to the sound device, and how many beeps
#   latency_ms      median time in process from an input to the first frame after it
#   latency_samples inputs that had a frame within 100 ms
#   peak_mb         peak memory (VmHWM)
#   key_to_screen_ms  median time from a key to the window's change, seen from outside
#                   (with bench/screen_watch built)
# Processor time is each live thread's time on a CPU in nanoseconds (/proc/PID/task/*/schedstat),
# finer than the 10 ms ticks of /proc/PID/stat; a thread that ends within a window is not counted
# but in the _all figures.
# Usage: bench/desktop_figures.sh game|floor EXECUTABLE WIDTHxHEIGHT full|latency
#   full: every figure above; latency: latency and peak memory only (for a larger screen)
#   MIRA_BENCH_WINDOW_MANAGER=openbox runs openbox on the screen; MIRA_BENCH_FULLSCREEN=yes starts
#   the game in fullscreen (it needs the window manager); MIRA_BENCH_SECONDS: the processor
#   figures' window (default 10)
# (bench/first_frames.sh measures the first frame after exec.)
set -uo pipefail
kind=$1 executable=$2 screen=$3 what=$4
source=$(cd "$(dirname "$0")/.." && pwd)
. "$source/bench/desktop_run.sh"

# For every input line of the trace, the first frame after it, if one came within 100 ms.
latencies() {
  awk '$2 == "input" { pending[++n] = $3 }
       $2 == "frame" { for (i = 1; i <= n; ++i) if ($3 - pending[i] < 100000) print ($3 - pending[i]) / 1000; n = 0 }' "$1"
}

click_at() {  # a game pixel, clicked: the picture is the largest 16:10 rectangle, centred
  local width=$win_w height=$win_h
  if [ $((width * 400)) -gt $((height * 640)) ]; then width=$((height * 640 / 400)); else height=$((width * 400 / 640)); fi
  xdotool mousemove $((win_x + (win_w - width) / 2 + (2 * $1 + 1) * width / 1280)) \
    $((win_y + (win_h - height) / 2 + (2 * $2 + 1) * height / 800)) click 1
}

# The program's arguments: the game's data folder, or the floor at the scale the game takes on
# this screen.
if [ "$kind" = game ]; then
  arguments=(--data-dir "$work/data")
else
  arguments=("$(floor_scale "$screen")")
fi

start_screen "$screen" || exit 1
if [ "$kind" = game ] && [ "${MIRA_BENCH_FULLSCREEN:-}" = yes ]; then fullscreen_settings || exit 1; fi
seconds=${MIRA_BENCH_SECONDS:-10}

sleep 1
log="$work/trace.log"
MIRA_TRACE_FRAMES=1 start_mira "$executable" "$log" "${arguments[@]}" || exit 1
sleep 1
xdotool mousemove $((win_x + 4)) $((win_y + win_h - 4))

if [ "$kind" = game ]; then
  [ "$what" = full ] && measure credits "$seconds"
  xdotool key Return  # past the opening screen to the menu
  sleep 2
fi
[ "$what" = full ] && measure idle "$seconds"

# Inputs that each change the screen. The game: STOP opens its dialog, "put things back"
# restarts, Return passes the opening screen. The floor: every key draws a frame.
marked=$(wc -l <"$log")
for _ in $(seq 8); do
  if [ "$kind" = game ]; then
    press ctrl+c 1000
    sleep 0.4
    click_at 320 216
    sleep 0.8
    xdotool key Return
    sleep 0.8
  else
    for _ in 1 2 3; do press a 1000; sleep 0.3; done
  fi
done
tail -n +"$((marked + 1))" "$log" >"$work/inputs.log"
echo "latency_ms $(latencies "$work/inputs.log" | median)"
echo "latency_samples $(latencies "$work/inputs.log" | wc -l)"
key_to_screen

if [ "$kind" = game ] && [ "$what" = full ]; then
  sleep 1
  click_at 320 136  # the menu's first button: a game
  xdotool mousemove $((win_x + 4)) $((win_y + win_h - 4))
  sleep 2
  marked=$(wc -l <"$log")
  measure game "$seconds"
  tail -n +"$((marked + 1))" "$log" | awk '$2 == "sound" { print $4 / 1000 }' >"$work/beeps.log"
  echo "beep_delay_ms $(median <"$work/beeps.log")"
  echo "beep_delay_max_ms $(sort -g "$work/beeps.log" | tail -n 1 | grep . || echo none)"
  echo "beeps $(wc -l <"$work/beeps.log")"
fi
echo "peak_mb $(awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$mira_pid/status")"
