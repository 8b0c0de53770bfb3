// The page's worker: it keeps the files of one build of the page, so that a later visit plays
// with no network at all. The build writes its name and each of its files' SHA-256 in below, so
// that a new build comes with a new worker, which fills a cache of its own while the old one
// serves the pages open. A file that the server gives with other content than this build's (a
// newer build put on the host meanwhile) fails the worker's install, and the next visit tries
// again.
//
// A new build takes over at the next page the player loads (a reload, or a visit in another
// tab): the old worker hands the navigation over to the new one, which then serves that page
// whole, its every file from the new build's cache. Until then the pages open keep the build
// they started with; the page offers a reload meanwhile, and never reloads by itself.
'use strict';

const BUILD = '@PLONKO_PAGE_BUILD@';
// File name -> its SHA-256 in hexadecimal: the build's own files, nothing else of the folder.
const FILES = {@PLONKO_PAGE_FILES@};

// The caches are named by the worker's scope as well as by the build, so that copies of the game
// in other folders of the same host keep theirs: a worker deletes only its own scope's old ones.
// A space ends the scope, as no URL holds one.
const SCOPE = self.registration.scope;
const OWN_CACHES = `plonko ${SCOPE} `;
const CACHE = OWN_CACHES + BUILD;
// What the worker of the builds before named its cache, whatever its scope.
const OLD_NAMING = /^plonko-[0-9a-f]{16}$/;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The file from the network, as its bytes are: the browser has undone any compression the host
// sent it with, so that what is kept is the build's own bytes, which its SHA-256 is of.
async function fetchChecked(file) {
  const response = await fetch(new Request(file, { cache: 'no-cache' }));
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  const bytes = await response.arrayBuffer();
  if (await sha256(bytes) !== FILES[file]) throw new Error(`${file} is not of build ${BUILD}`);
  return new Response(bytes, { headers: { 'Content-Type': response.headers.get('Content-Type') ?? '' } });
}

// Every file of the build into its cache, or none: a cache is never left with some of them.
async function keepFiles() {
  const kept = await Promise.all(Object.keys(FILES).map(async (file) => [file, await fetchChecked(file)]));
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(kept.map(([file, response]) => cache.put(file, response)));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

// A cache that went (the browser or the player cleared it) is filled again once, for every file
// asked for meanwhile. Should that fail (no network, or a newer build on the host), the files go
// to the network until the worker is started again, rather than each asking for them all again.
let filling = null;
function fillAgain() {
  filling ??= keepFiles().then(() => { filling = null; });
  return filling;
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepFiles());
});

// The caches of this scope's builds before go once this one serves, and so does a cache named as
// the workers before named theirs, where it holds this scope's page.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const page = new URL('index.html', SCOPE).href;
    for (const name of await caches.keys()) {
      const old = name.startsWith(OWN_CACHES) ? name !== CACHE
        : OLD_NAMING.test(name) && await (await caches.open(name)).match(page) !== undefined;
      if (old) await caches.delete(name);
    }
  })());
});

// A page being loaded while this one waits asks it to take over.
self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

// What the old worker answers a page being loaded with while a newer build waits, installed: a
// page that asks the new worker to take over, and, once it has, loads the page again, which the
// new worker then serves, it and every file it asks for. (A worker takes over only once the old
// one has answered what it was asked, so the old one cannot wait for it. Chromium may still hold
// the new one back for what the page left was doing: loading the page again lets it go.) Should
// the new one never take over, the old one serves its own build again after a few tries.
const HAND_OVER = `<!DOCTYPE html>
<html lang="en"><meta charset="utf-8"><title>Plonko</title>
<style>html { background: #202020; }</style>
<script>
  var again = function () { again = function () {}; location.reload(); };
  navigator.serviceWorker.getRegistration().then(function (registration) {
    var waiting = registration && registration.waiting;
    if (!waiting) return again();
    navigator.serviceWorker.addEventListener('controllerchange', function () { again(); });
    waiting.addEventListener('statechange', function () { if (waiting.state === 'redundant') again(); });
    waiting.postMessage('take over');
    setTimeout(function () { again(); }, 1000);
  }, function () { again(); });
</script>
</html>
`;
const HAND_OVER_TRIES = 5;
let handingOver = { to: null, tries: 0 };

// Whether the page the request loads is to be handed over to a newer build waiting.
function handsOver(request) {
  const waiting = self.registration.waiting;
  if (request.mode !== 'navigate' || waiting === null) return false;
  if (handingOver.to !== waiting) handingOver = { to: waiting, tries: 0 };
  return ++handingOver.tries <= HAND_OVER_TRIES;
}

async function fromCache(request, file) {
  const kept = await caches.match(file, { cacheName: CACHE });
  if (kept) return kept;
  try {
    await fillAgain();
    return await caches.match(file, { cacheName: CACHE }) ?? fetch(request);
  } catch {
    return fetch(request);  // not to be had from the network as this build: as the host has it
  }
}

// A file of this build from its cache; the folder itself is its index.html. Anything else goes
// to the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  const scope = new URL(SCOPE);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, file)) return;
  if (handsOver(event.request)) {
    event.respondWith(new Response(HAND_OVER, { headers: { 'Content-Type': 'text/html; charset=utf-8' } }));
  } else {
    event.respondWith(fromCache(event.request, file));
  }
});
