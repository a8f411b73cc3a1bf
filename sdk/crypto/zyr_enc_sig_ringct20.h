/*
 * Key type 22, "SIG_RINGCT20": the key framework's adapter over RingCT 2.0 ring
 * signatures. Keys are kind 0 and always random. Signing (enc_fast) takes the
 * ring's other members from the key's ring list (entries of a u32 kind and a
 * 896-byte packed public key, set with get_ring_keys); verification (dec_fast)
 * checks that the key is a ring member, or (dec_fast_ext) uses a given list.
 *
 * The records hold pointers to their key bytes and have no blob form: the
 * framework refuses to store such keys rather than copy a pointer.
 *
 * No state: the callbacks may run on any thread for different keys at once.
 */
#pragma once

#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

void zyr_enc_sig_ringct20_key_new(zyr_enc_key_t *key);
void zyr_enc_sig_ringct20_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                           const void *seed, size_t seed_size, size_t key_size);
void zyr_enc_sig_ringct20_key_delete(zyr_enc_key_t *key);
/* Replaces the key's ring list by a copy of list_size bytes (0 or less: empty); 0. */
int zyr_enc_sig_ringct20_getallpbk(zyr_enc_key_t *key, const void *list, int list_size);

/* The signature record's size when signed, 0 on failure. */
size_t zyr_enc_sig_ringct20_get_sign_with_pb_list(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                                   size_t sig_size);
/* 0 valid; 1 for a short record or an invalid signature; (size_t)-1 malformed. */
size_t zyr_enc_sig_ringct20_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                        size_t sig_size);
/* 0 valid, 1 short record or invalid, -1 malformed. ring_size is in bytes (whole entries). */
int zyr_enc_sig_ringct20_verify_sign_with_pbk_list(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                                   size_t sig_size, const void *ring, size_t ring_size);

#ifdef __cplusplus
}
#endif
