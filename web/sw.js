// The page offline, fast on a slow network, and its updates.
//
//   install  --> a cache of this build's own (brickcalc-BUILD) with every
//                file of the build, each fetched past the HTTP cache, then
//                this worker takes over at once
//   activate --> the caches of all builds but this one and the one before
//                it go; the open pages are taken over
//   fetch    --> a hashed name (page.0123456789ab.js): from any build's
//                cache, as the name is its content, else the network;
//                the page itself (and the manifest): this build's cache,
//                else the network
//
// The page is answered from the cache without waiting for the network: a
// server that takes 10 s to answer must not keep a builder from the form.
// The browser checks sw.js itself on every visit; a new build installs its
// own cache beside this one and takes over, so its page comes at the next
// visit, or at once when the user accepts the notice the open page then
// shows. A page only ever asks for its own build's names, and the cache of
// the build before stays for pages still open on it, so the files of two
// builds never mix and an open page never loses one of its own.
//
// BUILD and FILES are written by web/assemble.py.

const BUILD = '@BUILD@';
const CACHE = `brickcalc-${BUILD}`;
const FILES = [@FILES@];
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

self.addEventListener('install', (event) => {
    // 'reload': a file from the HTTP cache could be an older build's.
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => {
            // Caches keep the order they were made in: the last is newest.
            const builds = names.filter((n) => n.startsWith('brickcalc-') && n !== CACHE);
            const kept = new Set([CACHE, builds.at(-1)]);
            return Promise.all(names.filter((n) => !kept.has(n)).map((n) => caches.delete(n)));
        })
        .then(() => self.clients.claim()));
});

// The open page asks which build answers it, to tell its user of a newer one.
self.addEventListener('message', (event) => {
    if (event.data === 'build' && event.ports[0]) {
        event.ports[0].postMessage(BUILD);
    }
});

async function answer(request) {
    const url = new URL(request.url);
    if (HASHED.test(url.pathname)) {
        return (await caches.match(request)) ?? fetch(request);
    }
    const cache = await caches.open(CACHE);
    const page = request.mode === 'navigate' ? './index.html' : request;
    const hit = await cache.match(page, { ignoreSearch: true });
    // Past the cache, the network's answer is revalidated, never an older
    // build's copy from the HTTP cache.
    return hit ?? fetch(request.url, { cache: 'no-cache', credentials: 'same-origin' });
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(answer(request));
});
