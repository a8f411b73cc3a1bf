#!/usr/bin/env python3
"""Public-key hash of the scripted test key (serialised public key "FKPB" + u32 id 7)
in its two text forms, computed once with hashlib and a plain Base58 encoder."""
import hashlib

ALPHABET = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"

def b58(data: bytes) -> str:
    n = int.from_bytes(data, "big")
    out = ""
    while n:
        n, r = divmod(n, 58)
        out = ALPHABET[r] + out
    return "1" * (len(data) - len(data.lstrip(b"\0"))) + out

h = hashlib.sha3_256(b"FKPB" + (7).to_bytes(4, "little")).digest()
print("0x" + h.hex().upper())
print(b58(h))
