#!/usr/bin/env python3
"""Serves the browser build on the loopback, with the headers its worker threads need.

The game's threads share the WebAssembly memory, which a browser allows only to a page that is
isolated from other origins: every answer carries Cross-Origin-Opener-Policy and
Cross-Origin-Embedder-Policy. Text, scripts, the WebAssembly and the data package go out gzip
compressed to a browser that takes it, as a web server would send them.

    python3 tools/web/serve.py DIR [--port N]     (0, the default, picks a free port)
"""
import argparse
import email.utils
import functools
import gzip
import http.server
import io
import os
import sys
import threading

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".html": "text/html; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}


# Sent compressed to a browser that takes gzip, as a web server would be set to.
COMPRESSED = (".wasm", ".js", ".data", ".html", ".json", ".txt")
_compressed = {}  # (path, mtime) -> gzip bytes
_compressed_lock = threading.Lock()


def compressed(path, mtime):
    key = (path, mtime)
    with _compressed_lock:
        if key not in _compressed:
            with open(path, "rb") as f:
                _compressed[key] = gzip.compress(f.read(), compresslevel=6)
        return _compressed[key]


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if (not path.endswith(COMPRESSED) or not os.path.isfile(path)
                or "gzip" not in self.headers.get("Accept-Encoding", "")):
            return super().send_head()
        mtime = int(os.path.getmtime(path))
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if email.utils.parsedate_to_datetime(since).timestamp() >= mtime:
                    self.send_response(http.HTTPStatus.NOT_MODIFIED)
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        body = compressed(path, mtime)
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(mtime))
        self.end_headers()
        return io.BytesIO(body)

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        # Asked again each time, so a rebuilt page is what the next load gets, but answered "not
        # modified" when it is not: each of the game's worker threads loads tarnwick.js too.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if getattr(self.server, "quiet", False):
            return
        super().log_message(format, *args)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def start(directory, port=0, quiet=True):
    """Starts serving `directory` on 127.0.0.1 in a thread; returns the server (its port is
    server.server_address[1]; stop it with shutdown())."""
    server = Server(("127.0.0.1", port), functools.partial(Handler, directory=directory))
    server.quiet = quiet
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("directory")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    server = Server(("127.0.0.1", args.port), functools.partial(Handler, directory=args.directory))
    print(f"serving {args.directory}: open http://127.0.0.1:{server.server_address[1]}/ "
          "(Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
