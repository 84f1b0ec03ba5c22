// Set-up before the program starts: the player's folder in the browser's storage, and its arguments.
// The delivered files are preloaded read-only at /data; the player's copies live in /save, which
// IndexedDB keeps between visits.
Module['arguments'] = ['--data-dir', '/save'];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(() => {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('mira-save');
  FS.syncfs(true, (error) => {
    if (error) console.warn('mira: the saved files could not be read', error);
    removeRunDependency('mira-save');
  });
  // Runs once every dependency (the preloaded /data included) is there, right before main.
  addOnPreMain(() => {
    for (const name of ['mira.dat', 'NUM1TO9.PAT', 'NYAN.PAT']) {
      const saved = '/save/' + name;
      if (!FS.analyzePath(saved).exists && FS.analyzePath('/data/' + name).exists) {
        FS.writeFile(saved, FS.readFile('/data/' + name));
      }
    }
  });
});

// Leaving or hiding the page writes the player's folder through once more.
function miraSaveNow() {
  if (typeof FS !== 'undefined' && FS.analyzePath('/save').exists) {
    FS.syncfs(false, (error) => { if (error) console.warn('mira: saving failed', error); });
  }
}
document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') miraSaveNow(); });
window.addEventListener('pagehide', miraSaveNow);
