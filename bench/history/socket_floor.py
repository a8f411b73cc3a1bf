#!/usr/bin/env python3
"""The floor under the history benchmark's HTTP transfer: the benchmark's own reply (the same
bytes bench_history.cpp makes) fetched from the fake node over a bare socket into one buffer
of the announced length, into fresh memory, into memory written before, and with the bytes
dropped.

Usage: python3 bench/history/socket_floor.py [--count N] [--rounds N]
"""
import argparse
import json
import os
import socket
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ITEM = ('{"tx_type":"send","send_coins":"%s","send_mivanto":"1500000000000000000",'
        '"token":"ZORB","destination_address":"%s"}')


def address(fill, n):
    return "%08x" % n + fill * 56


def history_reply(count):
    parts = ['{"result":[[{"address":"' + address("W", 0) + '","limit":"none"}']
    fee_address = address("F", 0)
    for i in range(count):
        items = [ITEM % ("1.5", address("B", i))]
        if i % 10 == 0:
            items += [ITEM % ("2.5", address("C", i)), ITEM % ("0.5", address("D", i))]
        items += [ITEM % ("0.05", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE"), ITEM % ("0.002", fee_address)]
        parts.append(',{"status":"ACCEPTED","hash":"0x%064X","atom_hash":"0xA",'
                     '"tx_created":"Tue, 16 Dec 2025 10:20:30 +0300","action":"","data":[%s]}'
                     % (i + 1, ",".join(items)))
    parts.append("]]}")
    return "".join(parts)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=100000)
    ap.add_argument("--rounds", type=int, default=6)
    args = ap.parse_args()

    node = subprocess.Popen([sys.executable, os.path.join(ROOT, "tests", "fakenode", "fakenode.py")],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        port = json.loads(node.stdout.readline())["rpc_port"]
        node.stdin.write(json.dumps({"op": "fixture", "key": "tx_history", "raw": history_reply(args.count)}) + "\n")
        node.stdin.flush()
        node.stdout.readline()

        body = json.dumps({"method": "tx_history", "params": ["tx_history;-net;Dunmoor"], "id": 1}).encode()
        request = (b"POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                   b"Content-Length: %d\r\n\r\n" % len(body)) + body
        sock = socket.create_connection(("127.0.0.1", port))
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        written = bytearray()

        def received(count):
            if not count:
                raise SystemExit("the fake node closed the connection")
            return count

        def fetch(mode):
            started = time.perf_counter()
            sock.sendall(request)
            head = b""
            while b"\r\n\r\n" not in head:
                piece = sock.recv(65536)
                received(len(piece))
                head += piece
            header, rest = head.split(b"\r\n\r\n", 1)
            length = next((int(line.split(b":", 1)[1]) for line in header.split(b"\r\n")
                           if line.lower().startswith(b"content-length:")), None)
            if length is None:
                raise SystemExit("the fake node's reply announces no length")
            got = len(rest)
            if mode == "drop":
                scratch = bytearray(1 << 20)
                while got < length:
                    got += received(sock.recv_into(scratch, min(length - got, len(scratch))))
            else:
                nonlocal written
                if mode == "fresh":
                    buf = bytearray(length)
                else:
                    if len(written) != length:
                        written = bytearray(b"x" * length)
                    buf = written
                view = memoryview(buf)
                view[:got] = rest
                while got < length:
                    got += received(sock.recv_into(view[got:], length - got))
            return (time.perf_counter() - started) * 1000, length

        fetch("written")  # writes the reused buffer once, outside the timing
        for _ in range(args.rounds):
            fresh, length = fetch("fresh")
            written_ms, _ = fetch("written")
            dropped, _ = fetch("drop")
            print("%.1f MB: fresh memory %.1f ms, memory written before %.1f ms, bytes dropped %.1f ms"
                  % (length / 1e6, fresh, written_ms, dropped))
    finally:
        node.kill()


if __name__ == "__main__":
    main()
