#!/usr/bin/env bash
# A language is one .po file: a build given a folder with a made-up xx.po and nothing else speaks
# it with --lang xx and in an xx locale, its letters and Han and Hangul characters drawn, the texts
# it lacks in Japanese. Arguments: the source folder.
set -euo pipefail
. "$(dirname "$0")/../support/original_locale.sh"
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$source_dir" -B "$work/build" -G Ninja -DMIRA_DESKTOP=OFF -DMIRA_TESTS=OFF \
  -DMIRA_BENCH=OFF -DMIRA_EXTRA_PO_DIRS="$source_dir/tests/languages/made_up" >/dev/null
cmake --build "$work/build" --target mira -j 4 >/dev/null

printf 'clock 15:30:00\nwait 2100\nkey space\nwait 1000\ntext menu.txt\nshot menu.png\nend\n' \
  >"$work/menu.script"
status=0
# Runs the program in a folder of its own (the first argument) with the variables and arguments
# after the texts its menu must show (the second, one a line).
menu_shows() {
  local name=$1 folder=$work/$1 texts=$2
  shift 2
  mkdir -p "$folder/home"
  (cd "$folder" && env HOME="$folder/home" XDG_DATA_HOME= "$@" --script "$work/menu.script")
  while IFS= read -r text; do
    grep -qF "$text" "$folder/menu.txt" || {
      echo "$name: the menu lacks \"$text\":"
      cat "$folder/menu.txt"
      status=1
    }
  done <<<"$texts"
}
made_up=$'Menü ß Ж 中한 ñ\nSpiel é 骨 ●\nАБВГДЕЖЗИЙКЛМНОПРСТУФХЦ\nопрстуфхцчшщъыьэюя\nミラのすうじばこ'
menu_shows lang "$made_up" "$work/build/mira" --lang xx
menu_shows locale "$made_up" LANG=xx_YY.UTF-8 "$work/build/mira"
menu_shows language_list "$made_up" LANGUAGE=sv:xx:en LANG=sv_SE.UTF-8 "$work/build/mira"
menu_shows lacking $'MENU\nPlay the game' LANG=sv_SE.UTF-8 "$work/build/mira"
menu_shows original $'ゲームをはじめる\nルールをきめる' LANG=C "$work/build/mira"
python3 "$source_dir/tests/languages/drawn_as_unifont.py" "$work/lang/menu.png" "$work/lang/menu.txt" \
  /usr/share/unifont/unifont.hex "ßЖ中한é骨ьэюя" || status=1
exit $status
