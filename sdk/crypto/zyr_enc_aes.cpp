/*
 * IAES and OAES key types over the AES block functions and the OpenAES
 * engine of cipher/zyr_aes.
 *
 * IAES keeps its 16-byte IV in the key's inheritor and never sends it: both
 * ends derive key and IV from the same seed, so equal plaintexts under one key
 * give equal ciphertexts. Decryption reads the padding length from the last
 * byte only and never reads or writes past the caller's buffers, whatever the
 * (possibly damaged) ciphertext says.
 */
#include "sdk/crypto/zyr_enc_aes.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_common.h"
#include "sdk/crypto/cipher/zyr_aes.h"
#include "sdk/crypto/sig/fips202/fips202.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

// Gives two AES-based key types the same set of calls. The key_new functions allocate the key
// state and set the function pointers, generate fills that state, and encryption and decryption
// read it, so the calls must come in that order, with delete last. The allocating IAES calls size
// a heap buffer and leave the cipher work to their _fast counterparts, while the OAES calls each
// go straight to the OpenAES engine. An allocating call sets *out only on success, and the caller
// then owns that buffer.
#define LOG_TAG "zyr_enc_aes"

namespace {

// The AES-256 key length, the IV length and the AES block length, in bytes. kBlock also drives the
// OAES size arithmetic further down.
constexpr size_t kIaesKey = 32, kIaesIv = 16, kBlock = 16;

namespace iaes {

// Gate for IAES generation, encryption and decryption. It tests pointers and exact sizes, not
// contents, so a deleted key is refused, but buffers fresh from key_new pass even before generate
// has filled them.
bool s_ready(const zyr_enc_key_t *key)
{
    if (key && key->private_key && key->private_key_size == kIaesKey && key->inheritor &&
        key->inheritor_size == kIaesIv)
        return true;
    zyr_log_sanity();
    return false;
}

// Key bytes as eight words, byte 4i the most significant byte of word i.
void s_key_words(const zyr_enc_key_t *key, uint32_t words[8])
{
    memcpy(words, key->private_key, kIaesKey);
    // On a little-endian host the key bytes 01 02 03 04 load as 0x04030201, and the swap turns
    // them into the word 0x01020304.
    swap_endian(words, 8);
}

} // namespace iaes

} // namespace

extern "C" {

// Both buffers are obtained before any field is written, so a failed allocation leaves the key
// exactly as it was.
void zyr_enc_aes_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    void *k = calloc(1, kIaesKey), *iv = calloc(1, kIaesIv);
    // One test covers both allocations: free ignores a null pointer, so whichever one succeeded is
    // released.
    if (!k || !iv) {
        zyr_log_alloc_error();
        free(k);
        free(iv);
        return;
    }
    key->type = ZYR_ENC_KEY_TYPE_IAES;
    key->private_key = k;
    key->private_key_size = kIaesKey;
    key->inheritor = iv;
    key->inheritor_size = kIaesIv;
    key->enc = zyr_enc_iaes256_cbc_encrypt;
    key->dec = zyr_enc_iaes256_cbc_decrypt;
    key->enc_fast = zyr_enc_iaes256_cbc_encrypt_fast;
    key->dec_fast = zyr_enc_iaes256_cbc_decrypt_fast;
}

// Writes into the buffers made by key_new: the key is SHAKE256 of seed followed by kex_buf, the IV
// is SHAKE128 of the seed alone. The same seed therefore gives the same IV whatever kex_buf holds.
// key_size is ignored, as the key length is fixed at 32.
void zyr_enc_aes_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                              size_t seed_size, size_t key_size)
{
    (void)key_size;
    zyr_return_if_fail(key && (kex_buf || !kex_size) && (seed || !seed_size));
    if (!iaes::s_ready(key))
        return;
    key->last_used_time = (uint64_t)zyr_clock_wall_s();
    size_t total = seed_size + kex_size;
    // malloc(0) may return null, which would look like an allocation failure, so an empty input
    // still asks for one byte.
    auto *concat = (uint8_t *)malloc(total ? total : 1);
    if (!concat) {
        zyr_log_alloc_error();
        return;
    }
    // Empty parts are skipped because their pointers may be null, and memcpy must not be given a
    // null pointer even for zero bytes.
    if (seed_size)
        memcpy(concat, seed, seed_size);
    if (kex_size)
        memcpy(concat + seed_size, kex_buf, kex_size);
    // The seed comes first: with a 32-byte seed and a 64-byte kex_buf, total is 96 and kex_buf
    // starts at offset 32. Another order would give another key, and existing ciphertexts could no
    // longer be read.
    shake256((uint8_t *)key->private_key, kIaesKey, concat, total);
    shake128((uint8_t *)key->inheritor, kIaesIv, (const uint8_t *)seed, seed_size);
    // The buffer holds everything the key is derived from, and free does not clear memory.
    zyr_memzero_secure(concat, total);
    free(concat);
}

// Wipes both buffers while their sizes are still known, then frees them. With pointers and sizes
// reset, a second call does nothing and s_ready refuses the key. The key structure itself stays
// with the caller.
void zyr_enc_aes_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    if (key->private_key)
        zyr_memzero_secure(key->private_key, key->private_key_size);
    if (key->inheritor)
        zyr_memzero_secure(key->inheritor, key->inheritor_size);
    free(key->private_key);
    free(key->inheritor);
    key->private_key = key->inheritor = nullptr;
    key->private_key_size = key->inheritor_size = 0;
}

// Adds 1 to 16 bytes, never 0, since the last byte must hold the padding length: 0 gives 16, 15
// gives 16, 16 gives 32.
size_t zyr_enc_iaes256_calc_encode_size(size_t size) { return size + kBlock - size % kBlock; }
// An upper bound only: the exact length is known once the last byte has been decrypted, and the
// padding is written to the output too.
size_t zyr_enc_iaes256_calc_decode_max_size(size_t size) { return size; }

// An empty message is accepted, with in null or not, and gives one block of padding. The result
// comes from malloc and is released with free.
size_t zyr_enc_iaes256_cbc_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    if (!iaes::s_ready(key) || !out || (!in && in_size))
        return 0;
    size_t size = zyr_enc_iaes256_calc_encode_size(in_size);
    void *buf = malloc(size);
    if (!buf) {
        zyr_log_alloc_error();
        return 0;
    }
    size_t done = zyr_enc_iaes256_cbc_encrypt_fast(key, in, in_size, buf, size);
    if (!done) {
        free(buf);
        return 0;
    }
    *out = buf;
    return done;
}

// Enciphers the whole blocks straight from the input, then one last block built on the stack. For
// 20 bytes, size is 32, full is 16 and r is 4.
size_t zyr_enc_iaes256_cbc_encrypt_fast(zyr_enc_key_t *key, const void *in_v, size_t in_size, void *out_v,
                                        size_t out_size)
{
    if (!iaes::s_ready(key) || !out_v || (!in_v && in_size))
        return 0;
    size_t size = zyr_enc_iaes256_calc_encode_size(in_size);
    if (out_size < size) {
        log_it(ZYR_LOG_ERROR, "buf_out_size less than expected encrypt out size data");
        return 0;
    }
    const auto *in = (const uint8_t *)in_v;
    auto *out = (uint8_t *)out_v;
    uint32_t words[8];
    iaes::s_key_words(key, words);
    Aes256Cbc aes;
    aes256_cbc_init(&aes, words);
    zyr_memzero_secure(words, sizeof words);
    // A working copy of the IV: the key's own IV stays unchanged for the next message, while chain
    // links the two encrypt calls below into one CBC run.
    uint8_t chain[kBlock];
    memcpy(chain, key->inheritor, kBlock);
    size_t full = in_size - in_size % kBlock;
    aes256_cbc_encrypt(&aes, chain, in, out, full / kBlock);
    size_t r = in_size % kBlock;
    uint8_t last[kBlock];
    if (r)
        memcpy(last, in + full, r);
    // Filler covers bytes r to 14. With r = 4 that is 11 bytes, and byte 15 becomes 12. With r = 0
    // the whole block is 0x10, and with r = 15 there is no filler and byte 15 is 1.
    memset(last + r, 0x10, kBlock - 1 - r);
    last[kBlock - 1] = (uint8_t)(kBlock - r);
    aes256_cbc_encrypt(&aes, chain, last, out + full, 1);
    aes256_cbc_wipe(&aes);
    // last holds the tail of the plaintext.
    zyr_memzero_secure(last, sizeof last);
    zyr_memzero_secure(chain, sizeof chain);
    return size;
}

// Allocates in_size bytes, the most the plaintext can need, and returns the shorter real length;
// the bytes after it in the buffer are padding.
size_t zyr_enc_iaes256_cbc_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    if (!iaes::s_ready(key) || !in || !out)
        return 0;
    if (in_size % kBlock) {
        log_it(ZYR_LOG_ERROR, "Bad in data size");
        return 0;
    }
    if (!in_size)
        return 0;
    void *buf = malloc(in_size);
    if (!buf) {
        log_it(ZYR_LOG_ERROR, "Memory allocation failed for decryption output");
        return 0;
    }
    size_t done = zyr_enc_iaes256_cbc_decrypt_fast(key, in, in_size, buf, in_size);
    if (!done) {
        // The data may already have been decrypted when the padding length was refused, so the
        // buffer is wiped before it is freed.
        zyr_memzero_secure(buf, in_size);
        free(buf);
        return 0;
    }
    *out = buf;
    return done;
}

size_t zyr_enc_iaes256_cbc_decrypt_fast(zyr_enc_key_t *key, const void *in_v, size_t in_size, void *out_v,
                                        size_t out_size)
{
    if (!iaes::s_ready(key) || !in_v || !out_v)
        return 0;
    if (in_size % kBlock) {
        log_it(ZYR_LOG_ERROR, "Bad in size");
        return 0;
    }
    // The padding is decrypted into out as well: a 32-byte ciphertext carrying 20 bytes of text
    // still needs 32 bytes of room.
    if (out_size < in_size) {
        log_it(ZYR_LOG_ERROR, "buf_out_size < a_in_size");
        return 0;
    }
    // The padding length is read from out[in_size - 1], which needs at least one block.
    if (!in_size)
        return 0;
    const auto *in = (const uint8_t *)in_v;
    auto *out = (uint8_t *)out_v;
    uint32_t words[8];
    iaes::s_key_words(key, words);
    Aes256Cbc aes;
    aes256_cbc_init(&aes, words);
    zyr_memzero_secure(words, sizeof words);
    uint8_t chain[kBlock];
    memcpy(chain, key->inheritor, kBlock);
    aes256_cbc_decrypt(&aes, chain, in, out, in_size / kBlock);
    aes256_cbc_wipe(&aes);
    zyr_memzero_secure(chain, sizeof chain);
    // A last byte of 12 in a 32-byte message gives 20. A value above in_size would make the
    // subtraction wrap, so it is refused, though out then already holds decrypted bytes. An
    // encrypted empty message has 16 in 16 bytes and returns 0, the same value as a failure.
    size_t pad = out[in_size - 1];
    if (pad > in_size) {
        log_it(ZYR_LOG_CRITICAL, "Padding size is %zu while whole message is just %zu", pad, in_size);
        return 0;
    }
    return in_size - pad;
}

} // extern "C"

#undef LOG_TAG
#define LOG_TAG "zyr_enc_oaes"

namespace {

// Finds the context for the four OAES cipher calls. A key whose allocation or generation failed
// has a null inheritor and is turned away here.
oaes_ctx *s_oaes_ctx(const zyr_enc_key_t *key)
{
    if (key && key->inheritor && key->inheritor_size == sizeof(oaes_ctx))
        return (oaes_ctx *)key->inheritor;
    zyr_log_sanity();
    return nullptr;
}

} // namespace

extern "C" {

// The function pointers are set even when the context cannot be allocated; calls through them then
// stop in s_oaes_ctx and return 0.
void zyr_enc_oaes_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    key->type = ZYR_ENC_KEY_TYPE_OAES;
    key->inheritor = oaes_alloc();
    key->inheritor_size = key->inheritor ? sizeof(oaes_ctx) : 0;
    if (!key->inheritor)
        zyr_log_alloc_error();
    key->enc = zyr_enc_oaes_encrypt;
    key->dec = zyr_enc_oaes_decrypt;
    key->enc_fast = zyr_enc_oaes_encrypt_fast;
    key->dec_fast = zyr_enc_oaes_decrypt_fast;
}

// Takes the first key_size bytes of kex_buf as the AES key without hashing them, and the start of
// the seed as the IV. With 64 bytes in kex_buf and key_size 32, the second half is unused.
void zyr_enc_oaes_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                               size_t seed_size, size_t key_size)
{
    zyr_return_if_fail(key);
    key->last_used_time = (uint64_t)zyr_clock_wall_s();
    if (!key->inheritor || key->inheritor_size != sizeof(oaes_ctx)) {
        log_it(ZYR_LOG_ERROR, "OAES ctx can't be NULL");
        return;
    }
    auto *ctx = (oaes_ctx *)key->inheritor;
    if (!kex_buf || kex_size < key_size) {
        log_it(ZYR_LOG_ERROR, "kex_size can't be less than key_size");
        zyr_enc_oaes_key_delete(key); // no context: the key reads as not generated
        return;
    }
    if (oaes_key_import_data(ctx, (const uint8_t *)kex_buf, key_size) != OAES_RET_SUCCESS) {
        log_it(ZYR_LOG_ERROR, "Error generate key");
        // Dropping the context makes later calls fail instead of running with an incomplete key.
        // key_new must run again before another attempt.
        zyr_enc_oaes_key_delete(key);
        return;
    }
    // A seed longer than the IV is cut to its length; a missing or shorter one gives an IV of
    // zeros.
    if (seed && seed_size >= sizeof ctx->iv)
        memcpy(ctx->iv, seed, sizeof ctx->iv);
    else
        memset(ctx->iv, 0, sizeof ctx->iv);
}

// Only an inheritor of the exact context size goes to oaes_free; anything else is plain heap
// memory or null.
void zyr_enc_oaes_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    auto *ctx = (oaes_ctx *)key->inheritor;
    if (ctx && key->inheritor_size == sizeof(oaes_ctx))
        oaes_free(&ctx);
    else
        free(ctx);
    key->inheritor = nullptr;
    key->inheritor_size = 0;
}

// Header and IV take 32 bytes, and a partial block is rounded up: 20 gives 64, 32 gives 64 and 0
// gives 32. Unlike IAES, whole blocks get no extra padding block.
size_t zyr_enc_oaes_calc_encode_size(size_t size)
{
    return size % kBlock ? size + 48 - size % kBlock : size + 32;
}

// The envelope is 32 bytes before any data; shorter inputs have no plaintext size.
size_t zyr_enc_oaes_calc_decode_size(size_t size) { return size > 32 ? size - 32 : 0; }

size_t zyr_enc_oaes_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    oaes_ctx *ctx = s_oaes_ctx(key);
    if (!ctx || !in || !out)
        return 0;
    size_t size = zyr_enc_oaes_calc_encode_size(in_size);
    auto *buf = (uint8_t *)calloc(1, size);
    if (!buf) {
        zyr_log_alloc_error();
        return 0;
    }
    // len goes in as the capacity of buf and comes back as the number of bytes written.
    size_t len = size;
    if (oaes_encrypt(ctx, (const uint8_t *)in, in_size, buf, &len) != OAES_RET_SUCCESS) {
        free(buf);
        return 0;
    }
    *out = buf;
    return len;
}

// The buffer is sized for the padded text, and len returns the real length: a 64-byte message gets
// 32 bytes and may yield 20. Inputs of 32 bytes or fewer are refused.
size_t zyr_enc_oaes_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    oaes_ctx *ctx = s_oaes_ctx(key);
    if (!ctx || !in || !out)
        return 0;
    size_t size = zyr_enc_oaes_calc_decode_size(in_size);
    if (!size)
        return 0;
    auto *buf = (uint8_t *)malloc(size);
    if (!buf) {
        zyr_log_alloc_error();
        return 0;
    }
    size_t len = size;
    if (oaes_decrypt(ctx, (const uint8_t *)in, in_size, buf, &len) != OAES_RET_SUCCESS) {
        // A failed decryption may leave part of the plaintext behind.
        zyr_memzero_secure(buf, size);
        free(buf);
        return 0;
    }
    *out = buf;
    return len;
}

size_t zyr_enc_oaes_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out, size_t out_size)
{
    oaes_ctx *ctx = s_oaes_ctx(key);
    if (!ctx || !in || !out)
        return 0;
    // No size check is made here: out_size is handed to the engine as the capacity, and its error
    // becomes 0.
    size_t len = out_size;
    return oaes_encrypt(ctx, (const uint8_t *)in, in_size, (uint8_t *)out, &len) == OAES_RET_SUCCESS ? len : 0;
}

size_t zyr_enc_oaes_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out, size_t out_size)
{
    oaes_ctx *ctx = s_oaes_ctx(key);
    if (!ctx || !in || !out)
        return 0;
    size_t len = out_size;
    return oaes_decrypt(ctx, (const uint8_t *)in, in_size, (uint8_t *)out, &len) == OAES_RET_SUCCESS ? len : 0;
}

} // extern "C"
