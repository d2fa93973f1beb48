#!/usr/bin/python3
"""A local HTTP server on 127.0.0.1 for the download manager's tests and benchmark.

Usage: download_server.py [BIG_BYTES]. Prints the chosen port on its first line, then serves
(HEAD and GET; "ranges" means a Range header is answered with 206 or 416):
  /data, /<any name>.mp3[?query]   BODY with ranges
  /norange      BODY, always whole with 200, Range ignored
  /slow         BODY with ranges, about 64 KB/s
  /drop         BODY with ranges; a GET from the start stops after half and closes
  /nosize       BODY without Content-Length (HEAD too), closed at the end
  /redirect     302 to /data
  /to-file      302 to a file:// link
  /to-ftp       302 to an ftp:// link
  /stall        headers promising BODY, then silence
  /missing      404       /error   500
  /big          BIG_BYTES (default 256 MiB) of a repeated block, with ranges, as fast as it can
With DOWNLOAD_SERVER_LOG set, each request is appended to that file as "METHOD PATH RANGE".
"""
import http.server
import os
import re
import sys
import time

from fake_http import serve_until_stdin_closes


def make_body(size):
    out = bytearray(size)
    x = 12345
    for i in range(size):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out[i] = (x >> 16) & 0xFF
    return bytes(out)


BODY = make_body(3 * 65536 + 123)
BIG = int(sys.argv[1]) if len(sys.argv) > 1 else 256 * 1024 * 1024
BLOCK = make_body(1 << 16) * 16
LOG = os.environ.get("DOWNLOAD_SERVER_LOG", "")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def parse_range(self, size):
        header = self.headers.get("Range")
        if not header:
            return None
        m = re.fullmatch(r"bytes=(\d+)-(\d*)", header.strip())
        if not m:
            return None
        start = int(m.group(1))
        end = int(m.group(2)) if m.group(2) else size - 1
        return start, min(end, size - 1)

    def send_sized(self, size, reader, ranges=True, rate=0, stop_at=None, head=False):
        rng = self.parse_range(size) if ranges else None
        if rng and rng[0] >= size:
            self.send_response(416)
            self.send_header("Content-Range", "bytes */%d" % size)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        start, end = rng if rng else (0, size - 1)
        if rng:
            self.send_response(206)
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, end, size))
        else:
            self.send_response(200)
        self.send_header("Accept-Ranges", "bytes" if ranges else "none")
        self.send_header("Content-Length", str(end - start + 1))
        self.send_header("Last-Modified", "Tue, 15 Dec 2026 10:00:00 GMT")
        self.end_headers()
        if head:
            return
        at = start
        step = 8192 if rate else 1 << 20
        while at <= end:
            if stop_at is not None and at >= stop_at:
                self.wfile.flush()
                self.close_connection = True
                return
            n = min(step, end + 1 - at)
            if stop_at is not None:
                n = min(n, stop_at - at)
            chunk = reader(at, n)
            self.wfile.write(chunk)
            at += len(chunk)
            if rate:
                self.wfile.flush()
                time.sleep(len(chunk) / rate)

    def serve(self, head):
        if LOG:
            with open(LOG, "a") as log:
                log.write("%s %s %s\n" % (self.command, self.path, self.headers.get("Range", "-")))
        path = self.path
        body = lambda at, n: BODY[at:at + n]
        if path == "/norange":
            self.send_sized(len(BODY), body, ranges=False, head=head)
        elif path == "/slow":
            self.send_sized(len(BODY), body, rate=64 * 1024, head=head)
        elif path == "/drop":
            stop = len(BODY) // 2 if not self.headers.get("Range") else None
            self.send_sized(len(BODY), body, stop_at=stop, head=head)
        elif path == "/nosize":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            if not head:
                self.wfile.write(BODY)
        elif path == "/redirect":
            self.redirect("/data")
        elif path == "/to-file":
            self.redirect("file:///etc/hostname")
        elif path == "/to-ftp":
            self.redirect("ftp://127.0.0.1/data")
        elif path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", str(len(BODY)))
            self.end_headers()
            self.wfile.flush()
            if not head:
                time.sleep(3600)
        elif path == "/missing":
            self.send_error(404)
        elif path == "/error":
            self.send_error(500)
        elif path == "/big":
            def big(at, n):
                off = at % len(BLOCK)
                n = min(n, len(BLOCK) - off)
                return memoryview(BLOCK)[off:off + n]
            self.send_sized(BIG, big, head=head)
        elif path == "/data" or path.split("?")[0].lower().endswith(".mp3"):
            self.send_sized(len(BODY), body, head=head)
        else:
            self.send_error(404)

    def redirect(self, to):
        self.send_response(302)
        self.send_header("Location", to)
        self.send_header("Content-Length", "5")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(b"moved")

    def do_GET(self):
        try:
            self.serve(False)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_HEAD(self):
        try:
            self.serve(True)
        except (BrokenPipeError, ConnectionResetError):
            pass


def main():
    # The test closes our stdin (or ends) when it is done; serve until then.
    serve_until_stdin_closes(Handler)


if __name__ == "__main__":
    main()
