// SHA-256 (FIPS 180-4) with an incremental interface, MGF1 and HMAC over it.
// SPHINCS+ hashes everything with it; the one-shot sha256() also serves the
// application's plain SHA-256 digests. A state is 40 bytes: the eight chaining
// words big-endian, then the number of bytes compressed so far as a big-endian u64.
// Reentrant: every state belongs to its caller.
#pragma once

#include <cstddef>
#include <cstdint>

#define SPX_SHA256_BLOCK_BYTES 64
#define SPX_SHA256_OUTPUT_BYTES 32
#define SPX_SHA256_STATE_BYTES 40

namespace zyr_sphincsplus {
void sha256_inc_init(uint8_t *state);
void sha256_inc_blocks(uint8_t *state, const uint8_t *in, size_t inblocks);
void sha256_inc_finalize(uint8_t *out, uint8_t *state, const uint8_t *in, size_t inlen);
void sha256(uint8_t *out, const uint8_t *in, size_t inlen);

// Compresses every whole 64-byte block of `in` into the 32 chaining-word bytes;
// returns the number of bytes left over. Runs on the processor's SHA extensions (SHA-NI)
// where it has them, else on the portable code; both give the same bytes.
size_t crypto_hashblocks_sha256(uint8_t *statebytes, const uint8_t *in, size_t inlen);

// Two independent compressions of one block each (the 32 chaining-word bytes of each state);
// on SHA-NI the two run side by side, which takes little more time than one. The states must
// be apart; a state and its block may not overlap.
void crypto_hashblock_sha256_x2(uint8_t *state_a, uint8_t *state_b, const uint8_t *block_a, const uint8_t *block_b);

// The two paths on their own, for the tests that hold them to each other and the benchmark:
// the portable one always; the SHA-NI one where the processor has it (sha256_has_shani()),
// else it too runs the portable code.
size_t crypto_hashblocks_sha256_portable(uint8_t *statebytes, const uint8_t *in, size_t inlen);
size_t crypto_hashblocks_sha256_shani(uint8_t *statebytes, const uint8_t *in, size_t inlen);
bool sha256_has_shani();
// Holds every hash of this file to the portable code while set (for the benchmark's
// comparison and the tests); process-wide.
void sha256_force_portable(bool on);

// MGF1 with SHA-256: SHA-256(seed || counter) for counter 0, 1, ... cut to outlen.
void SPX_mgf1_256(uint8_t *out, unsigned long outlen, const uint8_t *in, unsigned long inlen);

// HMAC-SHA-256 over in1 || in2 (either may be empty).
void SPX_hmac_sha256(uint8_t out[32], const uint8_t *key, size_t keylen,
                     const uint8_t *in1, size_t in1len, const uint8_t *in2, size_t in2len);
}  // namespace zyr_sphincsplus
using namespace zyr_sphincsplus;
