#!/usr/bin/env bash
# One run of one program under its own Xvfb, for bench/desktop_idle.sh: prints "name value" lines.
#   credits_cpu     % of one core over 10 s on the opening screen, no input (the game only)
#   idle_cpu        % of one core over 10 s on the menu (the floor: its only screen)
#   idle_wakeups    wakeups a second over those 10 s (voluntary context switches of all threads)
#   idle_threads    threads on the menu
#   game_cpu        % of one core over 10 s of a game without input (the game only)
#   NAME_cpu_all, NAME_wakeups_all   the same windows (credits, idle, game) counting every thread,
#                   those that start and end within the window too (the beeper's, SDL's audio
#                   thread): % of one core, and times a thread was put on a CPU a second
#   beep_delay_ms, beep_delay_max_ms, beeps   in the game's window: median and longest time from
#                   a Beep() to its first sample handed to the sound device, and how many beeps
#   latency_ms      median time in process from an input to the first frame after it
#   latency_samples inputs that had a frame within 100 ms
#   peak_mb         peak memory (VmHWM)
# Processor time is each live thread's time on a CPU in nanoseconds (/proc/PID/task/*/schedstat),
# finer than the 10 ms ticks of /proc/PID/stat; a thread that ends within a window is not counted
# but in the _all figures.
# Usage: bench/desktop_figures.sh game|floor EXECUTABLE WIDTHxHEIGHT full|latency
#   full: every figure above; latency: latency and peak memory only (for a larger screen)
# (bench/first_frames.sh measures the first frame after exec.)
set -uo pipefail
kind=$1 executable=$2 screen=$3 what=$4
source=$(cd "$(dirname "$0")/.." && pwd)
. "$source/bench/desktop_run.sh"

cpu_nanos() { cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d", n }'; }
wakeups() { cat "/proc/$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
threads() { find "/proc/$1/task" -mindepth 1 -maxdepth 1 | wc -l; }

# all_threads PID SECONDS: "CPU_NANOS RUNS" of every thread of PID over SECONDS, the threads that
# start and end meanwhile included (schedstat: time on a CPU, and how many times it was run).
# Each thread is read every 10 ms and its last reading counts: a thread loses at most its last
# 10 ms, in which it ends.
all_threads() {
  local pid=$1 end task tid ns waited runs pause total_cpu=0 total_runs=0
  local -A cpu0=() runs0=() cpu=() ran=()
  for task in /proc/"$pid"/task/*; do
    { read -r ns waited runs <"$task/schedstat"; } 2>/dev/null || continue
    tid=${task##*/}
    cpu0[$tid]=$ns runs0[$tid]=$runs cpu[$tid]=$ns ran[$tid]=$runs
  done
  exec {pause}<> <(:)  # a pipe nothing is written to: a read on it with a timeout is a sleep
  end=$((${EPOCHREALTIME/./} + $2 * 1000000))
  while ((${EPOCHREALTIME/./} < end)); do
    for task in /proc/"$pid"/task/*; do
      { read -r ns waited runs <"$task/schedstat"; } 2>/dev/null || continue
      tid=${task##*/}
      cpu[$tid]=$ns ran[$tid]=$runs
    done
    read -r -t 0.01 -u "$pause"
  done
  exec {pause}<&-
  for tid in "${!cpu[@]}"; do
    total_cpu=$((total_cpu + cpu[$tid] - ${cpu0[$tid]:-0}))
    total_runs=$((total_runs + ran[$tid] - ${runs0[$tid]:-0}))
  done
  echo "$total_cpu $total_runs"
}

# measure NAME SECONDS: the processor use (and, for the menu, wakeups) of the program meanwhile.
measure() {
  local name=$1 seconds=$2 cpu_before woken_before cpu_after woken_after all
  cpu_before=$(cpu_nanos "$mira_pid") woken_before=$(wakeups "$mira_pid")
  all=$(all_threads "$mira_pid" "$seconds")
  cpu_after=$(cpu_nanos "$mira_pid") woken_after=$(wakeups "$mira_pid")
  awk -v n=$((cpu_after - cpu_before)) -v s="$seconds" -v name="$name" 'BEGIN { printf "%s_cpu %.3f\n", name, 100 * n / 1e9 / s }'
  if [ "$name" = idle ]; then
    awk -v n=$((woken_after - woken_before)) -v s="$seconds" 'BEGIN { printf "idle_wakeups %.1f\n", n / s }'
    echo "idle_threads $(threads "$mira_pid")"
  fi
  awk -v all="$all" -v s="$seconds" -v name="$name" 'BEGIN { split(all, f, " "); printf "%s_cpu_all %.4f\n%s_wakeups_all %.1f\n", name, 100 * f[1] / 1e9 / s, name, f[2] / s }'
}

# For every input line of the trace, the first frame after it, if one came within 100 ms.
latencies() {
  awk '$2 == "input" { pending[++n] = $3 }
       $2 == "frame" { for (i = 1; i <= n; ++i) if ($3 - pending[i] < 100000) print ($3 - pending[i]) / 1000; n = 0 }' "$1"
}

click_at() {  # a game pixel, clicked
  local scale=$((win_h / 400))
  xdotool mousemove $((win_x + scale * $1 + scale / 2)) $((win_y + scale * $2 + scale / 2)) click 1
}

# The program's arguments: the game's data folder, or the floor at the scale the game takes on
# this screen (the largest whole factor that fits it with 16x64 pixels for a window's frame).
if [ "$kind" = game ]; then
  arguments=(--data-dir "$work/data")
else
  width=$((${screen%x*} - 16)) height=$((${screen#*x} - 64))
  scale=$((width / 640 < height / 400 ? width / 640 : height / 400))
  arguments=("$((scale > 0 ? scale : 1))")
fi

start_xvfb "$screen" || exit 1

sleep 1
log="$work/trace.log"
MIRA_TRACE_FRAMES=1 start_mira "$executable" "$log" "${arguments[@]}" || exit 1
sleep 1
xdotool mousemove $((win_x + 4)) $((win_y + win_h - 4))

if [ "$kind" = game ]; then
  [ "$what" = full ] && measure credits 10
  xdotool key Return  # past the opening screen to the menu
  sleep 2
fi
[ "$what" = full ] && measure idle 10

# Inputs that each change the screen. The game: STOP opens its dialog, "put things back"
# restarts, Return passes the opening screen. The floor: every key draws a frame.
marked=$(wc -l <"$log")
for _ in $(seq 8); do
  if [ "$kind" = game ]; then
    xdotool key ctrl+c
    sleep 0.4
    click_at 320 216
    sleep 0.8
    xdotool key Return
    sleep 0.8
  else
    for _ in 1 2 3; do xdotool key a; sleep 0.3; done
  fi
done
tail -n +"$((marked + 1))" "$log" >"$work/inputs.log"
echo "latency_ms $(latencies "$work/inputs.log" | median)"
echo "latency_samples $(latencies "$work/inputs.log" | wc -l)"

if [ "$kind" = game ] && [ "$what" = full ]; then
  sleep 1
  click_at 320 136  # the menu's first button: a game
  xdotool mousemove $((win_x + 4)) $((win_y + win_h - 4))
  sleep 2
  marked=$(wc -l <"$log")
  measure game 10
  tail -n +"$((marked + 1))" "$log" | awk '$2 == "sound" { print $4 / 1000 }' >"$work/beeps.log"
  echo "beep_delay_ms $(median <"$work/beeps.log")"
  echo "beep_delay_max_ms $(sort -g "$work/beeps.log" | tail -n 1 | grep . || echo none)"
  echo "beeps $(wc -l <"$work/beeps.log")"
fi
echo "peak_mb $(awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$mira_pid/status")"
