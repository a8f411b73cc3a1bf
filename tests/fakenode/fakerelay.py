#!/usr/bin/env python3
"""Stand-in for a WalletConnect v2 relay, for tests, with a scripted dApp on it.

A WebSocket server (RFC 6455) over TLS with a fresh self-signed certificate for localhost
and 127.0.0.1 (tests trust it; verification stays on), or plain ws:// with --plain. It
answers "irn_subscribe", "irn_publish" and "irn_unsubscribe" with
{"id","jsonrpc":"2.0","result"|"error"}, delivers "irn_subscription" to the other
subscribers of a topic, keeps published messages for subscribers that come later (within
their ttl), and records every message and every connection URL. Like an HTTP server it
answers "400 Bad Request" to a request target that is not a path (one not beginning with
"/", as in "GET ?auth=... HTTP/1.1"); {"op":"mode","strict":false} accepts any target.

The dApp ("dapp_*" ops) is a client inside the relay: it makes pairing links, publishes
proposals, requests and deletes sealed as a dApp does (X25519, HKDF-SHA256,
ChaCha20-Poly1305 via python3-cryptography), and opens what the wallet sends it. As a
dApp library does, it answers the wallet's "wc_sessionSettle" (result true, tag 1102) and
its "wc_sessionDelete" (result true, tag 1113), and keeps the settled namespaces.

Prints one line {"port":P,"cert":PATH} on start, then reads one JSON command per line on
stdin and answers each with one JSON line:
  {"op":"records"}            every text message received, {"conn","msg"}, and close
                              frame, {"conn","close":code}, in order
  {"op":"connections"}        {"urls":[...], "open":N}
  {"op":"mode","refuse_subscribe":bool,"refuse_connections":bool,"strict":bool,
   "no_pong":bool,"no_read":bool}
                              no_pong: pings go unanswered; no_read: after the next frame
                              nothing more is read from any connection (until cleared)
  {"op":"drop"}               close every connection now
  {"op":"redeliver"}          send the last delivery to the wallet again (new id)
  {"op":"deliver_raw","text":T} send a text frame as it stands to every connection
  {"op":"clear"}              forget the records
  {"op":"dapp_pair"}          {"uri","topic","symKey"}: a new pairing, subscribed by the dApp
  {"op":"dapp_propose","id":N[,"no_pairing_topic":true][,"name":...]
   [,"required":{ns:{...}}][,"optional":{ns:{...}}]    the namespaces it asks for
                              (no "required": vorteline:Dunmoor and vorteline:Pravon)
   [,"expiryTimestamp":S]}                              the proposal's own expiry (seconds)
  {"op":"dapp_request","id":N|TEXT,"method":M,"params":ANY[,"expiryTimestamp":S]
   [,"chainId":C]}            on the session topic; S (seconds) goes into its "request",
                              C (default "vorteline:Dunmoor") names the chain
  {"op":"dapp_send","topic":T,"payload":OBJ}                   any object, sealed for T
  {"op":"dapp_delete","id":N[,"message":M]}  "wc_sessionDelete" (code 6000) on the session
  {"op":"dapp_flood","topic":T,"count":N[,"method":M][,"first_id":K]}
                              in a thread of its own, N messages of M (default
                              "wc_sessionPing") with ids K, K+1, ... sealed for T, as fast as
                              they go; answers at once
  {"op":"counts"}             {"acks":N,"published":{topic:N},"flooding":bool}: the wallet's
                              acknowledgements of deliveries and its publishes per topic
  {"op":"dapp_inbox"}         what the dApp received: {"topic","tag","payload"} in order
  {"op":"dapp_state"}         {"session_topic","pairing_topic","settled","deleted"}:
                              "settled" the params of the wallet's last settle (or null),
                              "deleted" whether either side deleted the session
  {"op":"quit"}
"""
import argparse
import base64
import hashlib
import json
import os
import queue
import shutil
import socket
import ssl
import struct
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fakenode import control_loop, make_cert  # noqa: E402  (shared with the fake node)

from cryptography.hazmat.primitives import hashes  # noqa: E402
from cryptography.hazmat.primitives.asymmetric.x25519 import X25519PrivateKey, X25519PublicKey  # noqa: E402
from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305  # noqa: E402
from cryptography.hazmat.primitives.kdf.hkdf import HKDF  # noqa: E402
from cryptography.hazmat.primitives import serialization  # noqa: E402

GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
DAPP = "dapp"  # connection id of the built-in dApp

lock = threading.RLock()
conns = {}          # id -> Conn
subs = {}           # topic -> set of connection ids (DAPP included)
store = []          # {"topic","message","tag","expires","from"}
records = []
urls = []
modes = {"refuse_subscribe": False, "refuse_connections": False, "strict": True, "no_pong": False,
         "no_read": False}
last_delivery = {}
counter = [0]
tallies = {"acks": 0, "published": {}, "flooding": False}


def next_id():
    counter[0] += 1
    return int(time.time() * 1000) * 1000 + counter[0] % 1000


# ---------------------------------------------------------------- WebSocket framing

def recv_exact(sock, n):
    buf = b""
    while len(buf) < n:
        part = sock.recv(n - len(buf))
        if not part:
            raise ConnectionError("closed")
        buf += part
    return buf


def read_frame(sock):
    b1, b2 = recv_exact(sock, 2)
    opcode = b1 & 0x0F
    length = b2 & 0x7F
    if length == 126:
        length = struct.unpack(">H", recv_exact(sock, 2))[0]
    elif length == 127:
        length = struct.unpack(">Q", recv_exact(sock, 8))[0]
    mask = recv_exact(sock, 4) if b2 & 0x80 else None
    data = recv_exact(sock, length) if length else b""
    if mask:
        data = bytes(c ^ mask[i % 4] for i, c in enumerate(data))
    return opcode, data


def frame(opcode, data):
    head = bytes([0x80 | opcode])
    n = len(data)
    if n < 126:
        head += bytes([n])
    elif n < 65536:
        head += bytes([126]) + struct.pack(">H", n)
    else:
        head += bytes([127]) + struct.pack(">Q", n)
    return head + data


class Conn:
    def __init__(self, cid, sock):
        self.cid = cid
        self.sock = sock
        self.wlock = threading.Lock()

    def send_json(self, obj):
        data = json.dumps(obj, separators=(",", ":")).encode()
        with self.wlock:
            try:
                self.sock.sendall(frame(1, data))
            except OSError:
                pass

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()


# ---------------------------------------------------------------- the dApp

def b(h):
    return bytes.fromhex(h)


class Dapp:
    def __init__(self):
        self.key = X25519PrivateKey.generate()
        self.pub = self.key.public_key().public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw)
        self.keys = {}       # topic -> sym key
        self.pairing_topic = ""
        self.session_topic = ""
        self.settled = None
        self.deleted = False
        self.inbox = []

    def seal(self, topic, obj):
        nonce = os.urandom(12)
        ct = ChaCha20Poly1305(self.keys[topic]).encrypt(nonce, json.dumps(obj).encode(), None)
        return base64.b64encode(b"\x00" + nonce + ct).decode()

    def open(self, topic, text):
        env = base64.b64decode(text)
        if env[0] == 1:
            nonce, ct = env[33:45], env[45:]
        else:
            nonce, ct = env[1:13], env[13:]
        return json.loads(ChaCha20Poly1305(self.keys[topic]).decrypt(nonce, ct, None))

    def receive(self, topic, message, tag):
        with lock:
            try:
                payload = self.open(topic, message)
            except Exception as e:  # noqa: BLE001  (recorded for the test to see)
                payload = {"undecryptable": str(e)}
            self.inbox.append({"topic": topic, "tag": tag, "payload": payload})
            result = payload.get("result") if isinstance(payload, dict) else None
            if topic == self.pairing_topic and isinstance(result, dict) and "responderPublicKey" in result:
                peer = X25519PublicKey.from_public_bytes(b(result["responderPublicKey"]))
                shared = self.key.exchange(peer)
                sym = HKDF(algorithm=hashes.SHA256(), length=32, salt=None, info=b"").derive(shared)
                self.session_topic = hashlib.sha256(sym).hexdigest()
                self.keys[self.session_topic] = sym
                self.settled = None
                self.deleted = False
                subscribe(DAPP, self.session_topic)
            method = payload.get("method") if isinstance(payload, dict) and topic == self.session_topic else None
            if method == "wc_sessionSettle":
                self.settled = payload.get("params")
                self.publish(topic, {"id": payload.get("id"), "jsonrpc": "2.0", "result": True}, 1102)
            elif method == "wc_sessionDelete":
                self.deleted = True
                self.publish(topic, {"id": payload.get("id"), "jsonrpc": "2.0", "result": True}, 1113)

    def publish(self, topic, obj, tag=0):
        publish(DAPP, topic, self.seal(topic, obj), tag, 300)


dapp = Dapp()
dapp_queue = queue.Queue()


def dapp_loop():
    # One thread, so the dApp sees its messages in the order they were published.
    while True:
        dapp.receive(*dapp_queue.get())


# ---------------------------------------------------------------- relay

def deliver(cid, topic, message, tag):
    if cid == DAPP:
        dapp_queue.put((topic, message, tag))
        return
    conn = conns.get(cid)
    if conn is None:
        return
    sub_id = hashlib.sha256((str(cid) + topic).encode()).hexdigest()
    msg = {"id": next_id(), "jsonrpc": "2.0", "method": "irn_subscription",
           "params": {"id": sub_id, "data": {"topic": topic, "message": message,
                                             "publishedAt": int(time.time() * 1000), "tag": tag}}}
    last_delivery[cid] = msg
    conn.send_json(msg)


def subscribe(cid, topic):
    with lock:
        subs.setdefault(topic, set()).add(cid)
        now = time.time()
        kept = [m for m in store if m["topic"] == topic and m["expires"] > now and m["from"] != cid]
    for m in kept:
        deliver(cid, topic, m["message"], m["tag"])


def publish(cid, topic, message, tag, ttl):
    with lock:
        store.append({"topic": topic, "message": message, "tag": tag,
                      "expires": time.time() + ttl, "from": cid})
        targets = [c for c in subs.get(topic, ()) if c != cid]
    for c in targets:
        deliver(c, topic, message, tag)


def handle_rpc(conn, msg):
    method = msg.get("method")
    params = msg.get("params") or {}
    rid = msg.get("id")
    if method == "irn_subscribe":
        if modes["refuse_subscribe"]:
            conn.send_json({"id": rid, "jsonrpc": "2.0",
                            "error": {"code": -32600, "message": "Subscription refused by the relay"}})
            return
        conn.send_json({"id": rid, "jsonrpc": "2.0",
                        "result": hashlib.sha256((str(conn.cid) + params.get("topic", "")).encode()).hexdigest()})
        subscribe(conn.cid, params.get("topic", ""))
    elif method == "irn_publish":
        conn.send_json({"id": rid, "jsonrpc": "2.0", "result": True})
        publish(conn.cid, params.get("topic", ""), params.get("message", ""),
                params.get("tag", 0), params.get("ttl", 300))
    elif method == "irn_unsubscribe":
        with lock:
            subs.get(params.get("topic", ""), set()).discard(conn.cid)
        conn.send_json({"id": rid, "jsonrpc": "2.0", "result": True})


def serve_conn(raw, ctx):
    try:
        sock = ctx.wrap_socket(raw, server_side=True) if ctx else raw
        sock.settimeout(None)
        head = b""
        while b"\r\n\r\n" not in head:
            part = sock.recv(4096)
            if not part:
                return
            head += part
        lines = head.split(b"\r\n")
        words = lines[0].split(b" ")
        path = words[1].decode(errors="replace") if len(words) == 3 else ""
        headers = {}
        for line in lines[1:]:
            if b":" in line:
                k, v = line.split(b":", 1)
                headers[k.strip().lower().decode()] = v.strip().decode()
        with lock:
            urls.append(path)
            refuse = modes["refuse_connections"]
            strict = modes["strict"]
        if strict and not path.startswith("/"):
            # What an HTTP server answers to a request line without a path.
            sock.sendall(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
            sock.close()
            return
        if refuse:
            sock.sendall(b"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n")
            sock.close()
            return
        accept = base64.b64encode(hashlib.sha1((headers.get("sec-websocket-key", "") + GUID).encode()).digest())
        sock.sendall(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     b"Sec-WebSocket-Accept: " + accept + b"\r\n\r\n")
        with lock:
            cid = len(urls)
            conn = Conn(cid, sock)
            conns[cid] = conn
        try:
            while True:
                while modes["no_read"] and cid in conns:
                    time.sleep(0.02)
                opcode, data = read_frame(sock)
                if opcode == 8:
                    with lock:
                        records.append({"conn": cid, "close": struct.unpack(">H", data[:2])[0] if len(data) >= 2 else 0})
                    with conn.wlock:
                        sock.sendall(frame(8, data[:2]))
                    break
                if opcode == 9:
                    if modes["no_pong"]:
                        continue
                    with conn.wlock:
                        sock.sendall(frame(10, data))
                    continue
                if opcode != 1:
                    continue
                try:
                    msg = json.loads(data)
                except ValueError:
                    msg = {"invalid": data.decode(errors="replace")}
                with lock:
                    records.append({"conn": cid, "msg": msg})
                    if isinstance(msg, dict):
                        if "method" not in msg and msg.get("result") is True:
                            tallies["acks"] += 1
                        elif msg.get("method") == "irn_publish":
                            t = (msg.get("params") or {}).get("topic", "")
                            tallies["published"][t] = tallies["published"].get(t, 0) + 1
                if isinstance(msg, dict) and "method" in msg:
                    handle_rpc(conn, msg)
        finally:
            with lock:
                conns.pop(cid, None)
                for s in subs.values():
                    s.discard(cid)
            conn.close()
    except (OSError, ConnectionError, ssl.SSLError, IndexError):
        pass


def control(cmd):
    op = cmd.get("op")
    if op == "records":
        with lock:
            return {"records": list(records)}
    if op == "connections":
        with lock:
            return {"urls": list(urls), "open": len(conns)}
    if op == "mode":
        with lock:
            for k in modes:
                if k in cmd:
                    modes[k] = bool(cmd[k])
        return {"ok": True}
    if op == "drop":
        with lock:
            open_conns = list(conns.values())
        for c in open_conns:
            c.close()
        return {"ok": True, "dropped": len(open_conns)}
    if op == "redeliver":
        sent = 0
        with lock:
            items = list(last_delivery.items())
        for cid, msg in items:
            conn = conns.get(cid)
            if conn:
                again = dict(msg)
                again["id"] = next_id()
                conn.send_json(again)
                sent += 1
        return {"ok": True, "sent": sent}
    if op == "deliver_raw":
        with lock:
            open_conns = list(conns.values())
        for c in open_conns:
            with c.wlock:
                try:
                    c.sock.sendall(frame(1, cmd.get("text", "").encode()))
                except OSError:
                    pass
        return {"ok": True, "sent": len(open_conns)}
    if op == "clear":
        with lock:
            records.clear()
        return {"ok": True}
    if op == "dapp_pair":
        sym = os.urandom(32)
        topic = hashlib.sha256(sym).hexdigest()  # as the dApp libraries derive it
        with lock:
            dapp.keys[topic] = sym
            dapp.pairing_topic = topic
        subscribe(DAPP, topic)
        uri = "wc:%s@2?relay-protocol=irn&symKey=%s&expiryTimestamp=%d" % (topic, sym.hex(), int(time.time()) + 300)
        return {"uri": uri, "topic": topic, "symKey": sym.hex()}
    if op == "dapp_propose":
        with lock:  # a fresh key per proposal, as dApp libraries do
            dapp.key = X25519PrivateKey.generate()
            dapp.pub = dapp.key.public_key().public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw)
        params = {"relays": [{"protocol": "irn"}],
                  # Without "required", it asks for Dunmoor and Pravon, as a dApp for both.
                  "requiredNamespaces": cmd.get("required", {"vorteline": {
                      "chains": ["vorteline:Dunmoor", "vorteline:Pravon"],
                      "methods": ["vorteline_ping"], "events": ["accountsChanged"]}}),
                  "optionalNamespaces": cmd.get("optional", {}),
                  "proposer": {"publicKey": dapp.pub.hex(),
                               "metadata": {"name": cmd.get("name", "Halvern Market"),
                                            "description": "Trades ZORB on Dunmoor",
                                            "url": "https://halvern.example",
                                            "icons": ["https://halvern.example/icon.png"]}}}
        if not cmd.get("no_pairing_topic"):
            params["pairingTopic"] = dapp.pairing_topic
        if "expiryTimestamp" in cmd:
            params["expiryTimestamp"] = cmd["expiryTimestamp"]
        dapp.publish(dapp.pairing_topic, {"id": cmd.get("id", next_id()), "jsonrpc": "2.0",
                                          "method": "wc_sessionPropose", "params": params}, 1100)
        return {"ok": True}
    if op == "dapp_request":
        if not dapp.session_topic:
            return {"error": "no session"}
        request = {"method": cmd.get("method", ""), "params": cmd.get("params", {})}
        if "expiryTimestamp" in cmd:
            request["expiryTimestamp"] = cmd["expiryTimestamp"]
        dapp.publish(dapp.session_topic, {"id": cmd.get("id", next_id()), "jsonrpc": "2.0",
                                          "method": "wc_sessionRequest",
                                          "params": {"chainId": cmd.get("chainId", "vorteline:Dunmoor"),
                                                     "request": request}}, 1108)
        return {"ok": True}
    if op == "dapp_send":
        topic = cmd.get("topic") or dapp.session_topic
        dapp.publish(topic, cmd.get("payload", {}), cmd.get("tag", 0))
        return {"ok": True}
    if op == "dapp_delete":
        if not dapp.session_topic:
            return {"error": "no session"}
        dapp.publish(dapp.session_topic, {"id": cmd.get("id", next_id()), "jsonrpc": "2.0",
                                          "method": "wc_sessionDelete",
                                          "params": {"code": 6000, "message": cmd.get("message", "User disconnected")}},
                     1112)
        with lock:
            dapp.deleted = True
        return {"ok": True}
    if op == "dapp_flood":
        topic, count = cmd.get("topic") or dapp.session_topic, int(cmd.get("count", 0))
        method, first = cmd.get("method", "wc_sessionPing"), int(cmd.get("first_id", 1))

        def flood():
            for i in range(count):
                dapp.publish(topic, {"id": first + i, "jsonrpc": "2.0", "method": method, "params": {}})
            with lock:
                tallies["flooding"] = False

        with lock:
            tallies["flooding"] = True
        threading.Thread(target=flood, daemon=True).start()
        return {"ok": True}
    if op == "counts":
        with lock:
            return {"acks": tallies["acks"], "published": dict(tallies["published"]), "flooding": tallies["flooding"]}
    if op == "dapp_inbox":
        with lock:
            return {"inbox": list(dapp.inbox)}
    if op == "dapp_state":
        with lock:
            return {"session_topic": dapp.session_topic, "pairing_topic": dapp.pairing_topic,
                    "settled": dapp.settled, "deleted": dapp.deleted}
    return {"error": "unknown op"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--plain", action="store_true", help="serve ws:// instead of wss://")
    args = ap.parse_args()
    workdir = tempfile.mkdtemp(prefix="zyr-fakerelay-")
    ctx = None
    hello = {}
    if not args.plain:
        cert, key = make_cert(workdir)
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cert, key)
        hello["cert"] = cert
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", 0))
    srv.listen(16)
    hello["port"] = srv.getsockname()[1]

    def accept_loop():
        while True:
            raw, _ = srv.accept()
            threading.Thread(target=serve_conn, args=(raw, ctx), daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()
    threading.Thread(target=dapp_loop, daemon=True).start()
    print(json.dumps(hello), flush=True)
    control_loop(control)
    shutil.rmtree(workdir, ignore_errors=True)
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    main()
