/*
 * The SIG_FALCON key type (24, sign type "sig_falcon"): Falcon key and
 * signature records holding the encoded bytes of the Falcon module together
 * with degree (logn), signature format (kind) and signing variant (type);
 * generation, signing and verification through the key framework; the
 * records' serialised blobs (u64 total, u32 degree, u32 kind, u32 type
 * [, u64 signature length], bytes) and their readers' checks.
 *
 * No mutable state; callbacks may run on any thread for different keys.
 * Work areas live on the stack: signing a Falcon-1024 key takes about 80 KiB.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/core/zyr_link_name.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum falcon_kind {
    FALCON_COMPRESSED = 1,
    FALCON_PADDED = 2,
    FALCON_CONSTANT_TIME = 3,
} falcon_kind_t;

typedef enum falcon_sign_degree {
    FALCON_SIGN_DEGREE_512 = 9,
    FALCON_SIGN_DEGREE_1024 = 10,
} falcon_sign_degree_t;

typedef enum falcon_sign_type {
    FALCON_DYNAMIC = 0,
    FALCON_TREE = 1,
} falcon_sign_type_t;

/* Private and public keys share one record shape; data holds the key size of the degree. */
typedef struct falcon_private_key {
    uint32_t kind;
    uint32_t degree;
    uint32_t type;
    uint8_t *data;
} falcon_private_key_t;
typedef falcon_private_key_t falcon_public_key_t;

typedef struct falcon_signature {
    uint32_t kind;
    uint32_t degree;
    uint32_t type;
    uint64_t sig_len;
    uint8_t *sig_data;
} falcon_signature_t;

/* Encoded key lengths for a degree (0 outside 1..10). */
size_t zyr_enc_sig_falcon_private_key_bytes(uint32_t degree);
size_t zyr_enc_sig_falcon_public_key_bytes(uint32_t degree);

void zyr_enc_sig_falcon_key_new(zyr_enc_key_t *key);
void zyr_enc_sig_falcon_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                         const void *seed, size_t seed_size, size_t key_size);
void zyr_enc_sig_falcon_key_delete(zyr_enc_key_t *key);
int zyr_enc_sig_falcon_get_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *signature,
                                size_t signature_size);
int zyr_enc_sig_falcon_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *signature,
                                   size_t signature_size);

/* 0 when the key's public half is the one its private half derives (h = g / f mod q) and the
 * private half is a whole basis; -1 otherwise. */
int zyr_enc_sig_falcon_check_key_pair(const zyr_enc_key_t *key);

uint8_t *zyr_enc_sig_falcon_write_signature(const void *signature, size_t *out_size);
uint8_t *zyr_enc_sig_falcon_write_private_key(const void *private_key, size_t *out_size);
uint8_t *zyr_enc_sig_falcon_write_public_key(const void *public_key, size_t *out_size);
size_t zyr_enc_sig_falcon_ser_private_key_size(const void *private_key);
size_t zyr_enc_sig_falcon_ser_public_key_size(const void *public_key);
void *zyr_enc_sig_falcon_read_signature(const uint8_t *buf, size_t buflen);
void *zyr_enc_sig_falcon_read_private_key(const uint8_t *buf, size_t buflen);
void *zyr_enc_sig_falcon_read_public_key(const uint8_t *buf, size_t buflen);
size_t zyr_enc_sig_falcon_deser_sig_size(const zyr_enc_key_t *key);
size_t zyr_enc_sig_falcon_deser_private_key_size(const zyr_enc_key_t *key);
size_t zyr_enc_sig_falcon_deser_public_key_size(const zyr_enc_key_t *key);

/* Record deletes: keys are wiped (zeros over the degree's key size) and freed with their
 * record; a signature delete frees only the signature bytes. */
void falcon_private_key_delete(void *private_key) ZYR_LINK_NAME(zyr_falcon_private_key_delete);
void falcon_public_key_delete(void *public_key) ZYR_LINK_NAME(zyr_falcon_public_key_delete);
void falcon_signature_delete(void *signature) ZYR_LINK_NAME(zyr_falcon_signature_delete);

#ifdef __cplusplus
}
#endif
