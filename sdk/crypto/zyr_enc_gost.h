/*
 * Key types GOST_OFB (GOST 28147-89 / Magma) and KUZN_OFB (Kuznyechik), both
 * in output-feedback mode. Password-protected wallet files are enciphered
 * with GOST_OFB.
 *
 * A ciphertext is a fresh random IV (one block: 8 or 16 bytes) followed by
 * the plaintext XORed with the OFB gamma started from it; no padding, so
 * the ciphertext is the plaintext length plus the IV. The key is 32 bytes,
 * SHA3-256 of the key-exchange buffer followed by the seed.
 *
 * Every call builds its own OFB context, so one key may serve several threads
 * at once; generation and deletion must not overlap use.
 */
#pragma once

#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

void zyr_enc_gost_ofb_key_new(zyr_enc_key_t *key);
void zyr_enc_kuzn_ofb_key_new(zyr_enc_key_t *key);
void zyr_enc_gost_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                               size_t seed_size, size_t key_size);
void zyr_enc_gost_key_delete(zyr_enc_key_t *key);

size_t zyr_enc_gost_ofb_calc_encode_size(size_t size);
size_t zyr_enc_gost_ofb_calc_decode_size(size_t size);
size_t zyr_enc_kuzn_ofb_calc_encode_size(size_t size);
size_t zyr_enc_kuzn_ofb_calc_decode_size(size_t size);

size_t zyr_enc_gost_ofb_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_gost_ofb_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_gost_ofb_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size);
size_t zyr_enc_gost_ofb_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size);

size_t zyr_enc_kuzn_ofb_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_kuzn_ofb_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_kuzn_ofb_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size);
size_t zyr_enc_kuzn_ofb_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size);

#ifdef __cplusplus
}
#endif
