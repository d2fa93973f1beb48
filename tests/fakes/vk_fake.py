#!/usr/bin/python3
"""A stand-in for the VK API and its OAuth token address, for tests on 127.0.0.1 only.

Prints "PORT <n>" on its first line and serves until its standard input closes (so it never
outlives the test that started it). Answers use the shapes of the VK API: {"response": ...} and
{"error": {"error_code": ..., "error_msg": ...}}.

Control (JSON):
  POST /_control/setup     merges the posted object into the state (see DEFAULT_STATE)
  GET  /_control/requests  every request so far: method, path, query, body, content_type
  POST /_control/clear     forgets the recorded requests
"""

import base64
import copy
import os
import json
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

DEFAULT_STATE = {
    # Accounts for the password grant.
    "accounts": [{"login": "ann@example.com", "password": "s3cret pass", "user_id": 1234}],
    # Tokens the API accepts, token -> user id. Grants add to it.
    "tokens": {},
    "users": {
        "1234": {"first_name": "Ann", "last_name": "Lee", "photo": "/photos/ann.jpg"},
        "5678": {"first_name": "Bob", "last_name": "Ray", "photo": "/photos/bob.jpg"},
        "9012": {"first_name": "Cid", "last_name": "Moe", "photo": "/photos/cid.jpg"},
    },
    "friends": {"1234": [5678, 9012]},
    # owner id -> list of audio records (aid, owner_id, artist, title, duration, url, lyrics_id).
    "audio": {},
    "lyrics": {},
    "status": {},
    # method name -> an answer sent verbatim (any JSON) instead of the computed one.
    "overrides": {},
    # Seconds to wait before answering anything but /_control.
    "delay": 0,
    # API method name -> seconds to wait before answering that method only.
    "method_delay": {},
    # An HTTP status to answer everything but /_control with (0: off).
    "fail_status": 0,
    # Close the connection without an answer (everything but /_control).
    "drop": False,
    # Photo bytes served at /photos/<name> (Latin-1 text stands for the bytes).
    "photo_bytes": "\x89PNG fake photo",
    # Photo name -> base64 of the bytes served for it instead of photo_bytes (real pictures).
    "photo_b64": {},
    # [status, answer object] sent by the token address instead of the computed answer.
    "token_override": None,
}

LOCK = threading.Lock()
STATE = copy.deepcopy(DEFAULT_STATE)
REQUESTS = []
NEXT_TOKEN = [1]


def api_error(code, message, params):
    return {"error": {"error_code": code, "error_msg": message,
                      "request_params": [{"key": k, "value": v} for k, v in params.items()]}}


def user_object(uid, base):
    user = STATE["users"].get(str(uid))
    if user is None:
        return None
    photo = user.get("photo", "")
    if photo.startswith("/"):
        photo = base + photo
    return {"uid": int(uid), "first_name": user.get("first_name", ""),
            "last_name": user.get("last_name", ""), "photo": photo}


def find_audio(owner, aid):
    for record in STATE["audio"].get(str(owner), []):
        if str(record.get("aid")) == str(aid):
            return record
    return None


def api_answer(method, params, uid, base):
    """The answer object of one API method for the signed-in user uid."""
    if method in STATE["overrides"]:
        return STATE["overrides"][method]
    if method == "users.get":
        ids = params.get("uids", params.get("uid", params.get("user_ids", str(uid))))
        users = [user_object(i, base) for i in ids.split(",") if i]
        return {"response": [u for u in users if u is not None]}
    if method == "friends.get":
        owner = params.get("uid", str(uid))
        friends = [user_object(i, base) for i in STATE["friends"].get(owner, [])]
        return {"response": [f for f in friends if f is not None]}
    if method == "audio.get":
        owner = params.get("uid", str(uid))
        answer = [dict(a) for a in STATE["audio"].get(owner, [])]
        if params.get("need_user") == "1":
            user = user_object(owner, base) or {"uid": int(owner) if owner.lstrip("-").isdigit() else 0}
            answer.insert(0, {"id": user["uid"], "photo": user.get("photo", ""),
                              "name": (user.get("first_name", "") + " " + user.get("last_name", "")).strip(),
                              "name_gen": user.get("first_name", "")})
        return {"response": answer}
    if method == "audio.getById":
        found = []
        for pair in params.get("audios", "").split(","):
            owner, _, aid = pair.partition("_")
            record = find_audio(owner, aid)
            if record is not None:
                found.append(dict(record))
        return {"response": found}
    if method == "audio.search":
        query = params.get("q", "").lower()
        hits = []
        for records in STATE["audio"].values():
            for record in records:
                text = (str(record.get("artist", "")) + " " + str(record.get("title", ""))).lower()
                if all(word in text for word in query.split()):
                    hits.append(dict(record))
        return {"response": [len(hits)] + hits}
    if method == "audio.getLyrics":
        lyrics_id = params.get("lyrics_id", "")
        if lyrics_id not in STATE["lyrics"]:
            return api_error(15, "Access denied", params)
        return {"response": {"lyrics_id": lyrics_id, "text": STATE["lyrics"][lyrics_id]}}
    if method == "audio.add":
        record = find_audio(params.get("oid", ""), params.get("aid", ""))
        if record is None:
            return api_error(15, "Access denied", params)
        own = STATE["audio"].setdefault(str(uid), [])
        new_aid = max([int(a.get("aid", 0)) for a in own] + [1000]) + 1
        copied = dict(record, aid=new_aid, owner_id=uid)
        own.append(copied)
        return {"response": new_aid}
    if method == "audio.delete":
        owner = params.get("oid", "")
        record = find_audio(owner, params.get("aid", ""))
        if record is None or owner != str(uid):
            return api_error(15, "Access denied", params)
        STATE["audio"][owner].remove(record)
        return {"response": 1}
    if method == "status.get":
        return {"response": {"text": STATE["status"].get(params.get("uid", str(uid)), "")}}
    if method == "status.set":
        if "audio" in params:
            owner, _, aid = params["audio"].partition("_")
            record = find_audio(owner, aid)
            if record is None:
                return api_error(221, "User disabled track name broadcast", params)
            STATE["status"][str(uid)] = record.get("artist", "") + " - " + record.get("title", "")
        else:
            STATE["status"][str(uid)] = params.get("text", "")
        return {"response": 1}
    return api_error(3, "Unknown method passed", params)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, payload, content_type="application/json; charset=utf-8"):
        body = payload if isinstance(payload, bytes) else json.dumps(payload, ensure_ascii=False).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def base(self):
        return "http://127.0.0.1:%d" % self.server.server_address[1]

    def handle_any(self, verb):
        raw = self.read_body()
        url = urllib.parse.urlsplit(self.path)
        if url.path.startswith("/_control/"):
            return self.control(verb, url.path, raw)
        with LOCK:
            REQUESTS.append({"method": verb, "path": url.path, "query": url.query,
                             "body": raw.decode("latin-1"),
                             "content_type": self.headers.get("Content-Type", "")})
            delay, fail_status, drop = STATE["delay"], STATE["fail_status"], STATE["drop"]
        if delay:
            time.sleep(delay)
        if drop:
            self.close_connection = True
            try:
                self.connection.shutdown(2)
            except OSError:
                pass
            return
        if fail_status:
            return self.reply(fail_status, {"message": "failure requested"})
        if url.path.startswith("/photos/"):
            with LOCK:
                encoded = STATE["photo_b64"].get(url.path[len("/photos/"):])
                data = base64.b64decode(encoded) if encoded else STATE["photo_bytes"].encode("latin-1")
            return self.reply(200, data, "image/jpeg")
        params = dict(urllib.parse.parse_qsl(raw.decode("utf-8", "replace"), keep_blank_values=True))
        if url.path == "/token":
            return self.token(params)
        if url.path.startswith("/method/"):
            with LOCK:
                method_delay = STATE["method_delay"].get(url.path[len("/method/"):], 0)
            if method_delay:
                time.sleep(method_delay)
            with LOCK:
                uid = STATE["tokens"].get(params.get("access_token", ""))
                if uid is None:
                    answer = api_error(5, "User authorization failed: invalid access_token.", params)
                else:
                    answer = api_answer(url.path[len("/method/"):], params, uid, self.base())
            return self.reply(200, answer)
        return self.reply(404, {"message": "not found"})

    def token(self, params):
        with LOCK:
            override = STATE["token_override"]
        if override:
            return self.reply(override[0], override[1])
        if params.get("grant_type") != "password":
            return self.reply(400, {"error": "invalid_request", "error_description": "grant_type"})
        with LOCK:
            for account in STATE["accounts"]:
                if account["login"] == params.get("username") and account["password"] == params.get("password"):
                    token = "token-%d-%d" % (account["user_id"], NEXT_TOKEN[0])
                    NEXT_TOKEN[0] += 1
                    STATE["tokens"][token] = account["user_id"]
                    return self.reply(200, {"access_token": token, "expires_in": 0,
                                            "user_id": account["user_id"]})
        return self.reply(401, {"error": "invalid_client",
                                "error_description": "Username or password is incorrect"})

    def control(self, verb, path, raw):
        with LOCK:
            if path == "/_control/setup" and verb == "POST":
                STATE.update(json.loads(raw.decode("utf-8") or "{}"))
                return self.reply(200, {"ok": True})
            if path == "/_control/requests":
                return self.reply(200, REQUESTS)
            if path == "/_control/clear" and verb == "POST":
                REQUESTS.clear()
                return self.reply(200, {"ok": True})
            if path == "/_control/state":
                return self.reply(200, STATE)
        return self.reply(404, {"message": "unknown control"})

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")

    def do_HEAD(self):
        self.handle_any("HEAD")


class QuietServer(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that gave up on a slow answer is part of the tests, not an error.
        pass


def main():
    server = QuietServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # Ends when the test closes our standard input or dies.
    sys.stdin.buffer.read()
    os._exit(0)


if __name__ == "__main__":
    main()
