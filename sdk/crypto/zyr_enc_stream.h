/*
 * Key types SALSA2012 (Salsa20/12 stream, libsodium), BF_OFB and BF_CBC
 * (Blowfish, OpenSSL) and SEED_OFB (SEED, OpenSSL): whole messages behind a
 * fresh random IV or nonce, which travels in front of the ciphertext.
 *
 *   SALSA2012  8-byte nonce, then the plaintext XOR the key stream (counter 0)  n + 8
 *   BF_OFB     8-byte IV, then Blowfish OFB64 output (position 0)              n + 8
 *   SEED_OFB   16-byte IV, then SEED OFB128 output                              n + 16
 *   BF_CBC     8-byte IV, then Blowfish-CBC of the padded block below           L + 8
 * Blowfish-CBC block, L = (n + 12) rounded down to a multiple of 8: plaintext,
 * u32 little-endian plaintext length, c = L - n - 5 zero filler bytes, the
 * byte c.
 *
 * Keys come from the SHA3-256 sponge over the key-exchange buffer followed by
 * the seed: 32 bytes for Salsa20/12, 16 for SEED, 72 for Blowfish, whose
 * OpenSSL key schedule (BF_KEY) is what the key stores. Key material is
 * overwritten with random bytes before it is freed.
 *
 * Encryption and decryption only read the key: one key may serve several
 * threads at once; generation and deletion must not overlap use. Every
 * operation returns the bytes produced, 0 on failure (nothing allocated left
 * for the caller).
 */
#pragma once

#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

void zyr_enc_salsa2012_key_new(zyr_enc_key_t *key);
void zyr_enc_salsa2012_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                                    size_t seed_size, size_t key_size);
void zyr_enc_salsa2012_key_delete(zyr_enc_key_t *key);
size_t zyr_enc_salsa2012_calc_encode_size(size_t size);
size_t zyr_enc_salsa2012_calc_decode_size(size_t size);
size_t zyr_enc_salsa2012_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_salsa2012_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_salsa2012_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                      size_t out_size);
size_t zyr_enc_salsa2012_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                      size_t out_size);

void zyr_enc_seed_ofb_key_new(zyr_enc_key_t *key);
void zyr_enc_seed_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                               size_t seed_size, size_t key_size);
void zyr_enc_seed_key_delete(zyr_enc_key_t *key);
size_t zyr_enc_seed_ofb_calc_encode_size(size_t size);
size_t zyr_enc_seed_ofb_calc_decode_size(size_t size);
size_t zyr_enc_seed_ofb_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_seed_ofb_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_seed_ofb_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size);
size_t zyr_enc_seed_ofb_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size);

/* Both Blowfish types share the generator and the delete. */
void zyr_enc_bf_ofb_key_new(zyr_enc_key_t *key);
void zyr_enc_bf_cbc_key_new(zyr_enc_key_t *key);
void zyr_enc_bf_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                             size_t seed_size, size_t key_size);
void zyr_enc_bf_key_delete(zyr_enc_key_t *key);
size_t zyr_enc_bf_ofb_calc_encode_size(size_t size);
size_t zyr_enc_bf_ofb_calc_decode_size(size_t size);
size_t zyr_enc_bf_ofb_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_bf_ofb_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_bf_ofb_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                   size_t out_size);
size_t zyr_enc_bf_ofb_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                   size_t out_size);
size_t zyr_enc_bf_cbc_calc_encode_size(size_t size);
size_t zyr_enc_bf_cbc_calc_decode_max_size(size_t size);
size_t zyr_enc_bf_cbc_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_bf_cbc_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out);
size_t zyr_enc_bf_cbc_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                   size_t out_size);
size_t zyr_enc_bf_cbc_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                   size_t out_size);

#ifdef __cplusplus
}
#endif
