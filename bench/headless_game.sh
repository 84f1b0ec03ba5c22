#!/usr/bin/env bash
# Ten minutes of play on the headless back end: the credits passed, a game started and left to
# play itself (blocks fall, land and pile up); a game that ends is started again from the game-over
# box once a minute (the ranking is out of reach, so no name is asked). Prints the process time
# (user + system) of 3 runs, min / median, and how many times faster than real time that is
# (target: 0.03 s or less, 20000 times or more). MIRA_BENCH_MINUTES=N plays N minutes instead.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
mira=${1:-$source/build/mira}
minutes=${MIRA_BENCH_MINUTES:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/data/NUM1TO9.PAT" "$source/data/NYAN.PAT" "$work/"
# Settings as delivered and a ranking of 30000 points each.
ranking=" 1000 \r\n 5 \r\n 2 \r\n 0 \r\n"
for name in a b c d e; do ranking+="$name\r\n 30000\r\n"; done
# Passed credits (a key at 300 ms), the menu's first button, then the minutes of play, the
# game-over box's もういちど clicked each minute.
{
  printf 'wait 300\nkey space\nwait 500\nclick 320 136\n'
  for _ in $(seq "$minutes"); do printf 'wait 59940\nclick 320 184\n'; done
  printf 'beeps %s\nend\n' "$work/beeps"
} >"$work/game.script"
TIMEFORMAT='%U %S'
times=()
for _ in 1 2 3; do
  printf "$ranking" >"$work/mira.dat"
  { time "$mira" --script "$work/game.script" --data-dir "$work" >/dev/null 2>&1; } 2>"$work/time"
  times+=("$(awk '{ printf "%.3f", $1 + $2 }' "$work/time")")
done
echo "falls (beeps) in the last run: $(cat "$work/beeps")"
printf '%s\n' "${times[@]}" | sort -n | awk -v m="$minutes" '{ v[NR] = $1 } END {
  printf "%d-minute game, process time: min %.3f s, median %.3f s (%.0f times real time at the median)\n", m, v[1], v[2], 60 * m / (v[2] > 0 ? v[2] : 0.001) }'
