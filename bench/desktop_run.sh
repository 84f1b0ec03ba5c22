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

# measure NAME SECONDS: the processor use and wakeups a second of the program meanwhile (and, for
# the menu, its threads).
measure() {
  local name=$1 seconds=$2 cpu_before woken_before cpu_after woken_after
  cpu_before=$(cpu_nanos "$mira_pid") woken_before=$(wakeups "$mira_pid")
  sleep "$seconds"
  cpu_after=$(cpu_nanos "$mira_pid") woken_after=$(wakeups "$mira_pid")
  awk -v n=$((cpu_after - cpu_before)) -v s="$seconds" -v name="$name" 'BEGIN { printf "%s_cpu %.3f\n", name, 100 * n / 1e9 / s }'
  awk -v n=$((woken_after - woken_before)) -v s="$seconds" -v name="$name" 'BEGIN { printf "%s_wakeups %.1f\n", name, n / s }'
  [ "$name" = idle ] && echo "idle_threads $(threads "$mira_pid")"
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
