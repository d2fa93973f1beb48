#!/usr/bin/python3
"""A plain and a TLS HTTP server on 127.0.0.1 for the transfer-rule tests.

The TLS server's certificate is made at start for 127.0.0.1 (openssl). The first output line is
"PLAIN_PORT TLS_PORT CERT_FILE"; then both serve until stdin closes:
  plain /file.bin         200 with a fixed body
  plain /to-https         302 to the TLS server's /file.bin (an upgrade, to be followed)
  plain /up-then-down     302 to the TLS server's /down
  plain /downgraded.bin   200, counted: a request here is a downgrade that went out
  plain /hits             the count of /downgraded.bin requests
  tls   /file.bin         200 with the fixed body
  tls   /down             302 to the plain server's /downgraded.bin (a downgrade, to be refused)
"""
import os
import ssl
import subprocess
import sys
import tempfile
import threading

import fake_http

BODY = bytes(range(256)) * 64
downgraded = 0
ports = {}


class Handler(fake_http.QuietHandler):
    def redirect(self, location):
        self.send_body(302, b"", [("Location", location)])

    def do_GET(self):
        global downgraded
        secure = self.server.secure
        if self.path == "/file.bin":
            self.send_body(200, BODY)
        elif not secure and self.path == "/to-https":
            self.redirect("https://127.0.0.1:%d/file.bin" % ports["tls"])
        elif not secure and self.path == "/up-then-down":
            self.redirect("https://127.0.0.1:%d/down" % ports["tls"])
        elif not secure and self.path == "/downgraded.bin":
            downgraded += 1
            self.send_body(200, BODY)
        elif not secure and self.path == "/hits":
            self.send_body(200, str(downgraded).encode())
        elif secure and self.path == "/down":
            self.redirect("http://127.0.0.1:%d/downgraded.bin" % ports["plain"])
        else:
            self.send_body(404, b"not found page")


class Server(fake_http.Server):
    def __init__(self, secure):
        super().__init__(("127.0.0.1", 0), Handler)
        self.secure = secure


def make_certificate(folder):
    key = os.path.join(folder, "key.pem")
    cert = os.path.join(folder, "cert.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def main():
    with tempfile.TemporaryDirectory() as folder:
        cert, key = make_certificate(folder)
        plain = Server(False)
        tls = Server(True)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        tls.socket = context.wrap_socket(tls.socket, server_side=True)
        ports["plain"] = plain.server_address[1]
        ports["tls"] = tls.server_address[1]
        for server in (plain, tls):
            threading.Thread(target=server.serve_forever, daemon=True).start()
        print(ports["plain"], ports["tls"], cert, flush=True)
        # The test closes our stdin when it is done; serve until then.
        sys.stdin.read()
        plain.shutdown()
        tls.shutdown()


if __name__ == "__main__":
    main()
