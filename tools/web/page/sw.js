// Keeps the game playable offline: every file of this build is cached when the worker
// is installed, fetched past the browser's HTTP cache so that the cache holds this build
// alone. Requests go to the network first, revalidated, so a new build is fetched when
// the server is there, and to the cache when it is not; the cache only ever holds what
// the install put there, one build whole. Each file must have this build's digest: a
// host half-way through putting up another build fails the install, and the worker
// before keeps its build.
const CACHE = "bix2-@VERSION@";
const FILES = [@FILES@];
const INTEGRITY = {@INTEGRITY@};

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload", integrity: INTEGRITY[file] || "" }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches.keys()
            .then((names) => Promise.all(names.filter((n) => n.startsWith("bix2-") && n !== CACHE).map((n) => caches.delete(n))))
            .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
    // A request that asks for the network itself keeps its own cache mode.
    const cache = request.cache === "reload" || request.cache === "no-store" ? request.cache : "no-cache";
    event.respondWith(
        fetch(request.url, { cache, integrity: request.integrity, credentials: "same-origin" })
            .catch(() => caches.open(CACHE).then((kept) => kept.match(request, { ignoreSearch: true }))
                .then((hit) => hit || Promise.reject(new Error("offline and not cached")))));
});
