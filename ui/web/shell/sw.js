// sw.js: the offline cache. The page's own files and every picture (a few vector files that
// serve any size and ratio) are cached when the worker is installed; the cues as the page
// first plays them. Everything is answered from the cache first, so that a later visit waits
// for no network and the game plays without one.
"use strict";
const CACHE = "zafirella-@ZAF_SITE_VERSION@";
const CORE = [@ZAF_SITE_CORE@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("zafirella-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && response.type === "basic") cache.put(request, response.clone());
    return response;
  }));
});
