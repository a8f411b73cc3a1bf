// The IV-in-front engine of the symmetric key types; see the header.
#include "sdk/crypto/zyr_enc_iv_cipher.h"

#include "sdk/core/zyr_common.h"
#include "sdk/crypto/kem/zyr_kem_random.h"

#include <cstdlib>

// Runs encryption and decryption for any cipher described by a zyr_iv_cipher_kind, laying out a
// message as the IV followed by text of unchanged length. Each cipher call first passes the ready
// check, then the length checks, and only then reaches the kind's own encrypt or decrypt function.
// Both encrypt forms meet in zyr_iv_cipher_encrypt_into, which draws the IV. A result of 0 means
// failure, and messages carry the tag and texts of the kind.
void zyr_iv_cipher_log(const zyr_iv_cipher_kind &k, zyr_log_level level, const char *text)
{
    if (g_zyr_log_level <= level)
        _log_it_tag(level, k.tag, "%s", text);
}

// out is either the caller's buffer or the address that will receive one; both must be non-null.
// The key size must match the kind exactly.
bool zyr_iv_cipher_ready(const zyr_iv_cipher_kind &k, const zyr_enc_key_t *key, const void *in, const void *out)
{
    if (key && key->private_key && key->private_key_size == k.key_size && in && out)
        return true;
    if (g_zyr_log_level <= ZYR_LOG_WARNING)
        _log_it_tag(ZYR_LOG_WARNING, k.tag, "%s():%d; %s", __func__, __LINE__, c_error_sanity_check);
    return false;
}

// The caller must provide size + k.iv bytes. The IV is written to the front of out first, because
// the cipher then reads it from there.
size_t zyr_iv_cipher_encrypt_into(const zyr_iv_cipher_kind &k, const zyr_enc_key_t *key, const void *in,
                                  size_t size, uint8_t *out)
{
    if (zyr_kem_randombytes(out, (uint32_t)k.iv) != 0) {
        zyr_iv_cipher_log(k, ZYR_LOG_ERROR, k.iv_failed);
        return 0;
    }
    return k.encrypt(key, out, (const uint8_t *)in, out + k.iv, size) ? size + k.iv : 0;
}

size_t zyr_iv_cipher_encrypt(const zyr_iv_cipher_kind &k, zyr_enc_key_t *key, const void *in, size_t size,
                             void **out)
{
    if (!zyr_iv_cipher_ready(k, key, in, out))
        return 0;
    if (!size) {
        zyr_iv_cipher_log(k, ZYR_LOG_ERROR, k.enc_empty);
        return 0;
    }
    // Nothing needs adding for padding: 100 bytes with an 8-byte IV take 108.
    auto *buf = (uint8_t *)malloc(size + k.iv);
    if (!buf) {
        zyr_iv_cipher_log(k, ZYR_LOG_CRITICAL, c_error_memory_alloc);
        return 0;
    }
    size_t done = zyr_iv_cipher_encrypt_into(k, key, in, size, buf);
    if (!done) {
        free(buf);
        return 0;
    }
    *out = buf;
    return done;
}

size_t zyr_iv_cipher_encrypt_fast(const zyr_iv_cipher_kind &k, zyr_enc_key_t *key, const void *in, size_t size,
                                  void *out, size_t out_size)
{
    if (!zyr_iv_cipher_ready(k, key, in, out))
        return 0;
    if (!size) {
        zyr_iv_cipher_log(k, ZYR_LOG_ERROR, k.enc_fast_empty);
        return 0;
    }
    // Checked before the IV is drawn, so a refused call leaves out unchanged.
    if (out_size < size + k.iv) {
        zyr_iv_cipher_log(k, ZYR_LOG_ERROR, k.enc_fast_small_out);
        return 0;
    }
    return zyr_iv_cipher_encrypt_into(k, key, in, size, (uint8_t *)out);
}

size_t zyr_iv_cipher_decrypt(const zyr_iv_cipher_kind &k, zyr_enc_key_t *key, const void *in, size_t size,
                             void **out)
{
    if (!zyr_iv_cipher_ready(k, key, in, out))
        return 0;
    // A message holding only an IV is refused too, which keeps plain at 1 or more.
    if (size <= k.iv) {
        zyr_iv_cipher_log(k, ZYR_LOG_ERROR, k.dec_small);
        return 0;
    }
    size_t plain = size - k.iv;
    auto *buf = (uint8_t *)malloc(plain);
    if (!buf) {
        zyr_iv_cipher_log(k, ZYR_LOG_CRITICAL, c_error_memory_alloc);
        return 0;
    }
    const auto *ct = (const uint8_t *)in;
    if (!k.decrypt(key, ct, ct + k.iv, buf, plain)) {
        free(buf);
        return 0;
    }
    *out = buf;
    return plain;
}

// Needs room for the text alone: a 108-byte message with an 8-byte IV fits a 100-byte buffer.
size_t zyr_iv_cipher_decrypt_fast(const zyr_iv_cipher_kind &k, zyr_enc_key_t *key, const void *in, size_t size,
                                  void *out, size_t out_size)
{
    if (!zyr_iv_cipher_ready(k, key, in, out))
        return 0;
    if (size <= k.iv) {
        zyr_iv_cipher_log(k, ZYR_LOG_ERROR, k.dec_fast_small);
        return 0;
    }
    size_t plain = size - k.iv;
    if (out_size < plain) {
        zyr_iv_cipher_log(k, ZYR_LOG_ERROR, k.dec_fast_small_out);
        return 0;
    }
    const auto *ct = (const uint8_t *)in;
    return k.decrypt(key, ct, ct + k.iv, (uint8_t *)out, plain) ? plain : 0;
}

// Applies the same lower limit as decryption, so a size it reports as 0 is one decryption would
// refuse.
size_t zyr_iv_cipher_decode_size(const zyr_iv_cipher_kind &k, size_t size)
{
    if (size > k.iv)
        return size - k.iv;
    zyr_iv_cipher_log(k, ZYR_LOG_ERROR, k.dec_size_small);
    return 0;
}
