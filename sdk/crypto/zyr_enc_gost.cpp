/*
 * GOST_OFB and KUZN_OFB key types over the block kernels and OFB contexts of
 * cipher/zyr_gost. The two types differ only in block length, context set-up,
 * the OFB direction function and their log texts, so one engine serves both
 * from a per-type descriptor.
 *
 * The key is wiped with random bytes before it is freed. Nothing here logs
 * key material, the IV or any text.
 */
#include "sdk/crypto/zyr_enc_gost.h"

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_rand.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/cipher/zyr_gost.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#define LOG_TAG "zyr_enc_gost"

namespace {

using init_fn = int (*)(const uint8_t *, zyr_ofb_context_t *, uint64_t, const uint8_t *, uint64_t,
                        zyr_gost_byte_hook_t, zyr_gost_word_hook_t);
using run_fn = int (*)(zyr_ofb_context_t *, const uint8_t *, uint8_t *, uint64_t);

struct ofb_kind {
    size_t block; // IV length and gamma length
    init_fn init;
    run_fn decrypt;
    const char *enc_empty, *enc_fast_empty, *enc_fast_small_out, *iv_failed;
    const char *dec_small, *dec_fast_small, *dec_fast_small_out, *dec_size_small;
};

const ofb_kind s_gost = {
    kBlockLen89,
    init_ofb_89,
    crypt_ofb,
    "gost ofb encryption pt cannot be 0 bytes",
    "gost ofb encryption pt cannot be 0 bytes",
    "gost_ofb fast_encryption too small buf_out_size",
    "failed to get kBlockLen89 bytes iv gost ofb",
    "gost_ofb decryption ct with iv must be more than kBlockLen89 bytes",
    "gost_ofb decryption ct with iv must be more than kBlockLen89 bytes",
    "gost_ofb fast_decryption too small buf_out_size",
    "gost_ofb decryption size_in ct with iv must be more than kBlockLen89 bytes",
};

const ofb_kind s_kuzn = {
    kBlockLen14,
    init_ofb_14,
    decrypt_ofb,
    "kuzn_ofb encryption pt cannot be 0 bytes",
    "kuzn_ofb fast_encryption too small a_in_size",
    "kuzn_ofb fast_encryption too small buf_out_size",
    "failed to get kBlockLen14 bytes iv gost ofb",
    "kuzn_ofb decryption too small a_in_size",
    "kuzn_ofb fast_decryption too small a_in_size",
    "kuzn_ofb fast_decryption too small buf_out_size",
    "gost_ofb decryption size_in ct with iv must be more than kBlockLen14 bytes",
};

bool s_key_ready(const zyr_enc_key_t *key)
{
    if (key && key->private_key && key->private_key_size == kKeyLen)
        return true;
    zyr_log_sanity();
    return false;
}

// The OFB pass of one message: context from the IV, the data through run, context freed.
bool s_ofb_pass(const ofb_kind &k, const zyr_enc_key_t *key, const uint8_t *iv, run_fn run, const void *in,
                size_t size, uint8_t *out)
{
    zyr_ofb_context_t ctx = {};
    if (k.init((const uint8_t *)key->private_key, &ctx, k.block, iv, k.block, nullptr, nullptr) != 0) {
        log_it(ZYR_LOG_ERROR, "OFB context set-up failed");
        free_ofb(&ctx);
        return false;
    }
    int rc = run(&ctx, (const uint8_t *)in, out, size);
    free_ofb(&ctx);
    if (rc != 0)
        log_it(ZYR_LOG_ERROR, "OFB pass failed");
    return rc == 0;
}

size_t s_encrypt_into(const ofb_kind &k, const zyr_enc_key_t *key, const void *in, size_t size, uint8_t *out)
{
    if (randombytes(out, (uint32_t)k.block) != 0) {
        log_it(ZYR_LOG_ERROR, "%s", k.iv_failed);
        return 0;
    }
    return s_ofb_pass(k, key, out, crypt_ofb, in, size, out + k.block) ? size + k.block : 0;
}

size_t s_encrypt(const ofb_kind &k, zyr_enc_key_t *key, const void *in, size_t size, void **out)
{
    if (!s_key_ready(key) || !in || !out)
        return 0;
    if (!size) {
        log_it(ZYR_LOG_ERROR, "%s", k.enc_empty);
        return 0;
    }
    auto *buf = (uint8_t *)malloc(size + k.block);
    if (!buf) {
        zyr_log_alloc_error();
        return 0;
    }
    size_t done = s_encrypt_into(k, key, in, size, buf);
    if (!done) {
        free(buf);
        return 0;
    }
    *out = buf;
    return done;
}

size_t s_encrypt_fast(const ofb_kind &k, zyr_enc_key_t *key, const void *in, size_t size, void *out,
                      size_t out_size)
{
    if (!s_key_ready(key) || !in || !out)
        return 0;
    if (!size) {
        log_it(ZYR_LOG_ERROR, "%s", k.enc_fast_empty);
        return 0;
    }
    if (out_size < size + k.block) {
        log_it(ZYR_LOG_ERROR, "%s", k.enc_fast_small_out);
        return 0;
    }
    return s_encrypt_into(k, key, in, size, (uint8_t *)out);
}

size_t s_decrypt(const ofb_kind &k, zyr_enc_key_t *key, const void *in, size_t size, void **out)
{
    if (!s_key_ready(key) || !in || !out)
        return 0;
    if (size <= k.block) {
        log_it(ZYR_LOG_ERROR, "%s", k.dec_small);
        return 0;
    }
    size_t plain = size - k.block;
    auto *buf = (uint8_t *)malloc(plain);
    if (!buf) {
        zyr_log_alloc_error();
        return 0;
    }
    const auto *ct = (const uint8_t *)in;
    if (!s_ofb_pass(k, key, ct, k.decrypt, ct + k.block, plain, buf)) {
        free(buf);
        return 0;
    }
    *out = buf;
    return plain;
}

size_t s_decrypt_fast(const ofb_kind &k, zyr_enc_key_t *key, const void *in, size_t size, void *out,
                      size_t out_size)
{
    if (!s_key_ready(key) || !in || !out)
        return 0;
    if (size <= k.block) {
        log_it(ZYR_LOG_ERROR, "%s", k.dec_fast_small);
        return 0;
    }
    size_t plain = size - k.block;
    if (out_size < plain) {
        log_it(ZYR_LOG_ERROR, "%s", k.dec_fast_small_out);
        return 0;
    }
    const auto *ct = (const uint8_t *)in;
    return s_ofb_pass(k, key, ct, k.decrypt, ct + k.block, plain, (uint8_t *)out) ? plain : 0;
}

size_t s_decode_size(const ofb_kind &k, size_t size)
{
    if (size > k.block)
        return size - k.block;
    log_it(ZYR_LOG_ERROR, "%s", k.dec_size_small);
    return 0;
}

} // namespace

extern "C" {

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
    zyr_enc_key_derive_sha3(kex_buf, kex_size, seed, seed_size, fresh, kKeyLen);
    zyr_enc_key_private_wipe_random(key);
    key->private_key = fresh;
    key->private_key_size = kKeyLen;
    key->last_used_time = (uint64_t)time(nullptr);
}

void zyr_enc_gost_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    zyr_enc_key_private_wipe_random(key);
}

size_t zyr_enc_gost_ofb_calc_encode_size(size_t size) { return size + kBlockLen89; }
size_t zyr_enc_gost_ofb_calc_decode_size(size_t size) { return s_decode_size(s_gost, size); }
size_t zyr_enc_kuzn_ofb_calc_encode_size(size_t size) { return size + kBlockLen14; }
size_t zyr_enc_kuzn_ofb_calc_decode_size(size_t size) { return s_decode_size(s_kuzn, size); }

size_t zyr_enc_gost_ofb_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return s_encrypt(s_gost, key, in, in_size, out);
}
size_t zyr_enc_gost_ofb_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return s_decrypt(s_gost, key, in, in_size, out);
}
size_t zyr_enc_gost_ofb_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size)
{
    return s_encrypt_fast(s_gost, key, in, in_size, out, out_size);
}
size_t zyr_enc_gost_ofb_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size)
{
    return s_decrypt_fast(s_gost, key, in, in_size, out, out_size);
}

size_t zyr_enc_kuzn_ofb_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return s_encrypt(s_kuzn, key, in, in_size, out);
}
size_t zyr_enc_kuzn_ofb_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return s_decrypt(s_kuzn, key, in, in_size, out);
}
size_t zyr_enc_kuzn_ofb_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size)
{
    return s_encrypt_fast(s_kuzn, key, in, in_size, out, out_size);
}
size_t zyr_enc_kuzn_ofb_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size)
{
    return s_decrypt_fast(s_kuzn, key, in, in_size, out, out_size);
}

} // extern "C"
