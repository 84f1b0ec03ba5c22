// The service worker: keeps every file of the page in a cache of its version, so the page starts
// and plays offline after one visit. The build writes the version (a digest of the files) and the
// list of the files into the two lines below; a changed file makes a new worker, which fetches
// the new version whole and then takes over (the page starts it at once when nobody played yet).
const version = '@MIRA_SITE_VERSION@';
const files = ['./', ...'@MIRA_SITE_FILES@'.split(',')];
const cacheName = `mira-${version}`;

self.addEventListener('install', (event) => {
  // 'reload': straight from the server, never an older copy the browser's HTTP cache still holds.
  event.waitUntil(caches.open(cacheName)
      .then((cache) => cache.addAll(files.map((file) => new Request(file, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('mira-') && name !== cacheName)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName)
      .then((cache) => cache.match(event.request, {ignoreSearch: true}))
      .then((cached) => cached || fetch(event.request)));
});
