#!/usr/bin/env python3
"""Writes the first 128 bits (normalised, truncated) of 10^q for q = -22..22, as used by
the JSON engine's decimal converter; prints C++ initialisers for the power table."""
rows = []
for q in range(-22, 23):
    if q >= 0:
        v = 10 ** q
        v <<= 128 - v.bit_length()
    else:
        d = 10 ** (-q)
        k = 0
        while (1 << k) // d < (1 << 127):
            k += 1
        v = (1 << k) // d
    assert v >> 127 == 1 and v >> 128 == 0
    rows.append((v >> 64, v & ((1 << 64) - 1)))
rows.append((0, 0))
for i, (h, l) in enumerate(rows):
    print("    {0x%016XULL, 0x%016XULL}, /* 10^%d */" % (h, l, i - 22) if i < 45 else "    {0, 0},")
