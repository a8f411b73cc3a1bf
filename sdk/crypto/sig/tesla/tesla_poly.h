// qTESLA arithmetic and samplers, shared by the scheme and its tests only.
// Polynomials are n signed 64-bit coefficients (k*n for vectors). The transforms
// leave coefficients in partly reduced ranges on purpose: public keys store them
// as they come out, so the reduction schedule is part of the key format.
// Every function is reentrant; the tables are constant.
#pragma once

#include "sdk/crypto/sig/tesla/tesla.h"

#include <cstdint>

namespace zyr_tesla {

using poly = int64_t;

int64_t barr_reduce(int64_t x, const tesla_param_t *p);
int64_t mont(int64_t x, const tesla_param_t *p);

// The kind's forward and inverse twiddles (n entries each).
const int64_t *zeta(uint32_t kind);
const int64_t *zetainv(uint32_t kind);

void ntt(poly *a, const int64_t *w, const tesla_param_t *p);
void nttinv(poly *a, const int64_t *w, const tesla_param_t *p);
void poly_ntt(poly *out, const poly *in, const tesla_param_t *p);
// out = a_hat * b; b is in the normal domain for kinds 0-2, transformed for kinds 3-4.
void poly_mul(poly *out, const poly *a_hat, const poly *b, const tesla_param_t *p);
void poly_add(poly *out, const poly *x, const poly *y, const tesla_param_t *p);
void poly_sub(poly *out, const poly *x, const poly *y, const tesla_param_t *p);
// The k public polynomials (transform domain) from a 32-byte seed; false when memory runs out.
bool poly_uniform(poly *a, const uint8_t *seed_a, const tesla_param_t *p);

void sparse_mul16(poly *out, const int16_t *s, const uint32_t *pos, const int16_t *sign, const tesla_param_t *p);
void sparse_mul8(poly *out, const int8_t *s, const uint32_t *pos, const int16_t *sign, const tesla_param_t *p);
void sparse_mul32(poly *out, const int32_t *t, const uint32_t *pos, const int16_t *sign, const tesla_param_t *p);

void encode_c(uint32_t *pos, int16_t *sign, const uint8_t c[TESLA_CRYPTO_C_BYTES], const tesla_param_t *p);
// false when memory runs out.
bool sample_y(poly *y, const uint8_t rand[TESLA_SEED_BYTES], uint32_t nonce, const tesla_param_t *p);
bool sample_gauss_poly(int16_t *x, const uint8_t seed[TESLA_SEED_BYTES], uint32_t nonce, const tesla_param_t *p);
// Nonzero to accept.
int bernoulli(uint64_t word, int64_t t, uint32_t kind);

} // namespace zyr_tesla
