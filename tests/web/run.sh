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

scripts/web --build-only >/dev/null

# 1.61 is the last playwright-core that runs on Debian 12's Node.js 18; it runs on newer ones too.
playwright=1.61.1
modules="$root/build-web/node"
installed=$(node -p "require('$modules/node_modules/playwright-core/package.json').version" 2>/dev/null || true)
if [ "$installed" != "$playwright" ]; then
  npm_config_cache="$modules/.npm-cache" npm install --prefix "$modules" --no-save --no-audit --no-fund --loglevel=error "playwright-core@$playwright" >/dev/null
fi

scratch="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
# A copy of the site: the touch test publishes a new version of the page into it.
cp -r build-web/site "$scratch/site"
python3 -m http.server --bind 127.0.0.1 "$port" --directory "$scratch/site" >"$scratch/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

# The browser writes into HOME and the XDG folders: keep them in the scratch folder.
mkdir -p "$scratch/home" "$scratch/profile" "$scratch/runtime"
chmod 700 "$scratch/runtime"
shots="${MIRA_WEB_SHOTS:-$scratch}"
mkdir -p "$shots"
browser_test() {
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_DATA_HOME="$scratch/home/.local/share" XDG_RUNTIME_DIR="$scratch/runtime" \
    MIRA_NODE_MODULES="$modules/node_modules" node "$@"
}
status=0
browser_test tests/web/e2e.mjs "http://127.0.0.1:$port/" "$scratch/profile" "$shots" || status=1
mkdir -p "$scratch/touch-profiles"
browser_test tests/web/touch.mjs "http://127.0.0.1:$port/" "$scratch/site" "$scratch/touch-profiles" "$shots" || status=1
exit $status
