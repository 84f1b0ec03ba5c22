#!/usr/bin/env bash
# mira --replay shows a recording in a window at the recording's own pace: its screens come with
# no input from the player, Space pauses it and goes on, the right arrow makes it four times as
# fast, its last screen stays until Esc ends the watching; the player's files are as they were. A
# game that enters the ranking keeps its recording as ranking-1.script beside mira.dat, which
# replays headless to that mira.dat and which --replay-rank 1 shows from the game's start; a place
# with no recording is refused.
# Arguments: the mira executable and the source folder. Exit 77 skips (tools missing).
set -uo pipefail
mira=$1
source=$2
. "$source/tests/desktop/window_checks.sh"
. "$source/tests/desktop/game_window.sh"

start_xvfb 1280x1024 || exit 1
start_window_manager >/dev/null || true

# The player's own folders, with files in each, and a working directory without a mira.dat.
export HOME=$work/home XDG_DATA_HOME=$work/player XDG_STATE_HOME=$work/state TMPDIR=$work/tmp
player=$XDG_DATA_HOME/mira
mkdir -p "$HOME" "$player" "$XDG_STATE_HOME/mira" "$TMPDIR" "${settings%/*}"
cp "$work"/data/*.PAT "$player/"
write_data_file
cp "$work/data/mira.dat" "$player/"
printf 'sound=on\n' >"$settings"
printf 'an older report\n' >"$XDG_STATE_HOME/mira/last-run.script"
cd "$HOME" || exit 1
player_files() {
  find "$player" "${settings%/*}" "$XDG_STATE_HOME" "$HOME" | sort
  find "$player" "${settings%/*}" "$XDG_STATE_HOME" "$HOME" -type f -exec sha256sum {} + | sort
  find "$TMPDIR" -name 'mira*'
}

trace=$work/mira-watch.log
# trace_count WHAT: how many times the window traced WHAT (frame, paused, going-on, fast, at-end).
trace_count() { grep -c "^mira-trace $1 " "$trace"; }
# first_trace WHAT: the window's first trace line of WHAT: "mira-trace WHAT WALL PROGRAM ...".
first_trace() { grep -m 1 "^mira-trace $1 " "$trace"; }
# pace LINE LINE: program time over wall time from one trace line to the other, in hundredths.
pace() {
  local from to
  read -ra from <<<"$1"
  read -ra to <<<"$2"
  echo $(((to[3] - from[3]) * 100 / (to[2] - from[2])))
}
# between LOW HIGH VALUE: yes when LOW <= VALUE <= HIGH.
between() { [ "$3" -ge "$1" ] && [ "$3" -le "$2" ] && echo yes || echo "no: $3"; }
running() { kill -0 "$mira_pid" 2>/dev/null && echo running || echo ended; }

before=$(player_files)
MIRA_TRACE_FRAMES=1 start_mira "$mira" "$trace" --replay "$source/tests/recordings/window_session.script" ||
  exit 1
scale=$((win_h / 400))
xdotool windowfocus "$mira_window" 2>/dev/null || true
check "the recording's game shows with no input from the player" "$black $black" \
  "$(wait_until 20 "$black $black" colours "${game[@]}")"
press_until 1 0 "key space" trace_count paused >/dev/null
check "Space pauses the recording in its game" "$black $black" "$(colours "${game[@]}")"
frames=$(trace_count frame)
check "until the pause it runs in real time (program time per wall time, 70 to 130%)" yes \
  "$(between 70 130 "$(pace "$(first_trace frame)" "$(first_trace paused)")")"
sleep 1.5
check "while paused no frame is shown" "$frames" "$(trace_count frame)"
press_until 1 0 "key space" trace_count going-on >/dev/null
press_until 1 0 "key Right" trace_count fast >/dev/null
wait_until 30 1 trace_count at-end >/dev/null
check "the right arrow runs it at least twice as fast as real time" yes \
  "$(between 200 1000 "$(pace "$(first_trace fast)" "$(first_trace at-end)")")"
check "at its end the window stays" running "$(running)"
press_until ended "" "key Escape" running >/dev/null
wait_for_exit 10
check "Esc ends the watching with status 0" 0 $?
check "the watching leaves the player's files as they were" "$before" "$(player_files)"

# A game played headless into the player's folder, recorded: it enters the ranking first.
cat >"$work/game.script" <<'EOF'
wait 1000
key return
wait 1500
click 320 136
wait 2000
key esc
wait 1500
click 300 216
wait 1500
key M
key i
key a
wait 300
key return
wait 1500
end
EOF
"$mira" --lang en --script "$work/game.script" --record "$work/game.rec" --data-dir "$player" \
  2>"$work/mira-game.log"
check "the ranked game's run ends with status 0" 0 $?
check "the ranked game's recording is kept for place 1, and no other place has one" \
  "ranking-1.script" "$(cd "$player" && ls ranking-*.script)"
check "its last line names the entry: score 0, name Mia" "# ranked 0 4d6961" \
  "$(tail -n 1 "$player/ranking-1.script" | cut -d' ' -f1-4)"
mkdir -p "$work/replayed"
cp "$source"/data/*.PAT "$work/replayed/"
"$mira" --script "$player/ranking-1.script" --data-dir "$work/replayed" 2>"$work/replayed.log"
check "the kept recording replays headless" 0 $?
check "and leaves the mira.dat its game saved" same \
  "$(cmp -s "$player/mira.dat" "$work/replayed/mira.dat" && echo same || echo different)"

before=$(player_files)
: >"$trace"
MIRA_TRACE_FRAMES=1 start_mira "$mira" "$trace" --replay-rank 1 || exit 1
xdotool windowfocus "$mira_window" 2>/dev/null || true
wait_until 30 1 trace_count at-end >/dev/null
check "--replay-rank 1 shows its first frame at the game's start" \
  "$(tail -n 1 "$player/ranking-1.script" | cut -d' ' -f5)" "$(first_trace frame | cut -d' ' -f4)"
press_until ended "" "key Escape" running >/dev/null
wait_for_exit 10
check "Esc ends it with status 0" 0 $?
check "--replay-rank leaves the player's files as they were" "$before" "$(player_files)"

"$mira" --replay-rank 2 2>"$work/mira-none.log"
check "a place with no recording ends with status 2" 2 $?
check "and says so" yes "$(grep -q 'place 2 of the ranking has no recording' "$work/mira-none.log" &&
  echo yes || echo no)"
"$mira" --replay-rank 6 2>"$work/mira-six.log"
check "a place the ranking has not ends with status 2" 2 $?

finish_checks "watch"
