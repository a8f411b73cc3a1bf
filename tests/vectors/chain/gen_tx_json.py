#!/usr/bin/env python3
"""Golden JSON form of a transaction holding every item kind and conditional-output subtype.

The item bytes are laid out here from the field tables (packed, little-endian, 256-bit
values as the high 128-bit half then the low half, each little-endian), hashed with
hashlib's SHA3-256 and printed with this script's own Base58 and Python's Base64, so the
expected text owes nothing to the code under test.
Run: python3 tests/vectors/chain/gen_tx_json.py > tests/fixtures/chain/tx_all_items.json
"""
import base64
import json
import struct

from chainvec import addr, b58, sha3

COIN = 10 ** 18


def hx(b: bytes) -> str:
    return "0x" + b.hex().upper()


def seq(start: int) -> bytes:
    return bytes((start + i) & 0xFF for i in range(32))


def u256(v: int) -> bytes:
    return (v >> 128).to_bytes(16, "little") + (v & ((1 << 128) - 1)).to_bytes(16, "little")


def ticker(t: str) -> bytes:
    return t.encode()[:9].ljust(10, b"\0")


def addr(h: bytes, net=0x0404202200000000, sign_type=0x0102, ver=1) -> bytes:
    body = struct.pack("<BQI", ver, net, sign_type) + h
    return body + sha3(body)


def addr_text(a: bytes) -> str:
    return "null" if a == bytes(77) else b58(a)


def coins(v: int) -> str:
    s = str(v)
    whole, frac = (s[:-18], s[-18:]) if len(s) > 18 else ("0", s.zfill(18))
    frac = frac.rstrip("0") or "0"
    return whole + "." + frac


def tsd(t: int, data: bytes) -> bytes:
    return struct.pack("<HI", t, len(data)) + data


def data_item(t: int, data: bytes) -> bytes:
    rec = tsd(t, data)
    return b"\x80" + bytes(7) + struct.pack("<Q", len(rec)) + rec


def out_cond(subtype, value, srv_uid, body=b"", area=b"", expires=0):
    head = bytes([0x61, subtype]) + u256(value) + bytes(6) + struct.pack("<QQ", expires, srv_uid) + bytes(8)
    return head + body.ljust(272, b"\0") + struct.pack("<I", len(area)) + area


A = addr(seq(0x40))
B = addr(seq(0x50))
BLANK = bytes(77)
WIDE = (0x1111111111111111 << 192) | (0x2222222222222222 << 128) | (0x3333333333333333 << 64) | 0x4444444444444444

items = []  # (bytes, json keys after type and item_hash)


def add(b: bytes, type_name: str, keys: list):
    items.append((b, type_name, keys))


add(b"\x00" + seq(1) + bytes(3) + struct.pack("<I", 3), "in",
    [("prev_hash", hx(seq(1))), ("out_prev_idx", 3)])
add(b"\x07" + seq(2), "in_reward", [("block_hash", hx(seq(2)))])
add(b"\x40" + ticker("VTL") + b"\0" + struct.pack("<Q", 0x1122334455667788) + seq(3), "in_ems",
    [("chain_id", 0x1122334455667788), ("token", "VTL"), ("token_ems_hash", hx(seq(3)))])
add(b"\x50" + seq(4) + bytes(3) + struct.pack("<II", 5, 6), "in_cond",
    [("receipt_idx", 6), ("prev_hash", hx(seq(4))), ("out_prev_idx", 5)])
add(b"\x12" + u256(WIDE) + A, "out", [("addr", addr_text(A)), ("value", str(WIDE))])
v = 3 * COIN // 2
add(b"\x11" + u256(v) + A + ticker("USDT"), "out_ext",
    [("addr", addr_text(A)), ("token", "USDT"), ("value", str(v)), ("coins", coins(v))])
add(b"\x13\x00" + ticker("VTL") + u256(42) + BLANK + struct.pack("<Q", 1800000000), "out_std",
    [("addr", "null"), ("token", "VTL"), ("value", "42"), ("coins", coins(42)), ("time_unlock", "1800000000")])


def cond_keys(value, srv_uid, subtype, own, area=b""):
    k = [("ts_expires", "never"), ("value", str(value)), ("coins", coins(value)),
         ("service_id", "0x%016x" % srv_uid), ("subtype", subtype)] + own
    if area:
        k.append(("params", b58(area)))
    return k


add(out_cond(4, 1, 0), "out_cond", cond_keys(1, 0, "fee", []))
params = bytes([1, 2, 3, 4])
add(out_cond(1, 100, 1, seq(5) + struct.pack("<I", 0x22) + u256(7), params), "out_cond",
    cond_keys(100, 1, "srv_pay", [("price_unit", "pieces"), ("pkey_hash", hx(seq(5))), ("value_max_per_unit", "7")],
              params))
rate = 5 * COIN // 2
add(out_cond(2, 200, 2, struct.pack("<QQ", 0xA1, 0xB2) + u256(rate) + ticker("VEX") + A), "out_cond",
    cond_keys(200, 2, "srv_xchange", [("buy_net_id", "0x%016x" % 0xB2), ("sell_net_id", "0x%016x" % 0xA1),
                                      ("buy_token", "VEX"), ("seller_addr", addr_text(A)), ("rate", coins(rate))]))
stake_area = tsd(0xF001, B) + tsd(0xF000, u256(COIN // 10))
add(out_cond(3, 1000, 0x13, A + struct.pack("<QI", 0x0001000200030004, 0), stake_area), "out_cond",
    cond_keys(1000, 0x13, "srv_stake_pos_delegate",
              [("signing_addr", addr_text(A)), ("signer_node_addr", "0001::0002::0003::0004"), ("flags", 0)],
              stake_area))
add(out_cond(5, 300, 0x98, struct.pack("<QQ", 0xB2, 0xA1) + ticker("TOOLONGTICKER") + A + seq(6) + u256(5) +
             struct.pack("<BBIB", 0x85, 3, 0xFFFFFFFF, 7)), "out_cond",
    cond_keys(300, 0x98, "srv_dex", [("buy_net_id", "0x%016x" % 0xB2), ("sell_net_id", "0x%016x" % 0xA1),
                                     ("buy_token", "TOOLONGTI"), ("seller_addr", addr_text(A)),
                                     ("order_root_hash", hx(seq(6))), ("rate", coins(5)), ("min_fill_pct", 5),
                                     ("min_from_origin", True), ("version", 3), ("flags", -1), ("tx_type", 7)]))
add(out_cond(6, 50, 0x12, struct.pack("<Q", 1800000000) + bytes(32) + u256(3 * COIN) + struct.pack("<I", 0x28)),
    "out_cond", cond_keys(50, 0x12, "srv_stake_lock", [("time_staking", "1800000000"), ("reinvest_percent", "3.0"),
                                                       ("flags", 0x28)]))
shared_area = tsd(0xF002, A[13:45]) + tsd(0xF002, seq(7)) + tsd(0xF001, A) + tsd(0xF003, b"abc\0")
add(out_cond(7, 9, 5, struct.pack("<I", 2), shared_area), "out_cond",
    cond_keys(9, 5, "wallet_shared", [("min_sig_count", 2), ("owner_pkey_hashes", [hx(A[13:45]), hx(seq(7))]),
                                      ("owner_addrs", [addr_text(A)]), ("tags", ["abc"])], shared_area))
add(data_item(0x0203, b"hi"), "data", [("data_type", 0x0203), ("data_size", 2), ("data", b58(b"hi"))])
add(b"\x90", "voting", [("voting_question", "Which?"), ("token", "VTL"), ("answer_options", ["red", "green"]),
                        ("voting_expire", "1900000000"), ("votes_max_count", 10), ("changing_vote", True),
                        ("delegate_key_required", False)])
add(data_item(1, b"Which?"), "data", [("data_type", 1), ("data_size", 6), ("data", b58(b"Which?"))])
for ans in (b"red", b"green"):
    add(data_item(2, ans), "data", [("data_type", 2), ("data_size", len(ans)), ("data", b58(ans))])
for t, d in ((3, struct.pack("<Q", 1900000000)), (8, b"VTL"), (4, struct.pack("<Q", 10)), (6, b"\x01"), (5, b"\x00")):
    add(data_item(t, d), "data", [("data_type", t), ("data_size", len(d)), ("data", b58(d))])
add(b"\x91" + seq(8) + struct.pack("<Q", 1), "vote", [("voting_hash", hx(seq(8))), ("answer_idx", 1)])
add(b"\x20" + bytes(4) + struct.pack("<I", 3) + b"\x05\x06\x07", "This transaction have unknown item type", [])
receipt = (b"\x71" + struct.pack("<Q", 0xAABB) + bytes(8) + struct.pack("<I", 0x11) + b"\x02" + bytes(3) +
           struct.pack("<Q", 1000) + u256(7) + seq(9) + struct.pack("<QQ", 113, 0))
add(receipt, "This transaction have unknown item type", [])
record = struct.pack("<IBBII", 0x0102, 0x01, 0, 3, 2) + b"\xAA\xBB" + b"\x01\x02\x03"
add(b"\x30\x01\x00\x00" + struct.pack("<I", len(record)) + record, "sign",
    [("sig_size", len(record)), ("sig_b64", base64.urlsafe_b64encode(record).decode()), ("sig_version", 1)])

area = b"".join(b for b, _, _ in items)
tx = struct.pack("<QI", 1700000000, len(area)) + area
out = {"datum_hash": hx(sha3(tx)), "ts_created": 1700000000, "datum_type": "tx", "items": []}
for b, name, keys in items:
    o = {"type": name, "item_hash": hx(sha3(b))}
    o.update(keys)
    out["items"].append(o)
print(json.dumps(out, separators=(",", ":")))
