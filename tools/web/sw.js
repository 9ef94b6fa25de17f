// The game's service worker: keeps the page, the game and its pack so that the game starts without the network
// once it has been opened. The web build writes in the version (a digest of the site's files) and the list of
// files; a new build is a new worker, which the browser finds on the next visit online. It fetches the whole
// new version into a cache of its own while the old one plays on, then waits: the page hands over to it the
// next time it starts (before the game does), and the old version's cache goes. No page ever mixes the files of
// two versions.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'tavolette-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    // Fresh from the server, past any HTTP cache: all of one version or none.
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tavolette-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page asks a waiting new version to take over when it starts.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  // The page's address carries the automation options: any address of the page is the page.
  const key = request.mode === 'navigate' ? new URL('./', location.href).href : url.origin + url.pathname;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key))
    .then((hit) => hit || fetch(request)));
});
