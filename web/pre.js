// Set-up before the program starts: the player's folder, kept in the browser's storage, and its arguments.
// The delivered files are preloaded read-only at /data; the player's copies live in /save, in memory,
// and each file the program writes there is stored in IndexedDB as it is written (database "/save",
// store "FILE_DATA", one entry {timestamp, mode, contents} a file, keyed by its path: the layout
// earlier versions of the page kept, so their saves are still read). As on the desktop, the
// player's folder is filled with the delivered mira.dat once, when it is made (its own entry,
// "/save", says it was); afterwards a mira.dat the storage lost is a missing file. The pictures
// are program data: the program reads the delivered ones where the folder has none.
Module['arguments'] = ['--data-dir', '/save'];

const miraStorage = {
  dataFiles: ['mira.dat', 'NUM1TO9.PAT', 'NYAN.PAT'],
  folderMade: false,     // whether the storage holds the player's folder, made by an earlier start
  database: null,        // the open database; null before the first use and after the browser closed it
  unusable: null,        // why the page cannot keep files (then saves stay in memory), or null
  unstored: new Map(),   // path -> {timestamp, mode, contents}: this tab's saves not in storage yet
  lastFailure: 0,        // the failure code of the last save that did not get there
  stale: new Set(),      // paths another tab has saved since: memory's copy is read again before use
  saving: new Map(),     // path -> the release of the lock this tab's save of it holds
  // Where the tabs of the page say that they saved a file.
  tabs: typeof BroadcastChannel === 'function' ? new BroadcastChannel('mira-saves') : null,
};
Module.miraStorage = miraStorage;
if (miraStorage.tabs) miraStorage.tabs.onmessage = (event) => { if (event.data && event.data.saved) miraStorage.stale.add(event.data.saved); };

// The database, opened once. Every way a browser refuses storage ends in a rejection: no
// IndexedDB, a getter that throws, null, an `open` that throws, a request that fails or never answers.
function MiraOpenStorage() {
  if (miraStorage.database) return Promise.resolve(miraStorage.database);
  return new Promise((resolve, reject) => {
    const factory = window.indexedDB;  // may throw (storage blocked for this site)
    if (!factory) throw new Error('this browser has no IndexedDB');
    const request = factory.open('/save', 21);
    if (!request) throw new Error('IndexedDB gave no open request');
    const timer = setTimeout(() => reject(new Error('IndexedDB does not answer')), 10000);
    request.onupgradeneeded = () => {
      const database = request.result;
      const store = database.objectStoreNames.contains('FILE_DATA')
          ? request.transaction.objectStore('FILE_DATA') : database.createObjectStore('FILE_DATA');
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
    };
    request.onsuccess = () => {
      clearTimeout(timer);
      const database = request.result;
      // Another tab upgrading, or the browser clearing the site's data: open again at the next use.
      const forget = () => { database.close(); if (miraStorage.database === database) miraStorage.database = null; };
      database.onversionchange = forget;
      database.onclose = forget;
      miraStorage.database = database;
      resolve(database);
    };
    request.onerror = (event) => {
      clearTimeout(timer);
      if (event && event.preventDefault) event.preventDefault();
      reject(request.error || new Error('IndexedDB could not be opened'));
    };
  });
}

// The player's saved data files, as {path, contents}. Leftovers that are not data files (the
// hidden temporary file of a save cut short, stored by earlier versions of the page) are removed.
function MiraReadFiles(database) {
  const files = [];
  return new Promise((resolve, reject) => {
    const transaction = database.transaction(['FILE_DATA'], 'readwrite');
    const store = transaction.objectStore('FILE_DATA');
    store.openCursor().onsuccess = (event) => {
      const cursor = event.target.result;
      if (!cursor) return;
      const path = String(cursor.key);
      const name = path.startsWith('/save/') ? path.slice('/save/'.length) : '';
      if (path === '/save') miraStorage.folderMade = true;
      if (miraStorage.dataFiles.includes(name) && cursor.value && cursor.value.contents) {
        files.push({path, contents: cursor.value.contents});
      } else if (name.startsWith('.')) {
        cursor.delete();
      }
      cursor.continue();
    };
    transaction.oncomplete = () => resolve(files);
    transaction.onabort = () => reject(transaction.error || new Error('reading the storage was aborted'));
  });
}

// The failure code of a store that did not get there: 61 (disk full) when the browser refused it
// for want of space, 57 (device error) for anything else.
function MiraFailureCode(error) {
  const name = error && error.name;
  if (name === 'QuotaExceededError' || !error || name === 'AbortError') return 61;
  return 57;
}

// Writes one saved file to storage, unless another tab stored a newer save of it meanwhile. The
// check and the write are one transaction, so no other tab's save comes between them.
function MiraPutFile(path, saved) {
  return MiraOpenStorage().then((database) => new Promise((resolve) => {
    const transaction = database.transaction(['FILE_DATA'], 'readwrite');
    const store = transaction.objectStore('FILE_DATA');
    const stored = store.get(path);
    stored.onsuccess = () => {
      const newer = stored.result && stored.result.timestamp instanceof Date && stored.result.timestamp > saved.timestamp;
      if (!newer) store.put(saved, path);
    };
    transaction.oncomplete = () => resolve(0);
    transaction.onabort = () => resolve(MiraFailureCode(transaction.error));
  })).catch((error) => {
    miraStorage.database = null;
    return MiraFailureCode(error);
  });
}

// The program has written a file of /save: store it and answer 0, or the failure code of a save
// that did not get there (the program's error dialog then offers to try again). With no usable
// storage the page has said so, and the game goes on from memory.
function MiraStoreFile(path) {
  if (miraStorage.unusable) return Promise.resolve(0);
  const node = FS.stat(path);
  miraStorage.unstored.set(path, {timestamp: new Date(), mode: node.mode, contents: FS.readFile(path)});
  // A store that did not get there lets the other tabs save while the error dialog waits; its
  // retry keeps a save another tab stored meanwhile, which is newer.
  return MiraStoreUnstored(path).then((code) => {
    if (code !== 0) MiraEndSave(path);
    return code;
  });
}

function MiraStoreUnstored(path) {
  const saved = miraStorage.unstored.get(path);
  if (!saved) return Promise.resolve(0);
  return MiraPutFile(path, saved).then((code) => {
    if (code === 0 && miraStorage.unstored.get(path) === saved) miraStorage.unstored.delete(path);
    if (code === 0 && miraStorage.tabs) miraStorage.tabs.postMessage({saved: path});
    miraStorage.lastFailure = code;
    return code;
  });
}
Module.miraStoreFile = MiraStoreFile;

function MiraSayStorageUnusable(error) {
  miraStorage.unusable = String((error && error.message) || error);
  console.warn('mira: the browser storage cannot be used; nothing is kept after the page closes', error);
  const show = () => document.body.classList.add('no-storage');
  if (document.body) show(); else document.addEventListener('DOMContentLoaded', show);
}

// The storage is read while the program's code still loads and compiles (a first open makes the
// database, which takes tens of milliseconds); the files go into /save before main starts.
const miraStoredFiles = new Promise((resolve) => resolve(MiraOpenStorage())).then(MiraReadFiles).catch((error) => {
  MiraSayStorageUnusable(error);
  return [];
});
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(() => {
  FS.mkdir('/save');
  addRunDependency('mira-save');
  miraStoredFiles
      .then((files) => { for (const file of files) FS.writeFile(file.path, file.contents); })
      .finally(() => removeRunDependency('mira-save'));
  // Runs once every dependency (the preloaded /data included) is there, right before main.
  addOnPreMain(() => { if (!miraStorage.folderMade) MiraMakeFolder(); });
});

// Makes the player's folder: the delivered mira.dat where the folder has none (a save kept by
// an earlier version of the page stays), stored with the folder's own entry in one transaction,
// unless another tab made the folder meanwhile. A folder that does not get there is made again
// at the next start; until then the game plays from memory, as it always can.
function MiraMakeFolder() {
  const path = '/save/mira.dat';
  if (!FS.analyzePath(path).exists) FS.writeFile(path, FS.readFile('/data/mira.dat'));
  if (miraStorage.unusable) return;
  const timestamp = new Date();
  const file = {timestamp, mode: FS.stat(path).mode, contents: FS.readFile(path)};
  MiraOpenStorage().then((database) => {
    const transaction = database.transaction(['FILE_DATA'], 'readwrite');
    const store = transaction.objectStore('FILE_DATA');
    const folder = store.get('/save');
    folder.onsuccess = () => {
      if (folder.result) return;
      store.put({timestamp, mode: FS.stat('/save').mode}, '/save');
      const stored = store.get(path);
      stored.onsuccess = () => { if (!stored.result) store.put(file, path); };
    };
  }).catch((error) => console.warn('mira: the player\'s folder was not stored; it is made again at the next start', error));
}

// The program is about to read a file of the player's folder that memory does not hold, or holds
// as it was before another tab saved it: the copy the storage has, if any, comes into memory first
// (a file put back there is found), unless this tab has a save of its own that is not stored yet.
function MiraFetchStoredFile(path) {
  if (miraStorage.unusable) return Promise.resolve();
  return MiraOpenStorage().then((database) => new Promise((resolve) => {
    const request = database.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(path);
    request.onsuccess = () => {
      const stored = request.result;
      if (stored && stored.contents && !miraStorage.unstored.has(path)) FS.writeFile(path, stored.contents);
      miraStorage.stale.delete(path);
      resolve();
    };
    request.onerror = () => resolve();
  })).catch(() => { miraStorage.database = null; });
}
Module.miraFetchStoredFile = MiraFetchStoredFile;

// A save of the player's folder is about to read the file it replaces: the tabs' saves of one file
// come one after the other, each holding the browser's lock of it from reading the stored copy to
// storing its own, so that the program puts its changes into what another tab saved.
function MiraBeginSave(path) {
  const locked = !navigator.locks ? Promise.resolve() : new Promise((resolve) => {
    navigator.locks.request('mira-save ' + path, () => new Promise((release) => {
      miraStorage.saving.set(path, release);
      resolve();
    })).catch(resolve);
  });
  return locked.then(() => MiraFetchStoredFile(path));
}
Module.miraBeginSave = MiraBeginSave;

function MiraEndSave(path) {
  const release = miraStorage.saving.get(path);
  miraStorage.saving.delete(path);
  if (release) release();
}
Module.miraEndSave = MiraEndSave;

// Leaving or hiding the page stores once more only this tab's own saves that have not got there
// yet, never the files it merely read, which another tab may have saved anew since.
function MiraStoreUnstoredNow() {
  for (const path of miraStorage.unstored.keys()) MiraStoreUnstored(path);
}
document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') MiraStoreUnstoredNow(); });
window.addEventListener('pagehide', MiraStoreUnstoredNow);
