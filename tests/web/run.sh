#!/usr/bin/env bash
# Builds the web page and runs the browser tests in Debian's Chromium, each serving the page on
# 127.0.0.1 itself: the end-to-end test, the game controller test, a held key, two tabs saving into
# one storage, a name with letters CP932 lacks kept in it, the touch-only and app test, the phone
# sideways and upright, then updates that must not break the page (on hosts of their own); a
# session whose downloaded recording the desktop program MIRA (default build/mira) replays headless.
# Usage: tests/web/run.sh [MIRA]
# Needs node, npm and /usr/bin/chromium; playwright-core is installed from npm into build-web/node.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
mira=$(realpath "${1:-build/mira}")
[ -x "$mira" ] || { echo "FAIL: no desktop program at $mira to replay the page's recording" >&2; exit 1; }
for tool in node npm /usr/bin/chromium; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (Debian packages nodejs, npm, chromium)" >&2; exit 77; }
done
. scripts/lib/browser.sh

scripts/web --build-only >/dev/null
install_playwright

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Each test serves a copy of the site itself: the touch test publishes a new version of the page into it.
cp -r build-web/site "$scratch/site"
mkdir -p "$scratch/profile" "$scratch/touch-profiles"
shots="${MIRA_WEB_SHOTS:-$scratch}"
mkdir -p "$shots"
status=0
in_scratch_home "$scratch" node tests/web/e2e.mjs "$scratch/site" "$scratch/profile" "$shots" || status=1
in_scratch_home "$scratch" node tests/web/gamepad.mjs "$scratch/site" "$scratch/profile-gamepad" || status=1
in_scratch_home "$scratch" node tests/web/held_keys.mjs "$scratch/site" "$scratch/profile-held" || status=1
in_scratch_home "$scratch" node tests/web/tabs_merge.mjs "$scratch/site" "$scratch/profile-tabs" || status=1
in_scratch_home "$scratch" node tests/web/exact_names.mjs "$scratch/site" "$scratch/profile-exact-names" || status=1
in_scratch_home "$scratch" node tests/web/touch.mjs "$scratch/site" "$scratch/touch-profiles" "$shots" || status=1
in_scratch_home "$scratch" node tests/web/phone.mjs "$scratch/site" "$scratch/phone-profiles" "$shots" || status=1
in_scratch_home "$scratch" node tests/web/recording.mjs "$scratch/site" "$scratch/profile-recording" \
  "$scratch/recording" "$mira" "$root" || status=1
mkdir -p "$scratch/updates"
in_scratch_home "$scratch" node tests/web/updates.mjs build-web/site "$scratch/updates" || status=1
exit $status
