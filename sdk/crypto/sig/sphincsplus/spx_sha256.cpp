// SHA-256 compression, the incremental and one-shot hashes, MGF1 and HMAC.
#include "sdk/crypto/sig/sphincsplus/spx_sha256.h"

#include <cstring>

namespace zyr_sphincsplus {

namespace {

inline uint32_t s_load_be32(const uint8_t *x)
{
    return (uint32_t(x[0]) << 24) | (uint32_t(x[1]) << 16) | (uint32_t(x[2]) << 8) | uint32_t(x[3]);
}

inline void s_store_be32(uint8_t *x, uint32_t u)
{
    x[0] = uint8_t(u >> 24); x[1] = uint8_t(u >> 16); x[2] = uint8_t(u >> 8); x[3] = uint8_t(u);
}

inline uint64_t s_load_be64(const uint8_t *x)
{
    return (uint64_t(s_load_be32(x)) << 32) | s_load_be32(x + 4);
}

inline void s_store_be64(uint8_t *x, uint64_t u)
{
    s_store_be32(x, uint32_t(u >> 32));
    s_store_be32(x + 4, uint32_t(u));
}

inline uint32_t s_rotr(uint32_t x, int c) { return (x >> c) | (x << (32 - c)); }

const uint32_t s_k[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

const uint8_t s_iv[32] = {
    0x6a, 0x09, 0xe6, 0x67, 0xbb, 0x67, 0xae, 0x85, 0x3c, 0x6e, 0xf3, 0x72, 0xa5, 0x4f, 0xf5, 0x3a,
    0x51, 0x0e, 0x52, 0x7f, 0x9b, 0x05, 0x68, 0x8c, 0x1f, 0x83, 0xd9, 0xab, 0x5b, 0xe0, 0xcd, 0x19,
};

} // namespace

size_t crypto_hashblocks_sha256(uint8_t *statebytes, const uint8_t *in, size_t inlen)
{
    uint32_t s[8];
    for (int i = 0; i < 8; i++)
        s[i] = s_load_be32(statebytes + 4 * i);
    while (inlen >= 64) {
        uint32_t w[64];
        for (int i = 0; i < 16; i++)
            w[i] = s_load_be32(in + 4 * i);
        for (int i = 16; i < 64; i++) {
            uint32_t s0 = s_rotr(w[i - 15], 7) ^ s_rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = s_rotr(w[i - 2], 17) ^ s_rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
        for (int i = 0; i < 64; i++) {
            uint32_t t1 = h + (s_rotr(e, 6) ^ s_rotr(e, 11) ^ s_rotr(e, 25)) + ((e & f) ^ (~e & g)) + s_k[i] + w[i];
            uint32_t t2 = (s_rotr(a, 2) ^ s_rotr(a, 13) ^ s_rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
        }
        s[0] += a; s[1] += b; s[2] += c; s[3] += d; s[4] += e; s[5] += f; s[6] += g; s[7] += h;
        in += 64;
        inlen -= 64;
    }
    for (int i = 0; i < 8; i++)
        s_store_be32(statebytes + 4 * i, s[i]);
    return inlen;
}

void sha256_inc_init(uint8_t *state)
{
    memcpy(state, s_iv, 32);
    memset(state + 32, 0, 8);
}

void sha256_inc_blocks(uint8_t *state, const uint8_t *in, size_t inblocks)
{
    uint64_t bytes = s_load_be64(state + 32);
    crypto_hashblocks_sha256(state, in, 64 * inblocks);
    s_store_be64(state + 32, bytes + 64 * uint64_t(inblocks));
}

void sha256_inc_finalize(uint8_t *out, uint8_t *state, const uint8_t *in, size_t inlen)
{
    uint64_t bytes = s_load_be64(state + 32) + inlen;
    size_t rest = crypto_hashblocks_sha256(state, in, inlen);
    in += inlen - rest;
    uint8_t pad[128] = {0};
    if (rest)
        memcpy(pad, in, rest);
    pad[rest] = 0x80;
    size_t padlen = rest < 56 ? 64 : 128;
    s_store_be64(pad + padlen - 8, bytes << 3);
    crypto_hashblocks_sha256(state, pad, padlen);
    memcpy(out, state, 32);
}

void sha256(uint8_t *out, const uint8_t *in, size_t inlen)
{
    uint8_t state[SPX_SHA256_STATE_BYTES];
    sha256_inc_init(state);
    sha256_inc_finalize(out, state, in, inlen);
}

void SPX_mgf1_256(uint8_t *out, unsigned long outlen, const uint8_t *in, unsigned long inlen)
{
    // The seed is hashed afresh for every counter; seeds here are short (at most 64 bytes
    // plus the counter), so a small stack buffer holds seed and counter together.
    uint8_t buf[128 + 4];
    uint8_t *inbuf = buf;
    uint8_t *heap = nullptr;
    if (inlen + 4 > sizeof(buf)) {
        heap = new uint8_t[inlen + 4];
        inbuf = heap;
    }
    if (inlen)
        memcpy(inbuf, in, inlen);
    uint8_t digest[32];
    for (uint32_t counter = 0; outlen > 0; counter++) {
        s_store_be32(inbuf + inlen, counter);
        size_t take = outlen < 32 ? outlen : 32;
        if (take == 32) {
            sha256(out, inbuf, inlen + 4);
        } else {
            sha256(digest, inbuf, inlen + 4);
            memcpy(out, digest, take);
        }
        out += take;
        outlen -= take;
    }
    delete[] heap;
}

void SPX_hmac_sha256(uint8_t out[32], const uint8_t *key, size_t keylen,
                     const uint8_t *in1, size_t in1len, const uint8_t *in2, size_t in2len)
{
    uint8_t pad[64] = {0};
    if (keylen > 64)
        sha256(pad, key, keylen); // a long key is replaced by its digest, as HMAC defines
    else if (keylen)
        memcpy(pad, key, keylen);
    uint8_t state[SPX_SHA256_STATE_BYTES];
    uint8_t block[64];

    // Inner hash over ipad || in1 || in2, streamed so the message never needs copying.
    for (int i = 0; i < 64; i++)
        block[i] = pad[i] ^ 0x36;
    sha256_inc_init(state);
    sha256_inc_blocks(state, block, 1);
    size_t fill = 0;
    const uint8_t *parts[2] = {in1, in2};
    size_t lens[2] = {in1len, in2len};
    for (int p = 0; p < 2; p++) {
        const uint8_t *src = parts[p];
        size_t len = lens[p];
        if (fill && len) {
            size_t take = 64 - fill < len ? 64 - fill : len;
            memcpy(block + fill, src, take);
            fill += take; src += take; len -= take;
            if (fill == 64) {
                sha256_inc_blocks(state, block, 1);
                fill = 0;
            }
        }
        if (len >= 64) {
            size_t whole = len / 64;
            sha256_inc_blocks(state, src, whole);
            src += 64 * whole; len -= 64 * whole;
        }
        if (len) {
            memcpy(block + fill, src, len);
            fill += len;
        }
    }
    uint8_t inner[32];
    sha256_inc_finalize(inner, state, block, fill);

    uint8_t outer[64 + 32];
    for (int i = 0; i < 64; i++)
        outer[i] = pad[i] ^ 0x5c;
    memcpy(outer + 64, inner, 32);
    sha256(out, outer, sizeof(outer));
}

}  // namespace zyr_sphincsplus
