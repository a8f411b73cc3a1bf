/*
 * GOST_OFB and KUZN_OFB key types over the block kernels and OFB contexts of
 * cipher/zyr_gost. The two types differ only in block length, context set-up,
 * the OFB direction function and their log texts: each is a descriptor of the
 * IV-in-front engine (zyr_enc_iv_cipher).
 *
 * The key is wiped with random bytes before it is freed. Nothing here logs
 * key material, the IV or any text.
 */
#include "sdk/crypto/zyr_enc_gost.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_common.h"
#include "sdk/crypto/cipher/zyr_gost.h"
#include "sdk/crypto/zyr_enc_iv_cipher.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

// Binds two block ciphers in OFB mode to the shared engine that puts the IV in front of the text.
// Each public cipher call passes its descriptor, s_gost or s_kuzn, to the engine, which checks the
// arguments, handles the IV and calls back the pass function named there; that function runs
// s_ofb_pass. Key generation and deletion are common to both types. The key bytes are the only
// state kept between calls, so key_new and then generate must run before any cipher call.
#define LOG_TAG "zyr_enc_gost"

namespace {

using init_fn = int (*)(const uint8_t *, zyr_ofb_context_t *, uint64_t, const uint8_t *, uint64_t,
                        zyr_gost_byte_hook_t, zyr_gost_word_hook_t);
using run_fn = int (*)(zyr_ofb_context_t *, const uint8_t *, uint8_t *, uint64_t);

// The OFB pass of one message: context from the IV, the data through run, context freed.
bool s_ofb_pass(size_t block, init_fn init, run_fn run, const zyr_enc_key_t *key, const uint8_t *iv,
                const uint8_t *in, uint8_t *out, size_t size)
{
    // Zeroed so that free_ofb meets defined fields even when the set-up stops early.
    zyr_ofb_context_t ctx = {};
    // block is passed twice, the second time as the length of the IV, which is always one full
    // block here. The two null arguments leave the hooks unset.
    if (init((const uint8_t *)key->private_key, &ctx, block, iv, block, nullptr, nullptr) != 0) {
        log_it(ZYR_LOG_ERROR, "OFB context set-up failed");
        free_ofb(&ctx);
        return false;
    }
    // The result is kept so that the context, which holds key-dependent state, is released on
    // success and failure alike.
    int rc = run(&ctx, in, out, size);
    free_ofb(&ctx);
    if (rc != 0)
        log_it(ZYR_LOG_ERROR, "OFB pass failed");
    return rc == 0;
}

// Serves both directions: OFB XORs the text with a gamma that depends only on key and IV, so
// running it again over the ciphertext restores the text.
bool s_gost_pass(const zyr_enc_key_t *key, const uint8_t *iv, const uint8_t *in, uint8_t *out, size_t n)
{
    return s_ofb_pass(kBlockLen89, init_ofb_89, crypt_ofb, key, iv, in, out, n);
}

bool s_kuzn_encrypt(const zyr_enc_key_t *key, const uint8_t *iv, const uint8_t *in, uint8_t *out, size_t n)
{
    return s_ofb_pass(kBlockLen14, init_ofb_14, crypt_ofb, key, iv, in, out, n);
}

// The set-up matches s_kuzn_encrypt, so the IV read from the message yields the same gamma again.
bool s_kuzn_decrypt(const zyr_enc_key_t *key, const uint8_t *iv, const uint8_t *in, uint8_t *out, size_t n)
{
    return s_ofb_pass(kBlockLen14, init_ofb_14, decrypt_ofb, key, iv, in, out, n);
}

// Filled by position. The two passes share one type and so do the eight texts, so the compiler
// would not notice a swap; keep the order of the structure when editing.
const zyr_iv_cipher_kind s_gost = {
    LOG_TAG,
    kBlockLen89,
    kKeyLen,
    s_gost_pass,
    s_gost_pass,
    "gost ofb encryption pt cannot be 0 bytes",
    "gost ofb encryption pt cannot be 0 bytes",
    "gost_ofb fast_encryption too small buf_out_size",
    "failed to get kBlockLen89 bytes iv gost ofb",
    "gost_ofb decryption ct with iv must be more than kBlockLen89 bytes",
    "gost_ofb decryption ct with iv must be more than kBlockLen89 bytes",
    "gost_ofb fast_decryption too small buf_out_size",
    "gost_ofb decryption size_in ct with iv must be more than kBlockLen89 bytes",
};

// Unlike s_gost, the two passes differ here, so encryption must stay before decryption.
const zyr_iv_cipher_kind s_kuzn = {
    LOG_TAG,
    kBlockLen14,
    kKeyLen,
    s_kuzn_encrypt,
    s_kuzn_decrypt,
    "kuzn_ofb encryption pt cannot be 0 bytes",
    "kuzn_ofb fast_encryption too small a_in_size",
    "kuzn_ofb fast_encryption too small buf_out_size",
    "failed to get kBlockLen14 bytes iv gost ofb",
    "kuzn_ofb decryption too small a_in_size",
    "kuzn_ofb fast_decryption too small a_in_size",
    "kuzn_ofb fast_decryption too small buf_out_size",
    "gost_ofb decryption size_in ct with iv must be more than kBlockLen14 bytes",
};

} // namespace

extern "C" {

// No inheritor is needed, as each message builds its own context. private_key is not set here, yet
// generate hands it to the wipe, so it must already be null or hold an earlier key.
void zyr_enc_gost_ofb_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    key->type = ZYR_ENC_KEY_TYPE_GOST_OFB;
    key->enc = zyr_enc_gost_ofb_encrypt;
    key->dec = zyr_enc_gost_ofb_decrypt;
    key->enc_fast = zyr_enc_gost_ofb_encrypt_fast;
    key->dec_fast = zyr_enc_gost_ofb_decrypt_fast;
    key->inheritor = nullptr;
    key->inheritor_size = 0;
}

// Same contract as the GOST variant, including the untouched private_key.
void zyr_enc_kuzn_ofb_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    key->type = ZYR_ENC_KEY_TYPE_KUZN_OFB;
    key->enc = zyr_enc_kuzn_ofb_encrypt;
    key->dec = zyr_enc_kuzn_ofb_decrypt;
    key->enc_fast = zyr_enc_kuzn_ofb_encrypt_fast;
    key->dec_fast = zyr_enc_kuzn_ofb_decrypt_fast;
    key->inheritor = nullptr;
    key->inheritor_size = 0;
}

// Used by both key types, since both take kKeyLen bytes; key_size is ignored. The new key is
// complete before the old one is touched, so a failed allocation leaves the old key in use.
void zyr_enc_gost_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                               size_t seed_size, size_t key_size)
{
    (void)key_size;
    zyr_return_if_fail(key && (kex_buf || !kex_size) && (seed || !seed_size));
    auto *fresh = (uint8_t *)malloc(kKeyLen);
    if (!fresh) {
        zyr_log_alloc_error();
        return;
    }
    // Here kex_buf goes before the seed, the reverse of the IAES derivation. Swapping them would
    // change the key and make existing ciphertexts unreadable.
    zyr_enc_key_derive_sha3(kex_buf, kex_size, seed, seed_size, fresh, kKeyLen);
    // Must come before the assignment below, which overwrites the only pointer to the old key.
    zyr_enc_key_private_wipe_random(key);
    key->private_key = fresh;
    key->private_key_size = kKeyLen;
    key->last_used_time = (uint64_t)zyr_clock_wall_s();
}

// The private key is all there is to release, for either type.
void zyr_enc_gost_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    zyr_enc_key_private_wipe_random(key);
}

// There is no padding, so only the IV is added: 100 bytes become 108 here and 116 with the 16-byte
// Kuznyechik block.
size_t zyr_enc_gost_ofb_calc_encode_size(size_t size) { return size + kBlockLen89; }
// The reverse of the encode size: 108 gives 100, while 8 or less is logged and gives 0.
size_t zyr_enc_gost_ofb_calc_decode_size(size_t size) { return zyr_iv_cipher_decode_size(s_gost, size); }
size_t zyr_enc_kuzn_ofb_calc_encode_size(size_t size) { return size + kBlockLen14; }
size_t zyr_enc_kuzn_ofb_calc_decode_size(size_t size) { return zyr_iv_cipher_decode_size(s_kuzn, size); }

// Adds nothing but the descriptor, so that the function fits the key's enc pointer. The buffer in
// *out comes from malloc and belongs to the caller.
size_t zyr_enc_gost_ofb_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return zyr_iv_cipher_encrypt(s_gost, key, in, in_size, out);
}
size_t zyr_enc_gost_ofb_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return zyr_iv_cipher_decrypt(s_gost, key, in, in_size, out);
}
// out_size must be at least in_size + 8, and an empty input is refused.
size_t zyr_enc_gost_ofb_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size)
{
    return zyr_iv_cipher_encrypt_fast(s_gost, key, in, in_size, out, out_size);
}
// Needs more than 8 bytes of input and room for in_size - 8 bytes of text.
size_t zyr_enc_gost_ofb_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size)
{
    return zyr_iv_cipher_decrypt_fast(s_gost, key, in, in_size, out, out_size);
}

// The output of this call can be read only by the Kuznyechik decrypt calls, as nothing in it tells
// the cipher.
size_t zyr_enc_kuzn_ofb_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return zyr_iv_cipher_encrypt(s_kuzn, key, in, in_size, out);
}
size_t zyr_enc_kuzn_ofb_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return zyr_iv_cipher_decrypt(s_kuzn, key, in, in_size, out);
}
size_t zyr_enc_kuzn_ofb_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size)
{
    return zyr_iv_cipher_encrypt_fast(s_kuzn, key, in, in_size, out, out_size);
}
// The IV is 16 bytes here, so a 17-byte input is the shortest accepted and gives one byte of text.
size_t zyr_enc_kuzn_ofb_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size)
{
    return zyr_iv_cipher_decrypt_fast(s_kuzn, key, in, in_size, out, out_size);
}

} // extern "C"
