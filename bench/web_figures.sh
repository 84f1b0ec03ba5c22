#!/usr/bin/env bash
# Figures of the web page: download sizes (raw and gzipped), time to the first frame, and the
# processor use of the browser while the page sits on the menu for 10 s.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web --build-only >/dev/null
total=0
for file in mira.wasm mira.js mira.data; do
  raw=$(stat -c %s "build-web/site/$file")
  packed=$(gzip -9c "build-web/site/$file" | wc -c)
  total=$((total + packed))
  printf 'figure: %-9s %8d bytes, %7d gzipped\n' "$file" "$raw" "$packed"
done
printf 'figure: together %d bytes gzipped\n' "$total"
MIRA_WEB_MEASURE=1 tests/web/run.sh | grep -E '^figure:|passed'
