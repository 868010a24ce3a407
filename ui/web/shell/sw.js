// sw.js: the offline cache. The page's own files are cached when the worker is installed;
// pictures and sounds as the page first loads them. Everything is answered from the cache
// first, so that the game plays without a network after one visit.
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

// The page names the pictures of the scale it shows; they are kept for the next visit.
self.addEventListener("message", (event) => {
  const urls = event.data && Array.isArray(event.data.cache) ? event.data.cache : [];
  const own = urls.filter((u) => typeof u === "string" && /^art\/[A-Z0-9_]+_[0-9]+\.(png|jpg)$/.test(u));
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    for (const url of own) if (!(await cache.match(url))) await cache.add(url).catch(() => {});
  }));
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
