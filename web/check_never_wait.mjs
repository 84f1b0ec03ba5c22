// Checks the list of functions asyncify leaves alone (CMakeLists.txt, MIRA_ASYNCIFY_NEVER_WAIT)
// against the linked wasm: every name on it is a function of the program, and none of them reaches
// a call that can wait (the page's EM_ASYNC_JS calls, emscripten's own, invoke_* into the table)
// through its direct calls. Such a function would break a wait when it is on the stack.
// usage: node check_never_wait.mjs WASM SYMBOL_MAP LIST_JSON WEB_BACKEND_SOURCE
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

const [wasmFile, symbolFile, listFile, backendSource] = process.argv.slice(2);

// index -> name, imports first, as emcc's --emit-symbol-map writes them (with "\\20" for ' ' and the like).
const names = new Map();
for (const line of fs.readFileSync(symbolFile, 'utf8').split('\n')) {
  const colon = line.indexOf(':');
  if (colon > 0) names.set(line.slice(0, colon), line.slice(colon + 1).replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16))));
}

const pageWaits = [...fs.readFileSync(backendSource, 'utf8').matchAll(/EM_ASYNC_JS\(\s*[^,]+,\s*(\w+)/g)].map((m) => m[1]);
const emscriptenWaits = ['__wasi_fd_sync', 'emscripten_sleep', 'emscripten_wget', 'emscripten_wget_data',
  'emscripten_scan_registers', 'emscripten_lazy_load_code', 'emscripten_fiber_swap'];
const waits = new Set([...pageWaits, ...emscriptenWaits]);
const CanWait = (name) => waits.has(name) || name.startsWith('invoke_') || name.startsWith('emscripten_idb_');

// The direct calls, from binaryen's call graph. Its nodes are "fimport$N" for the Nth import and
// "K" for the Kth function defined in the module, which comes after all the imports.
const graph = execFileSync('wasm-opt', [wasmFile, '--print-call-graph', '-o', '/dev/null'], { encoding: 'utf8', maxBuffer: 1 << 26 });
const importCount = new Set([...graph.matchAll(/"fimport\$(\d+)"/g)].map((m) => m[1])).size;
const Index = (node) => node.startsWith('fimport$') ? node.slice('fimport$'.length) : String(Number(node) + importCount);
const calls = new Map();
for (const [, from, to] of graph.matchAll(/^\s*"([^"]+)" -> "([^"]+)"; \/\/ call/gm)) {
  if (!calls.has(Index(from))) calls.set(Index(from), []);
  calls.get(Index(from)).push(Index(to));
}
if (calls.size === 0) throw new Error('check_never_wait: no calls in the call graph of ' + wasmFile);

const patterns = JSON.parse(fs.readFileSync(listFile, 'utf8'));
const failures = [];
for (const pattern of patterns) {
  const parts = pattern.split('*');
  const Matches = (name) => parts.length === 1 ? name === pattern
    : name.startsWith(parts[0]) && name.endsWith(parts[parts.length - 1]) && name.length >= pattern.length - 1;
  const roots = [...names].filter(([, name]) => Matches(name)).map(([index]) => index);
  if (roots.length === 0) failures.push(`"${pattern}" names no function of the program`);
  for (const root of roots) {
    // Breadth first, so the path reported is a shortest one.
    const cameFrom = new Map([[root, null]]);
    for (const queue = [root]; queue.length > 0;) {
      const at = queue.shift();
      if (CanWait(names.get(at) ?? '')) {
        const path = [];
        for (let step = at; step !== null; step = cameFrom.get(step)) path.unshift(names.get(step));
        failures.push(`"${pattern}" can wait: ${path.join(' -> ')}`);
        break;
      }
      for (const next of calls.get(at) ?? []) {
        if (!cameFrom.has(next)) { cameFrom.set(next, at); queue.push(next); }
      }
    }
  }
}
if (failures.length > 0) {
  console.error('asyncify would leave out functions that can wait:\n  ' + failures.join('\n  '));
  process.exit(1);
}
