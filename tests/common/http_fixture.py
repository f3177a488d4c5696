#!/usr/bin/env python3
"""The tests' HTTP server: standard library only, bound to 127.0.0.1.

    http_fixture.py --root DIR --port 0 [--tls CERT KEY]

Prints "PORT <n>" once it listens. GET /files/<name> serves DIR/files/<name> (404 when missing). Any other path
answers with the file DIR/answers/<path> the test wrote (404 when missing). DIR/behave/<path>.json changes one
path's answer: {"status": n, "delay": seconds before the first byte, "cut": bytes sent before the connection is
dropped, "repeat": answer repeated to this size (sent as it is made), "trickle": seconds between single bytes,
"location": the Location header, a redirect with a "status" of 3xx}. Every request is logged to DIR/log.jsonl as one
JSON line before it is answered.
"""

import argparse
import hashlib
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOG_LOCK = threading.Lock()


def parse_multipart(content_type, body):
    boundary = None
    for piece in content_type.split(";"):
        piece = piece.strip()
        if piece.startswith("boundary="):
            boundary = piece[len("boundary="):].strip('"')
    if not boundary:
        return []
    parts = []
    delimiter = b"--" + boundary.encode("latin-1")
    for chunk in body.split(delimiter)[1:]:
        if chunk.startswith(b"--"):
            break
        chunk = chunk[2:] if chunk.startswith(b"\r\n") else chunk
        head, _, data = chunk.partition(b"\r\n\r\n")
        if data.endswith(b"\r\n"):
            data = data[:-2]
        headers = {}
        for line in head.split(b"\r\n"):
            key, _, value = line.decode("utf-8", "replace").partition(":")
            headers[key.strip().lower()] = value.strip()
        disposition = headers.get("content-disposition", "")
        name = filename = ""
        for piece in disposition.split(";"):
            piece = piece.strip()
            if piece.startswith("name="):
                name = piece[5:].strip('"')
            elif piece.startswith("filename="):
                filename = piece[9:].strip('"')
        part = {
            "name": name,
            "disposition": disposition,
            "contentType": headers.get("content-type", ""),
            "filename": filename,
            "length": len(data),
            "sha1": hashlib.sha1(data).hexdigest(),
        }
        if len(data) <= 4096:
            part["text"] = data.decode("utf-8", "replace")
        parts.append(part)
    return parts


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go in separate writes: without this each answer waits out the client's delayed ACK.
    disable_nagle_algorithm = True
    root = "."

    def log_message(self, fmt, *args):
        pass

    def handle_any(self, method):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        raw_path = self.path.split("?", 1)[0]
        path = urllib.parse.unquote(raw_path)
        entry = {"method": method, "path": path, "rawPath": raw_path, "headers": dict(self.headers.items())}
        content_type = self.headers.get("Content-Type", "")
        if content_type.startswith("multipart/"):
            entry["parts"] = parse_multipart(content_type, body)
        with LOG_LOCK:
            with open(os.path.join(self.root, "log.jsonl"), "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")

        relative = path.lstrip("/")
        if ".." in relative.split("/"):
            return self.answer(403, b"")
        behave = {}
        behave_file = os.path.join(self.root, "behave", relative + ".json")
        if os.path.isfile(behave_file):
            with open(behave_file, encoding="utf-8") as f:
                behave = json.load(f)
        if relative.startswith("files/"):
            source = os.path.join(self.root, relative)
        else:
            source = os.path.join(self.root, "answers", relative)
        data = None
        if os.path.isfile(source):
            with open(source, "rb") as f:
                data = f.read()
        status = behave.get("status", 200 if data is not None else 404)
        data = data or b""
        if behave.get("delay"):
            time.sleep(behave["delay"])
        self.answer(status, data, behave.get("cut"), behave.get("trickle"), behave.get("repeat"),
                    behave.get("location"))

    def answer(self, status, data, cut=None, trickle=None, repeat=None, location=None):
        # A repeated answer is sent as it is made, so that a large one never sits in memory.
        length = repeat if repeat and data else len(data)
        try:
            self.send_response(status)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(length))
            if location:
                self.send_header("Location", location)
            self.end_headers()
            if trickle:
                for i in range(len(data)):
                    self.wfile.write(data[i:i + 1])
                    self.wfile.flush()
                    time.sleep(trickle)
            elif cut is not None:
                self.wfile.write(data[:cut])
                self.wfile.flush()
                self.close_connection = True
            elif length != len(data):
                piece = data * max(1, (1 << 20) // len(data))
                sent = 0
                while sent < length:
                    chunk = piece[:length - sent]
                    self.wfile.write(chunk)
                    sent += len(chunk)
            else:
                self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = parser.parse_args()
    Handler.root = args.root
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls[0], args.tls[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    # A test that died without ending the server must not leave it running.
    parent = os.getppid()

    def watch_parent():
        while os.getppid() == parent:
            time.sleep(0.5)
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
