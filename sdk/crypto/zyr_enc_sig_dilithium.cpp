// SIG_DILITHIUM key type: generation, signing, verification and the key and
// signature blobs over the Dilithium primitive.
#include "sdk/crypto/zyr_enc_sig_dilithium.h"
#include "sdk/crypto/sig/dilithium/dilithium.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

// Connects key objects to the Dilithium primitive and converts key and signature records to and
// from byte blobs. A record is a small struct with a kind and a pointer to separately allocated
// bytes. Key records store no byte count: it is looked up by kind in dilithium_params, so the kind
// is bounded before each lookup. key_new installs the sign and verify callbacks, generation fills
// in the key pair, and deletion wipes the private bytes before the records are released. The
// readers take a blob only when its length matches its fields exactly, and they return records
// that own their own copy of the bytes.
#define LOG_TAG "zyr_enc_sig_dilithium"

namespace {

constexpr size_t s_key_head = 12; // u64 total, u32 kind
constexpr size_t s_sig_head = 20; // u64 total, u32 kind, u64 data length

// These four helpers use memcpy because a u64 can sit at offset 12, where a direct load could be
// misaligned. They keep the host's byte order, so the blobs are little-endian on a little-endian
// CPU.
inline uint64_t s_get_u64(const uint8_t *p)
{
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}

inline uint32_t s_get_u32(const uint8_t *p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

inline void s_put_u64(uint8_t *p, uint64_t v) { memcpy(p, &v, 8); }
inline void s_put_u32(uint8_t *p, uint32_t v) { memcpy(p, &v, 4); }

// One key blob: u64 total, u32 kind, key bytes.
uint8_t *s_write_key(uint32_t kind, const uint8_t *data, size_t key_bytes, size_t *out_size)
{
    // Neither data nor the length is checked here: both callers have tested the record and taken
    // key_bytes from the table for a bounded kind.
    size_t total = s_key_head + key_bytes;
    uint8_t *buf = static_cast<uint8_t *>(malloc(total));
    if (!buf) {
        zyr_log_alloc_error();
        return nullptr;
    }
    s_put_u64(buf, total);
    s_put_u32(buf + 8, kind);
    memcpy(buf + s_key_head, data, key_bytes);
    if (out_size)
        *out_size = total;
    return buf;
}

// Bytes after the last field would give a key or signature a second byte form.
void s_log_trailing(const char *who, size_t size, uint64_t expected)
{
    log_it(ZYR_LOG_ERROR, "::%s() Buflen %zu is larger than all fields together(%" PRIu64 ")", who, size, expected);
}

} // namespace

void zyr_enc_sig_dilithium_key_new(zyr_enc_key_t *key)
{
    // The key pointers and sizes are left as they are. Generation and deletion read those
    // pointers, so they must be null or point to valid records by then.
    zyr_return_if_fail(key);
    key->type = ZYR_ENC_KEY_TYPE_SIG_DILITHIUM;
    key->enc = nullptr;
    key->get_sign = zyr_enc_sig_dilithium_get_sign;
    key->verify_sign = zyr_enc_sig_dilithium_verify_sign;
}

void zyr_enc_sig_dilithium_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                            const void *seed, size_t seed_size, size_t key_size)
{
    (void)kex_buf;
    (void)kex_size;
    (void)key_size;
    zyr_return_if_fail(key);
    // The old private bytes are wiped before seed is read, so seed must not point into them.
    zyr_enc_sig_dilithium_key_delete(key); // a key regenerated in place keeps nothing old
    key->private_key_size = sizeof(dilithium_privkey_t);
    key->public_key_size = sizeof(dilithium_pubkey_t);
    // Zeroed records let the failure path hand over a pair that was never filled in: its data
    // pointers are null, not garbage.
    auto *priv = static_cast<dilithium_privkey_t *>(calloc(1, sizeof(dilithium_privkey_t)));
    auto *pub = static_cast<dilithium_pubkey_t *>(calloc(1, sizeof(dilithium_pubkey_t)));
    // A failed allocation skips generation through the short circuit, so all failures share one
    // cleanup, which also takes back the sizes set above.
    if (!priv || !pub ||
        dilithium_crypto_sign_keypair(pub, priv, ZYR_ENC_SIG_DILITHIUM_KIND_DEFAULT, seed, seed_size) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Error generating Dilithium key pair");
        dilithium_private_and_public_keys_delete(priv, pub);
        key->private_key = key->public_key = nullptr;
        key->private_key_size = key->public_key_size = 0;
        return;
    }
    // The key takes ownership only after generation has succeeded, so it never points to a
    // half-made pair.
    key->private_key = priv;
    key->public_key = pub;
}

void zyr_enc_sig_dilithium_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    // A plain memset right before free may be dropped by the compiler: wipe here.
    auto *priv = static_cast<dilithium_privkey_t *>(key->private_key);
    // The wipe length comes from the kind, so the kind must still be the one the data was
    // allocated for. The bound keeps the table index in range.
    if (priv && priv->data && priv->kind <= DILITHIUM_KIND_MAX)
        zyr_memzero_secure(priv->data, dilithium_params[priv->kind].secret_key_bytes);
    dilithium_private_and_public_keys_delete(static_cast<dilithium_privkey_t *>(key->private_key),
                                             static_cast<dilithium_pubkey_t *>(key->public_key));
    // Cleared pointers keep a later delete or generate from touching the released records again.
    key->private_key = key->public_key = nullptr;
    key->private_key_size = key->public_key_size = 0;
}

int zyr_enc_sig_dilithium_check_key_pair(const zyr_enc_key_t *key)
{
    // The sizes act as the presence test: generation sets them to the record sizes, while deletion
    // and failed generation set them to 0, so an emptied key gets -1 before its pointers are used.
    // Code that attaches key records itself must set both sizes too.
    if (!key || key->private_key_size != sizeof(dilithium_privkey_t) ||
        key->public_key_size != sizeof(dilithium_pubkey_t))
        return -1;
    return dilithium_crypto_keypair_check(static_cast<const dilithium_pubkey_t *>(key->public_key),
                                          static_cast<const dilithium_privkey_t *>(key->private_key));
}

int zyr_enc_sig_dilithium_get_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig, size_t sig_size)
{
    // sig_size measures the dilithium_sig_t record, not the signature bytes, which are reached
    // through its sig_data pointer.
    if (sig_size < sizeof(dilithium_sig_t)) {
        log_it(ZYR_LOG_ERROR, "bad signature size");
        return -1;
    }
    // A null message is accepted only with length 0.
    zyr_return_val_if_fail(key && key->private_key && sig && (msg || !msg_size), -1);
    return dilithium_crypto_sign(static_cast<dilithium_sig_t *>(sig), static_cast<const uint8_t *>(msg), msg_size,
                                 static_cast<const dilithium_privkey_t *>(key->private_key));
}

int zyr_enc_sig_dilithium_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                      size_t sig_size)
{
    if (sig_size < sizeof(dilithium_sig_t)) {
        log_it(ZYR_LOG_ERROR, "bad signature size");
        return -1;
    }
    zyr_return_val_if_fail(key && key->public_key && sig && (msg || !msg_size), -1);
    // The primitive's code is returned unchanged. Any nonzero value counts as a failed check, and
    // it is logged only when extra debug output is on.
    int ret = dilithium_crypto_sign_open(static_cast<const uint8_t *>(msg), msg_size,
                                         static_cast<const dilithium_sig_t *>(sig),
                                         static_cast<const dilithium_pubkey_t *>(key->public_key));
    if (ret && zyr_enc_debug_more())
        log_it(ZYR_LOG_WARNING, "Wrong signature, can't open with code %d", ret);
    return ret;
}

// ---- writers and sizes ----

uint8_t *zyr_enc_sig_dilithium_write_signature(const void *sig, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const auto *s = static_cast<const dilithium_sig_t *>(sig);
    // The bound on sig_len keeps the total from wrapping and makes the casts to size_t lossless.
    // With sig_len 300 the total is 320.
    zyr_return_val_if_fail(s && (s->sig_data || !s->sig_len) && s->sig_len <= SIZE_MAX - s_sig_head, nullptr);
    size_t total = s_sig_head + size_t(s->sig_len);
    uint8_t *buf = static_cast<uint8_t *>(malloc(total));
    if (!buf) {
        zyr_log_alloc_error();
        return nullptr;
    }
    s_put_u64(buf, total);
    s_put_u32(buf + 8, s->kind);
    s_put_u64(buf + 12, s->sig_len);
    if (s->sig_len)
        memcpy(buf + s_sig_head, s->sig_data, size_t(s->sig_len));
    if (out_size)
        *out_size = total;
    return buf;
}

uint8_t *zyr_enc_sig_dilithium_write_private_key(const void *private_key, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const auto *k = static_cast<const dilithium_privkey_t *>(private_key);
    // The kind is checked before it selects the length. The blob that follows holds the secret key
    // bytes, so wiping and freeing it falls to the caller.
    zyr_return_val_if_fail(k && k->data && k->kind <= DILITHIUM_KIND_MAX, nullptr);
    return s_write_key(k->kind, k->data, dilithium_params[k->kind].secret_key_bytes, out_size);
}

uint8_t *zyr_enc_sig_dilithium_write_public_key(const void *public_key, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const auto *k = static_cast<const dilithium_pubkey_t *>(public_key);
    zyr_return_val_if_fail(k && k->data && k->kind <= DILITHIUM_KIND_MAX, nullptr);
    return s_write_key(k->kind, k->data, dilithium_params[k->kind].public_key_bytes, out_size);
}

size_t zyr_enc_sig_dilithium_ser_private_key_size(const void *private_key)
{
    const auto *k = static_cast<const dilithium_privkey_t *>(private_key);
    // Gives the length that the private-key writer reports for the same record. Only the kind is
    // consulted, so data may be null; a null record or an unknown kind gives 0.
    if (!k || k->kind > DILITHIUM_KIND_MAX)
        return 0;
    return s_key_head + dilithium_params[k->kind].secret_key_bytes;
}

size_t zyr_enc_sig_dilithium_ser_public_key_size(const void *public_key)
{
    const auto *k = static_cast<const dilithium_pubkey_t *>(public_key);
    if (!k || k->kind > DILITHIUM_KIND_MAX)
        return 0;
    return s_key_head + dilithium_params[k->kind].public_key_bytes;
}

// ---- readers ----

void *zyr_enc_sig_dilithium_read_private_key(const uint8_t *buf, size_t size)
{
    zyr_return_val_if_fail(buf, nullptr);
    if (size < s_key_head) {
        log_it(ZYR_LOG_ERROR, "::read_private_key() Buflen %zd is smaller than first two fields(%zd)", size,
               s_key_head);
        return nullptr;
    }
    uint32_t kind = s_get_u32(buf + 8);
    // The full u64 total must match here, as this reader takes no older form. The kind test has to
    // come before the table lookup below.
    if (s_get_u64(buf) != size || kind > DILITHIUM_KIND_MAX)
        return nullptr;
    size_t key_bytes = dilithium_params[kind].secret_key_bytes;
    // Together with the next test this demands an exact length. They are separate only so that the
    // log tells a short buffer from trailing bytes.
    if (size < s_key_head + key_bytes) {
        log_it(ZYR_LOG_ERROR, "::read_private_key() Buflen %zd is smaller than all fields together(%zd)", size,
               s_key_head + key_bytes);
        return nullptr;
    }
    if (size != s_key_head + key_bytes) {
        s_log_trailing("read_private_key", size, s_key_head + key_bytes);
        return nullptr;
    }
    auto *k = static_cast<dilithium_privkey_t *>(calloc(1, sizeof(dilithium_privkey_t)));
    if (!k) {
        zyr_log_alloc_error();
        return nullptr;
    }
    k->kind = kind;
    k->data = static_cast<uint8_t *>(malloc(key_bytes));
    if (!k->data) {
        zyr_log_alloc_error();
        free(k);
        return nullptr;
    }
    // The record gets its own copy, so the caller may release buf afterwards.
    memcpy(k->data, buf + s_key_head, key_bytes);
    return k;
}

void *zyr_enc_sig_dilithium_read_public_key(const uint8_t *buf, size_t size)
{
    if (!buf) {
        log_it(ZYR_LOG_ERROR, "::read_public_key() NULL buffer on input");
        return nullptr;
    }
    if (size < s_key_head) {
        log_it(ZYR_LOG_ERROR, "::read_public_key() Buflen %zd is smaller than first two fields(%zd)", size,
               s_key_head);
        return nullptr;
    }
    uint32_t kind;
    uint64_t total = s_get_u64(buf);
    // The u64 form is tried first. In the older form the same eight bytes hold the u32 total and
    // the u32 kind, so a nonzero kind lands in the upper half and only the low 32 bits equal size.
    if (total == size) {
        kind = s_get_u32(buf + 8);
    } else if (uint32_t(total) == size) {
        kind = s_get_u32(buf + 4); // older form: u32 total, u32 kind
    } else {
        log_it(ZYR_LOG_ERROR, "::read_public_key() Buflen field inside buffer is %" PRIu64 " when expected to be %zu",
               total, size);
        return nullptr;
    }
    // The kind comes straight from the buffer and indexes the table next, so it must be bounded
    // here.
    if (kind > DILITHIUM_KIND_MAX) {
        log_it(ZYR_LOG_ERROR, "::read_public_key() Can't find params for signature kind %d", int(kind));
        return nullptr;
    }
    size_t key_bytes = dilithium_params[kind].public_key_bytes;
    if (size < s_key_head + key_bytes) {
        log_it(ZYR_LOG_ERROR, "::read_public_key() Buflen %zd is smaller than all fields together(%zd)", size,
               s_key_head + key_bytes);
        return nullptr;
    }
    if (size != s_key_head + key_bytes) {
        s_log_trailing("read_public_key", size, s_key_head + key_bytes);
        return nullptr;
    }
    auto *k = static_cast<dilithium_pubkey_t *>(calloc(1, sizeof(dilithium_pubkey_t)));
    if (!k) {
        log_it(ZYR_LOG_CRITICAL, "::read_public_key() Can't allocate memory for public key");
        return nullptr;
    }
    k->kind = kind;
    // If this allocation fails, the empty record is freed as well, so the caller gets either a
    // complete record or NULL.
    k->data = static_cast<uint8_t *>(malloc(key_bytes));
    if (!k->data) {
        log_it(ZYR_LOG_CRITICAL, "::read_public_key() Can't allocate memory for public key's data");
        free(k);
        return nullptr;
    }
    memcpy(k->data, buf + s_key_head, key_bytes);
    return k;
}

void *zyr_enc_sig_dilithium_read_signature(const uint8_t *buf, size_t size)
{
    if (!buf) {
        log_it(ZYR_LOG_ERROR, "::read_signature() NULL buffer on input");
        return nullptr;
    }
    // Twenty bytes cover the furthest field read in either form: the u64 at offset 12 ends at byte
    // 20, the one at offset 8 ends at byte 16.
    if (size < s_sig_head) {
        log_it(ZYR_LOG_ERROR, "::read_signature() Buflen %zd is smaller than first three fields(%zd)", size,
               s_sig_head);
        return nullptr;
    }
    uint64_t total = s_get_u64(buf);
    uint32_t kind;
    uint64_t data_len;
    size_t head;
    // Example of the older form: 1000 data bytes with a 16-byte head give size 1016. With kind 1
    // the first eight bytes read as 4294968312, which is not 1016, but the low 32 bits are, so the
    // second branch takes it.
    if (total == size) {
        kind = s_get_u32(buf + 8);
        data_len = s_get_u64(buf + 12);
        head = s_sig_head;
    } else if (uint32_t(total) == size) {
        kind = s_get_u32(buf + 4); // older form: u32 total, u32 kind, u64 data length
        data_len = s_get_u64(buf + 8);
        head = 16;
    } else {
        log_it(ZYR_LOG_ERROR, "::read_signature() Buflen field inside buffer is %" PRIu64 " when expected to be %zu",
               total, size);
        return nullptr;
    }
    // Only the kind's range is checked. The data includes the message, so the kind alone does not
    // fix its length.
    if (kind > DILITHIUM_KIND_MAX)
        return nullptr;
    // Keeps head + data_len from wrapping. With head 20, a length of UINT64_MAX - 3 would sum to
    // 16 and get past the short-buffer test below.
    if (data_len > UINT64_MAX - head) {
        log_it(ZYR_LOG_ERROR, "::read_signature() Buflen inside signature %" PRIu64 " is too big ", data_len);
        return nullptr;
    }
    if (size < head + data_len) {
        log_it(ZYR_LOG_ERROR, "::read_signature() Buflen %zd is smaller than all fields together(%" PRIu64 ")", size,
               uint64_t(head + data_len));
        return nullptr;
    }
    if (size != head + data_len) {
        s_log_trailing("read_signature", size, head + data_len);
        return nullptr;
    }
    auto *s = static_cast<dilithium_sig_t *>(calloc(1, sizeof(dilithium_sig_t)));
    if (!s) {
        zyr_log_alloc_error();
        return nullptr;
    }
    // The signed comparison refuses 0 as well as values from 2^63 up, and the short circuit means
    // malloc runs only for a positive length. On success sig_data is already set by the condition
    // itself.
    if (int64_t(data_len) <= 0 || !(s->sig_data = static_cast<uint8_t *>(malloc(size_t(data_len))))) {
        log_it(ZYR_LOG_ERROR, "::read_signature() Can't allocate sig_data %" PRIu64 " size", data_len);
        free(s);
        return nullptr;
    }
    s->kind = kind;
    s->sig_len = data_len;
    memcpy(s->sig_data, buf + head, size_t(data_len));
    return s;
}

// These three give the sizes of the in-memory records, not of the blobs. They are the same for
// every kind because the variable-length bytes live in separate buffers, so the key argument is
// ignored.
size_t zyr_enc_sig_dilithium_deser_sig_size(const zyr_enc_key_t *) { return sizeof(dilithium_sig_t); }
size_t zyr_enc_sig_dilithium_deser_public_key_size(const zyr_enc_key_t *) { return sizeof(dilithium_pubkey_t); }
size_t zyr_enc_sig_dilithium_deser_private_key_size(const zyr_enc_key_t *) { return sizeof(dilithium_privkey_t); }
