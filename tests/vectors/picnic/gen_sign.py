#!/usr/bin/env python3
"""Independent Picnic signatures for the tests (the first-version scheme: ZKB++ over
LowMC-128 with 10 S-boxes and 20 rounds, the Fiat-Shamir and the Unruh transform),
written from the scheme's description with hashlib's SHAKE128 and the LowMC model of
gen_lowmc.py. For one fixed secret key, plaintext and message it prints a C++ include
with the public ciphertext, the challenge bytes and SHA3-256 of the whole serialised
signature of sets 1 and 2, and the first repetition's fields in the clear. Signing is
deterministic (its seeds come from the key, message and public key), so these bytes are
what every implementation must produce. Takes a minute or two; run once, commit the output:
    python3 gen_sign.py > ../../sdk/crypto/picnic_sign_vectors.inc  (tests/sdk/crypto)"""
import hashlib

from gen_lowmc import instance, mul

N = 128
SB = N // 8          # state bytes = seed bytes
ROUNDS = 20
T = 219
DIGEST = 32
AND_BYTES = (3 * 10 * ROUNDS + 7) // 8
G_BYTES = SB + AND_BYTES
G_INPUT_BYTES = G_BYTES + SB
CHALLENGE_BYTES = (2 * T + 7) // 8

SECRET = b"Pravon-picnic-k1"
PLAIN = b"Dunmoor plaintxt"
MESSAGE = b"Dunmoor: 1.5 ZORB to Pravon, fee 0.01"

L, C, K = instance(N, ROUNDS)


def shake(prefix, *parts, out):
    h = hashlib.shake_128()
    if prefix is not None:
        h.update(bytes([prefix]))
    for p in parts:
        h.update(p)
    return h.digest(out)


def u16(v):
    return v.to_bytes(2, "little")


def i2b(v, nbytes):
    return v.to_bytes(nbytes, "big")


def b2i(b):
    return int.from_bytes(b, "big")


def lowmc(key, plain):
    state = plain ^ mul(K[0], key)
    for r in range(1, ROUNDS + 1):
        state = sbox(state)
        state = mul(L[r - 1], state)
        state ^= C[r - 1]
        state ^= mul(K[r], key)
    return state


def bit(x, k, n=N):
    # bit k counts from the most significant end
    return (x >> (n - 1 - k)) & 1


def put(x, k, v, n=N):
    m = 1 << (n - 1 - k)
    return (x | m) if v else (x & ~m)


def sbox(s):
    for b in range(10):
        a, bb, c = bit(s, 3 * b + 2), bit(s, 3 * b + 1), bit(s, 3 * b)
        s = put(s, 3 * b + 2, a ^ (bb & c))
        s = put(s, 3 * b + 1, a ^ bb ^ (a & c))
        s = put(s, 3 * b, a ^ bb ^ c ^ (a & bb))
    return s


def tape(seed, length):
    d = shake(2, seed, out=DIGEST)
    return shake(None, d, u16(length), out=length)


def tape_bit(t, pos):
    return (t[pos // 8] >> (7 - pos % 8)) & 1


def set_bit(buf, pos, v):
    if v:
        buf[pos // 8] |= 1 << (7 - pos % 8)


class Views:
    """The three parties' simulation of one repetition."""

    def __init__(self, inputs, tapes):
        self.inputs = inputs            # key shares as ints
        self.tapes = tapes              # random tapes (and_bytes each)
        self.comm = [bytearray(AND_BYTES) for _ in range(3)]
        self.pos = 0

    def AND(self, x, y):
        r = [tape_bit(self.tapes[j], self.pos) for j in range(3)]
        out = []
        for j in range(3):
            k = (j + 1) % 3
            v = (x[j] & y[k]) ^ (x[k] & y[j]) ^ (x[j] & y[j]) ^ r[j] ^ r[k]
            set_bit(self.comm[j], self.pos, v)
            out.append(v)
        self.pos += 1
        return out

    def substitution(self, st):
        for b in range(10):
            a = [bit(st[j], 3 * b + 2) for j in range(3)]
            bb = [bit(st[j], 3 * b + 1) for j in range(3)]
            c = [bit(st[j], 3 * b) for j in range(3)]
            ab = self.AND(a, bb)
            bc = self.AND(bb, c)
            ca = self.AND(c, a)
            for j in range(3):
                s = st[j]
                s = put(s, 3 * b + 2, a[j] ^ bc[j])
                s = put(s, 3 * b + 1, a[j] ^ bb[j] ^ ca[j])
                s = put(s, 3 * b, a[j] ^ bb[j] ^ c[j] ^ ab[j])
                st[j] = s

    def run(self, plain):
        k = self.inputs
        st = [plain ^ mul(K[0], k[0]), mul(K[0], k[1]), mul(K[0], k[2])]
        for r in range(1, ROUNDS + 1):
            rk = [mul(K[r], k[j]) for j in range(3)]
            self.substitution(st)
            st = [mul(L[r - 1], st[j]) for j in range(3)]
            st[0] ^= C[r - 1]
            st = [st[j] ^ rk[j] for j in range(3)]
        self.outputs = st
        return st


def commit(seed, inp, comm, out):
    d = shake(4, seed, out=DIGEST)
    return shake(0, d, i2b(inp, SB), bytes(comm), i2b(out, SB), out=DIGEST)


def g_value(party, seed, inp, comm):
    length = SB + AND_BYTES + (SB if party == 2 else 0)
    d = shake(5, seed, out=DIGEST)
    parts = [d] + ([i2b(inp, SB)] if party == 2 else []) + [bytes(comm), u16(length)]
    return shake(None, *parts, out=length)


def challenges(outputs, commitments, gs, circuit_out, plain, message):
    h = hashlib.shake_128()
    h.update(bytes([1]))
    for rep in outputs:
        for o in rep:
            h.update(i2b(o, SB))
    for rep in commitments:
        for c in rep:
            h.update(c)
    for rep in gs or []:
        for g in rep:
            h.update(g)
    h.update(i2b(circuit_out, SB))
    h.update(i2b(plain, SB))
    h.update(message)
    digest = h.digest(DIGEST)
    found = []
    while True:
        for byte in digest:
            for shift in (6, 4, 2, 0):
                v = (byte >> shift) & 3
                if v < 3:
                    found.append(v)
                    if len(found) == T:
                        return found
        digest = shake(1, digest, out=DIGEST)


def challenge_bytes(es):
    out = bytearray(CHALLENGE_BYTES)
    for i, e in enumerate(es):
        set_bit(out, 2 * i, e & 1)
        set_bit(out, 2 * i + 1, e >> 1)
    return bytes(out)


def sign(secret, plain, cipher, message, unruh):
    seeds = shake(None, secret, message, cipher, plain, u16(N), out=3 * T * SB)
    seed = lambda i, j: seeds[(3 * i + j) * SB:(3 * i + j + 1) * SB]
    sk, pt = b2i(secret), b2i(plain)
    reps = []
    for i in range(T):
        t0 = tape(seed(i, 0), SB + AND_BYTES)
        t1 = tape(seed(i, 1), SB + AND_BYTES)
        t2 = tape(seed(i, 2), AND_BYTES)
        in0, in1 = b2i(t0[:SB]), b2i(t1[:SB])
        v = Views([in0, in1, in0 ^ in1 ^ sk], [t0[SB:], t1[SB:], t2])
        v.run(pt)
        v.commitments = [commit(seed(i, j), v.inputs[j], v.comm[j], v.outputs[j]) for j in range(3)]
        v.gs = [g_value(j, seed(i, j), v.inputs[j], v.comm[j]) for j in range(3)] if unruh else None
        reps.append(v)
    circuit_out = reps[0].outputs[0] ^ reps[0].outputs[1] ^ reps[0].outputs[2]
    assert circuit_out == b2i(cipher)
    es = challenges([r.outputs for r in reps], [r.commitments for r in reps],
                    [r.gs for r in reps] if unruh else None, circuit_out, pt, message)
    sig = bytearray(challenge_bytes(es))
    fields0 = None
    for i, (e, v) in enumerate(zip(es, reps)):
        s1, s2 = {0: (0, 1), 1: (1, 2), 2: (2, 0)}[e]
        fields = [v.commitments[(e + 2) % 3]]
        if unruh:
            fields.append(v.gs[(e + 2) % 3])
        fields += [bytes(v.comm[(e + 1) % 3]), seed(i, s1), seed(i, s2)]
        if e != 0:
            fields.append(i2b(v.inputs[2], SB))
        if i == 0:
            fields0 = fields
        for f in fields:
            sig += f
    return es, bytes(sig), fields0


def c_bytes(name, b):
    return "static const char %s[] = \"%s\";" % (name, b.hex())


def main():
    cipher = i2b(lowmc(b2i(SECRET), b2i(PLAIN)), SB)
    print("// Generated by tests/vectors/picnic/gen_sign.py; do not edit.")
    print('static const char s_sign_secret[] = "%s";' % SECRET.decode())
    print('static const char s_sign_plain[] = "%s";' % PLAIN.decode())
    print('static const char s_sign_message[] = "%s";' % MESSAGE.decode())
    print(c_bytes("s_sign_cipher", cipher))
    for set_no, unruh in ((1, False), (2, True)):
        es, sig, fields0 = sign(SECRET, PLAIN, cipher, MESSAGE, unruh)
        print("// set %d: %d bytes, %d challenges of 0" % (set_no, len(sig), es.count(0)))
        print("static const size_t s_sign_%d_size = %d;" % (set_no, len(sig)))
        print(c_bytes("s_sign_%d_challenge" % set_no, sig[:CHALLENGE_BYTES]))
        print(c_bytes("s_sign_%d_first_proof" % set_no, b"".join(fields0)))
        print('static const char s_sign_%d_sha3[] = "%s";' % (set_no, hashlib.sha3_256(sig).hexdigest()))


if __name__ == "__main__":
    main()
