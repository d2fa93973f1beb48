#!/usr/bin/python3
"""A local HTTP server for the engine's stream tests, on 127.0.0.1 only.

Usage: stream_server.py ROOT [BYTES_PER_SECOND]. Prints the chosen port on its first line, then serves:
  /file/NAME      the file ROOT/NAME with its Content-Length, throttled to BYTES_PER_SECOND
  /live/NAME      the file looped forever without a length, with ICY metadata every 8192 bytes
                  (StreamTitle='Band - Song')
  /redirect/NAME  302 to /file/NAME
  /hold/MS/NAME   /file/NAME after holding the answer back for MS milliseconds
  /stall          headers promising 1 MB, then nothing
  anything else   404
"""
import http.server
import os
import socketserver
import sys
import time

ROOT = sys.argv[1]
RATE = int(sys.argv[2]) if len(sys.argv) > 2 else 0
META_INTERVAL = 8192


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def send_throttled(self, data):
        step = max(RATE // 20, 1024) if RATE else len(data)
        for at in range(0, len(data), step):
            self.wfile.write(data[at:at + step])
            self.wfile.flush()
            if RATE:
                time.sleep(step / RATE)

    def do_GET(self):
        try:
            kind, _, name = self.path.lstrip("/").partition("/")
            path = os.path.join(ROOT, os.path.basename(name)) if name else ""
            if kind == "hold":
                held, _, name = name.partition("/")
                time.sleep(int(held) / 1000.0)
                path = os.path.join(ROOT, os.path.basename(name)) if name else ""
                kind = "file"
            if kind == "file" and os.path.isfile(path):
                data = open(path, "rb").read()
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.send_throttled(data)
            elif kind == "live" and os.path.isfile(path):
                data = open(path, "rb").read()
                self.send_response(200)
                self.send_header("Content-Type", "audio/mpeg")
                self.send_header("icy-name", "Test Radio")
                self.send_header("icy-genre", "Rock")
                self.send_header("icy-metaint", str(META_INTERVAL))
                self.end_headers()
                meta = b"StreamTitle='Band - Song';"
                meta += b"\0" * (-len(meta) % 16)
                block = bytes([len(meta) // 16]) + meta
                at = 0
                while True:
                    chunk = bytearray()
                    while len(chunk) < META_INTERVAL:
                        piece = data[at:at + META_INTERVAL - len(chunk)]
                        chunk += piece
                        at = (at + len(piece)) % len(data)
                    self.send_throttled(bytes(chunk) + block)
            elif kind == "redirect" and name:
                self.send_response(302)
                self.send_header("Location", "/file/" + name)
                self.end_headers()
            elif kind == "stall":
                self.send_response(200)
                self.send_header("Content-Length", str(1 << 20))
                self.end_headers()
                self.wfile.flush()
                time.sleep(3600)
            else:
                self.send_error(404)
        except (BrokenPipeError, ConnectionResetError):
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
