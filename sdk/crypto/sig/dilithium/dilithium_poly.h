// Polynomial layer of Dilithium (2017 submission): arithmetic modulo Q = 8380417 in
// Z_Q[X]/(X^256 + 1) with an NTT and Montgomery reduction, rounding and hints, the
// norm test, the three samplers and the bit encodings of keys and signatures.
// Coefficients are reduced lazily; each routine states the range it takes and gives.
// Pure functions on caller-owned data: safe from any number of threads.
#pragma once

#include <cstdint>

#define DILITHIUM_N 256
#define DILITHIUM_Q 8380417u
#define DILITHIUM_QINV 4236238847u // -Q^-1 mod 2^32
#define DILITHIUM_D 14
#define DILITHIUM_GAMMA1 ((DILITHIUM_Q - 1) / 16)
#define DILITHIUM_GAMMA2 ((DILITHIUM_Q - 1) / 32)
#define DILITHIUM_ALPHA (2 * DILITHIUM_GAMMA2)
#define DILITHIUM_SEEDBYTES 32
#define DILITHIUM_CRHBYTES 48
#define DILITHIUM_L_MAX 5
#define DILITHIUM_K_MAX 6
#define DILITHIUM_POLT1_PACKED 288
#define DILITHIUM_POLT0_PACKED 448
#define DILITHIUM_POLZ_PACKED 640
#define DILITHIUM_POLW1_PACKED 128
#define DILITHIUM_UNIFORM_BYTES 840 // 5 SHAKE128 blocks for one matrix entry

// One row of the parameter table: eighteen u32 fields in this order.
typedef struct dilithium_param_set {
    uint32_t kind;
    uint32_t k;
    uint32_t l;
    uint32_t eta;
    uint32_t eta_bits;
    uint32_t beta;
    uint32_t omega;
    uint32_t poly_packed_bytes;
    uint32_t t1_packed_bytes;
    uint32_t t0_packed_bytes;
    uint32_t eta_packed_bytes;
    uint32_t z_packed_bytes;
    uint32_t w1_packed_bytes;
    uint32_t veck_packed_bytes;
    uint32_t vecl_packed_bytes;
    uint32_t public_key_bytes;
    uint32_t secret_key_bytes;
    uint32_t signature_bytes;
} dilithium_param_set_t;

typedef struct dilithium_poly {
    uint32_t coeffs[DILITHIUM_N];
} dilithium_poly_t;

typedef struct dilithium_polyvecl {
    dilithium_poly_t vec[DILITHIUM_L_MAX];
} dilithium_polyvecl_t;

typedef struct dilithium_polyveck {
    dilithium_poly_t vec[DILITHIUM_K_MAX];
} dilithium_polyveck_t;

// ---- single values (inline: no symbol of their own) ----

// a < 2^32 * Q; result a * 2^-32 mod Q, below 2Q.
static inline uint32_t montgomery_reduce(uint64_t a)
{
    uint64_t t = (a * DILITHIUM_QINV) & 0xFFFFFFFFull;
    return uint32_t((a + t * DILITHIUM_Q) >> 32);
}

// Any 32-bit a; result congruent to a, at most 12574208. Uses 2^23 = 2^13 - 1 mod Q.
static inline uint32_t reduce32(uint32_t a)
{
    uint32_t t = a & 0x7FFFFF;
    a >>= 23;
    return t + (a << 13) - a;
}

// a < 2Q; result canonical.
static inline uint32_t csubq(uint32_t a)
{
    a -= DILITHIUM_Q;
    a += uint32_t(int32_t(a) >> 31) & DILITHIUM_Q;
    return a;
}

static inline uint32_t freeze(uint32_t a) { return csubq(reduce32(a)); }

// Canonical a: returns a1, stores Q + r0 with r0 in [-8191, 8192].
static inline uint32_t power2round(uint32_t a, uint32_t *a0)
{
    int32_t t = int32_t(a & ((1u << DILITHIUM_D) - 1));
    t -= (1 << (DILITHIUM_D - 1)) + 1;
    t += (t >> 31) & (1 << DILITHIUM_D);
    t -= (1 << (DILITHIUM_D - 1)) - 1;
    *a0 = uint32_t(int32_t(DILITHIUM_Q) + t);
    return uint32_t(int32_t(a) - t) >> DILITHIUM_D;
}

// Canonical a: returns a1 in 0..15, stores Q + r0 with r0 the centred remainder mod ALPHA;
// at the top border (a - r0 = Q - 1) a1 is 0 and r0 one less.
static inline uint32_t decompose(uint32_t a, uint32_t *a0)
{
    int32_t r0 = int32_t(a % DILITHIUM_ALPHA);
    if (r0 > int32_t(DILITHIUM_ALPHA / 2))
        r0 -= int32_t(DILITHIUM_ALPHA);
    uint32_t hi = uint32_t(int32_t(a) - r0);
    uint32_t a1;
    if (hi == DILITHIUM_Q - 1) {
        a1 = 0;
        r0 -= 1;
    } else {
        a1 = hi / DILITHIUM_ALPHA;
    }
    *a0 = uint32_t(int32_t(DILITHIUM_Q) + r0);
    return a1;
}

static inline unsigned int make_hint(uint32_t a, uint32_t b)
{
    uint32_t t;
    return decompose(a, &t) != decompose(b, &t);
}

static inline uint32_t use_hint(uint32_t a, unsigned int hint)
{
    uint32_t a0;
    uint32_t a1 = decompose(a, &a0);
    if (hint == 0)
        return a1;
    return a0 > DILITHIUM_Q ? (a1 + 1) & 0xF : (a1 - 1) & 0xF;
}

// ---- polynomials ----

namespace zyr_dilithium {
void dilithium_poly_add(dilithium_poly_t *c, const dilithium_poly_t *a, const dilithium_poly_t *b);
void dilithium_poly_sub(dilithium_poly_t *c, const dilithium_poly_t *a, const dilithium_poly_t *b);
void poly_shiftl(dilithium_poly_t *a, unsigned int k);
void poly_reduce(dilithium_poly_t *a);
void poly_csubq(dilithium_poly_t *a);
void poly_freeze(dilithium_poly_t *a);
// Which form of the transforms and products runs: the portable one or AVX2 (both give the
// same bits; by default AVX2 where the processor has it). For tests and measurements; returns
// false, changing nothing, for a form this processor cannot run.
enum { DILITHIUM_ARITH_DEFAULT = 0, DILITHIUM_ARITH_PORTABLE = 1, DILITHIUM_ARITH_AVX2 = 2 };
bool dilithium_arith_select(int which);
void dilithium_poly_ntt(dilithium_poly_t *a);
// Inverse transform with the Montgomery factor folded in; inputs below 2Q, outputs below 2Q.
void invntt_frominvmont(uint32_t a[DILITHIUM_N]);
void poly_invntt_montgomery(dilithium_poly_t *a);
void poly_pointwise_invmontgomery(dilithium_poly_t *c, const dilithium_poly_t *a, const dilithium_poly_t *b);
void poly_power2round(dilithium_poly_t *a1, dilithium_poly_t *a0, const dilithium_poly_t *a);
void poly_decompose(dilithium_poly_t *a1, dilithium_poly_t *a0, const dilithium_poly_t *a);
unsigned int poly_make_hint(dilithium_poly_t *h, const dilithium_poly_t *a, const dilithium_poly_t *b);
void poly_use_hint(dilithium_poly_t *b, const dilithium_poly_t *a, const dilithium_poly_t *h);
int poly_chknorm(const dilithium_poly_t *a, uint32_t bound);

// Samplers. dilithium_poly_uniform takes 840 bytes and returns how many coefficients
// it could fill (256 unless the bytes run out; the matrix expansion then squeezes on).
unsigned int dilithium_poly_uniform(dilithium_poly_t *a, const uint8_t *buf);
void dilithium_expand_entry(dilithium_poly_t *a, const uint8_t rho[DILITHIUM_SEEDBYTES], uint8_t index);
void poly_uniform_eta(dilithium_poly_t *a, const uint8_t seed[DILITHIUM_SEEDBYTES], uint8_t nonce,
                      const dilithium_param_set_t *params);
void poly_uniform_gamma1m1(dilithium_poly_t *a, const uint8_t seed[DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES],
                           uint16_t nonce);
unsigned int rej_gamma1m1(uint32_t *a, unsigned int len, const uint8_t *buf, unsigned int buflen);
// Four polynomials at once, each exactly what the single sampler gives for its own nonce or
// index (four SHAKE streams side by side). dilithium_sampler_width() says whether that is
// cheaper here: 4 where the AVX2 form runs and the four-way permutation has AVX2, else 1 (the
// four-way calls then still work, at the cost of four single ones).
unsigned int dilithium_sampler_width();
// Nonces nonce .. nonce + 3.
void poly_uniform_gamma1m1_x4(dilithium_poly_t *const a[4],
                              const uint8_t seed[DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES], uint16_t nonce);
void poly_uniform_eta_x4(dilithium_poly_t *const a[4], const uint8_t seed[DILITHIUM_SEEDBYTES],
                         const uint8_t nonce[4], const dilithium_param_set_t *params);
void dilithium_expand_entries_x4(dilithium_poly_t *const a[4], const uint8_t rho[DILITHIUM_SEEDBYTES],
                                 const uint8_t index[4]);

// Encodings (least significant bit first).
void polyt1_pack(uint8_t *r, const dilithium_poly_t *a);
void polyt1_unpack(dilithium_poly_t *r, const uint8_t *a);
void polyt0_pack(uint8_t *r, const dilithium_poly_t *a);
void polyt0_unpack(dilithium_poly_t *r, const uint8_t *a);
void polyeta_pack(uint8_t *r, const dilithium_poly_t *a, const dilithium_param_set_t *params);
void polyeta_unpack(dilithium_poly_t *r, const uint8_t *a, const dilithium_param_set_t *params);
void polyz_pack(uint8_t *r, const dilithium_poly_t *a);
void polyz_unpack(dilithium_poly_t *r, const uint8_t *a);
void polyw1_pack(uint8_t *r, const dilithium_poly_t *a);

// ---- vectors (the first L or K polynomials, from the parameter set) ----

void polyvecl_add(dilithium_polyvecl_t *w, const dilithium_polyvecl_t *u, const dilithium_polyvecl_t *v,
                  const dilithium_param_set_t *p);
void polyvecl_ntt(dilithium_polyvecl_t *v, const dilithium_param_set_t *p);
void polyvecl_freeze(dilithium_polyvecl_t *v, const dilithium_param_set_t *p);
int polyvecl_chknorm(const dilithium_polyvecl_t *v, uint32_t bound, const dilithium_param_set_t *p);
void polyvecl_pointwise_acc_invmontgomery(dilithium_poly_t *w, const dilithium_polyvecl_t *u,
                                          const dilithium_polyvecl_t *v, const dilithium_param_set_t *p);

void polyveck_add(dilithium_polyveck_t *w, const dilithium_polyveck_t *u, const dilithium_polyveck_t *v,
                  const dilithium_param_set_t *p);
void polyveck_sub(dilithium_polyveck_t *w, const dilithium_polyveck_t *u, const dilithium_polyveck_t *v,
                  const dilithium_param_set_t *p);
void polyveck_ntt(dilithium_polyveck_t *v, const dilithium_param_set_t *p);
void polyveck_invntt_montgomery(dilithium_polyveck_t *v, const dilithium_param_set_t *p);
void polyveck_reduce(dilithium_polyveck_t *v, const dilithium_param_set_t *p);
void polyveck_csubq(dilithium_polyveck_t *v, const dilithium_param_set_t *p);
void polyveck_freeze(dilithium_polyveck_t *v, const dilithium_param_set_t *p);
int polyveck_chknorm(const dilithium_polyveck_t *v, uint32_t bound, const dilithium_param_set_t *p);
void polyveck_shiftl(dilithium_polyveck_t *v, unsigned int k, const dilithium_param_set_t *p);
void polyveck_power2round(dilithium_polyveck_t *v1, dilithium_polyveck_t *v0, const dilithium_polyveck_t *v,
                          const dilithium_param_set_t *p);
void polyveck_decompose(dilithium_polyveck_t *v1, dilithium_polyveck_t *v0, const dilithium_polyveck_t *v,
                        const dilithium_param_set_t *p);
unsigned int polyveck_make_hint(dilithium_polyveck_t *h, const dilithium_polyveck_t *u,
                                const dilithium_polyveck_t *v, const dilithium_param_set_t *p);
void polyveck_use_hint(dilithium_polyveck_t *w, const dilithium_polyveck_t *u, const dilithium_polyveck_t *h,
                       const dilithium_param_set_t *p);
}  // namespace zyr_dilithium
using namespace zyr_dilithium;
