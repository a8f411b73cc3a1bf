// unity: alone
// (<sodium.h> declares a randombytes() of its own, unlike the SDK core's in zyr_rand.h.)
/*
 * SALSA2012, SEED_OFB, BF_OFB and BF_CBC key types. The first three are
 * descriptors of the IV-in-front engine (zyr_enc_iv_cipher) with their
 * cipher; Blowfish-CBC adds its padded block.
 * The ciphers are libsodium's crypto_stream_salsa2012_xor and OpenSSL's
 * low-level Blowfish and SEED functions (no provider needed).
 *
 * Every IV and nonce draw is checked: a failed draw makes no ciphertext.
 * Nothing here logs key material, IVs or text.
 */
#include "sdk/crypto/zyr_enc_stream.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_common.h"
#include "sdk/crypto/kem/zyr_kem_random.h"
#include "sdk/crypto/zyr_enc_iv_cipher.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/seed.h>
#include <sodium.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Argument checks of the key callbacks log under this tag; the types' own
// messages under their tags.
#define LOG_TAG "zyr_enc_stream"

// Log under the type's own tag.
#define KLOG(_tag, _level, ...)                                          \
    do {                                                                 \
        zyr_log_level _kl = (_level);                                    \
        if (g_zyr_log_level <= _kl) _log_it_tag(_kl, (_tag), __VA_ARGS__); \
    } while (0)

namespace {

constexpr size_t BF_BLOCK_LEN = 8;
// Number of derived bytes fed to the Blowfish key setup: 72 is the most BF_set_key uses, 18
// subkeys of 4 bytes each.
constexpr size_t BF_DIGEST = 72;
constexpr size_t SEED_KEY = 16;
constexpr size_t SALSA_KEY = crypto_stream_salsa2012_KEYBYTES;
constexpr size_t SALSA_NONCE = crypto_stream_salsa2012_NONCEBYTES;
// Both lengths shape stored data: the nonce stands in front of each ciphertext and the key is
// derived at this length. Other values would make existing ciphertexts unreadable, so the build
// stops instead.
static_assert(SALSA_KEY == 32 && SALSA_NONCE == 8);

const char *const TAG_BF = "zyr_enc_blowfish";
const char *const TAG_SEED = "zyr_enc_seed";
const char *const TAG_SALSA = "zyr_enc_salsa2012";

// Salsa20/12 XORs the text with a keystream made from key and nonce, so running it again with the
// same nonce restores the text. private_key holds the 32 raw key bytes.
bool s_run_salsa(const zyr_enc_key_t *key, const uint8_t *iv, const uint8_t *in, uint8_t *out, size_t n)
{
    crypto_stream_salsa2012_xor(out, in, n, iv, (const unsigned char *)key->private_key);
    return true;
}

// The key object holds the 16 raw key bytes, so the round-key schedule is rebuilt on each call and
// wiped afterwards. Each call handles one whole message, with num, the position inside the current
// keystream block, starting at 0.
bool s_run_seed(const zyr_enc_key_t *key, const uint8_t *iv, const uint8_t *in, uint8_t *out, size_t n)
{
    SEED_KEY_SCHEDULE ks;
    unsigned char reg[SEED_BLOCK_SIZE];
    int num = 0;
    SEED_set_key((const unsigned char *)key->private_key, &ks);
    // SEED_ofb128_encrypt overwrites its IV argument while it runs, so it gets a copy and the
    // message's IV stays intact.
    memcpy(reg, iv, sizeof reg);
    SEED_ofb128_encrypt(in, out, n, &ks, reg, &num);
    zyr_memzero_secure(&ks, sizeof ks);
    // After the run the register holds the last keystream block, which together with the
    // ciphertext would give back the end of the text.
    zyr_memzero_secure(reg, sizeof reg);
    return true;
}

// Unlike SEED, private_key here is an already expanded BF_KEY, so nothing is set up per call. The
// register is copied because BF_ofb64_encrypt changes it, and wiped because it ends up holding
// keystream.
bool s_run_bf_ofb(const zyr_enc_key_t *key, const uint8_t *iv, const uint8_t *in, uint8_t *out, size_t n)
{
    unsigned char reg[BF_BLOCK_LEN];
    int num = 0;
    memcpy(reg, iv, sizeof reg);
    BF_ofb64_encrypt(in, out, (long)n, (const BF_KEY *)key->private_key, reg, &num);
    zyr_memzero_secure(reg, sizeof reg);
    return true;
}

// The stream types use their one cipher direction both ways.
const zyr_iv_cipher_kind s_salsa = {
    TAG_SALSA, SALSA_NONCE, SALSA_KEY, s_run_salsa, s_run_salsa,
    "salsa2012 encryption pt cannot be 0 bytes",
    "salsa2012 encryption pt cannot be 0 bytes",
    "salsa2012 fast_encryption too small buf_out_size",
    "failed to get SALSA20_NONCE_SIZE bytes nonce",
    "salsa2012 decryption ct with iv must be more than kBlockLen89 bytes",
    "salsa2012 decryption ct with iv must be more than kBlockLen89 bytes",
    "salsa2012 fast_decryption too small buf_out_size",
    "salsa2012 decryption size_in ct with iv must be more than kBlockLen89 bytes",
};

const zyr_iv_cipher_kind s_seed = {
    TAG_SEED, SEED_BLOCK_SIZE, SEED_KEY, s_run_seed, s_run_seed,
    "seed ofb encryption pt cannot be 0 bytes",
    "seed ofb encryption pt cannot be 0 bytes",
    "seed_ofb fast_encryption too small buf_out_size",
    "failed to get SEED_BLOCK_SIZE bytes iv seed ofb",
    "seed_ofb decryption ct with iv must be more than SEED_BLOCK_SIZE bytes",
    "seed_ofb decryption ct with iv must be more than SEED_BLOCK_SIZE bytes",
    "seed_ofb fast_decryption too small buf_out_size",
    "seed_ofb decryption size_in ct with iv must be more than SEED_BLOCK_SIZE bytes",
};

// The key size is that of the expanded schedule, because that is what private_key holds for
// Blowfish. The CBC functions also use this descriptor, for zyr_iv_cipher_ready and for the
// message of a failed IV draw, so a change here reaches them too.
const zyr_iv_cipher_kind s_bf_ofb = {
    TAG_BF, BF_BLOCK_LEN, sizeof(BF_KEY), s_run_bf_ofb, s_run_bf_ofb,
    "blowfish_ofb encryption pt cannot be 0 bytes",
    "blowfish_ofb encryption pt cannot be 0 bytes",
    "blowfish_ofb fast_encryption too small buf_out_size",
    "failed to get BLOWFISH_BLOCK_SIZE bytes iv blowfish",
    "blowfish_ofb decryption ct with iv must be more than 8 bytes",
    "blowfish_ofb fast_decryption too small buf_out_size or a_in_size",
    "blowfish_ofb fast_decryption too small buf_out_size or a_in_size",
    "blowfish_ofb decryption size_in ct with iv must be more than 8 bytes",
};

// Replaces the key's material by fresh bytes of the given size.
void s_store(zyr_enc_key_t *key, void *fresh, size_t size)
{
    // The wipe works on the material the key holds now, so it has to run before private_key and
    // private_key_size are overwritten. The key takes ownership of fresh, which must be a heap
    // block of the given size.
    zyr_enc_key_private_wipe_random(key);
    key->private_key = fresh;
    key->private_key_size = size;
    key->last_used_time = (uint64_t)zyr_clock_wall_s();
}

// Key of n digest bytes (Salsa20/12, SEED) from the key-exchange buffer and seed.
void s_generate_plain(const char *tag, zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                      size_t seed_size, size_t n)
{
    // Allocated before the key is touched: if this fails, the key keeps its previous material.
    auto *fresh = (uint8_t *)malloc(n);
    if (!fresh) {
        KLOG(tag, ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return;
    }
    zyr_enc_key_derive_sha3(kex_buf, kex_size, seed, seed_size, fresh, n);
    s_store(key, fresh, n);
}

void s_key_new(zyr_enc_key_t *key, zyr_enc_key_type_t type, zyr_enc_callback_dataop_t enc,
               zyr_enc_callback_dataop_t dec, zyr_enc_callback_dataop_na_t enc_fast,
               zyr_enc_callback_dataop_na_t dec_fast)
{
    // Sets callbacks and type only. The key material is left alone and comes from the type's
    // generate function.
    key->type = type;
    key->enc = enc;
    key->dec = dec;
    key->enc_fast = enc_fast;
    key->dec_fast = dec_fast;
    key->inheritor = nullptr;
    key->inheritor_size = 0;
}

// ---- Blowfish-CBC ----

size_t s_bf_cbc_block(size_t n)
{
    // Room for the text, four length bytes and one count byte, rounded up to a multiple of 8: n +
    // 5, plus 7 for the rounding. A 3-byte text gives 15, cut to 8, with no filler; a 4-byte text
    // gives 16, with 7 filler bytes.
    return (n + 12) & ~(size_t)7;
}

// Writes the IV, then the encrypted block of text, length, zero filler and filler count. The out
// buffer must have s_bf_cbc_block(n) + 8 bytes; the callers see to that. Returns the bytes
// written, or 0 on failure.
size_t s_bf_cbc_encrypt_into(const zyr_enc_key_t *key, const void *in, size_t n, uint8_t *out)
{
    // The trailer stores the length in four bytes, so a longer text could not be described. Tested
    // before the IV is drawn, so out is still untouched on this path.
    if (n > UINT32_MAX) {
        KLOG(TAG_BF, ZYR_LOG_ERROR, "blowfish_cbc encryption pt too long");
        return 0;
    }
    // The IV is drawn straight into the front of out, where decryption looks for it. A new one per
    // message keeps equal texts under one key from giving equal ciphertexts.
    if (zyr_kem_randombytes(out, BF_BLOCK_LEN) != 0) {
        KLOG(TAG_BF, ZYR_LOG_ERROR, "%s", s_bf_ofb.iv_failed);
        return 0;
    }
    size_t L = s_bf_cbc_block(n);
    auto *block = (uint8_t *)calloc(1, L);
    if (!block) {
        KLOG(TAG_BF, ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return 0;
    }
    memcpy(block, in, n);
    // Length in little-endian order, right behind the text: 300 is stored as 2C 01 00 00.
    for (int i = 0; i < 4; i++)
        block[n + i] = (uint8_t)(n >> (8 * i));
    // The last byte counts the filler, from 0 to 7. For n = 300, L is 312: the length takes bytes
    // 300 to 303, zeros fill 304 to 310 and byte 311 holds 7.
    block[L - 1] = (uint8_t)(L - n - 5); // the filler between stays zero
    unsigned char reg[BF_BLOCK_LEN];
    // BF_cbc_encrypt leaves the last ciphertext block in its IV argument, so it works on a copy;
    // passing out itself would destroy the IV the receiver needs.
    memcpy(reg, out, BF_BLOCK_LEN);
    BF_cbc_encrypt(block, out + BF_BLOCK_LEN, (long)L, (const BF_KEY *)key->private_key, reg, BF_ENCRYPT);
    // The scratch block held the whole plaintext, so it is cleared before it goes back to the
    // heap.
    zyr_memzero_secure(block, L);
    free(block);
    return L + BF_BLOCK_LEN;
}

// Decrypts size - 8 bytes into plain and returns the plaintext length, 0 when the
// trailer does not fit the block.
size_t s_bf_cbc_decrypt_into(const zyr_enc_key_t *key, const uint8_t *in, size_t size, uint8_t *plain)
{
    // Needs a size that s_bf_cbc_input_ok accepted: at 8 or less there would be no last byte to
    // read, and the subtraction could wrap. The plain buffer must hold all L bytes, since the
    // trailer is decrypted into it as well.
    size_t L = size - BF_BLOCK_LEN;
    unsigned char reg[BF_BLOCK_LEN];
    memcpy(reg, in, BF_BLOCK_LEN);
    BF_cbc_encrypt(in + BF_BLOCK_LEN, plain, (long)L, (const BF_KEY *)key->private_key, reg, BF_DECRYPT);
    size_t c = plain[L - 1];
    // The count byte can be anything up to 255 in a damaged message, so it is compared with L
    // before it is used to step back. With L = 8 and a count of 200, the length field would lie in
    // front of the buffer.
    if (c + 5 > L) {
        KLOG(TAG_BF, ZYR_LOG_ERROR, "blowfish_cbc decryption filler count %zu does not fit", c);
        return 0;
    }
    // The length field starts 5 + c bytes before the end. For L = 16 and c = 7 that is offset 4,
    // right behind a 4-byte text.
    const uint8_t *lp = plain + L - 5 - c;
    size_t len = (size_t)lp[0] | (size_t)lp[1] << 8 | (size_t)lp[2] << 16 | (size_t)lp[3] << 24;
    // The text must end where the length field begins, which keeps the returned length inside the
    // decrypted bytes. A stored length of 0 also returns 0, which callers take as a failure;
    // encryption refuses empty texts, so none of its messages carries it.
    if (len > L - 5 - c) {
        KLOG(TAG_BF, ZYR_LOG_WARNING, "blowfish_cbc decryption out size %zu too big", len);
        return 0;
    }
    return len;
}

bool s_bf_cbc_input_ok(size_t size)
{
    // An IV and at least one whole block: 16 and 24 pass, while 8 (the IV alone) and 20 (a partial
    // block) do not.
    return size > BF_BLOCK_LEN && size % BF_BLOCK_LEN == 0;
}

} // namespace

extern "C" {

// ---- SALSA2012 ----

void zyr_enc_salsa2012_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_key_new(key, ZYR_ENC_KEY_TYPE_SALSA2012, zyr_enc_salsa2012_encrypt, zyr_enc_salsa2012_decrypt,
              zyr_enc_salsa2012_encrypt_fast, zyr_enc_salsa2012_decrypt_fast);
}

void zyr_enc_salsa2012_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                                    size_t seed_size, size_t key_size)
{
    zyr_return_if_fail(key && (kex_buf || !kex_size) && (seed || !seed_size));
    // A smaller key_size is logged but does not stop the call or shorten the key: 32 bytes are
    // derived either way.
    if (key_size < SALSA_KEY)
        KLOG(TAG_SALSA, ZYR_LOG_ERROR, "SALSA20 key cannot be less than 32 bytes but got %zd", (ssize_t)key_size);
    s_generate_plain(TAG_SALSA, key, kex_buf, kex_size, seed, seed_size, SALSA_KEY);
}

void zyr_enc_salsa2012_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    zyr_enc_key_private_wipe_random(key);
}

// The keystream needs no padding, so the ciphertext is the text plus the 8-byte nonce: 100 bytes
// become 108.
size_t zyr_enc_salsa2012_calc_encode_size(size_t size) { return size + SALSA_NONCE; }
size_t zyr_enc_salsa2012_calc_decode_size(size_t size) { return zyr_iv_cipher_decode_size(s_salsa, size); }

size_t zyr_enc_salsa2012_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return zyr_iv_cipher_encrypt(s_salsa, key, in, in_size, out);
}
size_t zyr_enc_salsa2012_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return zyr_iv_cipher_decrypt(s_salsa, key, in, in_size, out);
}
size_t zyr_enc_salsa2012_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                      size_t out_size)
{
    return zyr_iv_cipher_encrypt_fast(s_salsa, key, in, in_size, out, out_size);
}
size_t zyr_enc_salsa2012_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                      size_t out_size)
{
    return zyr_iv_cipher_decrypt_fast(s_salsa, key, in, in_size, out, out_size);
}

// ---- SEED_OFB ----

void zyr_enc_seed_ofb_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_key_new(key, ZYR_ENC_KEY_TYPE_SEED_OFB, zyr_enc_seed_ofb_encrypt, zyr_enc_seed_ofb_decrypt,
              zyr_enc_seed_ofb_encrypt_fast, zyr_enc_seed_ofb_decrypt_fast);
}

void zyr_enc_seed_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                               size_t seed_size, size_t key_size)
{
    zyr_return_if_fail(key && (kex_buf || !kex_size) && (seed || !seed_size));
    // Logged only, as for SALSA2012; the derived key has 16 bytes whatever key_size says.
    if (key_size < SEED_KEY)
        KLOG(TAG_SEED, ZYR_LOG_ERROR, "seed key cannot be less than SEED_KEY_LENGTH bytes.");
    s_generate_plain(TAG_SEED, key, kex_buf, kex_size, seed, seed_size, SEED_KEY);
}

void zyr_enc_seed_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    zyr_enc_key_private_wipe_random(key);
}

// The IV is one SEED block of 16 bytes, so 100 bytes of text become 116.
size_t zyr_enc_seed_ofb_calc_encode_size(size_t size) { return size + SEED_BLOCK_SIZE; }
size_t zyr_enc_seed_ofb_calc_decode_size(size_t size) { return zyr_iv_cipher_decode_size(s_seed, size); }

size_t zyr_enc_seed_ofb_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return zyr_iv_cipher_encrypt(s_seed, key, in, in_size, out);
}
size_t zyr_enc_seed_ofb_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return zyr_iv_cipher_decrypt(s_seed, key, in, in_size, out);
}
size_t zyr_enc_seed_ofb_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size)
{
    return zyr_iv_cipher_encrypt_fast(s_seed, key, in, in_size, out, out_size);
}
size_t zyr_enc_seed_ofb_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                     size_t out_size)
{
    return zyr_iv_cipher_decrypt_fast(s_seed, key, in, in_size, out, out_size);
}

// ---- Blowfish ----

void zyr_enc_bf_ofb_key_new(zyr_enc_key_t *key)
{
    // BF_OFB and BF_CBC differ in their type and callbacks only. Both hold an expanded BF_KEY, so
    // one generate and one delete function serve the two.
    zyr_return_if_fail(key);
    s_key_new(key, ZYR_ENC_KEY_TYPE_BF_OFB, zyr_enc_bf_ofb_encrypt, zyr_enc_bf_ofb_decrypt,
              zyr_enc_bf_ofb_encrypt_fast, zyr_enc_bf_ofb_decrypt_fast);
}

void zyr_enc_bf_cbc_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_key_new(key, ZYR_ENC_KEY_TYPE_BF_CBC, zyr_enc_bf_cbc_encrypt, zyr_enc_bf_cbc_decrypt,
              zyr_enc_bf_cbc_encrypt_fast, zyr_enc_bf_cbc_decrypt_fast);
}

// Derives 72 bytes from the key-exchange buffer and the seed and expands them into a Blowfish
// schedule, which becomes the private key. Hence private_key_size is sizeof(BF_KEY), the size the
// s_bf_ofb descriptor names, and not 72. If the allocation fails, the key keeps what it had.
void zyr_enc_bf_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                             size_t seed_size, size_t key_size)
{
    (void)key_size;
    zyr_return_if_fail(key && (kex_buf || !kex_size) && (seed || !seed_size));
    auto *schedule = (BF_KEY *)malloc(sizeof(BF_KEY));
    if (!schedule) {
        KLOG(TAG_BF, ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return;
    }
    uint8_t digest[BF_DIGEST];
    zyr_enc_key_derive_sha3(kex_buf, kex_size, seed, seed_size, digest, sizeof digest);
    BF_set_key(schedule, (int)sizeof digest, digest);
    // The schedule can be rebuilt from the digest, so the digest is as secret as the key and does
    // not stay on the stack.
    zyr_memzero_secure(digest, sizeof digest);
    s_store(key, schedule, sizeof(BF_KEY));
}

void zyr_enc_bf_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    zyr_enc_key_private_wipe_random(key);
}

size_t zyr_enc_bf_ofb_calc_encode_size(size_t size) { return size + BF_BLOCK_LEN; }
size_t zyr_enc_bf_ofb_calc_decode_size(size_t size) { return zyr_iv_cipher_decode_size(s_bf_ofb, size); }

size_t zyr_enc_bf_ofb_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return zyr_iv_cipher_encrypt(s_bf_ofb, key, in, in_size, out);
}
size_t zyr_enc_bf_ofb_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    return zyr_iv_cipher_decrypt(s_bf_ofb, key, in, in_size, out);
}
size_t zyr_enc_bf_ofb_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                   size_t out_size)
{
    return zyr_iv_cipher_encrypt_fast(s_bf_ofb, key, in, in_size, out, out_size);
}
size_t zyr_enc_bf_ofb_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                   size_t out_size)
{
    return zyr_iv_cipher_decrypt_fast(s_bf_ofb, key, in, in_size, out, out_size);
}

// Exact size, not a bound: 3 bytes give 8 + 8 = 16, and 300 bytes give 312 + 8 = 320.
size_t zyr_enc_bf_cbc_calc_encode_size(size_t size) { return s_bf_cbc_block(size) + BF_BLOCK_LEN; }

// An upper bound for sizing the output, because the real length is known only after decryption:
// 320 bytes of input give 312, while the text inside may be 300.
size_t zyr_enc_bf_cbc_calc_decode_max_size(size_t size)
{
    // The shortest ciphertext is the IV and one block.
    if (size >= 2 * BF_BLOCK_LEN)
        return size - BF_BLOCK_LEN;
    KLOG(TAG_BF, ZYR_LOG_ERROR, "blowfish_cbc decryption size_in ct with iv must be more than 2*8 bytes");
    return 0;
}

// On success *out receives a malloc'd buffer that the caller must free; on failure it is not
// assigned and the result is 0.
size_t zyr_enc_bf_cbc_encrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    if (!zyr_iv_cipher_ready(s_bf_ofb, key, in, out))
        return 0;
    if (!in_size) {
        KLOG(TAG_BF, ZYR_LOG_ERROR, "blowfish_cbc encryption pt cannot be 0 bytes");
        return 0;
    }
    auto *buf = (uint8_t *)malloc(zyr_enc_bf_cbc_calc_encode_size(in_size));
    if (!buf) {
        KLOG(TAG_BF, ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return 0;
    }
    size_t done = s_bf_cbc_encrypt_into(key, in, in_size, buf);
    if (!done) {
        // Nothing beyond the IV can have been written at this point, so the buffer is freed
        // without wiping.
        free(buf);
        return 0;
    }
    *out = buf;
    return done;
}

size_t zyr_enc_bf_cbc_encrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                   size_t out_size)
{
    if (!zyr_iv_cipher_ready(s_bf_ofb, key, in, out))
        return 0;
    if (!in_size) {
        KLOG(TAG_BF, ZYR_LOG_ERROR, "blowfish_cbc encryption pt cannot be 0 bytes");
        return 0;
    }
    // The whole message size is required up front, because s_bf_cbc_encrypt_into does not know how
    // large out is.
    size_t needed = zyr_enc_bf_cbc_calc_encode_size(in_size);
    if (out_size < needed) {
        KLOG(TAG_BF, ZYR_LOG_ERROR, "blowfish_cbc fast_encryption too small buf_out_size, %zu < %zu", out_size,
             needed);
        return 0;
    }
    return s_bf_cbc_encrypt_into(key, in, in_size, (uint8_t *)out);
}

size_t zyr_enc_bf_cbc_decrypt(zyr_enc_key_t *key, const void *in, size_t in_size, void **out)
{
    if (!zyr_iv_cipher_ready(s_bf_ofb, key, in, out))
        return 0;
    if (!s_bf_cbc_input_ok(in_size)) {
        KLOG(TAG_BF, ZYR_LOG_ERROR,
             "blowfish_cbc decryption ct with iv must be more than BLOWFISH_BLOCK_SIZE bytes and equal to "
             "BLOWFISH_BLOCK_SIZE*k");
        return 0;
    }
    // Sized for the whole decrypted area. The returned length is smaller, with the trailer bytes
    // still behind the text, so callers must go by the length.
    auto *buf = (uint8_t *)malloc(in_size - BF_BLOCK_LEN);
    if (!buf) {
        KLOG(TAG_BF, ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return 0;
    }
    size_t len = s_bf_cbc_decrypt_into(key, (const uint8_t *)in, in_size, buf);
    if (!len) {
        // The trailer is examined only after decryption, so a rejected buffer already holds
        // decrypted bytes and is cleared first.
        zyr_memzero_secure(buf, in_size - BF_BLOCK_LEN);
        free(buf);
        return 0;
    }
    *out = buf;
    return len;
}

size_t zyr_enc_bf_cbc_decrypt_fast(zyr_enc_key_t *key, const void *in, size_t in_size, void *out,
                                   size_t out_size)
{
    if (!zyr_iv_cipher_ready(s_bf_ofb, key, in, out))
        return 0;
    // The input test comes first, so in_size - 8 cannot wrap. The out buffer needs room for the
    // trailer too: a 320-byte message with a 300-byte text requires 312 bytes.
    if (!s_bf_cbc_input_ok(in_size) || out_size < in_size - BF_BLOCK_LEN) {
        KLOG(TAG_BF, ZYR_LOG_ERROR, "blowfish_cbc fast_decryption too small buf_out_size or not 8*k");
        return 0;
    }
    // Decrypts straight into the caller's buffer, so the buffer may have been written to even when
    // the result is 0.
    return s_bf_cbc_decrypt_into(key, (const uint8_t *)in, in_size, (uint8_t *)out);
}

} // extern "C"
