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
# Runs the program in a folder of its own (its first argument) with the rest of the arguments and
# the variables before it, and checks the menu it shows.
menu_in_made_up_language() {
  local name=$1 folder=$work/$1
  shift
  mkdir -p "$folder/home"
  (cd "$folder" && env HOME="$folder/home" XDG_DATA_HOME= "$@" --script "$work/menu.script")
  for text in "Menü ß Ж 中한 ñ" "Spiel é 骨 ●" "ルールをきめる"; do
    grep -qF "$text" "$folder/menu.txt" || {
      echo "$name: the menu lacks \"$text\":"
      cat "$folder/menu.txt"
      status=1
    }
  done
}
menu_in_made_up_language lang "$work/build/mira" --lang xx
menu_in_made_up_language locale LANG=xx_YY.UTF-8 "$work/build/mira"
python3 "$source_dir/tests/languages/drawn_as_unifont.py" "$work/lang/menu.png" "$work/lang/menu.txt" \
  /usr/share/unifont/unifont.hex "ßЖ中한é骨" || status=1
exit $status
