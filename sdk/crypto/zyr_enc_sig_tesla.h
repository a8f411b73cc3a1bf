/*
 * Key type 20, "SIG_TESLA": the key framework's adapter over qTESLA. New keys are
 * kind 2 (from the caller's seed when given); keys and signatures of every kind
 * 0..4 are read, signed with and verified. The sign type is deprecated.
 *
 * Blobs, little-endian:
 *   public / private key: u64 total (12 + key bytes), u32 kind, key bytes
 *   signature:            u64 total (20 + sig_len), u32 kind, u64 sig_len, signature
 * Readers refuse a blob whose total differs from its length, whose key body is
 * not the kind's key size or whose sig_len differs from the bytes that follow.
 *
 * No state: the callbacks may run on any thread for different keys at once.
 */
#pragma once

#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_ENC_SIG_TESLA_KIND_DEFAULT 2

void zyr_enc_sig_tesla_key_new(zyr_enc_key_t *key);
void zyr_enc_sig_tesla_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                        const void *seed, size_t seed_size, size_t key_size);
void zyr_enc_sig_tesla_key_delete(zyr_enc_key_t *key);

/* 0 on success, 1 for a bad kind, -1 for a short record or a failure. */
int zyr_enc_sig_tesla_get_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig, size_t sig_size);
/* 0 valid; -1, -2, -3 from the scheme; -6 for a short record. */
int zyr_enc_sig_tesla_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig, size_t sig_size);

/* Writers: a new blob (caller frees) or NULL; *out_size its length (0 on failure). */
uint8_t *zyr_enc_sig_tesla_write_signature(const void *sig, size_t *out_size);
uint8_t *zyr_enc_sig_tesla_write_private_key(const void *private_key, size_t *out_size);
uint8_t *zyr_enc_sig_tesla_write_public_key(const void *public_key, size_t *out_size);
size_t zyr_enc_sig_tesla_ser_private_key_size(const void *private_key);
size_t zyr_enc_sig_tesla_ser_public_key_size(const void *public_key);

/* Readers: a new record (freed with the tesla_*_delete functions) or NULL. */
void *zyr_enc_sig_tesla_read_signature(const uint8_t *buf, size_t size);
void *zyr_enc_sig_tesla_read_private_key(const uint8_t *buf, size_t size);
void *zyr_enc_sig_tesla_read_public_key(const uint8_t *buf, size_t size);

size_t zyr_enc_sig_tesla_deser_sig_size(const zyr_enc_key_t *key);
size_t zyr_enc_sig_tesla_deser_public_key_size(const zyr_enc_key_t *key);
size_t zyr_enc_sig_tesla_deser_private_key_size(const zyr_enc_key_t *key);

#ifdef __cplusplus
}
#endif
