/*
 * Inner operations of the Falcon module, shared by its source files and its
 * tests. Not part of the SDK's public surface: callers use falcon.h.
 *
 * Floating-point values are binary64; every operation below is deterministic
 * so that a seed gives the same key on every build and machine.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/crypto/sig/falcon/falcon.h"

namespace zyr_falcon {
/* ---- per-degree constants (index logn, entry 0 unused) ---- */
extern const uint8_t falcon_inner_max_fg_bits[11];
// Bits per coefficient of F in the private key encoding. Writer and reader both take the width
// from here, so a change alters the key format.
extern const uint8_t falcon_inner_max_FG_bits[11];
// Bits per coefficient of the constant-time signature form; the other two forms do not use it.
extern const uint8_t falcon_inner_max_sig_bits[11];

/* ---- system random source and SHAKE256 ---- */
int falcon_inner_get_seed(void *seed, size_t len);
void falcon_inner_i_shake256_init(falcon_shake256_ctx *sc);
void falcon_inner_i_shake256_inject(falcon_shake256_ctx *sc, const uint8_t *in, size_t len);
// Ends absorption. Callers inject everything first, flip once, then extract. Signing saves and
// restores the context by plain assignment after the flip, so the structure has to carry its whole
// state by value.
void falcon_inner_i_shake256_flip(falcon_shake256_ctx *sc);
void falcon_inner_i_shake256_extract(falcon_shake256_ctx *sc, uint8_t *out, size_t len);

/* ---- encodings ---- */
size_t falcon_inner_modq_encode(void *out, size_t max_out_len, const uint16_t *x, unsigned logn);
size_t falcon_inner_trim_i16_encode(void *out, size_t max_out_len, const int16_t *x, unsigned logn, unsigned bits);
// bits includes the sign and must not exceed 8 for this type. As with the other encoders, 0 means
// failure, since a valid encoding is never empty.
size_t falcon_inner_trim_i8_encode(void *out, size_t max_out_len, const int8_t *x, unsigned logn, unsigned bits);
size_t falcon_inner_comp_encode(void *out, size_t max_out_len, const int16_t *x, unsigned logn);
// The decoders return the bytes consumed, or 0 on failure. Input longer than needed is not an
// error here, so callers that want an exact length must compare the result.
size_t falcon_inner_modq_decode(uint16_t *x, unsigned logn, const void *in, size_t max_in_len);
size_t falcon_inner_trim_i16_decode(int16_t *x, unsigned logn, unsigned bits, const void *in, size_t max_in_len);
size_t falcon_inner_trim_i8_decode(int8_t *x, unsigned logn, unsigned bits, const void *in, size_t max_in_len);
size_t falcon_inner_comp_decode(int16_t *x, unsigned logn, const void *in, size_t max_in_len);

/* ---- hashing to a point, norm check ---- */
void falcon_inner_hash_to_point_vartime(falcon_shake256_ctx *sc, uint16_t *x, unsigned logn);
// tmp holds up to n extra samples, 2n bytes, and must be aligned for uint16_t.
void falcon_inner_hash_to_point_ct(falcon_shake256_ctx *sc, uint16_t *x, unsigned logn, uint8_t *tmp);
// Returns 1 when the squared norm of both vectors together is within the bound for logn. If the
// running sum ever reaches 2^31 the result is forced to the maximum, so a wrapped sum cannot pass
// as short.
int falcon_inner_is_short(const int16_t *s1, const int16_t *s2, unsigned logn);
// Same test with the first vector's squared norm already summed in sqn. A sqn with its top bit set
// is treated as too long.
int falcon_inner_is_short_half(uint32_t sqn, const int16_t *s2, unsigned logn);

/* ---- modular arithmetic mod q = 12289 ---- */
void mq_NTT(uint16_t *a, unsigned logn);
void mq_iNTT(uint16_t *a, unsigned logn);
void falcon_inner_to_ntt_monty(uint16_t *h, unsigned logn);
// Takes h as left by falcon_inner_to_ntt_monty, not as decoded. Non-zero means the signature is
// accepted.
int falcon_inner_verify_raw(const uint16_t *c0, const int16_t *s2, const uint16_t *h, unsigned logn, uint8_t *tmp);
int falcon_inner_compute_public(uint16_t *h, const int8_t *f, const int8_t *g, unsigned logn, uint8_t *tmp);
// Rebuilds G, which the private key encoding omits. Zero means no suitable G exists for these f, g
// and F, and callers then refuse the key.
int falcon_inner_complete_private(int8_t *G, const int8_t *f, const int8_t *g, const int8_t *F,
                                  unsigned logn, uint8_t *tmp);

/* ---- floating-point FFT layer ---- */
extern const double falcon_inner_fpr_gm_tab[2048];
extern const double falcon_inner_fpr_p2_tab[11];
int64_t falcon_inner_fpr_rint(double x);
// Transforms n doubles in place. The functions with an fft suffix expect operands in this form,
// while add, sub, neg and mulconst work in either.
void falcon_inner_FFT(double *f, unsigned logn);
void falcon_inner_iFFT(double *f, unsigned logn);
void falcon_inner_poly_add(double *a, const double *b, unsigned logn);
void falcon_inner_poly_sub(double *a, const double *b, unsigned logn);
void falcon_inner_poly_neg(double *a, unsigned logn);
void falcon_inner_poly_adj_fft(double *a, unsigned logn);
void falcon_inner_poly_mul_fft(double *a, const double *b, unsigned logn);
void falcon_inner_poly_muladj_fft(double *a, const double *b, unsigned logn);
void falcon_inner_poly_mulselfadj_fft(double *a, unsigned logn);
void falcon_inner_poly_mulconst(double *a, double x, unsigned logn);
// d needs room for n/2 values only.
void falcon_inner_poly_invnorm2_fft(double *d, const double *a, const double *b, unsigned logn);
void falcon_inner_poly_add_muladj_fft(double *d, const double *F, const double *G,
                                      const double *f, const double *g, unsigned logn);
void falcon_inner_poly_mul_autoadj_fft(double *a, const double *b, unsigned logn);
void falcon_inner_poly_div_autoadj_fft(double *a, const double *b, unsigned logn);
void falcon_inner_poly_LDL_fft(const double *g00, double *g01, double *g11, unsigned logn);
// f0 and f1 receive n/2 doubles each, in FFT form for degree logn - 1.
void falcon_inner_poly_split_fft(double *f0, double *f1, const double *f, unsigned logn);
void falcon_inner_poly_merge_fft(double *f, const double *f0, const double *f1, unsigned logn);

/* ---- signing ---- */
typedef struct falcon_prng {
    uint8_t buf[512];
    size_t ptr;
    uint8_t state[56];
} falcon_prng;

typedef struct falcon_sampler_ctx {
    falcon_prng p;
    double sigma_min;
} falcon_sampler_ctx;

extern const double falcon_inner_fpr_sigma_min[11];
extern const double falcon_inner_fpr_inv_sigma[11];
void falcon_inner_prng_init(falcon_prng *p, falcon_shake256_ctx *src);
void falcon_inner_prng_refill(falcon_prng *p);
uint64_t falcon_inner_prng_get_u64(falcon_prng *p);
unsigned falcon_inner_prng_get_u8(falcon_prng *p);
int falcon_inner_gaussian0_sampler(falcon_prng *p);
int falcon_inner_sampler(falcon_sampler_ctx *ctx, double mu, double isigma);
// The signing entry point passes the same memory as sig and hm, so hm must be fully used before
// sig is written. tmp must be aligned for double.
void falcon_inner_sign_dyn(int16_t *sig, falcon_shake256_ctx *rng,
                           const int8_t *f, const int8_t *g, const int8_t *F, const int8_t *G,
                           const uint16_t *hm, unsigned logn, double *tmp);

/* ---- key generation ---- */
void poly_small_mkgauss(falcon_shake256_ctx *rng, int8_t *f, unsigned logn);
// Key pair generation passes null for G and h and derives the public key separately, so both must
// remain optional.
void falcon_inner_keygen(falcon_shake256_ctx *rng, int8_t *f, int8_t *g, int8_t *F, int8_t *G,
                         uint16_t *h, unsigned logn, uint8_t *tmp);
}  // namespace zyr_falcon
using namespace zyr_falcon;
