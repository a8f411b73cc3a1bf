/*
 * Keccak-f[1600] permutation (FIPS 202): 24 rounds on 25 little-endian 64-bit lanes,
 * lane (x, y) at index x + 5*y. The one permutation of the SDK: the SHA-3/SHAKE sponge
 * here and the FIPS 202 routines of the post-quantum modules all run on it.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_link_name.h"

#ifdef __cplusplus
extern "C" {
#endif

void KeccakF1600_StatePermute(uint64_t state[25]) ZYR_LINK_NAME(zyr_keccak_f1600_permute);

/* Absorbs whole blocks of `lanes` 64-bit little-endian lanes (1..25): XORs each block into
 * state lanes 0..lanes-1 and permutes, for as many whole blocks as len holds, keeping the state
 * in registers between blocks. Returns the bytes consumed (0 for bad arguments). */
size_t zyr_keccak_f1600_absorb(uint64_t state[25], const unsigned char *data, size_t len, unsigned lanes);

/* Four independent states permuted at once, interleaved: lane i of state j is state[4 * i + j].
 * With AVX2 (checked at run time) the four go through the rounds together, one 64-bit slot of
 * a 256-bit register each; without it each is permuted in turn. Either way every state ends as
 * KeccakF1600_StatePermute would leave it. */
void zyr_keccak_f1600_x4_permute(uint64_t state[100]);
/* Whether the four-way form runs on AVX2 here (else it costs four single permutations). */
int zyr_keccak_f1600_x4_fast(void);

#ifdef __cplusplus
}
#endif
