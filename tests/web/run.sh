#!/usr/bin/env bash
# Builds the web page, serves it on 127.0.0.1 and runs the browser tests in Debian's Chromium: the
# end-to-end test, then the touch-only and app test (tests/web/touch.mjs).
# Needs node, npm and /usr/bin/chromium; playwright-core is installed from npm into build-web/node.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
for tool in node npm /usr/bin/chromium; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (Debian packages nodejs, npm, chromium)" >&2; exit 77; }
done
. scripts/lib/browser.sh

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

# A copy of the site: the touch test publishes a new version of the page into it.
cp -r build-web/site "$scratch/site"
serve_folder "$scratch/site" "$scratch/server.log"
mkdir -p "$scratch/profile" "$scratch/touch-profiles"
shots="${MIRA_WEB_SHOTS:-$scratch}"
mkdir -p "$shots"
url="http://127.0.0.1:$server_port/"
status=0
in_scratch_home "$scratch" node tests/web/e2e.mjs "$url" "$scratch/profile" "$shots" || status=1
in_scratch_home "$scratch" node tests/web/gamepad.mjs "$url" "$scratch/profile-gamepad" || status=1
in_scratch_home "$scratch" node tests/web/touch.mjs "$url" "$scratch/site" "$scratch/touch-profiles" "$shots" || status=1
exit $status
