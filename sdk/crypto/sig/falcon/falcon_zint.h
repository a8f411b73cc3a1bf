/*
 * Exact arithmetic under Falcon key generation: big integers in 31-bit words
 * (least significant first, two's complement over 31*len bits), arithmetic
 * modulo the 31-bit primes of PRIMES in Montgomery form (R = 2^31), their
 * number-theoretic transforms, CRT rebuild, extended GCD, and the bridges to
 * the floating-point reduction of the NTRU solver. No branch or table index
 * depends on secret values; the word operations are inline here.
 * Kept in a namespace so the short names cannot clash with other modules.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyr_falcon {

struct small_prime {
    uint32_t p;
    uint32_t g;
    uint32_t s;
};
extern const small_prime PRIMES[522];
extern const uint16_t REV10[1024];

/* Word sizes of f_d, g_d (and reduced F_d, G_d) and of unreduced F_d, G_d by depth. */
extern const size_t MAX_BL_SMALL[11];
extern const size_t MAX_BL_LARGE[10];

inline uint32_t modp_set(int32_t x, uint32_t p)
{
    uint32_t w = (uint32_t)x;
    w += p & -(w >> 31);
    return w;
}

inline int32_t modp_norm(uint32_t x, uint32_t p)
{
    return (int32_t)(x - (p & (((x - ((p + 1) >> 1)) >> 31) - 1)));
}

/* -1/p mod 2^31 by Newton iterations. */
inline uint32_t modp_ninv31(uint32_t p)
{
    uint32_t y = 2 - p;
    y *= 2 - p * y;
    y *= 2 - p * y;
    y *= 2 - p * y;
    y *= 2 - p * y;
    return (uint32_t)0x7FFFFFFF & -y;
}

/* 2^31 mod p (Montgomery form of 1), for 2^30 < p < 2^31. */
inline uint32_t modp_R(uint32_t p)
{
    return ((uint32_t)1 << 31) - p;
}

inline uint32_t modp_add(uint32_t a, uint32_t b, uint32_t p)
{
    uint32_t d = a + b - p;
    d += p & -(d >> 31);
    return d;
}

inline uint32_t modp_sub(uint32_t a, uint32_t b, uint32_t p)
{
    uint32_t d = a - b;
    d += p & -(d >> 31);
    return d;
}

inline uint32_t modp_montymul(uint32_t a, uint32_t b, uint32_t p, uint32_t p0i)
{
    uint64_t z = (uint64_t)a * (uint64_t)b;
    uint64_t w = ((z * p0i) & (uint64_t)0x7FFFFFFF) * p;
    uint32_t d = (uint32_t)((z + w) >> 31) - p;
    d += p & -(d >> 31);
    return d;
}

/* Signed 31-bit value of a one-word big integer. */
inline int32_t zint_one_to_plain(const uint32_t *x)
{
    uint32_t w = x[0];
    w |= (w & 0x40000000) << 1;
    return (int32_t)w;
}

uint32_t modp_R2(uint32_t p, uint32_t p0i);
uint32_t modp_Rx(unsigned x, uint32_t p, uint32_t p0i, uint32_t R2);
uint32_t modp_div(uint32_t a, uint32_t b, uint32_t p, uint32_t p0i, uint32_t R);
void modp_mkgm2(uint32_t *gm, uint32_t *igm, unsigned logn, uint32_t g, uint32_t p, uint32_t p0i);
void modp_NTT2_ext(uint32_t *a, size_t stride, const uint32_t *gm, unsigned logn, uint32_t p, uint32_t p0i);
void modp_iNTT2_ext(uint32_t *a, size_t stride, const uint32_t *igm, unsigned logn, uint32_t p, uint32_t p0i);
inline void modp_NTT2(uint32_t *a, const uint32_t *gm, unsigned logn, uint32_t p, uint32_t p0i)
{
    modp_NTT2_ext(a, 1, gm, logn, p, p0i);
}
inline void modp_iNTT2(uint32_t *a, const uint32_t *igm, unsigned logn, uint32_t p, uint32_t p0i)
{
    modp_iNTT2_ext(a, 1, igm, logn, p, p0i);
}
/* f[v] <- f[2v] * f[2v+1] for v < n/2 (field norm in NTT form). */
void modp_poly_rec_res(uint32_t *f, unsigned logn, uint32_t p, uint32_t p0i, uint32_t R2);

uint32_t zint_mul_small(uint32_t *m, size_t mlen, uint32_t x);
uint32_t zint_mod_small_unsigned(const uint32_t *d, size_t dlen, uint32_t p, uint32_t p0i, uint32_t R2);
uint32_t zint_mod_small_signed(const uint32_t *d, size_t dlen, uint32_t p, uint32_t p0i, uint32_t R2, uint32_t Rx);
void zint_rebuild_CRT(uint32_t *xx, size_t xlen, size_t xstride, size_t num, int normalize_signed,
                      uint32_t *tmp);
int zint_bezout(uint32_t *u, uint32_t *v, const uint32_t *x, const uint32_t *y, size_t len, uint32_t *tmp);
void zint_co_reduce_mod(uint32_t *a, uint32_t *b, const uint32_t *m, size_t len, uint32_t m0i,
                        int64_t xa, int64_t xb, int64_t ya, int64_t yb);
void poly_big_to_fp(double *d, const uint32_t *f, size_t flen, size_t fstride, unsigned logn);
void poly_sub_scaled(uint32_t *F, size_t Flen, size_t Fstride, const uint32_t *f, size_t flen, size_t fstride,
                     const int32_t *k, uint32_t sch, uint32_t scl, unsigned logn);
void poly_sub_scaled_ntt(uint32_t *F, size_t Flen, size_t Fstride, const uint32_t *f, size_t flen,
                         size_t fstride, const int32_t *k, uint32_t sch, uint32_t scl, unsigned logn,
                         uint32_t *tmp);

/* NTRU solver: F, G with f*G - g*F = q and every coefficient in -lim..lim; 1 on success. */
int solve_NTRU(unsigned logn, int8_t *F, int8_t *G, const int8_t *f, const int8_t *g, int lim, uint32_t *tmp);
void make_fg(uint32_t *data, const int8_t *f, const int8_t *g, unsigned logn, unsigned depth, int out_ntt);
int solve_NTRU_intermediate(unsigned logn_top, const int8_t *f, const int8_t *g, unsigned depth, uint32_t *tmp);

}  // namespace zyr_falcon
