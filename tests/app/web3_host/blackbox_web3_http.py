#!/usr/bin/env python3
"""Black-box attack on the local Web3 HTTP server, over plain sockets.

Starts the test host (argument 1), reads its port, and checks that nothing crashes, every
connection gets one reply or a clean close, nothing is approved without the user, and no
answer is lost. Python standard library only.
"""
import concurrent.futures
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from zyr_test_time import scaled  # noqa: E402  the harness's one time factor

ORIGIN = "http://localhost:3000"
HOST = "127.0.0.1"  # with the server's port once it is known


def connect(port):
    s = socket.create_connection(("127.0.0.1", port), timeout=scaled(20))
    return s


def read_all(s):
    chunks = []
    while True:
        try:
            b = s.recv(65536)
        except (ConnectionResetError, socket.timeout):
            break
        if not b:
            break
        chunks.append(b)
    return b"".join(chunks)


def body_of(reply):
    head, _, body = reply.partition(b"\r\n\r\n")
    assert head.startswith(b"HTTP/1.1 200 OK"), reply[:80]
    assert b"Allow-Credentials" not in head and b"Set-Cookie" not in head
    return json.loads(body)


def exchange(port, raw):
    s = connect(port)
    s.sendall(raw)
    reply = read_all(s)
    s.close()
    return reply


# A page's fetch(): its browser writes the Fetch Metadata headers beside the Origin.
PAGE_MARKS = "Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: cors\r\nSec-Fetch-Dest: empty\r\n"


def get(query, origin=ORIGIN):
    return ("GET /?%s HTTP/1.1\r\nHost: %s\r\nOrigin: %s\r\n%s\r\n" % (query, HOST, origin, PAGE_MARKS)).encode()


def main():
    host = sys.argv[1]
    home = tempfile.mkdtemp(prefix="zyr-web3-blackbox-")
    run_dir = os.path.join(home, "run")
    os.mkdir(run_dir, 0o700)
    env = dict(os.environ, ZYR_DOCUMENTS_DIR=home, XDG_CONFIG_HOME=home, XDG_DATA_HOME=home,
               XDG_RUNTIME_DIR=run_dir, QT_QPA_PLATFORM="offscreen")
    proc = subprocess.Popen([host, "1500"], stdout=subprocess.PIPE, env=env)
    try:
        line = proc.stdout.readline().decode()
        assert line.startswith("PORT "), line
        port = int(line.split()[1])
        run(port)
        assert proc.poll() is None, "host died"
    finally:
        proc.terminate()
        proc.wait(10)
        # The host's home is this run's own folder.
        shutil.rmtree(home, ignore_errors=True)
    print("blackbox: all checks passed")


def run(port):
    global HOST
    HOST = "127.0.0.1:%d" % port
    # Preflight keeps the connection; the request after it is answered and closed.
    s = connect(port)
    s.sendall(("OPTIONS / HTTP/1.1\r\nHost: %s\r\nOrigin: http://localhost:3000\r\n\r\n" % HOST).encode())
    pre = s.recv(4096)
    assert pre.startswith(b"HTTP/1.1 204 No Content"), pre
    s.sendall(get("method=ping"))
    assert body_of(read_all(s)) == {"data": {"method": "ping"}, "status": "ok"}
    s.close()

    # Missing and forged tokens.
    assert body_of(exchange(port, get("method=vorteline_getFee")))["errorMsg"] == "Incorrect id"
    forged = "0x" + "AB" * 32
    assert body_of(exchange(port, get("method=vorteline_getFee&id=" + forged)))["errorMsg"] == "Incorrect id"

    # The user approves one Connect; its token works from its origin only, again and again.
    reply = body_of(exchange(port, get("method=Connect&name=user-clicks-approve")))
    token = reply["data"]["id"]
    assert len(token) == 66 and reply["data"]["persistent"] is False
    for _ in range(2):
        assert body_of(exchange(port, get("method=vorteline_getFee&id=" + token)))["status"] == "ok"
    other = body_of(exchange(port, get("method=vorteline_getFee&id=" + token, "http://other.example")))
    assert other["errorMsg"] == "Incorrect id"

    # A request split over several writes is one request.
    s = connect(port)
    raw = get("method=ping")
    for i in range(0, len(raw), 7):
        s.sendall(raw[i:i + 7])
        time.sleep(0.01)
    assert body_of(read_all(s))["status"] == "ok"
    s.close()

    # Two requests in one write: one reply, then a clean close.
    reply = exchange(port, get("method=ping") + get("method=Ping"))
    assert reply.count(b"HTTP/1.1 200 OK") == 1

    # Oversized headers and bodies; a slow client.
    assert "headers too large" in body_of(exchange(port, b"GET /?" + b"a" * 20000))["errorMsg"]
    big = ("POST / HTTP/1.1\r\nHost: %s\r\nContent-Length: 2000000\r\n\r\n" % HOST).encode()
    assert "body too large" in body_of(exchange(port, big))["errorMsg"]
    s = connect(port)
    s.sendall(b"GET /?method=pi")
    started = time.time()
    assert "timed out" in body_of(read_all(s))["errorMsg"]
    assert time.time() - started < scaled(10)
    s.close()

    # 1,000 requests in parallel: each gets exactly one reply (an answer or "busy").
    def one(i):
        reply = exchange(port, get("method=ping&n=%d" % i))
        body = body_of(reply)
        assert body["status"] == "ok" or "busy" in body.get("errorMsg", ""), body
        return body["status"]

    with concurrent.futures.ThreadPoolExecutor(max_workers=200) as pool:
        statuses = list(pool.map(one, range(1000)))
    assert statuses.count("ok") > 0

    # A Connect flood from many origins: a bounded number wait; each newcomer to the full
    # queue takes the place of the oldest (every site holds one), which is refused; none is
    # approved without the user.
    held = []
    refused = 0
    for i in range(60):
        s = connect(port)
        s.sendall(get("method=Connect&name=flood", "http://flood%d.example" % i))
        held.append(s)
    for s in held[:44]:
        body = body_of(read_all(s))
        assert body["status"] == "bad" and "id" not in json.dumps(body.get("data", {})), body
        assert "oldest request" in body.get("errorMsg", ""), body
        refused += 1
    for s in held[44:]:
        s.settimeout(0.3)
        try:
            assert s.recv(10) == b"", "a held Connect was answered without the user"
        except socket.timeout:
            pass
        s.close()
    assert refused == 44
    # Closing them withdrew their proposals: a new site can ask again.
    time.sleep(0.3)
    s = connect(port)
    s.sendall(get("method=Connect&name=later", "http://later.example"))
    s.settimeout(0.5)
    try:
        data = s.recv(10)
        assert data == b"", data
    except socket.timeout:
        pass
    s.close()


if __name__ == "__main__":
    main()
