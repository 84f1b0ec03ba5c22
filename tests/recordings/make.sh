#!/usr/bin/env bash
# Makes the recordings of this folder by playing the game in its window under Xvfb with xdotool
# (tests/desktop/recorded_session.sh): NAME.script, and NAME.mira.dat, the data file the session
# left, which its replay must leave too. Run by hand after a deliberate change: read the diff.
# Usage: tests/recordings/make.sh [MIRA]   (default build/mira)
set -uo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
mira=$(realpath "${1:-$source/build/mira}")
. "$source/tests/desktop/window_checks.sh"
. "$source/tests/desktop/game_window.sh"
. "$source/tests/desktop/recorded_session.sh"

start_xvfb 1280x1024 || exit 1
start_window_manager >/dev/null || true
out=$source/tests/recordings
record_session "$work/window_session.script" || { echo "the session did not go through" >&2; exit 1; }
cp "$work/window_session.script" "$out/window_session.script"
cp "$work/data/mira.dat" "$out/window_session.mira.dat"
echo "made $out/window_session.script ($(wc -c <"$out/window_session.script") bytes)"
