#!/usr/bin/env bash
# The desktop game under Xvfb at 1x and 2x: time to the first frame, processor use while it
# sits on the menu for 10 s (budget: under 2% of one core) and how often it woke (voluntary
# context switches of all its threads), peak memory, and the median time from an input event to
# the first frame after it and to the last frame that completes the change (keys and clicks
# sent with xdotool).
# Usage: bench/desktop_idle.sh [path/to/mira]   (default: build/mira)
set -uo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
mira=${1:-$source/build/mira}
. "$source/scripts/lib/xvfb.sh"
require_x_tools

work=$(mktemp -d)
trap 'stop_x_session; rm -rf "$work"' EXIT
mkdir -p "$work/data"
for name in mira.dat NUM1TO9.PAT NYAN.PAT; do
  [ -f "$source/data/$name" ] && cp "$source/data/$name" "$work/data/"
done

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
wakeups() { cat "/proc/$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }

# For every input line of the trace, the first frame after it, if one came within 100 ms.
latencies() {
  awk '$2 == "input" { pending[++n] = $3 }
       $2 == "frame" { for (i = 1; i <= n; ++i) if ($3 - pending[i] < 100000) print ($3 - pending[i]) / 1000; n = 0 }' "$1"
}
# For every input, when the screen settled: the last of the frames that followed it each within
# 50 ms of the one before (a first frame may show a screen half drawn).
settled() {
  awk 'function done() { if (last) print (last - since) / 1000; since = 0; last = 0 }
       $2 == "input" { if (!since) since = $3; next }
       $2 == "frame" && since { if ((last ? $3 - last : $3 - since) < 50000) last = $3; else done() }
       END { done() }' "$1"
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "none"; else print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

click_at() {  # a game pixel, clicked
  local scale=$((win_h / 400))
  xdotool mousemove $((win_x + scale * $1 + scale / 2)) $((win_y + scale * $2 + scale / 2)) click 1
}

over_budget=0
for screen in 1024x768 1920x1080; do
  start_xvfb "$screen" || exit 1
  export XDG_CONFIG_HOME="$work/config-$screen"  # no kept window settings steer the run, or are taken by it
  log="$work/trace-$screen.log"
  started=$(date +%s%N)
  MIRA_TRACE_FRAMES=1 start_mira "$mira" "$log" --data-dir "$work/data" || exit 1
  scale=$((win_h / 400))
  sleep 1
  first=$(awk '$2 == "frame" { print $3; exit }' "$log")
  first_ms=$(( (first - started / 1000) / 1000 ))

  # Past the opening screen to the menu, then 10 s of nothing.
  xdotool mousemove $((win_x + 4)) $((win_y + win_h - 4)) key Return
  sleep 2
  before=$(cpu_ticks "$mira_pid") woken_before=$(wakeups "$mira_pid")
  sleep 10
  after=$(cpu_ticks "$mira_pid") woken_after=$(wakeups "$mira_pid")
  wakes=$(awk -v n=$((woken_after - woken_before)) 'BEGIN { printf "%.1f", n / 10 }')
  cpu=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", 100 * t / hz / 10 }')
  awk -v c="$cpu" 'BEGIN { exit !(c >= 2) }' && over_budget=1

  # Inputs that each change the screen: STOP opens its dialog, "put things back" restarts,
  # Return passes the opening screen.
  marked=$(wc -l <"$log")
  for _ in $(seq 8); do
    xdotool key F12
    sleep 0.4
    click_at 320 216
    sleep 0.8
    xdotool key Return
    sleep 0.8
  done
  tail -n +"$((marked + 1))" "$log" >"$work/inputs.log"
  samples=$(latencies "$work/inputs.log" | wc -l)
  latency=$(latencies "$work/inputs.log" | median)
  settle=$(settled "$work/inputs.log" | median)
  peak=$(awk '/VmHWM/ { printf "%.1f MB", $2 / 1024 }' "/proc/$mira_pid/status")

  echo "${scale}x (screen $screen, window ${win_w}x${win_h}): first frame ${first_ms} ms after start;" \
    "idle processor ${cpu}% of one core and $wakes wakeups/s (10 s on the menu); peak memory $peak;" \
    "input to frame: median ${latency} ms over $samples inputs, to the screen settled: median ${settle} ms"
  stop_x_session
  mira_pid="" xvfb_pid=""
done
[ "$over_budget" -eq 0 ] || { echo "idle processor use is over the 2% budget"; exit 1; }
