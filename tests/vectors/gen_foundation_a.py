#!/usr/bin/env python3
"""Makes foundation_a_vectors.txt: SHA3/SHAKE from Python's hashlib, Base64 from Python's
base64 module, Base58 from the small independent encoder below (integer arithmetic,
written from the alphabet's definition). Run once; the output is committed.

Line format (fields separated by one blank, '-' for an empty field):
  sha3_256 <input hex> <digest hex>
  sha3_512 <input hex> <digest hex>
  shake128 <input hex> <output length> <output hex>
  shake256 <input hex> <output length> <output hex>
  base58   <input hex> <text>
  base64   <input hex> <text>
  base64url <input hex> <text>
"""
import base64
import hashlib
import os

ALPHABET = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"


def b58(data: bytes) -> str:
    zeros = len(data) - len(data.lstrip(b"\0"))
    n = int.from_bytes(data, "big")
    out = ""
    while n:
        n, r = divmod(n, 58)
        out = ALPHABET[r] + out
    return "1" * zeros + out


def det_bytes(seed: int, n: int) -> bytes:
    # deterministic filler: SHAKE256 of the seed, so the file is reproducible
    return hashlib.shake_256(b"zyr-vectors-%d" % seed).digest(n) if n else b""


def h(b: bytes) -> str:
    return b.hex() if b else "-"


def main():
    lines = []
    # lengths around the rates: 72 (SHA3-512), 136 (SHA3-256, SHAKE256), 168 (SHAKE128)
    hash_lens = [0, 1, 3, 8, 71, 72, 73, 135, 136, 137, 143, 144, 167, 168, 169, 200, 272, 1000]
    for n in hash_lens:
        m = det_bytes(n, n)
        lines.append(f"sha3_256 {h(m)} {hashlib.sha3_256(m).hexdigest()}")
        lines.append(f"sha3_512 {h(m)} {hashlib.sha3_512(m).hexdigest()}")
        outlens = (0, 1, 32, 135, 136, 137, 167, 168, 169, 500) if n in (0, 137, 200) else (32,)
        for outlen in outlens:
            lines.append(f"shake128 {h(m)} {outlen} {h(hashlib.shake_128(m).digest(outlen))}")
            lines.append(f"shake256 {h(m)} {outlen} {h(hashlib.shake_256(m).digest(outlen))}")
    for n in range(0, 101):
        for variant in range(3):
            m = det_bytes(1000 + n * 3 + variant, n)
            if variant == 1 and n:
                k = min(n, 1 + n % 4)  # leading zero bytes
                m = b"\0" * k + m[k:]
            if variant == 2:
                m = b"\xff" * n
            lines.append(f"base58 {h(m)} {b58(m) or '-'}")
            lines.append(f"base64 {h(m)} {base64.b64encode(m).decode() or '-'}")
            lines.append(f"base64url {h(m)} {base64.urlsafe_b64encode(m).decode() or '-'}")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "foundation_a_vectors.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
