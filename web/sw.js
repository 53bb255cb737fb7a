// The page offline: every file of the page is cached at installation; a
// request goes to the network first, so a visit online always gets the
// served files (and refreshes the cache), and falls back to the cache when
// the network cannot answer.
//
//   install --> cache.addAll(FILES)      fetch --> network, else cache
//
// FILES and the cache's name are written by scripts/web.sh when it builds
// build/web/: the name carries a digest of the files, so a new build
// replaces the old cache at its activation.

const CACHE = 'brickcalc-@DIGEST@';
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches.keys()
            .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
            .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(
        fetch(request)
            .then((response) => {
                if (response.ok) {
                    const copy = response.clone();
                    caches.open(CACHE).then((cache) => cache.put(request, copy));
                }
                return response;
            })
            .catch(() => caches.match(request, { ignoreSearch: true })
                .then((hit) => hit ?? caches.match('./index.html'))));
});
