/*
 * The shared engine of the symmetric key types whose message is a fresh
 * random IV (or nonce) followed by a cipher output as long as the plaintext:
 * GOST_OFB, KUZN_OFB, SALSA2012, SEED_OFB and BF_OFB. Each type describes
 * itself once (IV length, key size, its two cipher directions, its log tag
 * and texts) and its callbacks forward here.
 *
 * The IV comes from zyr_kem_randombytes and is checked: a failed draw makes
 * no ciphertext. Every operation returns the bytes produced, 0 on failure
 * with nothing left allocated for the caller. Keys are only read.
 */
#pragma once

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"

#include <cstddef>
#include <cstdint>

struct zyr_iv_cipher_kind {
    const char *tag; // log tag of the type
    size_t iv;       // bytes in front of the ciphertext
    size_t key_size; // private_key_size of a usable key
    // The cipher over n bytes from the IV; false on failure (already logged).
    bool (*encrypt)(const zyr_enc_key_t *key, const uint8_t *iv, const uint8_t *in, uint8_t *out, size_t n);
    bool (*decrypt)(const zyr_enc_key_t *key, const uint8_t *iv, const uint8_t *in, uint8_t *out, size_t n);
    const char *enc_empty, *enc_fast_empty, *enc_fast_small_out, *iv_failed;
    const char *dec_small, *dec_fast_small, *dec_fast_small_out, *dec_size_small;
};

// Logs under the kind's tag when the level is enabled.
void zyr_iv_cipher_log(const zyr_iv_cipher_kind &k, zyr_log_level level, const char *text);
// True for a key of the kind with its exact key size and present buffers; else the sanity warning.
bool zyr_iv_cipher_ready(const zyr_iv_cipher_kind &k, const zyr_enc_key_t *key, const void *in, const void *out);
// The IV drawn into out[0..iv), then the cipher; the ciphertext size or 0.
size_t zyr_iv_cipher_encrypt_into(const zyr_iv_cipher_kind &k, const zyr_enc_key_t *key, const void *in,
                                  size_t size, uint8_t *out);

size_t zyr_iv_cipher_encrypt(const zyr_iv_cipher_kind &k, zyr_enc_key_t *key, const void *in, size_t size,
                             void **out);
size_t zyr_iv_cipher_encrypt_fast(const zyr_iv_cipher_kind &k, zyr_enc_key_t *key, const void *in, size_t size,
                                  void *out, size_t out_size);
size_t zyr_iv_cipher_decrypt(const zyr_iv_cipher_kind &k, zyr_enc_key_t *key, const void *in, size_t size,
                             void **out);
size_t zyr_iv_cipher_decrypt_fast(const zyr_iv_cipher_kind &k, zyr_enc_key_t *key, const void *in, size_t size,
                                  void *out, size_t out_size);
size_t zyr_iv_cipher_decode_size(const zyr_iv_cipher_kind &k, size_t size);
