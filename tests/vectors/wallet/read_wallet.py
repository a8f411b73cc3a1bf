#!/usr/bin/env python3
"""Independent reader of password-protected ".vwallet" files.

Written from the public standards only: GOST R 34.12-2015 (Magma, the
GOST 28147-89 block cipher with the parameter set of that standard) and
GOST R 34.13-2015 (output-feedback mode), CRC-32C (Castagnoli, bitwise) and
SHA3-256 from Python's hashlib. Before it reads anything it reproduces the
standards' own Magma examples.

File layout: 23-byte header (u64 signature 0x1a167bef15feea18, u32 version,
u8 type, 8 reserved bytes, u16 name length), the name, then records
{u32 type, u32 size, body}. Version 2 bodies of type 1 are an 8-byte IV and
the certificate image in Magma-OFB under SHA3-256(password); the last record
(type 2) holds the CRC-32C of header, name and the plain images, started from
0xEDB88320.

Usage:
    python3 read_wallet.py FILE PASSWORD > FILE.reader.txt

The committed wallet_v2.vwallet was written by the project's test binary:
    ZYR_WALLET_VECTOR_OUT=tests/vectors/wallet/wallet_v2.vwallet \
        build/tests/zyr_chain_wallet_tests --gtest_filter=WalletVector.WriteFileForReader
and wallet_v2.reader.txt is this script's output for it with the password
"vector password". The test WalletVector.ProjectReadsWhatTheReaderFound checks
the project against that output.
"""
import hashlib
import struct
import sys

# Substitution of GOST R 34.12-2015, section 5.1.1 (pi_0 .. pi_7).
PI = [
    [12, 4, 6, 2, 10, 5, 11, 9, 14, 8, 13, 7, 0, 3, 15, 1],
    [6, 8, 2, 3, 9, 10, 5, 12, 1, 14, 4, 7, 11, 13, 0, 15],
    [11, 3, 5, 8, 2, 15, 10, 13, 14, 1, 7, 4, 12, 9, 6, 0],
    [12, 8, 2, 1, 13, 4, 15, 6, 7, 0, 10, 5, 3, 14, 9, 11],
    [7, 15, 5, 10, 8, 1, 6, 13, 0, 9, 3, 14, 11, 4, 2, 12],
    [5, 13, 15, 6, 9, 2, 12, 10, 11, 7, 8, 1, 4, 3, 14, 0],
    [8, 14, 2, 5, 6, 9, 1, 12, 15, 4, 11, 0, 13, 10, 3, 7],
    [1, 7, 14, 13, 0, 5, 8, 3, 4, 15, 10, 6, 9, 12, 11, 2],
]
MASK32 = 0xFFFFFFFF


def t(a):
    out = 0
    for i in range(8):
        out |= PI[i][(a >> (4 * i)) & 15] << (4 * i)
    return out


def g(k, a):
    x = t((a + k) & MASK32)
    return ((x << 11) | (x >> 21)) & MASK32


def round_keys(key):
    k = [int.from_bytes(key[4 * i:4 * i + 4], "big") for i in range(8)]
    return k * 3 + k[::-1]


def magma_encrypt(key, block):
    a1 = int.from_bytes(block[:4], "big")
    a0 = int.from_bytes(block[4:], "big")
    keys = round_keys(key)
    for k in keys[:31]:
        a1, a0 = a0, g(k, a0) ^ a1
    a1 = g(keys[31], a0) ^ a1
    return a1.to_bytes(4, "big") + a0.to_bytes(4, "big")


def ofb(key, iv, data):
    """GOST R 34.13-2015 OFB with n = s = 64 bits and an m-bit register (m = len(iv))."""
    reg = bytes(iv)
    out = bytearray()
    for pos in range(0, len(data), 8):
        y = magma_encrypt(key, reg[:8])
        reg = reg[8:] + y
        chunk = data[pos:pos + 8]
        out += bytes(c ^ k for c, k in zip(chunk, y))
    return bytes(out)


def crc32c(start, data):
    reg = ~start & MASK32
    for b in data:
        reg ^= b
        for _ in range(8):
            reg = (reg >> 1) ^ (0x82F63B78 if reg & 1 else 0)
    return ~reg & MASK32


def self_check():
    key = bytes.fromhex("ffeeddccbbaa99887766554433221100f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff")
    # GOST R 34.12-2015, A.2.4: one block.
    assert magma_encrypt(key, bytes.fromhex("fedcba9876543210")).hex() == "4ee901e5c2d8ca3d"
    # GOST R 34.13-2015, A.2.3: OFB with a two-block register.
    pt = bytes.fromhex("92def06b3c130a59db54c704f8189d204a98fb2e67a8024c8912409b17b57e41")
    ct = ofb(key, bytes.fromhex("1234567890abcdef234567890abcdef1"), pt)
    assert ct.hex() == "db37e0e266903c830d46644c1f9a089ca0f83062430e327ec824efb8bd4fdb05"
    # CRC-32C check value, and the wallet's start value.
    assert crc32c(0, b"123456789") == 0xE3069283
    assert crc32c(0xEDB88320, b"abc") == 0x20E7BC28


def read(path, password):
    data = open(path, "rb").read()
    sig, version, ftype, name_len = struct.unpack_from("<QIB8xH", data, 0)
    assert sig == 0x1A167BEF15FEEA18, "not a wallet file"
    assert version == 2 and ftype == 1, "not a password wallet"
    name = data[23:23 + name_len]
    key = hashlib.sha3_256(password.encode()).digest()
    crc = crc32c(0xEDB88320, data[:23 + name_len])
    pos = 23 + name_len
    lines = ["name %s" % name.decode(), "version %d" % version]
    images = []
    stored = None
    while pos + 8 <= len(data):
        rtype, size = struct.unpack_from("<II", data, pos)
        body = data[pos + 8:pos + 8 + size]
        assert len(body) == size, "record cut"
        pos += 8 + size
        if rtype == 2:
            stored = struct.unpack_from("<I", body, 0)[0]
            break
        image = ofb(key, body[:8], body[8:])
        assert struct.unpack_from("<Q", image, 0)[0] == 0x0F300C4711E29380, "not a certificate image"
        crc = crc32c(crc, image)
        images.append(image)
    lines.append("records %d" % len(images))
    for i, image in enumerate(images):
        lines.append("image %d size %d sha3 %s" % (i, len(image), hashlib.sha3_256(image).hexdigest()))
    lines.append("crc computed %08x stored %08x" % (crc, stored if stored is not None else 0))
    return lines


if __name__ == "__main__":
    self_check()
    print("\n".join(read(sys.argv[1], sys.argv[2])))
