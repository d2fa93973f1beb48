#!/usr/bin/python3
"""A small HTTP server on 127.0.0.1 for the download tests.

Prints the chosen port on its first output line, then serves:
  /file.bin     200 with a fixed body
  /missing      404 with a body that must not land in a file
  /redirect     302 to /file.bin
  /to-file      302 to a file:// link, which a download must refuse
  /broken       200 announcing more bytes than it sends, then closes
"""
from fake_http import QuietHandler, serve_until_stdin_closes

BODY = bytes(range(256)) * 64


class Handler(QuietHandler):
    def do_GET(self):
        if self.path == "/file.bin":
            self.send_body(200, BODY)
        elif self.path == "/redirect":
            self.send_body(302, b"", [("Location", "/file.bin")])
        elif self.path == "/to-file":
            self.send_body(302, b"", [("Location", "file:///etc/hostname")])
        elif self.path == "/broken":
            self.send_response(200)
            self.send_header("Content-Length", str(len(BODY) * 2))
            self.end_headers()
            self.wfile.write(BODY)
            self.wfile.flush()
            self.close_connection = True
        else:
            self.send_body(404, b"not found page")


def main():
    serve_until_stdin_closes(Handler)


if __name__ == "__main__":
    main()
