/*
 * System random source over getrandom(2), and the SHISHUA generator (the published
 * 128-bytes-per-step design over four 256-bit vectors, written here lane by lane so
 * that it gives the same output with or without vector units).
 * Four draws share one generation step: the step counter's low two bits pick the slot
 * of the 128-byte pool; slot 0 refills the pool.
 */
#include "sdk/core/zyr_rand.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace {

constexpr uint64_t s_phi[16] = {
    0x9E3779B97F4A7C15ULL, 0xF39CC0605CEDC834ULL, 0x1082276BF3A27251ULL, 0xF86C6A11D0C18E95ULL,
    0x2767F0B153D27B7FULL, 0x0347045B5BF1827FULL, 0x01886F0928403002ULL, 0xC1D64BA40F335E36ULL,
    0xF06AD7AE9717877EULL, 0x85839D6EFFBD7DC6ULL, 0x64D325D1C5371682ULL, 0xCADD0CCCFDFFBBE1ULL,
    0x626E33B8D04B4331ULL, 0xBBF73C790D94F79DULL, 0x471C4AB3ED3D82A5ULL, 0xFEC507705E4AE6E5ULL,
};

prng_state s_state;  // all zero before the first seeding
uint8_t s_pool[128];
std::atomic<uint8_t> s_step{0};

// Vector of four lanes with 32-bit part i taken from part (i + k) mod 8.
inline void s_rotate_parts(const uint64_t in[4], uint64_t out[4], unsigned k)
{
    uint32_t p[8], q[8];
    for (int i = 0; i < 4; i++) {
        p[2 * i] = (uint32_t)in[i];
        p[2 * i + 1] = (uint32_t)(in[i] >> 32);
    }
    for (unsigned i = 0; i < 8; i++)
        q[i] = p[(i + k) % 8];
    for (int i = 0; i < 4; i++)
        out[i] = (uint64_t)q[2 * i] | ((uint64_t)q[2 * i + 1] << 32);
}

// One generation step; the block it delivers (the outputs before the step) goes to block.
void s_prng_step(prng_state *st, uint8_t *block)
{
    uint64_t *s0 = st->state, *s1 = st->state + 4, *s2 = st->state + 8, *s3 = st->state + 12;
    uint64_t *o0 = st->output, *o1 = st->output + 4, *o2 = st->output + 8, *o3 = st->output + 12;
    uint64_t *c = st->counter;
    if (block)
        for (int i = 0; i < 16; i++)
            for (int b = 0; b < 8; b++)
                block[8 * i + b] = (uint8_t)(st->output[i] >> (8 * b));

    static const uint64_t increment[4] = {7, 5, 3, 1};
    for (int i = 0; i < 4; i++) {
        s1[i] += c[i];
        s3[i] += c[i];
        c[i] += increment[i];
    }
    uint64_t u0[4], u1[4], u2[4], u3[4], t0[4], t1[4], t2[4], t3[4];
    for (int i = 0; i < 4; i++) {
        u0[i] = s0[i] >> 1;
        u1[i] = s1[i] >> 3;
        u2[i] = s2[i] >> 1;
        u3[i] = s3[i] >> 3;
    }
    s_rotate_parts(s0, t0, 5);
    s_rotate_parts(s1, t1, 3);
    s_rotate_parts(s2, t2, 5);
    s_rotate_parts(s3, t3, 3);
    for (int i = 0; i < 4; i++) {
        s0[i] = t0[i] + u0[i];
        s1[i] = t1[i] + u1[i];
        s2[i] = t2[i] + u2[i];
        s3[i] = t3[i] + u3[i];
        o0[i] = u0[i] ^ t1[i];
        o1[i] = u2[i] ^ t3[i];
        o2[i] = s0[i] ^ s3[i];
        o3[i] = s2[i] ^ s1[i];
    }
}

inline bool s_is_zero(const uint256_t &a)
{
    return a.hi == 0 && a.lo == 0;
}

inline bool s_less(const uint256_t &a, const uint256_t &b)
{
    return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
}

inline uint256_t s_sub(const uint256_t &a, const uint256_t &b)
{
    uint256_t r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}

// a mod m by binary long division (m != 0).
uint256_t s_mod(const uint256_t &a, const uint256_t &m)
{
    if (s_less(a, m))
        return a;
    uint256_t r = {0, 0};
    for (int bit = 255; bit >= 0; bit--) {
        // r = (r << 1) | bit of a; r < m before the shift, so r < 2m fits only if m's top bit is
        // clear; track the bit shifted out to handle moduli of 2^255 and above.
        bool carry = (r.hi >> 127) != 0;
        r.hi = (r.hi << 1) | (r.lo >> 127);
        uint128_t abit = bit >= 128 ? (a.hi >> (bit - 128)) & 1 : (a.lo >> bit) & 1;
        r.lo = (r.lo << 1) | abit;
        if (carry || !s_less(r, m))
            r = s_sub(r, m);
    }
    return r;
}

}  // namespace

int randombytes(void *buf, uint32_t len)
{
    if (!buf && len)
        return 1;
    uint8_t *p = (uint8_t *)buf;
    size_t left = len;
    while (left) {
        ssize_t n = getrandom(p, left, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        p += n;
        left -= (size_t)n;
    }
    return 0;
}

void prng_init(prng_state *st, const uint64_t w[4])
{
    memset(st, 0, sizeof(*st));
    uint64_t *s = st->state;
    s[0] = s_phi[0] ^ w[0];
    s[1] = s_phi[1];
    s[2] = s_phi[2] ^ w[1];
    s[3] = s_phi[3];
    s[4] = s_phi[4] ^ w[2];
    s[5] = s_phi[5];
    s[6] = s_phi[6] ^ w[3];
    s[7] = s_phi[7];
    s[8] = s_phi[8] ^ w[2];
    s[9] = s_phi[9];
    s[10] = s_phi[10] ^ w[3];
    s[11] = s_phi[11];
    s[12] = s_phi[12] ^ w[0];
    s[13] = s_phi[13];
    s[14] = s_phi[14] ^ w[1];
    s[15] = s_phi[15];
    for (int round = 0; round < 13; round++) {
        s_prng_step(st, nullptr);
        for (int i = 0; i < 4; i++) {
            uint64_t o0 = st->output[i], o1 = st->output[4 + i], o2 = st->output[8 + i], o3 = st->output[12 + i];
            st->state[i] = o3;
            st->state[4 + i] = o2;
            st->state[8 + i] = o1;
            st->state[12 + i] = o0;
        }
    }
}

void zyr_pseudo_random_seed(uint256_t seed)
{
    uint8_t bytes[32];
    memcpy(bytes, &seed, 32);
    uint64_t w[4];
    for (int i = 0; i < 4; i++) {
        w[i] = 0;
        for (int b = 0; b < 8; b++)
            w[i] |= (uint64_t)bytes[8 * i + b] << (8 * b);
    }
    prng_init(&s_state, w);
    s_step.exchange(0);
}

uint256_t zyr_pseudo_random_get(uint256_t bound, uint256_t *raw)
{
    unsigned slot = s_step.fetch_add(1) % 4;
    if (slot == 0)
        s_prng_step(&s_state, s_pool);
    if (s_is_zero(bound))
        return uint256_0;
    uint256_t v;
    memcpy(&v, s_pool + 32 * slot, 32);
    if (raw)
        *raw = v;
    if (bound.hi == uint256_max.hi && bound.lo == uint256_max.lo)
        return v;
    uint256_t m = bound;
    m.lo += 1;
    if (m.lo == 0)
        m.hi += 1;
    return s_mod(v, m);
}
