#!/usr/bin/env bash
# The game in a real X server: whole-factor first window, title bar colour, keys, mouse, STOP key,
# F10 screenshot (into the pictures folder user-dirs.dirs names, said in the title), fullscreen,
# closing the window or SIGTERM ending it with status 0, F9 silencing the beep, a game played with
# Space, the arrows and Esc, and the window's settings kept between runs.
# Arguments: the mira executable and the source folder. Exit 77 skips (tools missing).
set -uo pipefail
mira=$1
source=$2
. "$source/tests/desktop/window_checks.sh"

# A screen pixel (x, y) of the game as "X,Y" on the X screen: the middle of its scaled square.
at() { echo "$((win_x + scale * $1 + scale / 2)),$((win_y + scale * $2 + scale / 2))"; }

# Pixel facts: the opening screen's rings (the disc in colour 1 inside the ring in colour 10);
# the menu's heading stripe (colour 1) and its first button's face (12) or the same button
# pressed (13); the STOP dialog's heading stripe and first button's face.
green=119900 ring=FFCCAA face=CCCCCC pressed=AAAAAA work_area=EEEEEE black=000000
opening=(154,204 139,204)
menu=(300,93 300,125)
stop_dialog=(300,141 300,173)
# Two pixels of the well's black edge: a game is on.
game=(127,63 320,288)

# Return passes the opening screen; prints the menu's colours seen then. Given again only while
# the opening screen shows: on the menu a Return shows the highlight, a second one chooses.
pass_opening_screen() {
  press_until "$any $any $green $face" "$green $ring $any $any" "key Return" colours "${opening[@]}" "${menu[@]}" |
    cut -d' ' -f3-
}
# A click on the menu's first button (shown up) until a game shows.
start_game() {
  press_until "$black $black $any" "$any $any $face" "mousemove $(at 320 136 | tr , ' ') click 1" \
    colours "${game[@]}" 300,125 >/dev/null
}

# The falling block of a game: "row R column C" of the one digit in rows 0-5 of the well, or
# what was seen instead. A cell's left edge is black in every digit picture, colour 14 when empty.
block_cell() {
  local points=() cells=() cell_colours=() r c i
  for r in 0 1 2 3 4 5; do
    for c in 1 2 3 4 5 6; do
      points+=("$((96 + 32 * c)),$((64 + 32 * r + 16))")
      cells+=("row $r column $c")
    done
  done
  read -r -a cell_colours <<<"$(colours "${points[@]}")"
  local blocks=""
  for i in "${!cell_colours[@]}"; do
    [ "${cell_colours[$i]}" = "$black" ] && blocks+="${blocks:+ and }${cells[$i]}"
  done
  echo "${blocks:-no block}"
}
# wait_for_block SECONDS PATTERN: polls block_cell until it matches the glob; prints the last seen.
wait_for_block() { wait_until "$1" "$2" block_cell; }

# SDL's disk driver starts its file afresh each time the device opens, and the beeper opens it for
# each beep: record_sound FILE makes a pipe FILE.pipe (for SDL_DISKAUDIOFILE) and a reader that
# gathers all that is played into FILE; it holds the pipe open for writing too, so it never ends
# between beeps.
sound_readers=()
trap 'kill "${sound_readers[@]}" 2>/dev/null; stop_x_session; rm -rf "$work"' EXIT
record_sound() {
  mkfifo "$1.pipe"
  cat <>"$1.pipe" >"$1" &
  sound_readers+=("$!")
}

start_xvfb 1920x1080 || exit 1
have_wm=no
start_window_manager && have_wm=yes
echo "window manager: $have_wm"

# The pictures folder as the desktop names it, in user-dirs.dirs.
mkdir -p "$XDG_CONFIG_HOME" "$work/home"
printf '# the desktop wrote this\nXDG_PICTURES_DIR="$HOME/Bilder"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
HOME="$work/home" start_mira "$mira" "$work/mira.log" --data-dir "$work/data" || exit 1
scale=$((win_h / 400))
title=$(xdotool getwindowname "$mira_window")
check "the window's title: the game's name and version" "ミラのすうじばこ Ver.2.1" "$title"
check "first window at the largest whole factor for 1920x1080" "1280x800" "${win_w}x${win_h}"
xdotool mousemove "$((win_x + win_w / 2))" "$((win_y + win_h - 10))"
xdotool windowfocus "$mira_window" 2>/dev/null || true
sleep 1

check "the opening screen comes first" "$green $ring" "$(wait_for_colours 5 "$green $ring" "${opening[@]}")"
check "Return passes the opening screen to the menu" "$green $face" "$(pass_opening_screen)"
# The menu puts the mouse in the middle of the screen: the window's pointer follows.
eval "$(xdotool getmouselocation --shell)"
check "the menu puts the pointer in the middle of the screen" "$(at 320 200)" "$X,$Y"

# The title bar is 16 screen pixels high: exactly 16 x scale window pixels, across the width.
shot "$work/menu.png"
stripe=$(pixels "$work/menu.png" "$((win_x + 8)),$win_y" "$((win_x + 8)),$((win_y + 16 * scale - 1))" \
  "$((win_x + 8)),$((win_y + 16 * scale))" "$((win_x + win_w - 1)),$((win_y + 4))" | tr '\n' ' ' | sed 's/ $//')
check "title bar: colour 1, $((16 * scale)) pixels high, full width" "$green $green $work_area $green" "$stripe"

check "the pressed menu button shows sunken" "$pressed" \
  "$(press_until "$pressed" "$face" "mouseup 1 mousemove $(at 320 136 | tr , ' ') mousedown 1" colours 300,125)"
xdotool mouseup 1
sleep 0.5

# The click has started a game, which is still drawing: F12 must not bring the STOP dialog.
xdotool key F12
sleep 0.5
[ "$(colours "${stop_dialog[@]}")" = "$green $face" ] && after_f12="the STOP dialog" || after_f12="no STOP dialog"
check "F12 is not the STOP key" "no STOP dialog" "$after_f12"
check "the STOP key (Ctrl+C) opens the STOP dialog" "$green $face" \
  "$(press_until "$green $face $any $any" "$any $any $black $black" "key ctrl+c" colours "${stop_dialog[@]}" "${game[@]}" |
     cut -d' ' -f1-2)"

picture=$(screenshot_in "$work/home/Bilder")
if [ -n "$picture" ]; then
  check "F10 writes a 640x400 picture of the screen" "640x400 $green $green $face" \
    "$(identify -format '%wx%h' "$picture") $(pixels "$picture" 8,8 300,141 300,173 | tr '\n' ' ' | sed 's/ $//')"
  check "the title says where the picture went" "$title - $picture" "$(xdotool getwindowname "$mira_window")"
  check "two seconds later the title is the game's again" "$title" "$(wait_until 5 "$title" xdotool getwindowname "$mira_window")"
  # Two presses at once, within one second, until two more pictures came (again only while they
  # have not): every save the game reports is a picture of its own.
  pictures() { find "$work/home/Bilder" -name 'mira-*.png' | wc -l; }
  for _ in $(seq 5); do
    xdotool key F10 F10
    for _ in $(seq 30); do [ "$(pictures)" -ge 3 ] && break; sleep 0.1; done
    [ "$(pictures)" -ge 3 ] && break
  done
  check "two F10 presses in one second write two pictures" "$(grep -c 'screenshot saved as' "$work/mira.log")" "$(pictures)"
else
  check "F10 writes a picture into the folder user-dirs.dirs names" "a file" "none"
fi
export XDG_PICTURES_DIR="$work/pictures"  # which wins over user-dirs.dirs, for the runs below

if [ "$have_wm" = yes ]; then
  toggle_fullscreen 1280x800 1920x1080
  check "F11 makes the window fill the screen" "1920x1080" "${win_w}x${win_h}"
  # 2x would fill 74% of the height: the full height, 1728x1080 at 16:10, centred, black beside
  # (once the game has drawn the new size).
  full="$green $black $green $black $work_area"
  check "fullscreen: the picture the full height, centred, black bands beside" "$full" \
    "$(wait_until 5 "$full" screen_colours 96,10 95,10 1823,10 1824,10 100,1079)"
  toggle_fullscreen 1920x1080 1280x800
  check "F11 again gives the window back" "1280x800" "${win_w}x${win_h}"
fi

# Alt+F4: the window manager's close (WM_DELETE_WINDOW), or without one the game's own.
xdotool key alt+F4
wait_for_exit 10
check "closing the window ends the game with status 0" 0 $?
check "nothing but the game's own lines on stderr" "" "$(grep -v '^mira: ' "$work/mira.log")"

# A game beeps with every fall of its block: SDL's disk driver records what is played. Then
# SIGTERM, which is a wish to quit as well.
record_sound "$work/sound.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw.pipe" start_mira "$mira" "$work/mira2.log" --data-dir "$work/data" ||
  exit 1
xdotool mousemove "$((win_x + win_w / 2))" "$((win_y + win_h - 10))"
pass_opening_screen >/dev/null
start_game
sleep 3.5  # three falls or more
# Esc ends the game and its beeps: once the last one has sounded the sound device is closed with
# its thread, and the game runs on its main thread alone (and on those a sanitizer's
# runtime adds: MIRA_TEST_RUNTIME_THREADS, one for ThreadSanitizer's).
press_until "$green $face" "" "key Escape" colours "${stop_dialog[@]}" >/dev/null
alone=$((1 + ${MIRA_TEST_RUNTIME_THREADS:-0}))
threads=""
for _ in $(seq 40); do
  threads=$(ls "/proc/$mira_pid/task" | wc -l)
  [ "$threads" = "$alone" ] && break
  sleep 0.25
done
check "the sound device closes after the last beep" "$alone" "$threads"
kill -TERM "$mira_pid"
wait_for_exit 10
check "SIGTERM ends the game with status 0" 0 $?
# Runs of sound in 16-bit mono samples at 48 kHz: each beep 1920 samples (40 ms) at one
# moderate level, changing sign every 12 samples (2000 Hz). Two falls a few milliseconds apart
# (the first one comes at once when the game starts late in a second) sound as one run of two.
beeps=$(od -An -v -td2 -w2 "$work/sound.raw" | awk '
  $1 != 0 {
    if (n > 0 && ($1 > 0) != (last > 0)) { if (since != 12) odd = 1; since = 0 }
    level = $1 < 0 ? -$1 : $1
    if (!top) top = level
    if (level != top) odd = 1
    ++n; ++since; last = $1; next
  }
  n > 0 { if (n % 1920 != 0) lengths[n] = 1; ++count; n = 0; since = 0 }
  END { if (top < 1000 || top > 16000) odd = 1; list = " 1920n"; for (l in lengths) list = list " " l; print (count >= 2 ? "many" : count) list, (odd ? "odd" : "square") }')
check "beeps of 40 ms of a 2000 Hz square wave" "many 1920n square" "$beeps"

# F9 silences the beep at once and brings it back, saying so in the title: the beeps a game
# plays are counted through the disk driver (nothing in the file while nothing was ever played).
sound_runs() { [ -f "$1" ] && od -An -v -td2 -w2 "$1" | awk '$1 != 0 { ++n; next } n > 0 { ++runs; n = 0 } END { print runs + (n > 0) }' || echo 0; }
record_sound "$work/muted.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/muted.raw.pipe" start_mira "$mira" "$work/mira4.log" --data-dir "$work/data" ||
  exit 1
xdotool mousemove "$((win_x + win_w / 2))" "$((win_y + win_h - 10))"
pass_opening_screen >/dev/null
# F9 is a switch: given again only while the title still says what it said before.
check "F9: the title says the beep is off" "$title (音なし)" \
  "$(press_until "$title (音なし)" "$title" "key F9" xdotool getwindowname "$mira_window")"
start_game
sleep 3.5  # three falls or more
check "F9: a game plays no beep" 0 "$(sound_runs "$work/muted.raw")"
check "F9 is kept for the next runs" "sound=off" "$(grep '^sound=' "$settings")"
check "F9 again: the title is the game's" "$title" \
  "$(press_until "$title" "$title (音なし)" "key F9" xdotool getwindowname "$mira_window")"
check "F9 again: the game beeps" yes "$(wait_until 5 "[1-9]*" sound_runs "$work/muted.raw" >/dev/null && echo yes || echo no)"
kill -TERM "$mira_pid"
wait_for_exit 10 >/dev/null

# While the window is minimised the program's time stands still: no block falls (each fall
# beeps, counted through the disk driver), and the game goes on once the window is back: the
# game goes on when more has been played and it holds a beep.
if [ "$have_wm" = yes ]; then
  record_sound "$work/minimised.raw"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/minimised.raw.pipe" start_mira "$mira" "$work/mira5.log" --data-dir "$work/data" ||
    exit 1
  xdotool mousemove "$((win_x + win_w / 2))" "$((win_y + win_h - 10))"
  pass_opening_screen >/dev/null
  start_game
  sleep 2.5  # two falls or more
  # Minimised once the window manager has unmapped it; a beep under way meanwhile has ended.
  press_until "*IsUnMapped*" "" "windowminimize $mira_window" xwininfo -id "$mira_window" >/dev/null
  sleep 0.5
  falls=$(sound_runs "$work/minimised.raw")
  sleep 5
  check "a minimised window: no block falls for 5 s" "$falls" "$(sound_runs "$work/minimised.raw")"
  minimised_sound=$(cksum <"$work/minimised.raw")
  xdotool windowactivate "$mira_window"
  went_on() {
    [ "$(cksum <"$work/minimised.raw")" != "$minimised_sound" ] && [ "$(sound_runs "$work/minimised.raw")" -gt 0 ] && echo yes || echo no
  }
  check "the window back: the game goes on" yes "$(wait_until 6 yes went_on)"
  kill -TERM "$mira_pid"
  wait_for_exit 10 >/dev/null
fi

# The keys of a game reach it: Space holds the falling block until the next Space, the arrows
# move it a column aside, Esc ends the game with the game-over box.
MIRA_TRACE_FRAMES=1 start_mira "$mira" "$work/mira3.log" --data-dir "$work/data" || exit 1
# The trace gives each frame's lit pixels: the opening screen is nearly all lit, the blank
# machine not at all.
first_frame_lit() {
  awk '$2 == "frame" { print ($5 >= 100000 ? "yes" : "no: " $5 " lit pixels"); exit }' "$work/mira3.log"
}
check "the first frame shown is the opening screen, not a blank one" yes "$(wait_until 10 "?*" first_frame_lit)"
xdotool mousemove "$((win_x + win_w / 2))" "$((win_y + win_h - 10))"
pass_opening_screen >/dev/null
start_game
xdotool mousemove "$((win_x + win_w / 2))" "$((win_y + win_h - 10))"
wait_for_block 5 "row ? column ?" >/dev/null
xdotool key space
sleep 0.5
block=$(wait_for_block 1 "row ? column ?")
check "a game shows its falling block" "a block" "$([[ $block == row\ ?\ column\ ? ]] && echo "a block" || echo "$block")"
sleep 2.5
check "Space holds the falling block where it was" "$block" "$(block_cell)"
xdotool key space
column=${block##* }
if [ "$column" -gt 1 ]; then moves="Left:$((column - 1)) Right:$column"; else moves="Right:2 Left:1"; fi
# Each arrow given again only while the block is still seen in the column it was in.
for move in $moves; do
  check "${move%:*} moves the block to column ${move#*:}" "column ${move#*:}" \
    "$(press_until "row ? column ${move#*:}" "row ? column $column" "key ${move%:*}" block_cell | sed 's/^row . //')"
  column=${move#*:}
done
# A second Esc on the box changes nothing.
check "Esc ends the game with the game-over box" "$green $face" \
  "$(press_until "$green $face" "" "key Escape" colours "${stop_dialog[@]}")"
kill -TERM "$mira_pid"
wait_for_exit 10 >/dev/null

# Fullscreen and the window's size and place are kept for the next run; a corrupted settings
# file is ignored with one line on stderr and rewritten whole on the next change.
if [ "$have_wm" = yes ]; then
  start_mira "$mira" "$work/mira5.log" --data-dir "$work/data" || exit 1
  place() { read_geometry; echo "$win_x,$win_y ${win_w}x${win_h}"; }
  # Where the window manager puts it, frame and all, once it stays put there.
  press_until "*900x600" "" "windowsize $mira_window 900 600 windowmove $mira_window 100 150" place >/dev/null
  placed=$(settled place)
  toggle_fullscreen 900x600 1920x1080
  kill -TERM "$mira_pid"
  wait_for_exit 10 >/dev/null
  start_mira "$mira" "$work/mira6.log" --data-dir "$work/data" || exit 1
  check "fullscreen is kept for the next run" "1920x1080" "${win_w}x${win_h}"
  toggle_fullscreen 1920x1080 900x600
  check "and the window's size and place from before" "$placed" "$(wait_until 3 "$placed" place)"
  kill -TERM "$mira_pid"
  wait_for_exit 10 >/dev/null
  printf 'fullscreen\0=yes\n\377\376 not settings\nFULLSCREEN=yes\n' >"$settings"
  start_mira "$mira" "$work/mira7.log" --data-dir "$work/data" || exit 1
  check "a corrupted settings file is ignored" "1280x800" "${win_w}x${win_h}"
  check "with one line on stderr" 1 "$(grep -c 'settings file' "$work/mira7.log")"
  toggle_fullscreen 1280x800 1920x1080
  wait_until 3 "*fullscreen=yes*" cat "$settings" >/dev/null
  check "the next change writes it afresh" "fullscreen=yes" "$(grep -av '^window-' "$settings")"
  kill -TERM "$mira_pid"
  wait_for_exit 10 >/dev/null
fi

finish_checks "desktop window"
