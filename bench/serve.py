"""Serves a folder on 127.0.0.1 as a web host would: HTML compressed with
gzip when the browser takes it (as Debian's Apache and nginx do by default).
The pages are compressed once, before serving, so that no timing of a page
holds its compression.

python3 bench/serve.py FOLDER    prints "port N" once it listens."""
import functools
import gzip
import http.server
import os
import sys

compressed = {}
for folder, _, files in os.walk(sys.argv[1]):
    for name in files:
        if name.endswith(".html"):
            path = os.path.join(folder, name)
            with open(path, "rb") as page:
                compressed[os.path.realpath(path)] = gzip.compress(page.read(), compresslevel=6)


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        body = compressed.get(os.path.realpath(self.translate_path(self.path)))
        if body is None or "gzip" not in self.headers.get("Accept-Encoding", ""):
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        return None

    def log_message(self, *args):
        pass


handler = functools.partial(Handler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(f"port {server.server_address[1]}", flush=True)
server.serve_forever()
