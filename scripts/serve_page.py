#!/usr/bin/python3
"""Serves the built page on this machine as a good static host serves it:
gzip-compressed where the browser accepts it, and every file with
Cache-Control: no-cache, so that a browser asks again (a 304 when nothing
changed) and never mixes two releases; the service worker keeps the page
for offline use.

  scripts/serve_page.py DIR [PORT]    (127.0.0.1, port 8000 unless given)
"""

import email.utils
import gzip
import http.server
import io
import os
import sys

# What compresses; the rest (none of the page's files today) goes as it is.
COMPRESSED = {"text/html", "text/css", "text/plain", "text/javascript", "application/javascript",
              "application/wasm", "image/svg+xml", "application/manifest+json",
              "application/json"}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{
        ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
        ".js": "text/javascript"})
    compressed = {}  # (path, modification time) -> the gzipped body

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?")[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return None
        stat = os.stat(path)
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        kind = self.guess_type(path)
        gzipped = (kind.split(";")[0] in COMPRESSED and
                   "gzip" in self.headers.get("Accept-Encoding", ""))
        since = self.headers.get("If-Modified-Since")
        if since and "If-None-Match" not in self.headers:
            try:
                unchanged = email.utils.parsedate_to_datetime(since).timestamp() >= int(stat.st_mtime)
            except (TypeError, ValueError):
                unchanged = False
            if unchanged:
                self.send_response(304)
                self.send_common(modified, gzipped)
                self.end_headers()
                return None
        with open(path, "rb") as f:
            body = f.read()
        if gzipped:
            key = (path, stat.st_mtime_ns)
            if key not in self.compressed:
                self.compressed[key] = gzip.compress(body, 9, mtime=0)
            body = self.compressed[key]
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_common(modified, gzipped)
        self.end_headers()
        return io.BytesIO(body)

    def send_common(self, modified, gzipped):
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if gzipped:
            self.send_header("Content-Encoding", "gzip")


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    directory = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    handler = lambda *a, **k: PageHandler(*a, directory=directory, **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
