#!/usr/bin/env bash
# The screen as large as fits on a 1366x768 desktop: fullscreen fills the height with a sharp fit
# whose pixels are the screen's own colours but for a one-pixel blend across each edge; the
# pointer lands on what it points at; a resized window is fitted again; --integer-scaling shows
# 640x400 centred and is kept for the next runs until --no-integer-scaling.
# Arguments: the mira executable and the source folder. Exit 77 skips (tools missing).
set -uo pipefail
mira=$1
source=$2
. "$source/tests/desktop/window_checks.sh"
export XDG_PICTURES_DIR="$work/pictures"

start_xvfb 1366x768 || exit 1
if ! start_window_manager; then
  echo "SKIP: fullscreen needs a window manager (Debian package openbox)" >&2
  exit 77
fi

# The picture's place on the X screen, read on the menu: the box of what is not black in the
# window (the menu's title bar is green across its width, its bottom row the work area's grey).
# Sets place_x, place_y, place_w, place_h; waits until two shots agree.
picture_box() {
  shot "$work/place.png"
  convert "$work/place.png" -crop "${win_w}x${win_h}+$win_x+$win_y" +repage -bordercolor black -border 1 -trim \
    -format '%w %h %X %Y' info:
}
read_place() {
  read_geometry
  read -r place_w place_h place_x place_y <<<"$(settled picture_box)"
  place_x=$((win_x + place_x - 1)) place_y=$((win_y + place_y - 1))  # less the border added
}
# A screen pixel (x, y) as "X,Y" on the X screen: the middle of where the picture shows it.
at() { echo "$((place_x + (2 * $1 + 1) * place_w / 1280)),$((place_y + (2 * $2 + 1) * place_h / 800))"; }
green=119900 ring=FFCCAA face=CCCCCC pressed=AAAAAA
opening=(154,204 139,204)
menu=(300,93 300,125)
# The colours of game pixels where the picture is now.
placed_colours() { read_place; colours "$@"; }
# Return passes the opening screen, given again only while it shows (on the menu a Return shows
# the highlight, a second one chooses); then the picture's place is read on the menu. Sets
# menu_seen to the menu's colours seen then. Not in a subshell: it sets the place.
pass_opening_screen() {
  menu_seen=$(press_until "$any $any $green $face" "$green $ring $any $any" "key Return" \
                placed_colours "${opening[@]}" "${menu[@]}" | cut -d' ' -f3-)
  read_place
}

# unsharp SCREEN.png SHOT.png Y0 Y1: the output pixels showing screen rows Y0..Y1 whose colour is
# not within (2 levels of) the colours of the screen pixels they cover: an output pixel inside
# one screen pixel must be its colour, one across an edge a blend of the two sides. A blurred
# picture (smoothed up from 1x, or a wider filter) mixes in pixels from beyond. Prints
# "BAD of ALL".
unsharp() {
  local first=$(($3 * place_h / 400 + 1)) last=$((($4 + 1) * place_h / 400 - 1))
  convert "$1" -crop "640x$(($4 - $3 + 1))+0+$3" +repage -depth 8 txt:- >"$work/screen.txt"
  convert "$2" -crop "${place_w}x$((last - first + 1))+$place_x+$((place_y + first))" +repage -depth 8 txt:- >"$work/output.txt"
  awk -v w="$place_w" -v h="$place_h" -v y0="$3" -v first="$first" '
    function channels(field, c) { gsub(/[()]/, "", field); split(field, c, ",") }  # "(R,G,B)"
    /^#/ { next }
    FNR == NR { split($1, p, /[,:]/); channels($2, c); for (k = 1; k <= 3; ++k) screen[p[1], p[2] + y0, k] = c[k]; next }
    {
      split($1, p, /[,:]/); channels($2, c)
      x = p[1]; y = p[2] + first
      sx0 = int(x * 640 / w); sx1 = int(((x + 1) * 640 - 1) / w)
      sy0 = int(y * 400 / h); sy1 = int(((y + 1) * 400 - 1) / h)
      bad = 0
      for (k = 1; k <= 3; ++k) {
        lo = 255; hi = 0
        for (sy = sy0; sy <= sy1; ++sy) for (sx = sx0; sx <= sx1; ++sx) {
          v = screen[sx, sy, k]; if (v < lo) lo = v; if (v > hi) hi = v
        }
        if (c[k] < lo - 2 || c[k] > hi + 2) bad = 1
      }
      bads += bad; ++all
    }
    END { print bads + 0 " of " all + 0 }' "$work/screen.txt" "$work/output.txt"
}

# Fullscreen on 1366x768: 1x would be half the height, so the screen is drawn at 2x and scaled
# down to the full height, 1228x768, centred.
start_mira "$mira" "$work/mira.log" --data-dir "$work/data" --fullscreen || exit 1
xdotool mousemove 0 767
pass_opening_screen
check "Return passes the opening screen to the menu" "$green $face" "$menu_seen"
check "fullscreen fills the screen" "1366x768" "${win_w}x${win_h}"
check "the picture fills at least 90% of the height" yes "$([ "$place_h" -ge 692 ] && echo yes || echo "$place_h of 768")"
check "at 16:10, centred: 1228x768 at 69,0" "1228x768+69+0" "${place_w}x${place_h}+$place_x+$place_y"
screenshot=$(screenshot_in "$work/pictures")
if [ -n "$screenshot" ]; then
  shot "$work/menu.png"
  # The title bar's text and the menu's heading, buttons and their labels.
  check "crisp: every output pixel of the menu is its screen pixels' colours or a blend across one edge" \
    "0 of $((1228 * (240 * 768 / 400 - 1)))" "$(unsharp "$screenshot" "$work/menu.png" 0 239)"
  # The same check sees blur: the picture shifted by 0.4 of a pixel mixes neighbours in.
  convert "$work/menu.png" -distort SRT '0,0 1 0 0.4,0' "$work/blurred.png"
  check "the crispness check sees a blur" yes "$(unsharp "$screenshot" "$work/blurred.png" 0 239 | awk '{ print ($1 > 1000 ? "yes" : $0) }')"
else
  check "F10 writes the screen for the crispness check" "a file" "none"
fi
# The pointer maps through the fit: a press on the first button shows it sunken.
check "a press on the menu's first button shows it sunken" "$pressed" \
  "$(press_until "$pressed" "$face" "mouseup 1 mousemove $(at 320 136 | tr , ' ') mousedown 1" colours 300,125)"
xdotool mouseup 1
# Out of fullscreen, a window resized to 1000x700 shows the screen at its full width.
toggle_fullscreen 1366x768 "!(1366x768)"
press_until "1000x*" "" "windowsize $mira_window 1000 700" window_size >/dev/null
read_place
check "a 1000x700 window: the screen 1000x625, centred" "1000x625+$win_x+$((win_y + 37))" "${place_w}x${place_h}+$place_x+$place_y"
kill -TERM "$mira_pid"
wait_for_exit 10 >/dev/null

# --integer-scaling: whole factors only, 640x400 centred, and kept for the next run.
start_mira "$mira" "$work/mira2.log" --data-dir "$work/data" --fullscreen --integer-scaling || exit 1
pass_opening_screen
check "--integer-scaling: 640x400, centred" "640x400+363+184" "${place_w}x${place_h}+$place_x+$place_y"
check "--integer-scaling is kept in the settings" "integer-scaling=yes" "$(grep '^integer-scaling=' "$settings")"
kill -TERM "$mira_pid"
wait_for_exit 10 >/dev/null
start_mira "$mira" "$work/mira3.log" --data-dir "$work/data" --fullscreen || exit 1
pass_opening_screen
check "the next run keeps whole factors" "640x400+363+184" "${place_w}x${place_h}+$place_x+$place_y"
kill -TERM "$mira_pid"
wait_for_exit 10 >/dev/null
start_mira "$mira" "$work/mira4.log" --data-dir "$work/data" --fullscreen --no-integer-scaling || exit 1
pass_opening_screen
check "--no-integer-scaling: as large as fits again" "1228x768+69+0" "${place_w}x${place_h}+$place_x+$place_y"
check "and kept so" "integer-scaling=no" "$(grep '^integer-scaling=' "$settings")"
kill -TERM "$mira_pid"
wait_for_exit 10 >/dev/null
check "nothing but the game's own lines on stderr" "" "$(cat "$work"/mira*.log | grep -v '^mira: ')"

finish_checks "screen fit"
