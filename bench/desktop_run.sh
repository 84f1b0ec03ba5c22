# What a desktop benchmark run shares, sourced with `source` set (the source folder): the X tools,
# a work folder removed at the end with the X session, the settings the game keeps (window place,
# fullscreen, sound) kept in it for this run, the delivered data in $work/data, and `median`.
. "$source/scripts/lib/xvfb.sh"
require_x_tools

work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config"
trap 'stop_x_session; rm -rf "$work"' EXIT
mkdir -p "$work/data"
for name in mira.dat NUM1TO9.PAT NYAN.PAT; do
  [ -f "$source/data/$name" ] && cp "$source/data/$name" "$work/data/"
done

# The median of the numbers on standard input, one a line; "none" for none.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "none"; else print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# The processor time (ns), wakeups (voluntary context switches) and threads of process $1, all
# its live threads together.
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

# measure NAME SECONDS: the processor use and wakeups a second of the program meanwhile (and, for
# the menu, its threads): of the threads alive at the end (NAME_cpu, NAME_wakeups), and of every
# thread, those that start and end within the window too (NAME_cpu_all, NAME_wakeups_all).
measure() {
  local name=$1 seconds=$2 cpu_before woken_before cpu_after woken_after all
  cpu_before=$(cpu_nanos "$mira_pid") woken_before=$(wakeups "$mira_pid")
  all=$(all_threads "$mira_pid" "$seconds")
  cpu_after=$(cpu_nanos "$mira_pid") woken_after=$(wakeups "$mira_pid")
  awk -v n=$((cpu_after - cpu_before)) -v s="$seconds" -v name="$name" 'BEGIN { printf "%s_cpu %.3f\n", name, 100 * n / 1e9 / s }'
  awk -v n=$((woken_after - woken_before)) -v s="$seconds" -v name="$name" 'BEGIN { printf "%s_wakeups %.1f\n", name, n / s }'
  [ "$name" = idle ] && echo "idle_threads $(threads "$mira_pid")"
  awk -v all="$all" -v s="$seconds" -v name="$name" 'BEGIN { split(all, f, " "); printf "%s_cpu_all %.4f\n%s_wakeups_all %.1f\n", name, 100 * f[1] / 1e9 / s, name, f[2] / s }'
  return 0
}

# start_screen WIDTHxHEIGHT: a private X server, with openbox running on it when
# MIRA_BENCH_WINDOW_MANAGER=openbox (a player's desktop has a window manager; the default is none).
start_screen() {
  start_xvfb "$1" || return 1
  [ "${MIRA_BENCH_WINDOW_MANAGER:-}" != openbox ] && return 0
  start_window_manager || { echo "openbox is not installed" >&2; return 1; }
}

# press KEYS PIXELS: presses KEYS (xdotool's names); with bench/screen_watch built, through it,
# keeping in $work/keys the milliseconds until PIXELS pixels of the window changed.
screen_watch=${MIRA_SCREEN_WATCH:-$source/build/bench/screen_watch}
press() {
  if [ -x "$screen_watch" ]; then
    "$screen_watch" key "$1" "$2" | awk '{ print $2 }' >>"$work/keys"
  else
    xdotool key "$1"
  fi
}
# "key_to_screen_ms MEDIAN" of the presses so far, if any was timed.
key_to_screen() {
  [ -s "$work/keys" ] && echo "key_to_screen_ms $(median <"$work/keys")"
  return 0
}

# floor_scale WIDTHxHEIGHT: the scale the game's window takes on such a screen, for the floor
# window: the largest whole factor that fits it with 16x64 pixels for a window's frame.
floor_scale() {
  local width=$((${1%x*} - 16)) height=$((${1#*x} - 64)) scale
  scale=$((width / 640 < height / 400 ? width / 640 : height / 400))
  echo "$((scale > 0 ? scale : 1))"
}

# fullscreen_settings: the game's settings set to start in fullscreen, which needs the window
# manager (without one the window keeps its size and the picture is laid out for the screen).
fullscreen_settings() {
  [ "${MIRA_BENCH_WINDOW_MANAGER:-}" = openbox ] || { echo "fullscreen needs MIRA_BENCH_WINDOW_MANAGER=openbox" >&2; return 1; }
  mkdir -p "$XDG_CONFIG_HOME/mira"
  printf 'fullscreen=yes\n' >"$XDG_CONFIG_HOME/mira/settings"
}
