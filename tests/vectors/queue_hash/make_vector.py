#!/usr/bin/env python3
"""Queue-hash vector: SHA3-256 of a text's UTF-16 little-endian bytes, "0x" + upper-case hex.

Run once; the printed value is committed in tests/app/commands/transaction_queue_test.cpp.
"""
import hashlib

text = "abcdefgh"
print("0x" + hashlib.sha3_256(text.encode("utf-16-le")).hexdigest().upper())
