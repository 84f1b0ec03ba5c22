#!/usr/bin/env bash
# Figures of the web page against an empty page in the same browser (Chromium, a local server):
# the whole page's size gzipped and with brotli (and of its largest files), the time to the first
# frame and to the first content, cold and warm, and the processor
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
# For comparison: the first paint of a page of one word, a canvas animated at the display's rate.
printf '<!doctype html><title>word</title><p>word\n' >"$scratch/www/word.html"
cat >"$scratch/www/animation.html" <<'EOF'
<!doctype html><title>animation</title><canvas id="c" width="640" height="400"></canvas><script>
const context = document.getElementById('c').getContext('2d');
let frame = 0;
function Draw() {
  context.fillStyle = `hsl(${frame++ % 360} 50% 50%)`;
  context.fillRect(0, 0, 64, 40);
  requestAnimationFrame(Draw);
}
requestAnimationFrame(Draw);
</script>
EOF
# And a page that beeps once a second as a game does: a 40 ms square wave, its audio context
# suspended between the beeps.
cat >"$scratch/www/beeps.html" <<'EOF'
<!doctype html><title>beeps</title><script>
const audio = new AudioContext();
let idle = null;
setInterval(() => {
  audio.resume();
  clearTimeout(idle);
  const tone = new OscillatorNode(audio, {type: 'square', frequency: 2000});
  const level = new GainNode(audio, {gain: 0.08});
  tone.connect(level).connect(audio.destination);
  tone.onended = () => {
    level.disconnect();
    idle = setTimeout(() => audio.suspend(), 1000 * (audio.baseLatency + audio.outputLatency) + 50);
  };
  tone.start();
  tone.stop(audio.currentTime + 0.04);
}, 1000);
</script>
EOF
names=()
for site in "this=$PWD/build-web/site" "$@"; do
  name="${site%%=*}"
  cp -r "${site#*=}" "$scratch/www/$name"
  names+=("$name")
done

# Prints the bytes of the files given, summed, gzipped and with brotli: "GZIP / BROTLI".
compressed_sizes() {
  local gz=0 br=0 file
  for file in "$@"; do
    gz=$((gz + $(gzip -9c "$file" | wc -c)))
    br=$((br + $(brotli -q 11 -c "$file" | wc -c)))
  done
  echo "$gz / $br"
}

printf '%-40s' "whole page, bytes (gzip -9 / brotli -q 11)"
for name in "${names[@]}"; do
  printf '%24s' "$name $(compressed_sizes "$scratch/www/$name"/*)"
done
printf '  target <= 300000 / 250000\n'
for part in mira.wasm mira.js; do
  printf '%-40s' "  of which $part"
  for name in "${names[@]}"; do
    printf '%24s' "$name $(compressed_sizes "$scratch/www/$name/$part")"
  done
  printf '\n'
done

serve_folder "$scratch/www"
in_scratch_home "$scratch" node bench/web_figures.mjs "http://127.0.0.1:$server_port/" "$scratch/profiles" "${MIRA_BENCH_RUNS:-3}" "${names[@]}"
