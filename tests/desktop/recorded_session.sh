# shellcheck shell=bash disable=SC2034,SC2154  # names of the scripts that source it
# A session played in the window as a player would, recorded with --record: the game (arrows at
# real times, Esc), a name typed on the English name keyboard, a rule changed and saved; and the
# replay of a recording headless. Sourced after window_checks.sh and game_window.sh.

# Prints "menu" while the menu shows, else "other".
menu_or_other() {
  [ "$(colours "${menu[@]}")" = "$green $face" ] && echo menu || echo other
}

# enter_game: from the opening to a game under way, the window focused.
enter_game() {
  scale=$((win_h / 400))
  xdotool windowfocus "$mira_window" 2>/dev/null || true
  press_until "$any $any $green $face" "$green $ring $any $any" "key Return" \
    colours "${opening[@]}" "${menu[@]}" >/dev/null
  press_until "$black $black" "" "$(click_at 320 136)" colours "${game[@]}" >/dev/null
  local arrow
  for arrow in Left Left Right Left; do
    xdotool key "$arrow"
    sleep 0.3
  done
}

# record_session RECORDING: the whole session in a window, recorded; the game ended by SIGTERM.
# Leaves the data file the session saved in $work/data/mira.dat; status 0 when every step showed.
record_session() {
  write_data_file
  start_mira "$mira" "$work/mira-recorded.log" --lang en --data-dir "$work/data" --record "$1" ||
    return 1
  enter_game
  press_until "$green $face $behind_box" "$any $any $behind_box" "key Escape" \
    colours "${box[@]}" "${name_keyboard[@]}" >/dev/null || return 1
  press_until "$green $face" "$behind_box" "$(click_at 300 216)" colours "${name_keyboard[@]}" \
    >/dev/null || return 1
  xdotool type --delay 80 "Mia"
  press_until "$green $face $any $any" "$any $any $green $face" "key Return" \
    colours "${menu[@]}" "${name_keyboard[@]}" >/dev/null || return 1
  # The rules screen, settled; the cat's delay a step longer; きめたよ saves it and goes back.
  press_until other menu "$(click_at 320 168)" menu_or_other >/dev/null || return 1
  settled colours 448,280 472,360 >/dev/null
  # shellcheck disable=SC2046  # the input is xdotool's arguments
  xdotool $(click_at 448 280)
  sleep 0.5
  press_until menu other "$(click_at 472 360)" menu_or_other >/dev/null || return 1
  kill -TERM "$mira_pid"
  wait_for_exit 10
}

# replay RECORDING FOLDER: the recording replayed headless into FOLDER (made, with the pictures);
# its stderr in FOLDER/replay.log; the replay's exit status.
replay() {
  mkdir -p "$2"
  cp "$source"/data/*.PAT "$2/"
  "$mira" --script "$1" --data-dir "$2" 2>"$2/replay.log"
}
