#!/usr/bin/env python3
"""Stand-in for the update server, for tests: answers GET and HEAD of the paths a test
sets (status, Location header, body), 404 for every other path, records every request.

Prints one line {"port":P[,"cert":PATH]} on start, then reads one JSON command per line
on stdin and answers each with one JSON line:
  {"op":"route","path":P,"status":S,"location":L,"location_header":"Location",
   "body":TEXT,"hang":false}          answer for a path (GET and HEAD; HEAD sends no body)
  {"op":"file","path":P,"data_b64":B,"ranges":true,"cut":N,"content_type":T}
                                      a binary file (a dApp archive): with "ranges" a
                                      "Range: bytes=A-" request gets 206 and Content-Range,
                                      without it the whole file with 200; "cut" closes the
                                      connection after N body bytes (length still announced)
  {"op":"records"}                    every request so far: method, path, headers
  {"op":"clear"}                      forget routes and records
  {"op":"quit"}
With --tls it serves HTTPS with a fresh self-signed certificate for localhost and
127.0.0.1 (the "cert" of the first line). Python 3 standard library and openssl.
"""
import argparse
import base64
import json
import os
import shutil
import ssl
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fakenode import control_loop, make_cert  # noqa: E402  (shared with the fake node)

lock = threading.Lock()
routes = {}
records = []


class UpdateHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def answer(self, head):
        path = self.path
        with lock:
            records.append({"method": self.command, "path": path,
                            "headers": {k.lower(): v for k, v in self.headers.items()}})
            route = routes.get(path)
        if route is None:
            route = {"status": 404, "body": "not found"}
        if route.get("hang"):
            time.sleep(3600)
            return
        if "data" in route:
            self.answer_file(route, head)
            return
        body = route.get("body", "").encode()
        self.send_response(route.get("status", 200))
        if "location" in route:
            self.send_header(route.get("location_header", "Location"), route["location"])
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not head and body:
            self.wfile.write(body)

    def answer_file(self, route, head):
        data = route["data"]
        start = 0
        rng = self.headers.get("Range", "")
        status = 200
        if route.get("ranges") and rng.startswith("bytes=") and rng.endswith("-"):
            start = int(rng[len("bytes="):-1] or "0")
            if start >= len(data):
                self.send_response(416)
                self.send_header("Content-Range", "bytes */%d" % len(data))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            status = 206
        body = data[start:]
        self.send_response(status)
        if status == 206:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        self.send_header("Content-Type", route.get("content_type", "application/zip"))
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if head:
            return
        cut = route.get("cut")
        if cut is not None and cut < len(body):
            self.close_connection = True
            try:
                self.wfile.write(body[:cut])
                self.wfile.flush()
            except (BrokenPipeError, ConnectionResetError):
                pass  # the client gave up on this connection first; it will ask again
            return
        self.wfile.write(body)

    def do_GET(self):
        self.answer(False)

    def do_HEAD(self):
        self.answer(True)


def control(cmd):
    op = cmd.get("op")
    with lock:
        if op == "route":
            routes[cmd["path"]] = {k: v for k, v in cmd.items() if k not in ("op", "path")}
            return {"ok": True}
        if op == "file":
            route = {k: v for k, v in cmd.items() if k not in ("op", "path", "data_b64")}
            route["data"] = base64.b64decode(cmd.get("data_b64", ""))
            routes[cmd["path"]] = route
            return {"ok": True}
        if op == "records":
            return {"records": list(records)}
        if op == "clear":
            routes.clear()
            records.clear()
            return {"ok": True}
    return {"error": "unknown op"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tls", action="store_true", help="serve HTTPS")
    args = ap.parse_args()
    httpd = ThreadingHTTPServer(("127.0.0.1", 0), UpdateHandler)
    httpd.daemon_threads = True
    hello = {"port": httpd.server_address[1]}
    workdir = tempfile.mkdtemp(prefix="zyr-fakeupdate-")
    if args.tls:
        cert, key = make_cert(workdir)
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cert, key)
        httpd.socket = ctx.wrap_socket(httpd.socket, server_side=True, do_handshake_on_connect=False)
        hello["cert"] = cert
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    print(json.dumps(hello), flush=True)
    control_loop(control)
    shutil.rmtree(workdir, ignore_errors=True)
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    main()
