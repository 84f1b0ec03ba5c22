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

# The colours of game pixels in a fresh shot, on one line.
colours() {
  local points=() point
  for point in "$@"; do points+=("$(at "${point%,*}" "${point#*,}")"); done
  shot "$work/now.png"
  pixels "$work/now.png" "${points[@]}" | tr '\n' ' ' | sed 's/ $//'
}

# screenshot_in FOLDER: presses F10 and prints the picture that appears in the folder within
# three seconds, or nothing.
screenshot_in() {
  local picture=""
  xdotool key F10
  for _ in $(seq 30); do
    picture=$(ls "$1"/mira-*.png 2>/dev/null | head -n 1)
    [ -n "$picture" ] && break
    sleep 0.1
  done
  echo "$picture"
}

# wait_for_colours SECONDS EXPECTED POINT...: polls the screen; prints what it saw last.
wait_for_colours() {
  local seconds=$1 expected=$2 seen=""
  shift 2
  for _ in $(seq $((seconds * 4))); do
    seen=$(colours "$@")
    [ "$seen" = "$expected" ] && break
    sleep 0.25
  done
  echo "$seen"
}
