#!/usr/bin/env bash
# Every benchmark figure in one table: the desktop game at 1x, 2x and in fullscreen beside the
# floor window (a bare X window) and the peers that are installed (GCompris, Quadrapassel,
# DOSBox), each in a fresh Xvfb with openbox running and SDL's dummy sound device standing for a
# real one; the start cases by the game's own trace; the headless game's lengths; compose against
# memcpy; the page against an empty page. It calls the other bench/ scripts and reads the lines
# they print; bench/README.md says what each figure is, its reference and its target.
# Usage: bench/all.sh [--quick] [--no-web]
#   default: 3 runs of each figure, min / median (35 minutes here, 9 of them the page's)
#   --quick: one run, 5 s windows, 3 starts a case (5 minutes here without the page, about 8 with)
#   --no-web: without the page (it needs Chromium and the web build)
set -uo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
bench=$source/bench build=$source/build
runs=3 starts=5 seconds=10 lengths=(1 10 60 240) web=yes
for argument in "$@"; do
  case $argument in
    --quick) runs=1 starts=3 seconds=5 lengths=(1 10) ;;
    --no-web) web=no ;;
    *) echo "usage: bench/all.sh [--quick] [--no-web]" >&2; exit 2 ;;
  esac
done
mira=$build/mira floor=$build/bench/floor_window
for program in "$mira" "$floor" "$build/bench/screen_watch" "$build/bench/compose_frame"; do
  [ -x "$program" ] || { echo "not built: $program (cmake -DMIRA_BENCH=ON, with Google Benchmark)" >&2; exit 1; }
done
. "$bench/peers.sh"
peers=()
for name in "${peer_names[@]}"; do peer "$name" && peers+=("$name"); done

export SDL_AUDIODRIVER=dummy MIRA_BENCH_SECONDS=$seconds
columns=(floor1 floor2 game1 game2)
if command -v openbox >/dev/null; then
  export MIRA_BENCH_WINDOW_MANAGER=openbox
  columns+=(fullscreen)
  manager="openbox running"
else
  manager="no window manager (openbox is not installed), so no fullscreen"
fi
columns+=("${peers[@]}")

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
began=$(date +%s)
echo "Load before: $(uptime | sed 's/.*load average: //') (1, 5, 15 minutes; $(nproc) cores)"
echo "Peers installed: ${peers[*]:-none} (Debian packages gcompris-qt, quadrapassel, dosbox)"

# collect COLUMN PREFIX SCRIPT ARGUMENT...: runs a bench script; each "name value" line it prints
# adds the value to $results/COLUMN/PREFIXname. A failed script is said, with its last words.
collect() {
  local column=$1 prefix=$2 out status name value
  shift 2
  echo "  $column: ${*#"$source/"}" >&2
  mkdir -p "$results/$column"
  out=$("$@" 2>"$results/stderr")
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "  failed (status $status):" >&2
    tail -n 3 "$results/stderr" | sed 's/^/    /' >&2
  fi
  while read -r name value; do
    [[ $name =~ ^[a-z0-9_.]+$ && $value =~ ^[0-9.]+$ ]] && echo "$value" >>"$results/$column/$prefix$name"
  done <<<"$out"
}

# compose_figures: "compose_SCREEN RATIO" lines, the compose's time over memcpy's of each screen.
compose_figures() {
  "$build/bench/compose_frame" --benchmark_filter='^BM_ComposeFrame/' 2>/dev/null |
    sed -n 's|^BM_ComposeFrame/\([a-z_]*\)/.*x_memcpy=\([0-9.]*\).*|compose_\1 \2|p'
}

for run in $(seq "$runs"); do
  echo "run $run of $runs" >&2
  collect floor1 "" "$bench/desktop_figures.sh" floor "$floor" 1024x768 full
  collect floor2 "" "$bench/desktop_figures.sh" floor "$floor" 1920x1080 full
  collect game1 "" "$bench/desktop_figures.sh" game "$mira" 1024x768 full
  collect game2 "" "$bench/desktop_figures.sh" game "$mira" 1920x1080 full
  collect game1 "" "$bench/first_content.sh" 1024x768 "$starts" kept
  collect game1 fresh_ "$bench/first_content.sh" 1024x768 "$starts" fresh
  collect game2 "" "$bench/first_content.sh" 1920x1080 "$starts" kept
  if [ -n "${MIRA_BENCH_WINDOW_MANAGER:-}" ]; then
    MIRA_BENCH_FULLSCREEN=yes collect fullscreen "" "$bench/desktop_figures.sh" game "$mira" 1024x768 full
    collect fullscreen "" "$bench/first_content.sh" 1024x768 "$starts" fullscreen
  fi
  for name in "${peers[@]}"; do
    collect "$name" "" "$bench/peer_figures.sh" "$name"
    collect "$name" "" "$bench/first_content.sh" 1024x768 "$starts" "$name"
  done
  collect starts "" "$bench/first_frames.sh" "$mira" "$floor" "$starts"
  collect compose "" compose_figures
done
for minutes in "${lengths[@]}"; do
  echo "  bench/headless_game.sh ($minutes minutes, 3 runs)" >&2
  MIRA_BENCH_MINUTES=$minutes "$bench/headless_game.sh" "$mira" 2>/dev/null |
    sed -n "s/.*min \([0-9.]*\) s, median \([0-9.]*\) s (\([0-9]*\) times.*/$minutes \1 \2 \3/p" >>"$results/headless"
done
if [ "$web" = yes ]; then
  echo "  bench/web_figures.sh ($runs runs)" >&2
  MIRA_BENCH_RUNS=$runs "$bench/web_figures.sh" >"$results/web" 2>"$results/web.stderr" ||
    echo "the page was not measured: $(tail -n 1 "$results/web.stderr")" >"$results/web"
fi

# cell COLUMN NAME: "min / median" of the figure's values (the value alone when there is one), to
# three figures, or "–" when there are none.
cell() {
  local file="$results/$1/$2"
  # The floor's first content is taken in turn with the game's at the same scale.
  case $1.$2 in
    floor1.first_content_ms) file="$results/game1/floor_first_content_ms" ;;
    floor2.first_content_ms) file="$results/game2/floor_first_content_ms" ;;
  esac
  [ -s "$file" ] || { echo "–"; return; }
  sort -g "$file" | awk 'function shown(x) { return x == int(x) ? x : x >= 100 ? sprintf("%.0f", x) : x >= 10 ? sprintf("%.1f", x) : sprintf("%.3g", x) }
    { v[NR] = $1 }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%s", NR == 1 ? shown(m) : shown(v[1]) " / " shown(m) }'
}
declare -A heading=([floor1]="floor window 1×" [floor2]="floor window 2×" [game1]="this game 1×"
  [game2]="game 2×" [fullscreen]="game fullscreen" [gcompris]="GCompris (Qt)"
  [quadrapassel]="Quadrapassel (GTK)" [dosbox]="DOSBox")
rows=("menu, processor (% of a core)|idle_cpu" "menu, wakeups a second|idle_wakeups"
  "menu, threads|idle_threads" "credits, processor (%)|credits_cpu"
  "credits, wakeups a second|credits_wakeups" "a game without input, processor (%)|game_cpu"
  "a game without input, wakeups a second|game_wakeups" "first content after exec (ms)|first_content_ms"
  "first content, a fresh settings folder (ms)|fresh_first_content_ms"
  "first content / the floor's just before|first_content_ratio" "peak memory (MB)|peak_mb"
  "key → screen change, seen from outside (ms)|key_to_screen_ms"
  "input → frame, in the program's trace (ms)|latency_ms")
# Every other figure the scripts print (those they gain later too), by its own name.
known=" floor_first_content_ms fresh_floor_first_content_ms fresh_first_content_ratio "
for row in "${rows[@]}"; do known+="${row#*|} "; done
for name in $(for column in "${columns[@]}"; do ls "$results/$column" 2>/dev/null; done | sort -u); do
  [[ $known == *" $name "* ]] || rows+=("$name|$name")
done

elapsed=$(($(date +%s) - began))
echo
echo "Desktop: Xvfb, $manager, SDL_AUDIODRIVER=dummy; $runs run(s), min / median; processor figures over"
echo "${seconds} s windows; first content: $starts starts a run, each in turn with the floor window at the same scale"
line="| |"
for column in "${columns[@]}"; do line+=" ${heading[$column]} |"; done
echo "$line"
echo "|---|$(printf -- '---|%.0s' "${columns[@]}")"
for row in "${rows[@]}"; do
  line="| ${row%|*} |"
  for column in "${columns[@]}"; do line+=" $(cell "$column" "${row#*|}") |"; done
  echo "$line"
done

echo
echo "The game's start cases, by its own trace (bench/first_frames.sh; ms, and / the floor's just before):"
echo "| | bare X | openbox |"
echo "|---|---|---|"
for case in fresh kept moved fullscreen; do
  line="| $case |"
  for manager_name in bare openbox; do
    line+=" $(cell starts "first_content_ms.$manager_name.$case") ($(cell starts "first_content_ratio.$manager_name.$case")) |"
  done
  echo "$line"
done

echo
echo "Compose against memcpy of the same frame (build/bench/compose_frame; ×, targets ≤ 1.2, ≤ 1.2, ≤ 2):"
echo "menu $(cell compose compose_menu), game $(cell compose compose_game), full text plane $(cell compose compose_full_text_plane)"

echo
echo "Headless game (bench/headless_game.sh, 3 runs; target: 10 minutes in ≤ 0.03 s):"
while read -r minutes low middle times; do
  echo "$minutes minute(s): process time min $low s, median $middle s ($times × real time)"
done <"$results/headless"

if [ "$web" = yes ]; then
  echo
  echo "The page against an empty page in the same browser (bench/web_figures.sh):"
  # Its size line and its table, without the per-run lines.
  grep -v '^run [0-9]' "$results/web" | grep -v '^$'
fi

echo
echo "Load after: $(uptime | sed 's/.*load average: //'); the whole run took $((elapsed / 60)) min $((elapsed % 60)) s"
