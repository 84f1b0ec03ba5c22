#!/usr/bin/env bash
# Figures of the web page against an empty page in the same browser (Chromium, a local server):
# the whole page's size gzipped and with brotli, the time to the first frame, and the processor
# use of all the browser's processes on the credits, the menu left alone (2 s after the last key,
# and again 65 s after it, past the minute the page looks for game controllers) and a game, and
# how long a beep in the game waits for the sleeping audio context, 3 runs each (min / median).
# Pages built elsewhere (another branch's build-web/site) are measured side by side.
# usage: bench/web_figures.sh [NAME=SITE_FOLDER]...   (the page built here is "this"; MIRA_BENCH_RUNS=N
# for another number of runs)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
. scripts/lib/browser.sh
need_packages brotli gzip
scripts/web --build-only >/dev/null
install_playwright

scratch="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

mkdir -p "$scratch/www" "$scratch/profiles"
printf '<!doctype html><title>empty</title>\n' >"$scratch/www/empty.html"
names=()
for site in "this=$PWD/build-web/site" "$@"; do
  name="${site%%=*}"
  cp -r "${site#*=}" "$scratch/www/$name"
  names+=("$name")
done

printf '%-40s' "whole page, bytes (gzip -9 / brotli -q 11)"
for name in "${names[@]}"; do
  gz=0 br=0
  for file in "$scratch/www/$name"/*; do
    gz=$((gz + $(gzip -9c "$file" | wc -c)))
    br=$((br + $(brotli -q 11 -c "$file" | wc -c)))
  done
  printf '%24s' "$name $gz / $br"
done
printf '  target <= 300000 / 250000\n'

serve_folder "$scratch/www"
in_scratch_home "$scratch" node bench/web_figures.mjs "http://127.0.0.1:$server_port/" "$scratch/profiles" "${MIRA_BENCH_RUNS:-3}" "${names[@]}"
