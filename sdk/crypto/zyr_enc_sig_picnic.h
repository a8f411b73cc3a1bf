/*
 * Key type 18, "PICNIC": the key framework's adapter over Picnic. The key's
 * records are the 104-byte private and 68-byte public Picnic key records, which
 * the framework stores byte for byte; the inheritor holds the parameter set
 * (u32, 1..6). Generation takes set seed[0] mod 6 + 1 from a seed, set 1 without.
 * A signature is the serialised Picnic signature in a buffer of the set's
 * maximum size (the bytes past the signature are zero). Deprecated sign type.
 *
 * No state: the callbacks may run on any thread for different keys at once.
 */
#pragma once

#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

void zyr_enc_sig_picnic_key_new(zyr_enc_key_t *key);
void zyr_enc_sig_picnic_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                         const void *seed, size_t seed_size, size_t key_size);
void zyr_enc_sig_picnic_key_delete(zyr_enc_key_t *key);
/* After the key's records were replaced: the inheritor takes their parameter set. */
void zyr_enc_sig_picnic_update(zyr_enc_key_t *key);

/* 0 on success, -1 otherwise (bad set, wrong record sizes, short buffer, failure). */
int zyr_enc_sig_picnic_get_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig, size_t sig_size);
/* 0 valid, -1 otherwise. */
int zyr_enc_sig_picnic_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                   size_t sig_size);
/* The largest signature of the key's set. */
size_t zyr_enc_sig_picnic_deser_sig_size(const zyr_enc_key_t *key);

#ifdef __cplusplus
}
#endif
