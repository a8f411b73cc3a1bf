/*
 * Key type 25, "SIG_SPHINCSPLUS": the key framework's adapter over the SPHINCS+
 * primitive, with its key and signature blobs. Every record carries the 73-byte
 * parameter record of its configuration (generated keys: configuration 7).
 *
 * Blobs, little-endian:
 *   private key: u64 total (145), parameter record, 64-byte secret key
 *   public key:  u64 total (113), parameter record, 32-byte public key
 *   signature:   u64 total (L + 89), parameter record, u64 L, L signature bytes
 *
 * No state: the callbacks may run on any thread for different keys at once.
 */
#pragma once

#include "sdk/crypto/sig/sphincsplus/sphincsplus.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/core/zyr_link_name.h"

// In-memory records (88, 88 and 96 bytes: the framework records these sizes).
typedef struct sphincsplus_private_key {
    sphincsplus_params_t params;
    uint8_t *data; // 64 bytes
} sphincsplus_private_key_t;

typedef struct sphincsplus_public_key {
    sphincsplus_params_t params;
    uint8_t *data; // 32 bytes
} sphincsplus_public_key_t;

typedef struct sphincsplus_signature {
    sphincsplus_params_t params;
    uint64_t sig_len;
    uint8_t *sig_data;
} sphincsplus_signature_t;

static_assert(sizeof(sphincsplus_private_key_t) == 88 && sizeof(sphincsplus_public_key_t) == 88 &&
                  sizeof(sphincsplus_signature_t) == 96,
              "record sizes the framework relies on");

#define ZYR_ENC_SIG_SPHINCSPLUS_KEY_HEAD 81 // u64 total + parameter record
#define ZYR_ENC_SIG_SPHINCSPLUS_SIG_HEAD 89 // u64 total + parameter record + u64 length

#ifdef __cplusplus
extern "C" {
#endif

void zyr_enc_sig_sphincsplus_key_new(zyr_enc_key_t *key);
void zyr_enc_sig_sphincsplus_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                              const void *seed, size_t seed_size, size_t key_size);
void zyr_enc_sig_sphincsplus_key_delete(zyr_enc_key_t *key);

int zyr_enc_sig_sphincsplus_get_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                     size_t sig_size);
int zyr_enc_sig_sphincsplus_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                        size_t sig_size);
// Signed-message forms (the key's enc_fast and dec_fast).
size_t zyr_enc_sig_sphincsplus_get_sign_msg(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                            size_t sig_size);
size_t zyr_enc_sig_sphincsplus_open_sign_msg(zyr_enc_key_t *key, const void *sig, size_t sig_size, void *msg_out,
                                             size_t msg_out_size);

uint8_t *zyr_enc_sig_sphincsplus_write_signature(const void *sig, size_t *out_size);
uint8_t *zyr_enc_sig_sphincsplus_write_private_key(const void *private_key, size_t *out_size);
uint8_t *zyr_enc_sig_sphincsplus_write_public_key(const void *public_key, size_t *out_size);
size_t zyr_enc_sig_sphincsplus_ser_private_key_size(const void *private_key);
size_t zyr_enc_sig_sphincsplus_ser_public_key_size(const void *public_key);

void *zyr_enc_sig_sphincsplus_read_signature(const uint8_t *buf, size_t size);
void *zyr_enc_sig_sphincsplus_read_private_key(const uint8_t *buf, size_t size);
void *zyr_enc_sig_sphincsplus_read_public_key(const uint8_t *buf, size_t size);

size_t zyr_enc_sig_sphincsplus_deser_sig_size(const zyr_enc_key_t *key);
size_t zyr_enc_sig_sphincsplus_deser_public_key_size(const zyr_enc_key_t *key);
size_t zyr_enc_sig_sphincsplus_deser_private_key_size(const zyr_enc_key_t *key);

uint64_t zyr_enc_sig_sphincsplus_crypto_sign_publickeybytes(void);
uint64_t zyr_enc_sig_sphincsplus_crypto_sign_secretkeybytes(void);

void sphincsplus_signature_delete(void *sig) ZYR_LINK_NAME(zyr_sphincsplus_signature_delete);
void sphincsplus_public_key_delete(void *public_key) ZYR_LINK_NAME(zyr_sphincsplus_public_key_delete);
void sphincsplus_private_key_delete(void *private_key) ZYR_LINK_NAME(zyr_sphincsplus_private_key_delete);

#ifdef __cplusplus
}
#endif
