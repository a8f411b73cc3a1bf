#!/usr/bin/env python3
"""Stand-in for the update server, for tests: answers GET and HEAD of the paths a test
sets (status, Location header, body), 404 for every other path, records every request.

Prints one line {"port":P[,"cert":PATH]} on start, then reads one JSON command per line
on stdin and answers each with one JSON line:
  {"op":"route","path":P,"status":S,"location":L,"location_header":"Location",
   "body":TEXT,"hang":false}          answer for a path (GET and HEAD; HEAD sends no body)
  {"op":"records"}                    every request so far: method, path, headers
  {"op":"clear"}                      forget routes and records
  {"op":"quit"}
With --tls it serves HTTPS with a fresh self-signed certificate for localhost and
127.0.0.1 (the "cert" of the first line). Python 3 standard library and openssl.
"""
import argparse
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
        body = route.get("body", "").encode()
        self.send_response(route.get("status", 200))
        if "location" in route:
            self.send_header(route.get("location_header", "Location"), route["location"])
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not head and body:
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
