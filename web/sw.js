// The service worker: keeps every file of the page in a cache of its version, so the page starts
// and plays offline after one visit. The build writes the version (made from the files' digests)
// and each file's digest (SHA-256, as a page's integrity attribute has it) into the two lines
// below; a changed file makes a new worker. The new worker fetches every file of its version and
// checks each against its digest; only when all arrived whole does it take over (the page starts
// it at once when nobody played yet). Until then the worker before it serves its own version; a
// failed install is tried again at the browser's next check, at the latest the next visit.
const version = '@MIRA_SITE_VERSION@';
const digests = JSON.parse('@MIRA_SITE_FILES@');
const cacheName = `mira-${version}`;

// A file of the version from the server, checked against its digest (a fetch with an integrity
// fails on a mismatch); 'reload': never an older copy the browser's HTTP cache still holds.
async function FetchChecked(file) {
  const response = await fetch(new Request(file, {cache: 'reload', integrity: digests[file]}));
  if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    try {
      await Promise.all(Object.keys(digests).map(async (file) => cache.put(file, await FetchChecked(file))));
    } catch (error) {
      await caches.delete(cacheName);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('mira-') && name !== cacheName)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

function Base64(bytes) {
  let text = '';
  for (const byte of new Uint8Array(bytes)) text += String.fromCharCode(byte);
  return btoa(text);
}

async function Whole(response, file) {
  const bytes = await response.arrayBuffer();
  return `sha256-${Base64(await crypto.subtle.digest('SHA-256', bytes))}` === digests[file];
}

// The file of the version a request asks for ('./' for the folder, whatever its query), or null.
function FileOf(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const file = url.pathname.slice(scope.pathname.length) || './';
  return Object.hasOwn(digests, file) ? file : null;
}

// The cached copy, checked again as it is served: a copy found wrong (storage can be damaged) is
// dropped and fetched again, checked, and stored. When the server no longer has this version's
// file, its answer goes to the page as it is, and the page's own checks find the mismatch.
async function Serve(file, request) {
  const cache = await caches.open(cacheName);
  const cached = await cache.match(file);
  if (cached && await Whole(cached.clone(), file)) return cached;
  if (cached) await cache.delete(file);
  try {
    const response = await FetchChecked(file);
    await cache.put(file, response.clone());
    return response;
  } catch (error) {
    console.warn(`mira: ${file} of version ${version} is not to be had whole`, error);
    return fetch(request);
  }
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const file = FileOf(event.request);
  if (file) event.respondWith(Serve(file, event.request));
});
