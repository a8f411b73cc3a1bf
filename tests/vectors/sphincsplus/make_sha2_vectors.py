#!/usr/bin/env python3
"""Makes SHA-256, HMAC-SHA-256 and MGF1-SHA-256 vectors with Python's hashlib/hmac.

Output: sha2_vectors.txt beside this script, one vector a line:
    sha256 <input hex> <digest hex>
    hmac   <key hex> <input hex> <mac hex>
    mgf1   <seed hex> <output length> <output hex>
An empty field is written as '-'. Run once; the output is committed.
"""
import hashlib
import hmac
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def pattern(n, mul=7, add=3):
    return bytes((i * mul + add) & 0xFF for i in range(n))


def hx(b):
    return b.hex() if b else '-'


def mgf1(seed, length):
    out = b''
    counter = 0
    while len(out) < length:
        out += hashlib.sha256(seed + counter.to_bytes(4, 'big')).digest()
        counter += 1
    return out[:length]


lines = []
# Lengths around the block and padding borders (55/56/63/64/65), several blocks.
for n in [0, 1, 3, 15, 16, 31, 32, 48, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000]:
    data = b'abc' if n == 3 else pattern(n)
    lines.append(f'sha256 {hx(data)} {hashlib.sha256(data).hexdigest()}')
# HMAC keys: the 16-byte SK.prf size, empty, exactly one block and longer than a block.
for klen in [16, 0, 32, 64, 65, 100]:
    for mlen in [0, 16, 17, 48, 64, 200]:
        key = pattern(klen, 13, 1)
        msg = pattern(mlen, 5, 9)
        lines.append(f'hmac {hx(key)} {hx(msg)} {hmac.new(key, msg, hashlib.sha256).hexdigest()}')
# MGF1: the 34-byte message digest of H_msg from a 64-byte seed, and other lengths.
for slen, olen in [(64, 34), (64, 0), (64, 32), (64, 33), (16, 100), (0, 5), (70, 64)]:
    seed = pattern(slen, 11, 2)
    lines.append(f'mgf1 {hx(seed)} {olen} {hx(mgf1(seed, olen))}')

with open(os.path.join(HERE, 'sha2_vectors.txt'), 'w') as f:
    f.write('\n'.join(lines) + '\n')
