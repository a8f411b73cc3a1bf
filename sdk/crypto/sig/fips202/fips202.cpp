/*
 * FIPS 202 sponge over a caller-owned 25-lane state. State byte k is byte
 * (k mod 8), least significant first, of lane k / 8; loads and stores go a lane at a
 * time on little-endian hosts and byte by byte elsewhere, with the same result.
 *
 * Absorbing leaves the padded last block XOR-ed in but not yet permuted;
 * squeezing permutes first and then copies, so squeezing can continue block
 * by block over several calls.
 */
#include "sdk/crypto/sig/fips202/fips202.h"

#include <cstring>

namespace zyr_fips202 {

namespace {

constexpr uint8_t c_domain_shake = 0x1F;
constexpr uint8_t c_domain_cshake = 0x04;
constexpr uint8_t c_domain_sha3 = 0x06;

// Whole lanes at a time where the host is little-endian (a lane's bytes are then its memory
// order), byte by byte for the rest and elsewhere.
void s_xor_bytes(uint64_t *s, const uint8_t *in, size_t len)
{
    size_t i = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; i + 8 <= len; i += 8) {
        uint64_t lane;
        std::memcpy(&lane, in + i, 8);
        s[i / 8] ^= lane;
    }
#endif
    for (; i < len; i++)
        s[i / 8] ^= (uint64_t)in[i] << (8 * (i % 8));
}

void s_store_bytes(uint8_t *out, const uint64_t *s, size_t len)
{
    size_t i = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; i + 8 <= len; i += 8)
        std::memcpy(out + i, &s[i / 8], 8);
#endif
    for (; i < len; i++)
        out[i] = (uint8_t)(s[i / 8] >> (8 * (i % 8)));
}

void s_absorb(uint64_t *s, unsigned rate, const uint8_t *in, uint64_t inlen, uint8_t domain)
{
    while (inlen >= rate) {
        s_xor_bytes(s, in, rate);
        KeccakF1600_StatePermute(s);
        in += rate;
        inlen -= rate;
    }
    uint8_t block[200] = {0};
    if (inlen)
        std::memcpy(block, in, (size_t)inlen);
    block[inlen] = domain;
    block[rate - 1] |= 0x80;
    s_xor_bytes(s, block, rate);
}

void s_squeezeblocks(uint8_t *out, uint64_t nblocks, uint64_t *s, unsigned rate)
{
    while (nblocks--) {
        KeccakF1600_StatePermute(s);
        s_store_bytes(out, s, rate);
        out += rate;
    }
}

// Whole blocks straight into out, then one more permutation for the tail.
void s_squeeze(uint8_t *out, uint64_t outlen, uint64_t *s, unsigned rate)
{
    uint64_t nblocks = outlen / rate;
    s_squeezeblocks(out, nblocks, s, rate);
    uint64_t rest = outlen - nblocks * rate;
    if (rest) {
        KeccakF1600_StatePermute(s);
        s_store_bytes(out + nblocks * rate, s, (size_t)rest);
    }
}

void s_shake(uint8_t *out, uint64_t outlen, const uint8_t *in, uint64_t inlen, unsigned rate)
{
    uint64_t s[25] = {0};
    s_absorb(s, rate, in, inlen, c_domain_shake);
    s_squeeze(out, outlen, s, rate);
}

// SP 800-185 with N empty and S of 16 bits: the bytepad block is
// left_encode(rate) || left_encode(0) || left_encode(16) || S, zero-filled.
void s_cshake(uint8_t *out, uint64_t outlen, uint16_t cstm, const uint8_t *in, uint64_t inlen,
              unsigned rate)
{
    uint64_t s[25] = {0};
    const uint8_t prefix[8] = {0x01, (uint8_t)rate, 0x01, 0x00, 0x01, 0x10,
                               (uint8_t)(cstm & 0xFF), (uint8_t)(cstm >> 8)};
    s_xor_bytes(s, prefix, sizeof(prefix));
    KeccakF1600_StatePermute(s);
    s_absorb(s, rate, in, inlen, c_domain_cshake);
    s_squeeze(out, outlen, s, rate);
}

// Four streams: the same steps as s_absorb and s_squeezeblocks, lane by lane.
void s_absorb_x4(uint64_t *s, unsigned rate, const uint8_t *const in[4], uint64_t inlen, uint8_t domain)
{
    uint64_t off = 0;
    uint64_t one[25];
    while (inlen - off >= rate) {
        for (unsigned j = 0; j < 4; j++) {
            std::memset(one, 0, sizeof(one));
            s_xor_bytes(one, in[j] + off, rate);
            for (unsigned i = 0; i < rate / 8; i++)
                s[4 * i + j] ^= one[i];
        }
        zyr_keccak_f1600_x4_permute(s);
        off += rate;
    }
    for (unsigned j = 0; j < 4; j++) {
        uint8_t block[200] = {0};
        if (inlen - off)
            std::memcpy(block, in[j] + off, (size_t)(inlen - off));
        block[inlen - off] = domain;
        block[rate - 1] |= 0x80;
        std::memset(one, 0, sizeof(one));
        s_xor_bytes(one, block, rate);
        for (unsigned i = 0; i < rate / 8; i++)
            s[4 * i + j] ^= one[i];
    }
}

void s_squeezeblocks_x4(uint8_t *const out[4], uint64_t nblocks, uint64_t *s, unsigned rate)
{
    for (uint64_t b = 0; b < nblocks; b++) {
        zyr_keccak_f1600_x4_permute(s);
        for (unsigned j = 0; j < 4; j++) {
            uint64_t one[25];
            for (unsigned i = 0; i < rate / 8; i++)
                one[i] = s[4 * i + j];
            s_store_bytes(out[j] + b * rate, one, rate);
        }
    }
}

} // namespace

void shake128x4_absorb(uint64_t *s, const uint8_t *const in[4], uint32_t inlen)
{
    s_absorb_x4(s, SHAKE128_RATE, in, inlen, c_domain_shake);
}

void shake256x4_absorb(uint64_t *s, const uint8_t *const in[4], uint32_t inlen)
{
    s_absorb_x4(s, SHAKE256_RATE, in, inlen, c_domain_shake);
}

void shake128x4_squeezeblocks(uint8_t *const out[4], uint64_t nblocks, uint64_t *s)
{
    s_squeezeblocks_x4(out, nblocks, s, SHAKE128_RATE);
}

void shake256x4_squeezeblocks(uint8_t *const out[4], uint64_t nblocks, uint64_t *s)
{
    s_squeezeblocks_x4(out, nblocks, s, SHAKE256_RATE);
}

void shakex4_state_of(uint64_t one[25], const uint64_t *s, unsigned j)
{
    for (unsigned i = 0; i < 25; i++)
        one[i] = s[4 * i + j];
}

void sha3_512(uint8_t *out, const uint8_t *in, uint32_t inlen)
{
    uint64_t s[25] = {0};
    s_absorb(s, SHA3_512_RATE, in, inlen, c_domain_sha3);
    KeccakF1600_StatePermute(s);
    s_store_bytes(out, s, 64);
}

void shake128(uint8_t *out, uint64_t outlen, const uint8_t *in, uint64_t inlen)
{
    s_shake(out, outlen, in, inlen, SHAKE128_RATE);
}

void shake256(uint8_t *out, uint64_t outlen, const uint8_t *in, uint64_t inlen)
{
    s_shake(out, outlen, in, inlen, SHAKE256_RATE);
}

void shake128_absorb(uint64_t *s, const uint8_t *in, uint32_t inlen)
{
    s_absorb(s, SHAKE128_RATE, in, inlen, c_domain_shake);
}

void shake256_absorb(uint64_t *s, const uint8_t *in, uint32_t inlen)
{
    s_absorb(s, SHAKE256_RATE, in, inlen, c_domain_shake);
}

void shake128_squeezeblocks(uint8_t *out, uint64_t nblocks, uint64_t *s)
{
    s_squeezeblocks(out, nblocks, s, SHAKE128_RATE);
}

void shake256_squeezeblocks(uint8_t *out, uint64_t nblocks, uint64_t *s)
{
    s_squeezeblocks(out, nblocks, s, SHAKE256_RATE);
}

void cshake128_simple(uint8_t *out, uint64_t outlen, uint16_t cstm, const uint8_t *in, uint64_t inlen)
{
    s_cshake(out, outlen, cstm, in, inlen, SHAKE128_RATE);
}

void cshake256_simple(uint8_t *out, uint64_t outlen, uint16_t cstm, const uint8_t *in, uint64_t inlen)
{
    s_cshake(out, outlen, cstm, in, inlen, SHAKE256_RATE);
}


}  // namespace zyr_fips202
