#!/usr/bin/env bash
# Builds the web page, serves it on 127.0.0.1 and runs the end-to-end test in Debian's Chromium.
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

serve_folder build-web/site "$scratch/server.log"
mkdir -p "$scratch/profile"
shots="${MIRA_WEB_SHOTS:-$scratch}"
mkdir -p "$shots"
in_scratch_home "$scratch" node tests/web/e2e.mjs "http://127.0.0.1:$server_port/" "$scratch/profile" "$shots"
in_scratch_home "$scratch" node tests/web/gamepad.mjs "http://127.0.0.1:$server_port/" "$scratch/profile-gamepad"
