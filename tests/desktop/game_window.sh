# shellcheck shell=bash disable=SC2034,SC2054  # names for the tests that source it; X,Y in one word
# What the tests that play the game in its window share: where a game pixel shows on the X screen
# (`scale` set once the window is up), the colours and game pixels that tell the opening, the menu,
# a game, the game-over box and the name keyboard apart, and a data file that ends a game fast.
# Sourced after window_checks.sh.

at() { echo "$((win_x + scale * $1 + scale / 2)),$((win_y + scale * $2 + scale / 2))"; }
click_at() { echo "mousemove $(at "$1" "$2" | tr , ' ') click 1"; }

green=119900 ring=FFCCAA face=CCCCCC black=000000
opening=(154,204 139,204)
menu=(300,93 300,125)
box=(300,141 300,173)
game=(127,63 320,288)
# The name keyboard: the finish button's plate (colour 1) and the A key's face; what the game and
# its box show there.
name_keyboard=(525,68 144,120)
behind_box="AAAAAA 666666"

# Settings (Esc ends a game at once) and a ranking that a game of no points enters first.
write_data_file() {
  printf ' 100 \r\n 5 \r\n 3 \r\n 0 \r\n' >"$work/data/mira.dat"
  for score in -1 -2 -3 -4 -5; do printf 'Cat\r\n%s\r\n' "$score" >>"$work/data/mira.dat"; done
}
