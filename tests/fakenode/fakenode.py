#!/usr/bin/env python3
"""Stand-in for the platform node, for tests.

Serves the node's JSON-RPC command server (HTTP/1.1 POST, optionally TLS) and its
notification server (JSON objects each followed by one NUL byte) on free loopback
ports. The first line on stdout is a JSON object with the ports; after that the test
drives it with one JSON command per line on stdin and reads one JSON answer line per
command on stdout. See README.md beside this file.
"""
import argparse
import base64
import hashlib
import itertools
import json
import os
import shutil
import socket
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HERE = os.path.dirname(os.path.abspath(__file__))

lock = threading.Lock()
records = []        # every request received, in arrival order
fixtures = {}       # key (command words joined by one blank) -> reply text (UTF-8 bytes)
plain_fixtures = set()  # keys of run-time fixtures without {{net}}: looked for once, when set
switches = {}       # key -> switch dict
fixture_dirs = []
files = {}          # GET path -> {"data": bytes, "content_type": text, "chunked": bool}
scripts = {}        # key -> replies still to give, one per request (None: an empty body)
# The mempool mode: "mempool_add" keeps the transaction it receives, "mempool check" and
# "mempool dump" answer from what is kept. hash -> {"net", "tx_obj", "dropped": bool}
mempool = {"on": False, "addr": "", "kept": {}, "chain_after": -1}
# The history mode: one stored transaction history per address (newest first, in the node's
# "tx_history" element form); "tx_history -addr A" answers the page its "-limit" and
# "-offset" ask for, "mempool list -addr A" an empty mempool. address -> [transactions]
histories = {}
# In the mempool mode, the address each output a "wallet outputs -addr A" reply listed belongs
# to ("prev_hash:idx" -> A): a transaction spending it is that address's.
output_owners = {}
# The order transactions reach the chain in (newest listed first), and the atom they are in.
chain_order = itertools.count(1)
CHAIN_ATOM = "0x" + "AB" * 32
# Publication mode: a "node add -net N" makes "node list -net N" name the node's own address
# (the status fixture's), from the list request after `after` more on; off until asked.
published = {"on": False, "after": 0, "addr": "AAAA::0000::0000::0001", "nets": {}}
live_connections = set()  # sockets of the command server's open connections


def command_words(body):
    """The command words of a request body: the classic and composition forms carry
    them in params[0] joined by ';', the structured form in method and subcommand."""
    params = body.get("params")
    if isinstance(params, list) and params and isinstance(params[0], str):
        return params[0].split(";")
    words = [str(body.get("method", ""))]
    sub = body.get("subcommand")
    if isinstance(sub, list):
        words += [str(s) for s in sub]
    elif isinstance(sub, str) and sub:
        words.append(sub)
    return words


def body_form(body):
    if "params" in body:
        return "composition" if isinstance(body.get("id"), str) else "classic"
    return "structured"


def candidate_keys(words):
    lead = []
    for w in words:
        if w.startswith("-"):
            break
        lead.append(w)
    keys = [" ".join(lead[:n]) for n in range(len(lead), 0, -1)]
    # The words with every option and its value left out, for commands that go on after
    # an option ("net -net N get status" -> "net get status").
    plain, skip = [], False
    for w in words:
        if w.startswith("-"):
            skip = True  # a bare flag is followed by the next option, not by a value
        elif skip:
            skip = False
        else:
            plain.append(w)
    if len(plain) > len(lead):
        keys.insert(0, " ".join(plain))
    # The whole command, options included, comes first: a test can answer one exact command
    # (say, one transaction hash) differently from the rest of its key.
    if len(lead) < len(words):
        keys.insert(0, " ".join(words))
    return keys


def find_fixture(keys):
    with lock:
        for k in keys:
            if k in fixtures:
                return k, fixtures[k]
    for k in keys:
        if any(w.startswith("-") for w in k.split(" ")):  # whole commands are run-time fixtures only
            continue
        for d in fixture_dirs:
            p = os.path.join(d, k.replace(" ", "_") + ".json")
            if os.path.isfile(p):
                with open(p, "rb") as f:
                    return k, f.read().decode("utf-8")
    return None, None


def find_switch(keys):
    with lock:
        for k in keys + ["*"]:
            if k in switches:
                sw = switches[k]
                if sw.get("once"):
                    del switches[k]
                return sw
    return None


def take_script(keys):
    """The next scripted reply of the first key that still has one: (key, reply text or
    None for "no reply"), or (None, None)."""
    with lock:
        for k in keys:
            if scripts.get(k):
                return k, scripts[k].pop(0)
    return None, None


def mempool_hash(tx_obj):
    """A stand-in datum hash: SHA3-256 of the transaction's canonical JSON text."""
    text = json.dumps(tx_obj, sort_keys=True, separators=(",", ":"))
    return "0x" + hashlib.sha3_256(text.encode("utf-8")).hexdigest().upper()


def option(words, name):
    for i, w in enumerate(words[:-1]):
        if w == name:
            return words[i + 1]
    return None


def mempool_answer(words, body):
    """The mempool mode's reply text, or None when the command is not one of its own."""
    if not mempool["on"]:
        return None
    if words[:1] == ["mempool_add"]:
        args = body.get("arguments")
        if not isinstance(args, dict) or not isinstance(args.get("tx_obj"), dict):
            return error_reply(-1, "fakenode: mempool_add without a tx_obj object")
        h = mempool_hash(args["tx_obj"])
        with lock:
            mempool["kept"][h] = {"net": args.get("net"), "chain": args.get("chain"),
                                  "tx_obj": args["tx_obj"], "dropped": False,
                                  "spenders": spenders_of(args["tx_obj"])}
            addr = mempool["addr"]
        return json.dumps({"result": [{"hash": h, "addr": addr}]})
    if words[:2] == ["mempool", "check"]:
        h = option(words, "-datum")
        net = option(words, "-net")
        with lock:
            kept = mempool["kept"].get(h)
            # With --chain-after N a kept transaction goes to the chain after N looks at it,
            # as a network takes it into a block a while after it was sent.
            if kept and not kept["dropped"] and mempool["chain_after"] >= 0:
                kept["looks"] = kept.get("looks", 0) + 1
                if kept["looks"] > mempool["chain_after"]:
                    kept["dropped"] = True
                    kept["taken"] = next(chain_order)
            entry = dict(kept) if kept else None
        # The node's reply keys, in its order (the newer key names).
        if entry is None:
            return json.dumps({"result": [{"datum_hash": h, "net": net, "chain": None, "find": False}]})
        chain = entry.get("chain") or "main"
        if entry["dropped"]:
            return json.dumps({"result": [{"datum_hash": h, "net": net, "chain": chain, "find": True,
                                           "source": "chain",
                                           "atom": {"atom_hash": CHAIN_ATOM,
                                                    "ledger_response_code": "No error"}}]})
        return json.dumps({"result": [{"datum_hash": h, "net": net, "chain": chain, "find": True,
                                       "source": "mempool", "datum": {"datum": entry["tx_obj"]}}]})
    if words[:2] == ["mempool", "dump"]:
        h = option(words, "-datum")
        with lock:
            kept = mempool["kept"].get(h)
            entry = dict(kept) if kept else None
        if entry is None or entry["dropped"]:
            return error_reply(-4, "Can't find transaction")
        return json.dumps({"result": [entry["tx_obj"]]})
    return None


def note_output_owners(words, reply):
    """Remembers whose outputs a "wallet outputs -addr A" reply listed (mempool mode only)."""
    addr = option(words, "-addr")
    if not mempool["on"] or words[:2] != ["wallet", "outputs"] or not addr:
        return
    try:
        doc = json.loads(reply.decode("utf-8") if isinstance(reply, bytes) else reply)
    except (ValueError, UnicodeDecodeError, AttributeError):
        return
    def walk(v):
        if isinstance(v, dict):
            if "prev_hash" in v:
                with lock:
                    output_owners["%s:%s" % (v.get("prev_hash"), v.get("out_prev_idx", 0))] = addr
            for x in v.values():
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
    walk(doc)


def spenders_of(tx_obj):
    """The addresses whose outputs the transaction's "in" items spend, as the node served them
    (call with the lock held): fixed when the mempool takes it."""
    items = tx_obj.get("items")
    items = items if isinstance(items, list) else []
    owners = {output_owners.get("%s:%s" % (i.get("prev_hash"), i.get("out_prev_idx", 0)))
              for i in items if isinstance(i, dict) and i.get("type") == "in"}
    owners.discard(None)
    return owners


def chain_history(addr):
    """The node's "tx_history" elements, newest first, of the transactions the mempool mode took
    to its chain that spend from or pay to `addr` (call with the lock held)."""
    out = []
    for h, e in mempool["kept"].items():
        if not e["dropped"]:
            continue
        items = e["tx_obj"].get("items")
        items = items if isinstance(items, list) else []
        spenders = e.get("spenders") or set()
        sender = next(iter(sorted(spenders)), "")
        paid = [i for i in items if isinstance(i, dict) and i.get("type") == "out_std" and i.get("addr")]
        if addr in spenders:
            data = [{"tx_type": "send", "send_coins": i.get("coins", ""), "token": i.get("token", ""),
                     "destination_address": i["addr"]} for i in paid if i["addr"] not in spenders]
            # The validator's fee, as the node lists a conditional output of the fee subtype.
            token = paid[0].get("token", "") if paid else ""
            data += [{"tx_type": "send", "send_coins": i.get("coins", ""), "token": token,
                      "destination_address": "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE"}
                     for i in items if isinstance(i, dict) and i.get("type") == "out_cond" and i.get("subtype") == "fee"]
        else:
            data = [{"tx_type": "recv", "recv_coins": i.get("coins", ""), "token": i.get("token", ""),
                     "source_address": sender} for i in paid if i["addr"] == addr]
        if not data:
            continue
        try:
            ts = int(e["tx_obj"].get("ts_created", 0))
        except (TypeError, ValueError):
            ts = 0
        created = time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime(ts))
        out.append({"hash": h, "status": "ACCEPTED", "tx_created": created, "atom_hash": CHAIN_ATOM,
                    "data": data, "_ts": e.get("taken", 0)})
    out.sort(key=lambda x: x.pop("_ts"), reverse=True)
    return out


def history_answer(words):
    """The history mode's reply text, or None when the command is not about a stored history."""
    addr = option(words, "-addr")
    with lock:
        stored = histories.get(addr) if addr is not None else None
        stored = list(stored) if stored is not None else None
        # The mempool mode's chain lists what it took there, newest first, before what is stored.
        taken = chain_history(addr) if mempool["on"] and addr is not None else []
        if taken:
            stored = taken + (stored or [])
    if stored is None:
        return None
    if words[:1] == ["tx_history"]:
        def number(name, default):
            try:
                return max(0, int(option(words, name)))
            except (TypeError, ValueError):
                return default
        limit = number("-limit", len(stored))
        offset = number("-offset", 0)
        # The node's list starts with its paging record, which readers skip by its keys.
        page = [{"address": addr, "limit": limit, "offset": offset}] + stored[offset:offset + limit]
        return json.dumps({"result": [page]})
    if words[:2] == ["mempool", "list"]:
        net = option(words, "-net") or ""
        return json.dumps({"result": [{"net": net, "chains": [{"name": "main", "removed": 0, "datums": [],
                                                               "total": net + ".main: 0"}]}]})
    return None


def published_answer(words):
    """The publication mode's node list, or None. A "node add" is only noted: its fixture answers."""
    net = option(words, "-net") or ""
    with lock:
        if not published["on"]:
            return None
        if words[:2] == ["node", "add"]:
            published["nets"].setdefault(net, 0)
            return None
        if words[:2] != ["node", "list"] or net not in published["nets"]:
            return None
        published["nets"][net] += 1
        if published["nets"][net] <= published["after"]:
            return None
        addr = published["addr"]
    return json.dumps({"result": "Got 1 nodes in %s:\nnode address            ipv4        port   timestamp\n"
                                 "%s  127.0.0.1    8079   Mon, 15 Dec 2025 10:00:00 +0000\n" % (net, addr)})


def error_reply(code, message):
    return json.dumps({"result": [{"errors": [{"code": code, "message": message}]}]})


class RpcHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # The headers and the body go out in two writes; with Nagle's algorithm on, the body's
    # last piece waits for the client's delayed acknowledgement (about 40 ms a reply on a
    # kept-alive connection).
    disable_nagle_algorithm = True

    def log_message(self, fmt, *args):  # keep the test output clean
        pass

    # Open connections are tracked so that a node that stops closes them all, as an ended
    # process does (a kept-alive connection would otherwise go on being served).
    def setup(self):
        super().setup()
        with lock:
            live_connections.add(self.connection)

    def finish(self):
        try:
            super().finish()
        finally:
            with lock:
                live_connections.discard(self.connection)

    def send_body(self, status, text, ctype="application/json"):
        data = text if isinstance(text, bytes) else text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        self.wfile.flush()

    def stream_body(self, rec, sw):
        """A JSON reply of exactly `bytes` bytes ({"result": "xxx..."}), written in pieces of
        `piece` bytes with `pause_ms` between them, chunked or with a Content-Length. The
        record's "stream" tells how it went: "sending", "complete", or "closed" when the
        client went away before the end."""
        total = int(sw.get("bytes", 1 << 20))
        piece = max(1, int(sw.get("piece", 1 << 16)))
        pause = float(sw.get("pause_ms", 0)) / 1000.0
        chunked = bool(sw.get("chunked"))
        head, tail = b'{"result": "', b'"}'
        filler = max(0, total - len(head) - len(tail))
        with lock:
            rec["stream"] = "sending"
        try:
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            if chunked:
                self.send_header("Transfer-Encoding", "chunked")
            else:
                self.send_header("Content-Length", str(len(head) + filler + len(tail)))
            self.end_headers()
            sent, size = 0, len(head) + filler + len(tail)
            while sent < size:
                n = min(piece, size - sent)
                a, b, t = sent, sent + n, size - len(tail)
                data = head[a:min(b, len(head))] + b"x" * max(0, min(b, t) - max(a, len(head)))
                data += tail[max(a, t) - t:max(b, t) - t]
                self.wfile.write(b"%x\r\n%s\r\n" % (n, data) if chunked else data)
                self.wfile.flush()
                sent += n
                if pause:
                    time.sleep(pause)
            if chunked:
                self.wfile.write(b"0\r\n\r\n")
                self.wfile.flush()
            with lock:
                rec["stream"] = "complete"
        except OSError:
            self.close_connection = True
            with lock:
                rec["stream"] = "closed"

    def do_GET(self):
        with lock:
            f = files.get(self.path)
            records.append({"method": "GET", "path": self.path, "body": "",
                            "headers": {k: v for k, v in self.headers.items()},
                            "unknown": f is None})
        if f is None:
            sys.stderr.write("fakenode: NO FILE for GET %s\n" % self.path)
            self.send_body(404, "")
            return
        data = f["data"]
        self.send_response(int(f.get("status", 200)))
        self.send_header("Content-Type", f.get("content_type", "text/plain"))
        if f.get("chunked"):
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            step = max(1, len(data) // 3)
            for i in range(0, len(data), step):
                piece = data[i:i + step]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.flush()
            self.wfile.write(b"0\r\n\r\n")
        else:
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        self.wfile.flush()

    def do_POST(self):
        self.last_words = []
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        self.handle_any("POST", raw)
        # A node ends on "exit": the stand-in of a service stops once it has answered.
        if self.last_words[:1] == ["exit"] and service.linked():
            threading.Thread(target=service.exit_requested, daemon=True).start()

    def handle_any(self, method, raw):
        text = raw.decode("utf-8", "replace")
        rec = {"method": method, "path": self.path, "body": text,
               "content_type": self.headers.get("Content-Type", ""),
               "host": self.headers.get("Host", ""),
               # the client's end of the connection: requests on one kept-alive connection share it
               "peer_port": self.client_address[1] if isinstance(self.client_address, tuple) else 0}
        try:
            body = json.loads(text) if text else {}
            if not isinstance(body, dict):
                raise ValueError("body is not an object")
        except ValueError as e:
            rec["bad_body"] = str(e)
            with lock:
                records.append(rec)
            sys.stderr.write("fakenode: request body is not a JSON object: %r\n" % text[:200])
            self.send_body(400, error_reply(-32700, "fakenode: bad JSON body"))
            return
        words = command_words(body)
        self.last_words = words
        rec["words"] = words
        rec["form"] = body_form(body)
        keys = candidate_keys(words)
        sw = find_switch(keys)
        # The mempool mode answers its own commands from what it keeps (switches still win).
        answered_by_switch = sw is not None and sw.get("mode") in ("error", "empty", "nonjson", "drop", "status",
                                                                    "echo")
        # A scripted reply (one per request, in order) wins over the mempool mode and fixtures.
        script_key, script_reply = (None, None) if answered_by_switch else take_script(keys)
        if script_key is not None:
            rec["key"] = "script " + script_key
            with lock:
                records.append(rec)
            if sw and sw.get("seconds"):
                time.sleep(float(sw["seconds"]))
            # None: an empty body, an answer without any reply in it. (A dropped connection
            # is not "no reply": the HTTP client sends the request again on a fresh one.)
            self.send_body(200, script_reply if script_reply is not None else "")
            return
        reply = None if answered_by_switch else mempool_answer(words, body)
        key = "mempool mode" if reply is not None else None
        if reply is None and not answered_by_switch:
            reply = history_answer(words)
            key = "history mode" if reply is not None else None
        if reply is None and not answered_by_switch:
            reply = published_answer(words)
            key = "publication mode" if reply is not None else None
        if key is None:
            key, reply = find_fixture(keys)
        rec["key"] = key
        if key is None and not (sw and sw.get("mode") in ("error", "empty", "nonjson", "drop", "status", "stream",
                                                          "echo")):
            rec["unknown"] = True
            sys.stderr.write("fakenode: NO FIXTURE for command %r\n" % ";".join(words))
        with lock:
            records.append(rec)
        if sw:
            mode = sw.get("mode")
            if sw.get("seconds"):
                time.sleep(float(sw["seconds"]))
            if mode == "drop":
                self.close_connection = True
                try:
                    self.connection.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                return
            if mode == "error":
                self.send_body(200, error_reply(sw.get("code", -1), sw.get("message", "fake error")))
                return
            if mode == "empty":
                self.send_body(int(sw.get("status", 200)), "")
                return
            if mode == "status":
                self.send_body(int(sw.get("status", 500)), sw.get("text", ""))
                return
            if mode == "nonjson":
                self.send_body(200, "this is not JSON", "text/plain")
                return
            if mode == "stream":
                self.stream_body(rec, sw)
                return
            if mode == "echo":
                # A raw console line comes back as the node's text answer.
                self.send_body(200, json.dumps({"result": " ".join(words)}))
                return
        if key is None:
            self.send_body(200, error_reply(-32601, "fakenode: no fixture for " + ";".join(words)))
            return
        note_output_owners(words, reply)
        # A reply may name the network it was asked for ("-net" value) as {{net}}. Run-time
        # fixtures are bytes and were looked at when set.
        with lock:
            plain = isinstance(reply, bytes) and key in plain_fixtures and fixtures.get(key) is reply
        if isinstance(reply, bytes) and not plain and b"{{net}}" in reply:
            reply = reply.decode("utf-8")
        if isinstance(reply, str) and "{{net}}" in reply:
            net = next((words[i + 1] for i in range(len(words) - 1) if words[i] == "-net"), "")
            reply = reply.replace("{{net}}", net)
        self.send_body(200, reply)


class NotifyServer:
    """Accepts notification clients and writes to them what the test scripts."""

    def __init__(self, announce=None):
        # Networks announced to every client as it connects, as a node does (NetList, then
        # NetsInfo with each network online); none unless --announce names them.
        self.announce = list(announce or [])
        self.port = 0
        self.sock = None
        self.clients = []
        self.cv = threading.Condition()
        self.start()

    def start(self):
        """Listens (again) on its port; a free one the first time."""
        if self.sock is not None:
            return
        self.sock = listening_socket(self.port)
        self.port = self.sock.getsockname()[1]
        threading.Thread(target=self.accept_loop, args=(self.sock,), daemon=True).start()

    def stop(self):
        """Stops listening (a connection is then refused) and drops every client."""
        sock, self.sock = self.sock, None
        if sock is not None:
            close_socket(sock)
        self.drop()

    def accept_loop(self, sock):
        while True:
            try:
                c, _ = sock.accept()
            except OSError:
                return
            if sock is not self.sock:  # stopped meanwhile
                close_socket(c)
                return
            c.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            if self.announce:
                self.greet(c)
            with self.cv:
                self.clients.append(c)
                self.cv.notify_all()

    def greet(self, c):
        online = {"states": {"current": "NET_STATE_ONLINE", "target": "NET_STATE_ONLINE"},
                  "processed": {"main": "100 %", "zerochain": "100 %"}, "links": {"active": 3, "required": 3}}
        frames = [{"class": "NetList", "networks": self.announce},
                  {"class": "NetsInfo", "networks": {n: online for n in self.announce}}]
        try:
            for f in frames:
                c.sendall(json.dumps(f).encode() + b"\0")
        except OSError:
            pass

    def wait_clients(self, n, timeout):
        end = time.time() + timeout
        with self.cv:
            while len(self.clients) < n and time.time() < end:
                self.cv.wait(end - time.time())
            return len(self.clients)

    def send(self, chunks, pause_ms):
        with self.cv:
            clients = list(self.clients)
        sent = 0
        for i, chunk in enumerate(chunks):
            if i:
                time.sleep(pause_ms / 1000.0)
            for c in clients:
                try:
                    c.sendall(chunk)
                    sent += len(chunk)
                except OSError:
                    pass
        return sent

    def drop(self):
        with self.cv:
            clients, self.clients = self.clients, []
        for c in clients:
            try:
                c.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            c.close()
        return len(clients)


def close_socket(sock):
    try:
        sock.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass
    sock.close()


def listening_socket(port):
    """A socket listening on the loopback port (a free one for 0). The port of a node that
    stopped is taken again; a moment after its close it may still be held, so that is retried."""
    deadline = time.time() + 5
    while True:
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            sock.bind(("127.0.0.1", port))
            sock.listen(16)
            return sock
        except OSError:
            sock.close()
            if not port or time.time() > deadline:
                raise
            time.sleep(0.05)


class LoopingHTTPServer(ThreadingHTTPServer):
    """Tells when its serving loop runs: shutdown() before that would wait for ever."""
    daemon_threads = True

    def __init__(self, *args, **kwargs):
        self.looping = threading.Event()
        super().__init__(*args, **kwargs)

    def service_actions(self):
        self.looping.set()


class RpcServer:
    """The command server on a port of its own, which it can stop serving and serve again."""

    def __init__(self, tls_ctx=None):
        self.tls_ctx = tls_ctx
        self.port = 0
        self.httpd = None
        self.start()

    def start(self):
        if self.httpd is not None:
            return
        sock = listening_socket(self.port)
        self.port = sock.getsockname()[1]
        httpd = LoopingHTTPServer(("127.0.0.1", self.port), RpcHandler, bind_and_activate=False)
        httpd.socket.close()
        httpd.socket = sock
        httpd.server_name, httpd.server_port = "127.0.0.1", self.port
        if self.tls_ctx is not None:
            httpd.socket = self.tls_ctx.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        self.httpd = httpd
        threading.Thread(target=httpd.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()

    def stop(self):
        """Refuses new connections and closes the open ones, as an ended node does."""
        httpd, self.httpd = self.httpd, None
        if httpd is None:
            return
        httpd.looping.wait(5)
        httpd.shutdown()
        httpd.server_close()
        with lock:
            conns = list(live_connections)
        for c in conns:
            try:
                c.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


class Service:
    """The fake node as the process of a stand-in install's service (--service ROOT, or the
    "service" control op). ROOT/service/state holds "running" or "stopped"; standin.sh's
    "vorteline-node-config -e service status|start|stop" reads and writes it, and the fake
    node follows it: stopped, it refuses connections on both ports and has dropped its
    notification clients; running, it serves them again on the same ports (announcing its
    networks to each new client). "exit" on the command port stops it, as it ends a node;
    nothing starts it again but "service start" (or the control op), unless restart_ms is
    set: then, as a service manager restarting its node, it starts again by itself that many
    milliseconds after an "exit" (not after a "service stop")."""

    def __init__(self):
        self.root = ""
        self.running = True
        self.restart_ms = 0
        self.changes = 0  # every change of state; a restart waits for none to come between
        self.servers = []
        self.cv = threading.Condition()
        threading.Thread(target=self.watch, daemon=True).start()

    def linked(self):
        with self.cv:
            return bool(self.root)

    def state_path(self):
        return os.path.join(self.root, "service", "state")

    def write_state(self, running):
        path = self.state_path()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        tmp = "%s.%d" % (path, os.getpid())
        with open(tmp, "w") as f:
            f.write("running" if running else "stopped")
        os.replace(tmp, path)

    def apply(self, running):
        """Serves or stops serving; with self.cv held."""
        if running == self.running:
            return
        self.running = running
        self.changes += 1
        for server in self.servers:
            server.start() if running else server.stop()
        self.cv.notify_all()

    def link(self, root):
        with self.cv:
            if self.root and self.root != root:
                try:
                    os.remove(self.state_path())  # the install's own answers apply again
                except OSError:
                    pass
            self.root = root
            if root:
                self.write_state(self.running)
            else:
                self.apply(True)

    def set_running(self, running):
        with self.cv:
            if self.root:
                self.write_state(running)
            self.apply(running)

    def exit_requested(self):
        self.set_running(False)
        with self.cv:
            delay, change = self.restart_ms, self.changes
        if delay > 0:
            time.sleep(delay / 1000.0)
            with self.cv:
                if self.changes == change and not self.running:
                    if self.root:
                        self.write_state(True)
                    self.apply(True)

    def watch(self):
        while True:
            time.sleep(0.03)
            with self.cv:
                if not self.root:
                    continue
                try:
                    with open(self.state_path()) as f:
                        text = f.read().strip()
                except OSError:
                    continue
                if text in ("running", "stopped"):
                    self.apply(text == "running")

    def wait(self, running, timeout):
        end = time.time() + timeout
        with self.cv:
            while self.running != running and time.time() < end:
                self.cv.wait(end - time.time())
            return self.running


service = Service()


def make_cert(workdir):
    key = os.path.join(workdir, "key.pem")
    cert = os.path.join(workdir, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=localhost", "-addext",
                    "subjectAltName=DNS:localhost,IP:127.0.0.1",
                    "-keyout", key, "-out", cert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def control(cmd, notify):
    op = cmd.get("op")
    if op == "fixture":
        reply = cmd["raw"] if "raw" in cmd else json.dumps(cmd["reply"])
        # Served as stored: encoded once here, not on every request (replies can be large).
        reply = reply.encode("utf-8")
        # A large reply is searched for {{net}} here, once, not on every request.
        plain = b"{{net}}" not in reply
        with lock:
            fixtures[cmd["key"]] = reply
            if plain:
                plain_fixtures.add(cmd["key"])
            else:
                plain_fixtures.discard(cmd["key"])
        return {"ok": True}
    if op == "unfixture":
        with lock:
            fixtures.pop(cmd["key"], None)
            plain_fixtures.discard(cmd["key"])
        return {"ok": True}
    if op == "file":
        with lock:
            files[cmd["path"]] = {"data": base64.b64decode(cmd.get("data", "")),
                                  "content_type": cmd.get("content_type", "text/plain"),
                                  "chunked": bool(cmd.get("chunked")), "status": cmd.get("status", 200)}
        return {"ok": True}
    if op == "switch":
        with lock:
            if cmd.get("mode") == "off":
                switches.pop(cmd["key"], None)
            else:
                switches[cmd["key"]] = cmd
        return {"ok": True}
    if op == "records":
        with lock:
            return {"records": list(records)}
    if op == "script":
        with lock:
            scripts[cmd["key"]] = list(cmd.get("replies", []))
        return {"ok": True}
    if op == "clear":
        with lock:
            records.clear()
            switches.clear()
            scripts.clear()
            published["on"] = False
            published["nets"].clear()
        return {"ok": True}
    if op == "mempool":
        with lock:
            mempool["on"] = bool(cmd.get("on", True))
            mempool["addr"] = cmd.get("addr", mempool["addr"])
            if "chain_after" in cmd:
                mempool["chain_after"] = int(cmd.get("chain_after"))
            if cmd.get("reset"):
                mempool["kept"].clear()
                output_owners.clear()
        return {"ok": True}
    if op == "published":
        with lock:
            published["on"] = bool(cmd.get("on", True))
            published["after"] = int(cmd.get("after", 0))
            published["nets"].clear()
        return {"ok": True}
    if op == "history":
        with lock:
            if cmd.get("items") is None:
                histories.pop(cmd.get("addr"), None)
            else:
                histories[cmd.get("addr")] = list(cmd.get("items"))
        return {"ok": True}
    if op == "mempool_drop":
        with lock:
            entry = mempool["kept"].get(cmd.get("hash"))
            if entry is None:
                return {"error": "not kept: %r" % cmd.get("hash")}
            entry["dropped"] = True
            entry["taken"] = next(chain_order)
        return {"ok": True}
    if op == "mempool_kept":
        with lock:
            return {"kept": {h: e["tx_obj"] for h, e in mempool["kept"].items() if not e["dropped"]}}
    if op == "notify":
        chunks = [base64.b64decode(c) for c in cmd.get("chunks", [])]
        return {"sent": notify.send(chunks, int(cmd.get("pause_ms", 50)))}
    if op == "notify_drop":
        return {"dropped": notify.drop()}
    if op == "notify_clients":
        return {"count": notify.wait_clients(int(cmd.get("wait_for", 0)), float(cmd.get("timeout", 5)))}
    if op == "service":
        if "root" in cmd:
            service.link(cmd["root"])
        if "restart_ms" in cmd:
            with service.cv:
                service.restart_ms = int(cmd["restart_ms"])
        if "running" in cmd:
            service.set_running(bool(cmd["running"]))
        running = service.running
        if "wait_running" in cmd:
            running = service.wait(bool(cmd["wait_running"]), float(cmd.get("timeout", 5)))
        return {"ok": True, "running": running}
    return {"error": "unknown op %r" % op}


def control_loop(handle):
    """Answers the test's control lines on stdin, one JSON line each, until "quit"."""
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            cmd = json.loads(line)
        except ValueError as e:
            print(json.dumps({"error": str(e)}), flush=True)
            continue
        if cmd.get("op") == "quit":
            print(json.dumps({"ok": True}), flush=True)
            break
        print(json.dumps(handle(cmd)), flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--fixtures", action="append", default=[],
                    help="folder of <words_joined_by_underscore>.json replies (repeatable)")
    ap.add_argument("--tls", action="store_true", help="serve the RPC port over TLS")
    ap.add_argument("--announce", default="",
                    help="comma-separated networks announced on the notification port to each client "
                         "as it connects, as a node announces its networks (Local mode)")
    ap.add_argument("--service", default="", metavar="ROOT",
                    help="be the node process of the stand-in install in ROOT (tests/fakenode/local_install.sh): "
                         "its service status, start and stop follow this node, and \"exit\" stops it")
    ap.add_argument("--restart-after", type=int, default=0, metavar="MS",
                    help="with --service: start again by itself MS milliseconds after an \"exit\", "
                         "as a service manager restarts its node (default: only the service start does)")
    ap.add_argument("--published", type=int, default=-1, metavar="N",
                    help="publication mode from the start: once \"node add -net X\" came, \"node list -net X\" "
                         "names the node from the list request after N more on (the Master Node walk's "
                         "\"Publishing your node\"; the control line {\"op\":\"published\"} sets it later)")
    ap.add_argument("--mempool", default=None, metavar="ADDR",
                    help="mempool mode from the start: mempool_add keeps the transaction and answers with ADDR "
                         "(the control line {\"op\":\"mempool\"} sets it later)")
    ap.add_argument("--chain-after", type=int, default=-1, metavar="N",
                    help="with --mempool: a kept transaction goes to the chain after N \"mempool check\" looks at it "
                         "(default: only {\"op\":\"mempool_drop\"} takes it there)")
    args = ap.parse_args()
    service.restart_ms = args.restart_after
    if args.mempool is not None:
        mempool["on"] = True
        mempool["addr"] = args.mempool
        mempool["chain_after"] = args.chain_after
    if args.published >= 0:
        published["on"] = True
        published["after"] = args.published
    fixture_dirs.extend(args.fixtures or [os.path.join(HERE, "fixtures")])

    workdir = tempfile.mkdtemp(prefix="zyr-fakenode-")
    hello = {}
    ctx = None
    if args.tls:
        cert, key = make_cert(workdir)
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cert, key)
        hello["cert"] = cert
    rpc = RpcServer(ctx)
    hello["rpc_port"] = rpc.port
    notify = NotifyServer([n for n in args.announce.split(",") if n])
    hello["notify_port"] = notify.port
    service.servers = [rpc, notify]
    if args.service:
        service.link(os.path.abspath(args.service))

    print(json.dumps(hello), flush=True)
    control_loop(lambda cmd: control(cmd, notify))
    if service.linked():
        service.link("")
    notify.drop()
    shutil.rmtree(workdir, ignore_errors=True)
    sys.stdout.flush()
    os._exit(0)  # server threads may sit in blocking calls; nothing is left to clean up


if __name__ == "__main__":
    main()
