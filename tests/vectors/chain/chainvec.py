"""Shared by the chain vector scripts: Base58, SHA3-256 and the packed chain address."""
import hashlib
import struct

ALPHABET = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"


def b58(data: bytes) -> str:
    n = int.from_bytes(data, "big")
    out = ""
    while n:
        n, r = divmod(n, 58)
        out = ALPHABET[r] + out
    return "1" * (len(data) - len(data.lstrip(b"\0"))) + out


def sha3(b: bytes) -> bytes:
    return hashlib.sha3_256(b).digest()


def addr(h: bytes, net=0x0404202200000000, sign_type=0x0102, ver=1) -> bytes:
    """Version u8, network id u64 LE, sign type u32 LE, hash 32, then SHA3-256 of those 45 bytes."""
    body = struct.pack("<BQI", ver, net, sign_type) + h
    return body + sha3(body)
