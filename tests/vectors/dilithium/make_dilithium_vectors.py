#!/usr/bin/env python3
"""Second, independent model of the wallet's Dilithium (2017 submission form) in plain
Python over hashlib's SHA3-256/SHAKE: key pairs from a caller seed and signed messages,
computed with schoolbook products instead of the NTT. The expanded matrix is taken as
the transform of the actual matrix (the scheme never transforms it), so the model maps
it back by interpolation at the transform's evaluation points, which it finds by
transforming X with the plain Cooley-Tukey butterflies (root 1753). The C++ tests compare their
bytes with the output, dilithium_vectors.txt (one line per kind):
    kind <k> seed <hex> msg <hex> pk <hex> sk <hex> sm <hex>
Run once; the output is committed.
"""
import hashlib
import os

HERE = os.path.dirname(os.path.abspath(__file__))
Q = 8380417
N = 256
D = 14
GAMMA1 = (Q - 1) // 16
GAMMA2 = (Q - 1) // 32
ALPHA = 2 * GAMMA2
# kind: (K, L, ETA, BETA, OMEGA)
PARAMS = {0: (3, 2, 7, 375, 64), 1: (4, 3, 6, 325, 80), 2: (5, 4, 5, 275, 96), 3: (6, 5, 3, 175, 120)}


def shake128(data, n):
    return hashlib.shake_128(data).digest(n)


def shake256(data, n):
    return hashlib.shake_256(data).digest(n)


def mul(a, b):
    """Product in Z_Q[X]/(X^256 + 1) of integer coefficient lists."""
    r = [0] * (2 * N)
    for i, ai in enumerate(a):
        if ai == 0:
            continue
        for j, bj in enumerate(b):
            r[i + j] += ai * bj
    return [(r[i] - r[i + N]) % Q for i in range(N)]


def brv8(i):
    return int('{:08b}'.format(i)[::-1], 2)


def ntt(a):
    """Cooley-Tukey, natural order in, bit-reversed order out, zeta_k = 1753^brv8(k)."""
    a = list(a)
    k = 1
    length = 128
    while length >= 1:
        for start in range(0, N, 2 * length):
            zeta = pow(1753, brv8(k), Q)
            k += 1
            for j in range(start, start + length):
                t = zeta * a[j + length] % Q
                a[j + length] = (a[j] - t) % Q
                a[j] = (a[j] + t) % Q
        length //= 2
    return a


# a_hat[i] = a(r_i): the evaluation points are the transform of X.
POINTS = ntt([0, 1] + [0] * (N - 2))
assert len(set(POINTS)) == N and all(pow(r, N, Q) == Q - 1 for r in POINTS)
INV_N = pow(N, Q - 2, Q)
INV_POWERS = [[pow(r, Q - 1 - j, Q) if j else 1 for j in range(N)] for r in POINTS]


def intt(a_hat):
    """Interpolation: a_j = (1/256) * sum_i a_hat[i] * r_i^-j."""
    return [INV_N * sum(a_hat[i] * INV_POWERS[i][j] for i in range(N)) % Q for j in range(N)]


def centred(x):
    x %= Q
    return x - Q if x > (Q - 1) // 2 else x


def expand_a(rho, K, L):
    A = []
    for i in range(K):
        row = []
        for j in range(L):
            seed = rho + bytes([i + 16 * j])
            n = 840
            while True:
                buf = shake128(seed, n)
                coeffs = []
                for p in range(0, n - 2, 3):
                    t = (buf[p] | buf[p + 1] << 8 | buf[p + 2] << 16) & 0x7FFFFF
                    if t < Q:
                        coeffs.append(t)
                    if len(coeffs) == N:
                        break
                if len(coeffs) == N:
                    break
                n += 168
            row.append(intt(coeffs))
        A.append(row)
    return A


def sample_eta(seed, nonce, eta):
    """3-bit fields (bits 0-2 and 5-7 of each byte) for every ETA."""
    n = 272
    while True:
        buf = shake256(seed + bytes([nonce]), n)
        out = []
        for b in buf:
            for t in (b & 7, b >> 5):
                if t <= 2 * eta and len(out) < N:
                    out.append(eta - t)
            if len(out) == N:
                return out
        n += 136


def sample_y(seed80, nonce):
    n = 680
    while True:
        buf = shake256(seed80 + nonce.to_bytes(2, 'little'), n)
        out = []
        # 5-byte groups; in each extra 136-byte block only 27 groups are read.
        groups = [buf[p:p + 5] for p in range(0, 680, 5)]
        for extra in range((n - 680) // 136):
            base = 680 + 136 * extra
            groups += [buf[base + p:base + p + 5] for p in range(0, 135, 5)]
        for g in groups:
            t0 = (g[0] | g[1] << 8 | g[2] << 16) & 0xFFFFF
            t1 = (g[2] >> 4) | g[3] << 4 | g[4] << 12
            for t in (t0, t1):
                if t <= 2 * GAMMA1 - 2 and len(out) < N:
                    out.append(GAMMA1 - 1 - t)
            if len(out) == N:
                return out
        n += 136


def pack(vals, w):
    acc = 0
    for i, v in enumerate(vals):
        assert 0 <= v < (1 << w)
        acc |= v << (w * i)
    return acc.to_bytes(N * w // 8, 'little')


def power2round(a):
    r0 = a % (1 << D)
    if r0 > (1 << (D - 1)):
        r0 -= 1 << D
    return (a - r0) >> D, r0


def decompose(a):
    r0 = a % ALPHA
    if r0 > ALPHA // 2:
        r0 -= ALPHA
    if a - r0 == Q - 1:
        return 0, r0 - 1
    return (a - r0) // ALPHA, r0


def challenge(mu, w1):
    data = mu + b''.join(pack(p, 4) for p in w1)
    n = 136
    buf = shake256(data, n)
    signs = int.from_bytes(buf[:8], 'little')
    pos = 8
    c = [0] * N
    for i in range(196, 256):
        while True:
            if pos >= n:
                n += 136
                buf = shake256(data, n)
            b = buf[pos]
            pos += 1
            if b <= i:
                break
        c[i] = c[b]
        c[b] = -1 if signs & 1 else 1
        signs >>= 1
    return c


def keypair(kind, seed):
    K, L, ETA, _, _ = PARAMS[kind]
    s = hashlib.sha3_256(seed).digest()
    sb = shake256(s, 96)
    rho, rhoprime, key = sb[:32], sb[32:64], sb[64:]
    A = expand_a(rho, K, L)
    s1 = [sample_eta(rhoprime, j, ETA) for j in range(L)]
    s2 = [sample_eta(rhoprime, L + i, ETA) for i in range(K)]
    t = []
    for i in range(K):
        acc = [0] * N
        for j in range(L):
            acc = [(x + y) % Q for x, y in zip(acc, mul(A[i][j], s1[j]))]
        t.append([(x + y) % Q for x, y in zip(acc, s2[i])])
    t1 = [[power2round(x)[0] for x in p] for p in t]
    t0 = [[power2round(x)[1] for x in p] for p in t]
    pk = rho + b''.join(pack(p, 9) for p in t1)
    tr = shake256(pk, 48)
    ew = 3 if ETA <= 3 else 4
    sk = rho + key + tr
    sk += b''.join(pack([ETA - x for x in p], ew) for p in s1 + s2)
    sk += b''.join(pack([8192 - x for x in p], 14) for p in t0)
    secret = dict(A=A, s1=s1, s2=s2, t0=t0, key=key, tr=tr)
    return pk, sk, secret


def sign(kind, secret, msg):
    K, L, ETA, BETA, OMEGA = PARAMS[kind]
    A, s1, s2, t0 = secret['A'], secret['s1'], secret['s2'], secret['t0']
    mu = shake256(secret['tr'] + msg, 48)
    nonce = 0
    while True:
        y = [sample_y(secret['key'] + mu, (nonce + j) % 65536) for j in range(L)]
        nonce += L
        w = []
        for i in range(K):
            acc = [0] * N
            for j in range(L):
                acc = [(a + b) % Q for a, b in zip(acc, mul(A[i][j], y[j]))]
            w.append(acc)
        w1 = [[decompose(x)[0] for x in p] for p in w]
        c = challenge(mu, w1)
        z = [[centred(a + b) for a, b in zip(y[j], mul(c, s1[j]))] for j in range(L)]
        if any(abs(x) >= GAMMA1 - BETA for p in z for x in p):
            continue
        wcs2 = [[(a - b) % Q for a, b in zip(w[i], mul(c, s2[i]))] for i in range(K)]
        dec = [[decompose(x) for x in p] for p in wcs2]
        if any(abs(r0) >= GAMMA2 - BETA for p in dec for _, r0 in p):
            continue
        if any(dec[i][k][0] != w1[i][k] for i in range(K) for k in range(N)):
            continue
        ct0 = [[centred(x) for x in mul(c, t0[i])] for i in range(K)]
        if any(abs(x) >= GAMMA2 for p in ct0 for x in p):
            continue
        h = [[1 if decompose(a)[0] != decompose((a + b) % Q)[0] else 0 for a, b in zip(wcs2[i], ct0[i])]
             for i in range(K)]
        if sum(map(sum, h)) > OMEGA:
            continue
        break
    out = b''.join(pack([GAMMA1 - 1 - x for x in p], 20) for p in z)
    positions, counts = [], []
    for p in h:
        positions += [k for k in range(N) if p[k]]
        counts.append(len(positions))
    out += bytes(positions + [0] * (OMEGA - len(positions))) + bytes(counts)
    bitmap = bytearray(32)
    signs, m = 0, 0
    for k in range(N):
        if c[k]:
            bitmap[k // 8] |= 1 << (k % 8)
            if c[k] == -1:
                signs |= 1 << m
            m += 1
    out += bytes(bitmap) + signs.to_bytes(8, 'little')
    return out + msg


lines = []
for kind in range(4):
    seed = ('dilithium model seed %d' % kind).encode()
    msg = bytes((7 * i + kind) & 0xFF for i in range(32))
    pk, sk, secret = keypair(kind, seed)
    sm = sign(kind, secret, msg)
    lines.append(f'kind {kind} seed {seed.hex()} msg {msg.hex()} pk {pk.hex()} sk {sk.hex()} sm {sm.hex()}')
    print('kind', kind, len(pk), len(sk), len(sm))
with open(os.path.join(HERE, 'dilithium_vectors.txt'), 'w') as f:
    f.write('\n'.join(lines) + '\n')
