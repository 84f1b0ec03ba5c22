# Running the desktop game in a private X server (Xvfb), for tests and benchmarks. Source it.
# Needs Xvfb, xdotool, xwininfo and ImageMagick's import and convert; uses openbox if present.

# Exits with status 77 (a skipped test) when a tool is missing.
require_x_tools() {
  local tool
  for tool in Xvfb xdotool xwininfo setxkbmap import convert; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (Debian packages xvfb, xdotool, x11-utils, x11-xkb-utils, imagemagick)" >&2
      exit 77
    fi
  done
}

# start_xvfb WIDTHxHEIGHT: a server on a free display; sets DISPLAY and xvfb_pid.
start_xvfb() {
  local fifo number
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 number <"$fifo" || true
  rm -f "$fifo"
  [ -n "$number" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$number"
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb on $DISPLAY does not answer" >&2
  return 1
}

# start_window_manager: openbox if installed (fullscreen and closing need one); sets wm_pid.
start_window_manager() {
  command -v openbox >/dev/null || return 1
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  command -v xprop >/dev/null || { sleep 1; return 0; }
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  wait_until_windows_are_mapped
  return 0
}

# Openbox's first start in a new home can lose the window mapped while it is still setting up,
# and SDL then waits for that window for ever: map probe windows until one is shown.
wait_until_windows_are_mapped() {
  command -v xmessage >/dev/null || return 0
  local probe attempt
  for attempt in $(seq 10); do
    xmessage -name mira-probe "probe $attempt" >/dev/null 2>&1 &
    probe=$!
    for _ in $(seq 20); do
      if xdotool search --onlyvisible --classname mira-probe >/dev/null 2>&1; then
        kill "$probe" 2>/dev/null; wait "$probe" 2>/dev/null
        return 0
      fi
      sleep 0.1
    done
    kill "$probe" 2>/dev/null; wait "$probe" 2>/dev/null
  done
  echo "the window manager shows no windows" >&2
}

# start_mira EXECUTABLE LOG ARGUMENT...: runs the game (or another program whose window's class
# is $window_class); sets mira_pid, mira_window and the window's place on the screen: win_x,
# win_y, win_w, win_h.
start_mira() {
  local executable=$1 log=$2
  shift 2
  "$executable" "$@" 2>"$log" &
  mira_pid=$!
  mira_window=""
  for _ in $(seq 300); do  # up to 30 s: a loaded machine can be slow to map a window
    mira_window=$(xdotool search --onlyvisible --class "${window_class:-mira}" 2>/dev/null | head -n 1)
    [ -n "$mira_window" ] && break
    kill -0 "$mira_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$mira_window" ] || { echo "the game's window did not appear" >&2; cat "$log" >&2; return 1; }
  # A window manager frames and places the window after it appears: wait until it stays put.
  local last="" now=""
  for _ in $(seq 30); do
    read_geometry
    now="$win_x $win_y $win_w $win_h"
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.2
  done
}

# xwininfo, not xdotool, which misplaces a window that a window manager has framed.
read_geometry() {
  local info
  info=$(xwininfo -id "$mira_window")
  win_x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  win_y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  win_w=$(sed -n 's/.*Width: *//p' <<<"$info")
  win_h=$(sed -n 's/.*Height: *//p' <<<"$info")
}

# wait_for_exit SECONDS: the game's exit status, or 124 when it is still running.
wait_for_exit() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$mira_pid" 2>/dev/null || { wait "$mira_pid"; return $?; }
    sleep 0.1
  done
  return 124
}

# shot FILE: the whole X screen.
shot() { import -window root "$1"; }

# pixels FILE X,Y...: the colours (RRGGBB) of those pixels, one a line.
pixels() {
  local file=$1 format="" point
  shift
  for point in "$@"; do format+="%[hex:p{$point}]\n"; done
  convert "$file" -format "$format" info:
}

stop_x_session() {
  local pid
  # The game first, so that it does not lose its X server while it shuts down.
  if [ -n "${mira_pid:-}" ] && kill "$mira_pid" 2>/dev/null; then
    wait_for_exit 5 >/dev/null || kill -9 "$mira_pid" 2>/dev/null
  fi
  for pid in ${wm_pid:-} ${xvfb_pid:-}; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
