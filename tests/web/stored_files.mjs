// The player's folder as the page keeps it in the browser storage (IDBFS: the IndexedDB database
// "/save", its store FILE_DATA keyed by path), read and changed by the browser tests.

// One request on the store in the page: 'get' (the entry, or null), 'bytes' (a file's contents as
// an array, or null), 'keys', 'delete', or 'put'
// (an entry as read back, stamped anew; or, given `bytes`, a regular file of them).
async function OnStore(page, request, key, entry, bytes) {
  return page.evaluate(([request, key, entry, bytes]) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const database = open.result;
      const transaction = database.transaction(['FILE_DATA'], ['get', 'bytes', 'keys'].includes(request) ? 'readonly' : 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      let result = null;
      if (request === 'get') store.get(key).onsuccess = (event) => { result = event.target.result ?? null; };
      else if (request === 'bytes') store.get(key).onsuccess = (event) => { result = event.target.result ? Array.from(event.target.result.contents) : null; };
      else if (request === 'keys') store.getAllKeys().onsuccess = (event) => { result = event.target.result.map(String); };
      else if (request === 'delete') store.delete(key);
      else if (bytes) store.put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array(bytes) }, key);
      else store.put({ ...entry, timestamp: new Date() }, key);
      transaction.oncomplete = () => { database.close(); resolve(result); };
      transaction.onabort = () => { database.close(); reject(transaction.error); };
    };
  }), [request, key, entry, bytes]);
}

export const StoredEntry = (page, key) => OnStore(page, 'get', key);
export const PutStoredEntry = (page, key, entry) => OnStore(page, 'put', key, entry);
export const DeleteStored = (page, key) => OnStore(page, 'delete', key);
export const StoreFile = (page, key, bytes) => OnStore(page, 'put', key, null, Array.from(bytes));

// The keys of the player's folder; none when the storage cannot be read.
export const StoredKeys = (page) => OnStore(page, 'keys').catch(() => []);

// The bytes of a stored file; none when it or the storage is not there.
export async function StoredBytes(page, key) {
  return (await OnStore(page, 'bytes', key).catch(() => null)) ?? [];
}

// The lines of a file of CP932 text (CR LF), each trimmed, as Latin-1 characters.
export function Lines(bytes) { return Buffer.from(bytes).toString('latin1').split('\r\n').map((line) => line.trim()); }

export const dataFile = '/save/mira.dat';
