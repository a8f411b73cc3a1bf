/*
 * Key type 19, "SIG_BLISS": the key framework's adapter over BLISS-B. New keys are
 * of kind 4, from an entropy source seeded with SHA3-512 of the caller's seed (or
 * 64 random bytes); every signature seeds a fresh source with 64 random bytes.
 * The sign type is deprecated.
 *
 * Blobs, little-endian, every coefficient and index a 32-bit value:
 *   private key: u64 total (12n + 12), u32 kind, s1, s2, a
 *   public key:  u64 total (4n + 12), u32 kind, a
 *   signature:   u64 total (8n + 4 kappa + 12), u32 kind, z1, z2, c
 * Readers refuse a blob whose total is not its length or whose length is not
 * exactly the kind's.
 *
 * No state: the callbacks may run on any thread for different keys at once.
 */
#pragma once

#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_ENC_SIG_BLISS_KIND_DEFAULT 4

void zyr_enc_sig_bliss_key_new(zyr_enc_key_t *key);
void zyr_enc_sig_bliss_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                        const void *seed, size_t seed_size, size_t key_size);
void zyr_enc_sig_bliss_key_delete(zyr_enc_key_t *key);

/* 0 on success; -1 for a short record or a failed random source; the scheme's codes otherwise. */
int zyr_enc_sig_bliss_get_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig, size_t sig_size);
/* 0 valid, 1 mismatch, negative for malformed input or a short record (-1). */
int zyr_enc_sig_bliss_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig, size_t sig_size);
/* Fills the caller's public-key record from the key's private key; 0 or -1. */
int zyr_enc_sig_bliss_key_pub_output(zyr_enc_key_t *key, void *pub_out);

/* Writers: a new blob (caller frees) or NULL; *out_size its length (0 on failure). */
uint8_t *zyr_enc_sig_bliss_write_signature(const void *sig, size_t *out_size);
uint8_t *zyr_enc_sig_bliss_write_private_key(const void *private_key, size_t *out_size);
uint8_t *zyr_enc_sig_bliss_write_public_key(const void *public_key, size_t *out_size);
size_t zyr_enc_sig_bliss_ser_private_key_size(const void *private_key);
size_t zyr_enc_sig_bliss_ser_public_key_size(const void *public_key);

/* Readers: a new record (freed with the bliss delete functions) or NULL. */
void *zyr_enc_sig_bliss_read_signature(const uint8_t *buf, size_t size);
void *zyr_enc_sig_bliss_read_private_key(const uint8_t *buf, size_t size);
void *zyr_enc_sig_bliss_read_public_key(const uint8_t *buf, size_t size);

size_t zyr_enc_sig_bliss_deser_sig_size(const zyr_enc_key_t *key);
size_t zyr_enc_sig_bliss_deser_public_key_size(const zyr_enc_key_t *key);
size_t zyr_enc_sig_bliss_deser_private_key_size(const zyr_enc_key_t *key);

#ifdef __cplusplus
}
#endif
