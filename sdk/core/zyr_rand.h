/*
 * Random sources.
 * - randombytes: cryptographically strong bytes from the operating system (getrandom);
 *   every key, nonce, IV and identifier draws from it. Thread-safe, no state.
 * - The seeded generator (SHISHUA): after zyr_pseudo_random_seed it produces the same
 *   sequence of 256-bit values on every machine (validator selection by weight). One
 *   process-wide instance: seeding and drawing must not overlap between threads.
 */
#pragma once

#include <stdint.h>

#include "sdk/core/zyr_link_name.h"
#include "sdk/core/zyr_math_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when len random bytes were written, 1 otherwise (the buffer is then undefined). */
int randombytes(void *buf, uint32_t len) ZYR_LINK_NAME(zyr_randombytes);

/* SHISHUA state: four 256-bit state vectors, four output vectors and the counter, each
 * vector four 64-bit lanes (lane 0 first). 288 bytes. */
typedef struct prng_state {
    uint64_t state[16];
    uint64_t output[16];
    uint64_t counter[4];
} prng_state;

void prng_init(prng_state *state, const uint64_t seed_words[4]) ZYR_LINK_NAME(zyr_prng_init);

/* Re-initialises the process-wide generator and resets the step counter. */
void zyr_pseudo_random_seed(uint256_t seed);
/* Next value reduced to 0..bound (both included); raw (optional) gets the unreduced value.
 * A bound of 0 returns 0 without writing raw; the draw still uses its slot. */
uint256_t zyr_pseudo_random_get(uint256_t bound, uint256_t *raw);

#ifdef __cplusplus
}
#endif
