#!/usr/bin/env bash
# A session played in a real X server by xdotool and recorded with --record replays headless to
# the same screens at the same program times and the same mira.dat; a recording changed in one
# input stops its replay with the line and status 4; a game killed with SIGKILL leaves a recording
# that replays to the moment of the kill; a run that meets an error keeps its recording.
# Arguments: the mira executable and the source folder. Exit 77 skips (tools missing).
set -uo pipefail
mira=$1
source=$2
. "$source/tests/desktop/window_checks.sh"
. "$source/tests/desktop/game_window.sh"
. "$source/tests/desktop/recorded_session.sh"

start_xvfb 1280x1024 || exit 1
start_window_manager >/dev/null || true

record_session "$work/session.script"
check "the recorded session ends with status 0" 0 $?
check "the session saved the longer cat's delay" " 200 " "$(head -n 1 "$work/data/mira.dat" | tr -d '\r')"
check "the session saved the name entered" "Mia" "$(sed -n 5p "$work/data/mira.dat" | tr -d '\r')"
screens=$(grep -c '^screen ' "$work/session.script")
check "the recording checks the screen (at least 10 times: $screens)" yes \
  "$([ "$screens" -ge 10 ] && echo yes || echo no)"

replay "$work/session.script" "$work/replay"
check "the replay meets every screen check at its operation and program time" 0 $?
check "the replay says nothing" "" "$(cat "$work/replay/replay.log")"
check "the replay leaves the same mira.dat" same \
  "$(cmp -s "$work/data/mira.dat" "$work/replay/mira.dat" && echo same || echo different)"

# The click that started the game, moved off every button: the menu stays, the screen differs.
click_line=$(grep -n '^mouse .* 1$' "$work/session.script" | head -n 1 | cut -d: -f1)
awk -v n="$click_line" 'NR == n { $4 = 8; $5 = 8 } { print }' "$work/session.script" >"$work/changed.script"
replay "$work/changed.script" "$work/changed"
check "a changed click stops the replay with status 4" 4 $?
named=$(sed -n 's/^mira: recording line \([0-9]*\): .*/\1/p' "$work/changed/replay.log" | head -n 1)
check "the replay names a line after the changed one" yes \
  "$([ "${named:-0}" -gt "$click_line" ] && echo yes || echo no)"

# A game killed where it stands.
write_data_file
start_mira "$mira" "$work/mira-killed.log" --lang en --data-dir "$work/data" --record "$work/killed.script"
enter_game
kill -KILL "$mira_pid"
wait "$mira_pid" 2>/dev/null
keys=$(grep -c '^key ' "$work/killed.script")
check "the killed game's recording holds its keys (Return and four arrows: $keys)" yes \
  "$([ "$keys" -ge 5 ] && echo yes || echo no)"
replay "$work/killed.script" "$work/killed"
check "the killed game's recording replays to its end" 0 $?
check "the replay says where the recording ends" yes \
  "$(grep -q 'the recording ends here' "$work/killed/replay.log" && echo yes || echo no)"

# A window run that meets an error keeps its recording so far for a bug report, and that
# recording replays to the error dialog.
mkdir -p "$work/no_data"
cp "$source"/data/*.PAT "$work/no_data/"
XDG_STATE_HOME=$work/state start_mira "$mira" "$work/mira-error.log" --lang en --data-dir "$work/no_data"
xdotool windowfocus "$mira_window" 2>/dev/null || true
last_run=$work/state/mira/last-run.script
kept() { [ -s "$last_run" ] && echo kept || echo none; }
press_until kept "" "key Return" kept >/dev/null
check "the error dialog keeps the run's recording in \$XDG_STATE_HOME/mira/last-run.script" kept "$(kept)"
kill -TERM "$mira_pid"
wait_for_exit 10 >/dev/null
replay "$last_run" "$work/reported"
check "the kept recording replays" 0 $?
check "the kept recording replays to the missing file's dialog" yes \
  "$([ ! -e "$work/reported/mira.dat" ] && grep -q 'the recording ends here' "$work/reported/replay.log" && echo yes || echo no)"

finish_checks "recording"
