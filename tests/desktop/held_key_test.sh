#!/usr/bin/env bash
# A Return held down in a real X server, repeating as the server repeats a held key: it drops
# block after block in a game, yet the game-over box that comes up while it is held, and the name
# keyboard that comes up while the box's choice is held, wait: no highlight, no choice, no letter,
# until it is released and pressed again.
# Arguments: the mira executable and the source folder. Exit 77 skips (tools missing).
set -uo pipefail
mira=$1
source=$2
. "$source/tests/desktop/window_checks.sh"
. "$source/tests/desktop/game_window.sh"

# The window's pixels as one signature.
window_picture() {
  shot "$work/now.png"
  convert "$work/now.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage -format '%#' info:
}
# same_as PICTURE: "same" while the window shows that picture (two shots 0.3 s apart agreeing),
# else "changed".
same_as() { if [ "$(settled window_picture)" = "$1" ]; then echo same; else echo changed; fi; }

# hold_return_over WHAT PATTERN POINT...: Return held down until the game pixels show PATTERN
# (15 s at most) and 2 s longer, then released; checks that the screen is as it came up and that
# only a new press changes it. The well of 6 rows fills in about 2 s of the server's repeats; its
# blocks left to fall, one row a second, would take over 20 s.
hold_return_over() {
  local what=$1 pattern=$2 shown picture start
  shift 2
  start=$(now_micros)
  xdotool keydown Return
  shown=$(wait_until 15 "$pattern" colours "$@")
  echo "note: $what after $(( ($(now_micros) - start) / 1000 )) ms" >&2
  # shellcheck disable=SC2053  # a glob on purpose
  check "$what comes up while Return is held" yes "$([[ $shown == $pattern ]] && echo yes || echo "no: $shown")"
  picture=$(settled window_picture)
  sleep 2
  xdotool keyup Return
  check "$what: the repeats did nothing, nor the release" same "$(same_as "$picture")"
  check "$what: a new Return acts" changed "$(press_until changed same "key Return" same_as "$picture")"
}

write_data_file  # its ranking brings the name keyboard after the box
start_xvfb 1920x1080 || exit 1
start_window_manager >/dev/null || true

start_mira "$mira" "$work/mira.log" --lang en --data-dir "$work/data" || exit 1
scale=$((win_h / 400))
xdotool windowfocus "$mira_window" 2>/dev/null || true
press_until "$any $any $green $face" "$green $ring $any $any" "key Return" \
  colours "${opening[@]}" "${menu[@]}" >/dev/null
check "the game starts" "$black $black" \
  "$(press_until "$black $black" "" "$(click_at 320 136)" colours "${game[@]}")"
# Held from the game's start, Return drops every block until the well is full.
# The box, and not yet the name keyboard: its finish button's plate is still the ranking panel's
# grey (its A key's point lies in the well, whose blocks fall as they may).
hold_return_over "the game-over box" "$green $face AAAAAA ??????" "${box[@]}" "${name_keyboard[@]}"
# The new press showed the highlight on もういちど; held, the next one chooses it.
hold_return_over "the name keyboard" "$green $face" "${name_keyboard[@]}"

finish_checks "held key"
