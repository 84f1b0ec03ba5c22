#!/usr/bin/env bash
# shellcheck disable=SC2054  # game pixels are X,Y in one word
# The window's notice in a real X server: F9 on the opening screen and on the menu shows it over
# the lower part of the screen (the screen dimmed behind white text) for two seconds, without the
# program working meanwhile, and then the window shows exactly the game's pixels again; an F10
# picture taken while it shows is the game's screen alone.
# Arguments: the mira executable and the source folder. Exit 77 skips (tools missing).
set -uo pipefail
mira=$1
source=$2
. "$source/tests/desktop/window_checks.sh"

at() { echo "$((win_x + scale * $1 + scale / 2)),$((win_y + scale * $2 + scale / 2))"; }

green=119900 ring=FFCCAA face=CCCCCC work_area=EEEEEE
opening=(154,204 139,204)
menu=(300,93 300,125)
band=4,360  # a pixel of the notice's band beside its text
# The work area dimmed as the band dims the screen behind it: a quarter of each channel.
dimmed=3B3B3B

# The window's pixels as one checksum.
window_pixels() {
  shot "$work/window.png"
  convert "$work/window.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage rgb:- | md5sum | cut -d' ' -f1
}
# Whether the notice's band, in a fresh shot, holds white text.
band_text() {
  shot "$work/band.png"
  convert "$work/band.png" -crop "$((scale * 640))x$((scale * 32))+${win_x}+$((win_y + scale * 352))" +repage \
    -format %c histogram:info: | grep -qi 'FFFFFF' && echo "white text" || echo "no text"
}
# The processor time the game has used, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$mira_pid/stat"; }

start_xvfb 1920x1080 || exit 1
start_window_manager || true
mkdir -p "$work/home/Pictures"
HOME="$work/home" start_mira "$mira" "$work/mira.log" --data-dir "$work/data" || exit 1
scale=$((win_h / 400))
xdotool mousemove "$((win_x + win_w / 2))" "$((win_y + win_h - 10))"
xdotool windowfocus "$mira_window" 2>/dev/null || true

check "the opening screen shows" "$green $ring $work_area" \
  "$(wait_for_colours 10 "$green $ring $work_area" "${opening[@]}" "$band")"
# F9 is a switch: given again only while no notice shows.
check "F9 on the opening screen: the notice" "$green $ring $dimmed" \
  "$(press_until "$any $any $dimmed" "$any $any $work_area" "key F9" colours "${opening[@]}" "$band")"
check "the notice has its text" "white text" "$(band_text)"
check "F9 on the opening screen: the notice goes" "$green $ring $work_area" \
  "$(wait_for_colours 10 "$green $ring $work_area" "${opening[@]}" "$band")"

check "Return passes the opening screen to the menu" "$green $face" \
  "$(press_until "$green $face" "$green $ring" "key Return" colours "${menu[@]}")"
menu_pixels=$(settled window_pixels)
ticks=$(cpu_ticks)
pressed=$(now_micros)
check "F9 on the menu: the notice" "$dimmed" "$(press_until "$dimmed" "$work_area" "key F9" colours "$band")"
# A picture taken while the notice shows.
picture=$(press_until "*.png" none "key F10" first_picture "$work/home/Pictures")
check "the notice is gone after a while" "$work_area" "$(wait_until 10 "$work_area" colours "$band")"
gone=$(now_micros)
ticks_used=$(($(cpu_ticks) - ticks))
echo "note: $ticks_used clock ticks of processor time while the notice showed"
check "the menu's pixels are the game's again" "$menu_pixels" "$(window_pixels)"
check "the notice stayed two seconds" yes "$([ $((gone - pressed)) -ge 2000000 ] && echo yes || echo "no: $((gone - pressed)) us")"
# A loop polling for the notice's end would take the whole of it; a wait takes next to nothing.
check "the game stays idle while the notice shows" yes \
  "$([ "$ticks_used" -lt "$(($(getconf CLK_TCK) / 2))" ] && echo yes || echo "no: $ticks_used ticks")"
if [ "$picture" != none ]; then
  check "an F10 picture shows the screen, not the notice" "$work_area" "$(pixels "$picture" "$band")"
else
  check "F10 writes a picture" "a picture" "none"
fi

finish_checks "notice"
