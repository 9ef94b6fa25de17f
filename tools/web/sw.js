// The game's service worker: keeps the page, the game and all of its files (the first screens' and every dish's
// packs) so that the game starts and plays every dish without the network once it has been opened. A parent who
// opened it at home expects it to work in the car, whichever dish the child picks there: so the dishes not
// played yet are fetched too, behind the first visit (the page registers the worker only once its first
// screen is up, so that this does not hold the first screen back). The web build writes in the version (a
// digest of the site's files) and the list of files; a new build is a new worker, which the browser finds on
// the next visit online. It fetches the whole new version into a cache of its own while the old one plays on,
// then waits: the page hands over to it the next time it starts (before the game does), and the old version's
// cache goes. No page ever mixes the files of two versions.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'tavolette-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    // As the server has them now (what the page has just fetched is only checked, not fetched again): all
    // of one version or none.
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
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
  // A file of this version that is not kept yet (the page fetched it before the worker had it) is kept as it
  // comes.
  const ours = FILES.some((f) => new URL(f, location.href).href === key);
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key).then((hit) => hit || fetch(request)
    .then((response) => {
      if (ours && response.ok && response.status === 200) cache.put(key, response.clone()).catch(() => {});
      return response;
    }))));
});
