/*
 * Key types IAES (AES-256-CBC with its own padding, IV fixed per key and
 * never sent) and OAES (AES-CBC in the OpenAES message envelope).
 *
 * IAES: private_key holds the 32-byte AES key, the inheritor the 16-byte IV.
 * Ciphertext = CBC of the padded plaintext, n + 16 - n % 16 bytes; the last
 * block is the r = n % 16 remaining bytes, filler 0x10 up to byte 14 and the
 * padding length 16 - r in byte 15.
 * OAES: the inheritor holds an OpenAES context with the key and the IV;
 * ciphertext = the OpenAES message (16-byte header, IV, padded CBC data).
 *
 * Encryption and decryption only read the key (an OAES context's IV aside),
 * generation and deletion must not overlap use.
 */
#pragma once

#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

/* IAES */
void zyr_enc_aes_key_new(zyr_enc_key_t *key);
void zyr_enc_aes_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                              size_t seed_size, size_t key_size);
void zyr_enc_aes_key_delete(zyr_enc_key_t *key);
size_t zyr_enc_iaes256_calc_encode_size(size_t size);
size_t zyr_enc_iaes256_calc_decode_max_size(size_t size);
size_t zyr_enc_iaes256_cbc_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_iaes256_cbc_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_iaes256_cbc_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                        size_t out_size);
size_t zyr_enc_iaes256_cbc_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                        size_t out_size);

/* OAES */
void zyr_enc_oaes_key_new(zyr_enc_key_t *key);
void zyr_enc_oaes_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                               size_t seed_size, size_t key_size);
void zyr_enc_oaes_key_delete(zyr_enc_key_t *key);
size_t zyr_enc_oaes_calc_encode_size(size_t size);
size_t zyr_enc_oaes_calc_decode_size(size_t size);
size_t zyr_enc_oaes_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_oaes_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_oaes_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out, size_t out_size);
size_t zyr_enc_oaes_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out, size_t out_size);

#ifdef __cplusplus
}
#endif
