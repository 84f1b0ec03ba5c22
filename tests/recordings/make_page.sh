#!/usr/bin/env bash
# Makes the page's recording of this folder by playing the page in Chromium with taps
# (tests/web/recording.mjs): page_session.script, and page_session.mira.dat, the data file the
# page stored, which its replay must leave too. Run by hand after a deliberate change: read the diff.
# Usage: tests/recordings/make_page.sh [MIRA]   (default build/mira, which replays it)
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
mira=$(realpath "${1:-$source/build/mira}")
cd "$source"
. scripts/lib/browser.sh
scripts/web --build-only >/dev/null
install_playwright
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r build-web/site "$scratch/site"
in_scratch_home "$scratch" node tests/web/recording.mjs "$scratch/site" "$scratch/profile" "$scratch/out" \
  "$mira" "$source"
cp "$scratch/out/page_session.script" "$scratch/out/page_session.mira.dat" tests/recordings/
echo "made tests/recordings/page_session.script ($(wc -c <tests/recordings/page_session.script) bytes)"
