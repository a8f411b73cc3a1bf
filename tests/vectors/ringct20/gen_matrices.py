#!/usr/bin/env python3
"""Check values for the RingCT 2.0 public matrices, made with hashlib's SHAKE128:
matrix X of kind NAME takes, in order, the 16-bit little-endian values of
SHAKE128("Vorteline RingCT20 X_bpoly_NAME") masked to 14 bits that are below
12289. Prints the first eight coefficients of A and H of MINSEC, and the last
three coefficients and the sum of all of H of MAXSEC (14 polynomials of 512)."""
import hashlib


def coeffs(matrix, name, count):
    out = hashlib.shake_128(("Vorteline RingCT20 %s_bpoly_%s" % (matrix, name)).encode()).digest(4 * count + 4096)
    vals, i = [], 0
    while len(vals) < count:
        v = (out[i] | out[i + 1] << 8) & 0x3FFF
        i += 2
        if v < 12289:
            vals.append(v)
    return vals


if __name__ == "__main__":
    print("A MINSEC", coeffs("A", "MINSEC", 8))
    print("H MINSEC", coeffs("H", "MINSEC", 8))
    h = coeffs("H", "MAXSEC", 14 * 512)
    print("H MAXSEC last", h[-3:], "sum", sum(h))
