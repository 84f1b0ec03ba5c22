// The page as an app: its texts in the player's language, the sentence shown where the game cannot
// run, the message and button after the end, the program's files checked before they run, the
// service worker, and storage the browser keeps.
(() => {
  document.getElementById('help').textContent = MiraText('help');
  document.getElementById('storage').textContent = MiraText('storage');
  document.querySelector('#turn span').textContent = MiraText('turn');
  document.getElementById('ended-text').textContent = MiraText('ended');
  const restart = document.getElementById('restart');
  restart.textContent = MiraText('restart');
  restart.addEventListener('click', () => location.reload());

  // Opened from a file the browser fetches none of the program's files; without WebAssembly it
  // cannot run them: a sentence says so where the screen would stay black.
  const unsupported = location.protocol === 'file:' ? 'fromFile' : typeof WebAssembly !== 'object' ? 'noWasm' : null;
  if (unsupported) {
    document.getElementById('unsupported').textContent = MiraText(unsupported);
    document.body.classList.add('unsupported');
    return;
  }
  LoadProgram();

  // Asked once: kept storage is not cleared when space runs short, so the rankings stay.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  if (!('serviceWorker' in navigator)) return;
  // A new version taking over while nobody has touched the page yet (the first screen waits for
  // a key) starts it at once; once someone plays, it waits for the next start.
  const updating = Boolean(navigator.serviceWorker.controller);
  let played = false;
  for (const type of ['keydown', 'pointerdown', 'touchstart']) {
    window.addEventListener(type, () => { played = true; }, {capture: true, once: true, passive: true});
  }
  navigator.serviceWorker.addEventListener('controllerchange', () => { if (updating && !played) location.reload(); });
  // The browser looks for a new sw.js at each start: an update that failed is tried again then.
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn('mira: no service worker', error));

  // The program's files, each fetched whole and checked against the digest the page names for it
  // (the browser checks a fetch's or a script's integrity) before it runs: a host that has the page
  // of one version and the program of another, or a file cut off on the way, is found, not run.
  function LoadProgram() {
    const Digest = (file) => document.querySelector(`link[rel=preload][href="${file}"]`).integrity;
    const Fetched = (file) => fetch(file, {integrity: Digest(file)}).then((response) => {
      if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
      return response.arrayBuffer();
    });
    Promise.all([Fetched('mira.wasm'), Fetched('mira.data')]).then(([wasm, data]) => {
      // The checked bytes, handed to the program's loader (which would fetch its own copies).
      window.Module = {
        getPreloadedPackage: () => data,
        instantiateWasm: (imports, receive) => {
          WebAssembly.instantiate(wasm, imports).then((made) => receive(made.instance), CannotStart);
          return {};
        },
      };
      const program = document.createElement('script');
      program.src = 'mira.js';
      program.integrity = Digest('mira.js');
      program.addEventListener('error', () => CannotStart(new Error('mira.js did not arrive whole')));
      document.body.append(program);
    }).catch(CannotStart);
  }

  // The page cannot start: a sentence says so where the screen would stay black, with a button
  // that fetches the site afresh.
  function CannotStart(error) {
    console.warn('mira: the game cannot start', error);
    const sentence = document.getElementById('unsupported');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = MiraText('afresh');
    button.addEventListener('click', FetchAfresh, {once: true});
    sentence.replaceChildren(MiraText('cannotStart'), ' ', button);
    document.body.classList.add('unsupported');
  }

  // The service worker and its caches dropped, every file the page names fetched again from the
  // server (over any cut-off copy the browser's HTTP cache holds), and the page loaded anew. The
  // player's storage (the rankings and the rules in IndexedDB) and the language stay as they are.
  async function FetchAfresh() {
    const workers = 'serviceWorker' in navigator ? await navigator.serviceWorker.getRegistrations() : [];
    await Promise.all(workers.map((registration) => registration.unregister()));
    // No caches where the page is not a secure context (plain http but on this machine).
    const names = typeof caches === 'object' ? await caches.keys() : [];
    await Promise.all(names.filter((name) => name.startsWith('mira-')).map((name) => caches.delete(name)));
    const files = [location.href, ...Array.from(document.querySelectorAll('script[src], link[href]'), (element) => element.src || element.href)];
    await Promise.all(files.map((file) => fetch(file, {cache: 'reload'}).catch(() => {})));
    location.reload();
  }
})();
