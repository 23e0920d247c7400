// The page's service worker: after one visit the page works offline, and a
// release is kept as one set, never mixed with another. The build writes the
// release's files and the SHA-256 of each into kFiles, and their digest into
// kRelease: every release is a new worker, found by the browser's own check
// of this script at each load. It installs by fetching every file past the
// HTTP cache and checking each against its digest, into a cache of its own;
// a file that fails (a download broken off, a server answering 503 during a
// deploy, a file of another release) fails the install, and the set before
// stays as it was and answers. Only a whole new set takes over, and then the
// old sets go. Every request for the page's files is answered from the set,
// whatever the link's query string; anything else goes to the network.
'use strict';

const kRelease = '@VELUNDRA_RELEASE@';
const kFiles = JSON.parse('@VELUNDRA_RELEASE_FILES@');
// The sets' caches; the first releases' had no release in the name.
const kPrefix = 'velundra-page';
const kCache = kPrefix + '-' + kRelease;
// The page's own address answers with its index.html.
const kIndex = 'index.html';
const kHome = './';

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// One file of the release from the server, as the server has it now, or an
// error naming what went wrong. The HTTP cache may answer only once the
// server says it holds the same file; a file that is not the release's after
// that (a server that judged by a modification time of the same second) is
// fetched again whole.
async function fetchChecked(name, mode = 'no-cache') {
  const response = await fetch(new Request(name, { cache: mode }));
  if (!response.ok) throw new Error(name + ': ' + response.status);
  const body = await response.clone().arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) === kFiles[name]) return response;
  if (mode !== 'reload') return fetchChecked(name, 'reload');
  throw new Error(name + ': not the file of release ' + kRelease);
}

async function install() {
  const names = Object.keys(kFiles);
  // A set left whole by an install that stopped later is taken as it is.
  const kept = await caches.open(kCache);
  const have = await Promise.all(names.concat(kHome).map((name) => kept.match(name)));
  if (have.every(Boolean)) return;
  await caches.delete(kCache);
  try {
    const responses = await Promise.all(names.map((name) => fetchChecked(name)));
    const cache = await caches.open(kCache);
    await Promise.all(names.map((name, k) => cache.put(name, responses[k])));
    await cache.put(kHome, await cache.match(kIndex));
  } catch (error) {
    await caches.delete(kCache);
    throw error;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith(kPrefix) && key !== kCache)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || kHome;
  if (!(name in kFiles) && name !== kHome) return;
  event.respondWith(caches.open(kCache).then((cache) => cache.match(name))
    .then((kept) => kept || fetch(request)));
});
