#!/usr/bin/env python3
"""Expected combined hash of a two-key chained multi-signature, computed once
with Python's hashlib (independent SHA3-256) for the multi-signature test."""
import hashlib

sha3 = lambda b: hashlib.sha3_256(b).digest()
data = b"multi-sign data"
desc = bytes([0x00, 0x0F, 0x00, 0x00, 0x02, 0x02, 0x00, 0x01])  # kind, counts, order 0 1
key_hashes = bytes(range(64))  # two 32-byte key hashes
print(sha3(sha3(data) + sha3(desc) + sha3(key_hashes)).hex())
