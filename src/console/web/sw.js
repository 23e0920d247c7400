// The page's service worker: after one visit the page works offline. Every
// request for the page's own files goes to the network first, so that a new
// build is seen at once, and what came back whole is kept; without a network
// (or a server) the kept copy answers, whatever the link's query string.
'use strict';

const kCache = 'velundra-page';
const kFiles = ['./', 'index.html', 'page.js', 'velundra.js', 'velundra.wasm', 'xterm.js',
  'xterm.css', 'icon.svg', 'velundra.webmanifest'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      const url = new URL(request.url);
      url.search = '';
      event.waitUntil(caches.open(kCache).then((cache) => cache.put(url, copy)));
      return response;
    }
    return caches.match(request, { ignoreSearch: true }).then((kept) => kept || response);
  }, () => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
