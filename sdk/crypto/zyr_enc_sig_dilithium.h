/*
 * Key type 21, "SIG_DILITHIUM": the key framework's adapter over the Dilithium
 * primitive. Keys are generated at kind 1 (from the caller's seed when given);
 * keys and signatures of every kind 0..3 are read, signed with and verified.
 *
 * Blobs, all integers little-endian:
 *   public / private key: u64 total (12 + key bytes), u32 kind, key bytes
 *   signature:            u64 total (20 + data length), u32 kind, u64 data length,
 *                         data (packed signature followed by the message)
 * The public-key and signature readers also take the older form whose head is a
 * u32 total (see the readers).
 *
 * No state: the callbacks may run on any thread for different keys at once.
 */
#pragma once

#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_ENC_SIG_DILITHIUM_KIND_DEFAULT 1

void zyr_enc_sig_dilithium_key_new(zyr_enc_key_t *key);
void zyr_enc_sig_dilithium_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                            const void *seed, size_t seed_size, size_t key_size);
void zyr_enc_sig_dilithium_key_delete(zyr_enc_key_t *key);

/* 0 when the key's public half is the one its private half derives and the private half packs
 * back to its own bytes; -1 otherwise. */
int zyr_enc_sig_dilithium_check_key_pair(const zyr_enc_key_t *key);
int zyr_enc_sig_dilithium_get_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig, size_t sig_size);
int zyr_enc_sig_dilithium_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                      size_t sig_size);

uint8_t *zyr_enc_sig_dilithium_write_signature(const void *sig, size_t *out_size);
uint8_t *zyr_enc_sig_dilithium_write_private_key(const void *private_key, size_t *out_size);
uint8_t *zyr_enc_sig_dilithium_write_public_key(const void *public_key, size_t *out_size);
size_t zyr_enc_sig_dilithium_ser_private_key_size(const void *private_key);
size_t zyr_enc_sig_dilithium_ser_public_key_size(const void *public_key);

void *zyr_enc_sig_dilithium_read_signature(const uint8_t *buf, size_t size);
void *zyr_enc_sig_dilithium_read_private_key(const uint8_t *buf, size_t size);
void *zyr_enc_sig_dilithium_read_public_key(const uint8_t *buf, size_t size);

size_t zyr_enc_sig_dilithium_deser_sig_size(const zyr_enc_key_t *key);
size_t zyr_enc_sig_dilithium_deser_public_key_size(const zyr_enc_key_t *key);
size_t zyr_enc_sig_dilithium_deser_private_key_size(const zyr_enc_key_t *key);

#ifdef __cplusplus
}
#endif
