#!/usr/bin/env bash
# A name typed on the English name keyboard in a real X server is saved as the keyboard showed its
# keys: capitals with Shift or Caps Lock, signs and figures of the layout (US, then French AZERTY,
# whose figures take Shift).
# Arguments: the mira executable and the source folder. Exit 77 skips (tools missing).
set -uo pipefail
mira=$1
source=$2
. "$source/tests/desktop/window_checks.sh"
. "$source/tests/desktop/game_window.sh"

ranked_name() { sed -n 5p "$work/data/mira.dat" | tr -d '\r'; }

# type_name LAYOUT TEXT [KEY]: a run in English with the X server's keyboard LAYOUT: a game ended at
# once, the game-over box's menu button, KEY pressed (if given) and TEXT typed on the name keyboard,
# and Return; prints the name saved first in the ranking.
type_name() {
  write_data_file
  setxkbmap "$1"
  start_mira "$mira" "$work/mira-$1.log" --lang en --data-dir "$work/data" || return 1
  xdotool getwindowname "$mira_window" >"$work/title-$1.txt"
  scale=$((win_h / 400))
  xdotool windowfocus "$mira_window" 2>/dev/null || true
  press_until "$any $any $green $face" "$green $ring $any $any" "key Return" \
    colours "${opening[@]}" "${menu[@]}" >/dev/null
  press_until "$black $black" "" "$(click_at 320 136)" colours "${game[@]}" >/dev/null
  # Each input is given again only while the screen it was given on still shows.
  press_until "$green $face $behind_box" "$any $any $behind_box" "key Escape" \
    colours "${box[@]}" "${name_keyboard[@]}" >/dev/null
  press_until "$green $face" "$behind_box" "$(click_at 300 216)" colours "${name_keyboard[@]}" >/dev/null
  [ -z "${3:-}" ] || xdotool key "$3"
  xdotool type --delay 50 "$2"
  press_until "$green $face $any $any" "$any $any $green $face" "key Return" \
    colours "${menu[@]}" "${name_keyboard[@]}" >/dev/null
  ranked_name
  kill -TERM "$mira_pid"
  wait_for_exit 10 >/dev/null
}

start_xvfb 1920x1080 || exit 1
start_window_manager >/dev/null || true

check "US keyboard: Shift types capitals and !, Space types nothing" "EmmaLou!" \
  "$(type_name us 'Emma Lou!')"
check "the English window's title" "Mira's Numberbox Ver.2.1" "$(cat "$work/title-us.txt")"
check "French keyboard: the layout's letters and figures" "EmmaLou7!" "$(type_name fr 'Emma Lou 7!')"
check "Caps Lock types capitals" "CATS" "$(type_name us 'cats' Caps_Lock)"

finish_checks "typing"
