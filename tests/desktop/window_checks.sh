# What the desktop window tests share: the X tools and a work folder cleaned up at the end, the
# settings file of the runs, their checks and tally, the delivered data in the work folder, and
# the colours read at game pixels. Sourced with `source` set (the source folder); each test
# defines `at X Y`, where a game pixel shows on the X screen.
. "$source/scripts/lib/xvfb.sh"
. "$source/tests/support/original_locale.sh"
require_x_tools

work=$(mktemp -d)
trap 'stop_x_session; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"  # the settings file each run keeps
settings=$XDG_CONFIG_HOME/mira/settings

failures=0

check() {  # DESCRIPTION EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    echo "FAIL: $1: expected '$2', got '$3'"
    failures=$((failures + 1))
  fi
}

# finish_checks WHAT: the tally; on a failure the game's stderr and exit status 1.
finish_checks() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed; the game's stderr:"
    cat "$work"/mira*.log 2>/dev/null
    exit 1
  fi
  echo "all $1 checks passed"
}

mkdir -p "$work/data"
for name in mira.dat NUM1TO9.PAT NYAN.PAT; do
  if [ -f "$source/data/$name" ]; then cp "$source/data/$name" "$work/data/"; else echo "note: data/$name is missing"; fi
done

# The colours (RRGGBB) of X screen pixels "X,Y" in a fresh shot, on one line; of game pixels.
screen_colours() {
  shot "$work/now.png"
  pixels "$work/now.png" "$@" | tr '\n' ' ' | sed 's/ $//'
}
colours() {
  local points=() point
  for point in "$@"; do points+=("$(at "${point%,*}" "${point#*,}")"); done
  screen_colours "${points[@]}"
}
any='??????'  # any colour, in a pattern of colours

# Microseconds of the wall clock.
now_micros() { echo "${EPOCHREALTIME/./}"; }

# wait_until SECONDS PATTERN PROBE...: runs the command PROBE... until what it prints matches the
# glob PATTERN, at most SECONDS (a decimal); prints what it printed last, status 0 once it matched.
wait_until() {
  local pattern=$2 seen="" end
  end=$(($(now_micros) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000000 }')))
  shift 2
  for (( ; ; )); do
    seen=$("$@")
    # shellcheck disable=SC2053  # a glob on purpose
    if [[ $seen == $pattern ]]; then echo "$seen"; return 0; fi
    [ "$(now_micros)" -ge "$end" ] && break
    sleep 0.2
  done
  echo "$seen"
  return 1
}
# settled PROBE...: what the command PROBE... prints once two runs 0.3 s apart agree (5 s at most).
settled() {
  local last now
  last=$("$@")
  for _ in $(seq 16); do
    sleep 0.3
    now=$("$@")
    [ "$now" = "$last" ] && break
    last=$now
  done
  echo "$last"
}
# wait_for_colours SECONDS EXPECTED POINT...: until the game pixels show EXPECTED.
wait_for_colours() { wait_until "$1" "$2" colours "${@:3}"; }

# press_until EXPECTED STILL INPUT PROBE...: gives INPUT (xdotool's arguments, in one string)
# until what PROBE... prints matches the glob EXPECTED: 3 s for the first try, 3 s more for each
# next (a machine that is slow to show is given longer), 20 s in all. An input can be
# lost on a slow machine (the opening screen loses a key typed just as the cat's cycle starts
# over; a screen still busy misses a click). An input that would act again where it lands (a
# second Return on the menu chooses, F11 turns fullscreen off again, an arrow moves the block on)
# gives STILL, the pattern of what it is given on: it is given again only once the probe prints
# that, so an input that was taken but is slow to show is never doubled. An empty STILL: the
# input changes nothing a second time. Prints what the probe printed last; status 0 once it showed.
press_until() {
  local expected=$1 still=$2 input=$3 seen="" end try=3
  shift 3
  end=$(($(now_micros) + 20000000))
  # shellcheck disable=SC2086  # the input is xdotool's arguments
  xdotool $input
  until seen=$(wait_until "$try" "$expected" "$@"); do
    [ "$(now_micros)" -ge "$end" ] && { echo "$seen"; return 1; }
    # shellcheck disable=SC2053
    if [ -z "$still" ] || [[ $seen == $still ]]; then
      echo "note: given again ($input): the screen still showed what it was given on" >&2
      # shellcheck disable=SC2086
      xdotool $input
      try=$((try + 3))
    fi
  done
  echo "$seen"
}

# The first picture in the folder $1, or "none".
first_picture() { ls "$1"/mira-*.png 2>/dev/null | head -n 1 | grep . || echo none; }
# screenshot_in FOLDER: presses F10 until a picture appears in the folder (pressed again only
# while none has); prints it, or nothing.
screenshot_in() {
  local picture
  picture=$(press_until "*.png" none "key F10" first_picture "$1")
  [ "$picture" = none ] || echo "$picture"
}

# The window's size, read afresh: WIDTHxHEIGHT.
window_size() { read_geometry; echo "${win_w}x${win_h}"; }
# toggle_fullscreen FROM TO: F11 until the window is TO (WIDTHxHEIGHT patterns), given again only
# while it is still FROM; then the window's place is read again.
toggle_fullscreen() {
  press_until "$2" "$1" "key F11" window_size >/dev/null
  read_geometry
}
