/*
 * The random source of the key exchanges (Kyber-512, NewHope, MSR LN16) and of
 * the symmetric key types' IVs and nonces: randombytes of the SDK core, unless a test has
 * put a scripted source in its place (fixed draws for known answers, or a
 * failing source to check that no key is made from an unfilled buffer).
 *
 * Every caller checks the result: on a failure nothing derived from the
 * buffer leaves the operation.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*zyr_kem_random_fn)(void *buf, uint32_t len);

/* 0 when len bytes were written, non-zero otherwise. */
int zyr_kem_randombytes(void *buf, uint32_t len);

/*
 * Tests only: replace the source (NULL restores randombytes) and get the old
 * one back. Not thread-safe; not for production code.
 */
zyr_kem_random_fn zyr_kem_random_replace_for_test(zyr_kem_random_fn fn);

#ifdef __cplusplus
}
#endif
