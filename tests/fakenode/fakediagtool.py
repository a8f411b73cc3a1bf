#!/usr/bin/env python3
"""Stand-in for the local diagnostic tool, for tests: a TCP server on a loopback port that
writes the bytes a test gives it to every connected wallet, in chosen pieces, and records the
commands ({"send_data_flag": ...}) the wallet writes to it.

Prints one line {"port":P} on start (with --port, that port), then reads one JSON command per
line on stdin and answers each with one JSON line:
  {"op":"send","pieces":[TEXT,...],"pause_ms":N}  each piece in its own write, N ms apart,
                                                  after the answer:
                                                  a document split across writes, two in one
                                                  write, junk, a truncated document
  {"op":"clients"}                                {"clients":N}: connected wallets
  {"op":"records"}                                {"records":[...]}: every JSON object the
                                                  wallet wrote, in order, and {"raw":TEXT}
                                                  for bytes that were no object
  {"op":"drop"}                                   closes every connection
  {"op":"close"} / {"op":"listen"}                stops / starts accepting connections
  {"op":"clear"}                                  forgets the records
  {"op":"quit"}
Python 3 standard library only.
"""
import argparse
import json
import os
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fakenode import control_loop  # noqa: E402  (shared with the fake node)

lock = threading.Lock()
clients = []
records = []
# "hold": while closed, a socket bound to the port but not listening keeps it (a connection
# to it is refused, as to a closed tool), so nothing else on the machine takes the port
# before the tool listens on it again.
state = {"server": None, "port": 0, "hold": None}


def split_objects(buf):
    """Complete JSON objects at the front of buf; returns (objects, rest)."""
    out = []
    dec = json.JSONDecoder()
    while True:
        text = buf.lstrip()
        if not text:
            return out, ""
        try:
            obj, end = dec.raw_decode(text)
        except ValueError:
            return out, text
        out.append(obj)
        buf = text[end:]


def reader(conn):
    buf = ""
    while True:
        try:
            data = conn.recv(65536)
        except OSError:
            data = b""
        if not data:
            break
        buf += data.decode("utf-8", "replace")
        objs, buf = split_objects(buf)
        with lock:
            records.extend(objs)
    if buf.strip():
        with lock:
            records.append({"raw": buf})
    with lock:
        if conn in clients:
            clients.remove(conn)
    try:
        conn.close()
    except OSError:
        pass


def acceptor(server):
    while True:
        try:
            conn, _ = server.accept()
        except OSError:
            return
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        with lock:
            clients.append(conn)
        threading.Thread(target=reader, args=(conn,), daemon=True).start()


def port_socket():
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
    sock.bind(("127.0.0.1", state["port"]))
    return sock


def listen():
    server = port_socket()
    server.listen(8)
    state["port"] = server.getsockname()[1]
    state["server"] = server
    hold, state["hold"] = state["hold"], None
    if hold is not None:
        hold.close()
    threading.Thread(target=acceptor, args=(server,), daemon=True).start()


def close_server():
    server = state["server"]
    state["server"] = None
    if server is not None:
        state["hold"] = port_socket()
        try:
            server.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        server.close()


def control(cmd):
    op = cmd.get("op")
    if op == "send":
        # Written from a thread after the answer, so the test's event loop runs between the
        # pieces and reads each one on its own.
        pause = cmd.get("pause_ms", 50) / 1000.0
        pieces = cmd.get("pieces", [])
        with lock:
            targets = list(clients)

        def write():
            for i, piece in enumerate(pieces):
                if i:
                    time.sleep(pause)
                for c in targets:
                    try:
                        c.sendall(piece.encode("utf-8"))
                    except OSError:
                        pass
        threading.Thread(target=write, daemon=True).start()
        return {"ok": True, "clients": len(targets)}
    if op == "clients":
        with lock:
            return {"clients": len(clients)}
    if op == "records":
        with lock:
            return {"records": list(records)}
    if op == "clear":
        with lock:
            records.clear()
        return {"ok": True}
    if op == "drop":
        with lock:
            targets = list(clients)
        for c in targets:
            try:
                c.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        return {"ok": True}
    if op == "close":
        close_server()
        return {"ok": True}
    if op == "listen":
        if state["server"] is None:
            listen()
        return {"ok": True, "port": state["port"]}
    return {"error": "unknown op"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=0, help="listen on this port (default: a free one)")
    args = ap.parse_args()
    state["port"] = args.port
    listen()
    print(json.dumps({"port": state["port"]}), flush=True)
    control_loop(control)
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    main()
