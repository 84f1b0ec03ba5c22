// The page as an app: its texts in the player's language, the sentence shown where the game cannot
// run, the message and button after the end, the service worker, and storage the browser keeps.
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
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn('mira: no service worker', error));
})();
