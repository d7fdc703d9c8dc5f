// Keeps the game playable offline: every file of this build is cached when the worker
// is installed. Requests go to the network first, so a new build is fetched when the
// server is there, and to the cache when it is not.
const CACHE = "bix2-@VERSION@";
const FILES = [@FILES@];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches.keys()
            .then((names) => Promise.all(names.filter((n) => n.startsWith("bix2-") && n !== CACHE).map((n) => caches.delete(n))))
            .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET") return;
    event.respondWith(
        fetch(event.request)
            .then((response) => {
                if (response.ok && new URL(event.request.url).origin === self.location.origin) {
                    const copy = response.clone();
                    caches.open(CACHE).then((cache) => cache.put(event.request, copy));
                }
                return response;
            })
            .catch(() => caches.match(event.request, { ignoreSearch: true })
                .then((hit) => hit || Promise.reject(new Error("offline and not cached")))));
});
