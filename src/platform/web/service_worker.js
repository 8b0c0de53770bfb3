// The page's worker: it keeps the files of one build of the page, so that a later visit plays
// with no network at all. The build writes its name and each file's SHA-256 in below, so that a
// new build comes with a new worker, which fills a cache of its own while the old one serves
// the pages open, and takes over once none is: a page never gets the files of two builds. A
// file that the server gives with other content than this build's (a newer build put on the
// host meanwhile) fails the worker's install, and the next visit tries again.
'use strict';

const BUILD = '@PLONKO_PAGE_BUILD@';
const CACHE = 'plonko-' + BUILD;
// File name -> its SHA-256 in hexadecimal.
const FILES = {@PLONKO_PAGE_FILES@};

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function keepFile(cache, file) {
  const response = await fetch(new Request(file, { cache: 'no-cache' }));
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  const bytes = await response.clone().arrayBuffer();
  if (await sha256(bytes) !== FILES[file]) throw new Error(`${file} is not of build ${BUILD}`);
  await cache.put(file, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(Object.keys(FILES).map((file) => keepFile(cache, file)));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

// The caches of the builds before go once this one serves.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith('plonko-') && name !== CACHE).map((name) => caches.delete(name)));
  })());
});

// A file of this build from its cache; the folder itself is its index.html. Anything else goes
// to the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, file)) return;
  event.respondWith((async () => {
    const kept = await (await caches.open(CACHE)).match(file);
    return kept || fetch(event.request);
  })());
});
