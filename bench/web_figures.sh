#!/usr/bin/env bash
# Figures of the web page: download sizes of every file of the site (raw and gzipped), time to the
# first frame (and from the service worker's cache), and the processor use of the browser while
# the page sits on the menu for 10 s (with the touch controls shown too).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web --build-only >/dev/null
total=0
for path in build-web/site/*; do
  file=$(basename "$path")
  raw=$(stat -c %s "$path")
  packed=$(gzip -9c "$path" | wc -c)
  total=$((total + packed))
  printf 'figure: %-20s %8d bytes, %7d gzipped\n' "$file" "$raw" "$packed"
done
printf 'figure: the whole page %d bytes gzipped\n' "$total"
MIRA_WEB_MEASURE=1 tests/web/run.sh | grep -E '^figure:|passed'
