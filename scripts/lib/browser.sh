# What the browser scripts share: playwright-core from npm, and a browser kept out of the real home.
# Source it from the project's root.

# Installs playwright-core into build-web/node when it is not there yet and sets
# playwright_modules to the folder that holds it. 1.61 is the last playwright-core that runs on
# Debian 12's Node.js 18; it runs on newer ones too.
install_playwright() {
  local version=1.61.1 modules="$PWD/build-web/node" installed
  installed=$(node -p "require('$modules/node_modules/playwright-core/package.json').version" 2>/dev/null || true)
  if [ "$installed" != "$version" ]; then
    npm_config_cache="$modules/.npm-cache" npm install --prefix "$modules" --no-save --no-audit --no-fund --loglevel=error "playwright-core@$version" >/dev/null
  fi
  playwright_modules="$modules/node_modules"
}

# Runs a command with HOME and the XDG folders in the folder $1, where the browser writes.
in_scratch_home() {
  local scratch="$1"
  shift
  mkdir -p "$scratch/home" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_DATA_HOME="$scratch/home/.local/share" XDG_RUNTIME_DIR="$scratch/runtime" MIRA_NODE_MODULES="$playwright_modules" "$@"
}

# Serves the folder $1 on 127.0.0.1 at a free port: sets server_port, and server_pid to stop.
serve_folder() {
  server_port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  python3 -m http.server --bind 127.0.0.1 "$server_port" --directory "$1" >"${2:-/dev/null}" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$server_port") 2>/dev/null && return 0
    sleep 0.1
  done
}
