// BLISS-B machinery shared by the scheme, its key type and its tests: the
// entropy source, the Gaussian and Bernoulli samplers and the negacyclic
// transform. All state is per call; the tables are constant.
#pragma once

#include "sdk/crypto/sig/bliss/bliss.h"

#include <cstdint>

namespace zyr_bliss {

void entropy_init(entropy_t *entropy, const uint8_t seed[BLISS_SEED_BYTES]);
uint8_t entropy_random_uint8(entropy_t *entropy);
uint16_t entropy_random_uint16(entropy_t *entropy);
uint32_t entropy_random_bit(entropy_t *entropy);
// count bits, the first taken ending up most significant.
uint32_t entropy_random_bits(entropy_t *entropy, uint32_t count);

struct sampler_t {
    entropy_t *entropy;
    const uint8_t *table; // ell rows of columns bytes, big-endian fractions
    uint32_t sigma, ell, precision, columns;
    uint16_t k_sigma, k_sigma_bits;
};

const uint8_t *get_table(uint32_t sigma, uint32_t ell, uint32_t precision);
uint16_t get_k_sigma(uint32_t sigma, uint32_t precision);
uint16_t get_k_sigma_bits(uint32_t sigma, uint32_t precision);
bool sampler_init(sampler_t *sampler, uint32_t sigma, uint32_t ell, uint32_t precision, entropy_t *entropy);
int32_t sampler_gauss(sampler_t *sampler);
bool sampler_ber_exp(sampler_t *sampler, uint32_t x);
bool sampler_ber_cosh(sampler_t *sampler, int32_t x);

struct ntt_state_t {
    int32_t q;
    uint32_t n;
    const int32_t *w;
    const int32_t *r;
};

// false for a kind outside 0..4.
bool init_ntt_state(ntt_state_t *state, uint32_t kind);
void forward_ntt(const ntt_state_t *state, int32_t *out, const int32_t *in);
void inverse_ntt(const ntt_state_t *state, int32_t *out, const int32_t *in);
void product_ntt(const ntt_state_t *state, int32_t *out, const int32_t *a, const int32_t *b);
void negate_ntt(const ntt_state_t *state, int32_t *v);
bool invert_polynomial(const ntt_state_t *state, int32_t *out, const int32_t *in);
int32_t ntt32_pwr(int32_t x, int32_t e, int32_t q);

// kappa distinct indices below n from the message hash in buf[0..63] and the
// n values; buf holds 2n + 64 bytes. false when 256 passes did not give kappa.
bool generateC(uint32_t *indices, uint32_t kappa, const int32_t *values, uint32_t n, uint8_t *buf,
               size_t buf_len);
void uniform_poly(int32_t *v, uint32_t n, uint32_t nz1, uint32_t nz2, entropy_t *entropy);

} // namespace zyr_bliss
