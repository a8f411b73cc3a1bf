/*
 * FIPS 202 hashing over a plain 25-lane Keccak state, shared by the
 * post-quantum signature schemes and the key-exchange helpers:
 * SHA3-512, SHAKE128/256 in one call or as absorb + block-squeeze steps,
 * and cSHAKE128/256 (NIST SP 800-185) with an empty function name and a
 * 16-bit customization number.
 *
 * The state is owned by the caller; no function keeps shared state, so
 * calls on different states may run on any threads at once.
 * The permutation is the SDK core's single KeccakF1600_StatePermute.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_keccak_f1600.h" /* KeccakF1600_StatePermute */

#define SHAKE128_RATE 168
#define SHAKE256_RATE 136
#define SHA3_256_RATE 136
#define SHA3_512_RATE 72

namespace zyr_fips202 {

/* 64-byte SHA3-512 digest of in. */
void sha3_512(uint8_t *out, const uint8_t *in, uint32_t inlen);

/* outlen bytes of SHAKE128 / SHAKE256 over in. */
void shake128(uint8_t *out, uint64_t outlen, const uint8_t *in, uint64_t inlen);
void shake256(uint8_t *out, uint64_t outlen, const uint8_t *in, uint64_t inlen);

/* Absorb in with SHAKE padding into an all-zero caller state s[25]. */
void shake128_absorb(uint64_t *s, const uint8_t *in, uint32_t inlen);
void shake256_absorb(uint64_t *s, const uint8_t *in, uint32_t inlen);

/* Write nblocks whole rate blocks to out; the state advances. */
void shake128_squeezeblocks(uint8_t *out, uint64_t nblocks, uint64_t *s);
void shake256_squeezeblocks(uint8_t *out, uint64_t nblocks, uint64_t *s);

/* Four SHAKE streams side by side (four inputs of one length), on the four-way permutation:
 * s[100] holds the four states interleaved (lane i of stream j at s[4 * i + j]) and starts all
 * zero. Stream j gives exactly the bytes shake128/256 gives for in[j]. */
void shake128x4_absorb(uint64_t *s, const uint8_t *const in[4], uint32_t inlen);
void shake256x4_absorb(uint64_t *s, const uint8_t *const in[4], uint32_t inlen);
void shake128x4_squeezeblocks(uint8_t *const out[4], uint64_t nblocks, uint64_t *s);
void shake256x4_squeezeblocks(uint8_t *const out[4], uint64_t nblocks, uint64_t *s);
/* Stream j's state alone, for squeezing it on with shake128/256_squeezeblocks. */
void shakex4_state_of(uint64_t one[25], const uint64_t *s, unsigned j);

/* cSHAKE with N empty and S = the two bytes of cstm, low byte first. */
void cshake128_simple(uint8_t *out, uint64_t outlen, uint16_t cstm, const uint8_t *in, uint64_t inlen);
void cshake256_simple(uint8_t *out, uint64_t outlen, uint16_t cstm, const uint8_t *in, uint64_t inlen);

}  // namespace zyr_fips202
using namespace zyr_fips202;
