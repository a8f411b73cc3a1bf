/*
 * Key framework: creating, generating, copying and deleting keys through the
 * key-type table, the table's size and name queries, and channel encryption
 * with optional Base64 transport encoding.
 *
 * Key objects are calloc'ed and released with free(); the type's key_delete
 * slot frees the material it owns and clears those pointers. The framework
 * then frees whatever of the four owned buffers is left, wiping the private
 * part and the inheritor first (they may hold secret bytes).
 */
#include "sdk/crypto/zyr_enc_key.h"

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_rand.h"
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"

// Creates keys, checks what their generators produced, encrypts and decrypts through them, and
// releases them. Each operation looks up the row of the key's type with zyr_enc_key_callbacks_get
// and calls the slot it needs; an empty slot leads to a fallback or a logged failure. Creation
// goes through s_key_alloc, where the type's key_new slot installs the operations that
// zyr_enc_code and zyr_enc_decode later call on the key itself. Those two size their output with
// the same arithmetic as the out_size queries, so a caller should ask for the size first and then
// pass a buffer of at least that length.
#define LOG_TAG "zyr_enc_key"

namespace {

// A range check only: unassigned ids between the named types, such as 9, pass as well, while
// ZYR_ENC_KEY_TYPE_INVALID (-1) does not.
bool s_type_valid(zyr_enc_key_type_t type)
{
    return type >= 0 && type <= ZYR_ENC_KEY_TYPE_LAST;
}

// Base64 length of n bytes: 4 * ceil(n / 3).
size_t s_base64_size(size_t n)
{
    // Adding 3 and clearing the low two bits rounds up to a multiple of 4. For n = 32, 128 / 3 is
    // 42, plus 3 is 45, rounded down to 44. n = 0 gives 0, which zyr_enc_code relies on to detect
    // a missing raw size.
    return (n * 4 / 3 + 3) & ~(size_t)3;
}

// Types whose in-memory signature record the framework sizes through the table.
bool s_type_has_sig_record(zyr_enc_key_type_t type)
{
    switch (type) {
    case ZYR_ENC_KEY_TYPE_PICNIC:
    case ZYR_ENC_KEY_TYPE_SIG_BLISS:
    case ZYR_ENC_KEY_TYPE_SIG_TESLA:
    case ZYR_ENC_KEY_TYPE_SIG_DILITHIUM:
    case ZYR_ENC_KEY_TYPE_SIG_FALCON:
    case ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS:
    case ZYR_ENC_KEY_TYPE_SIG_ECDSA:
    case ZYR_ENC_KEY_TYPE_SIG_SHIPOVNIK:
    case ZYR_ENC_KEY_TYPE_MULTI_CHAINED:
        return true;
    default:
        return false;
    }
}

// Types whose signature records have inner parts released by signature_delete.
bool s_type_has_sig_delete(zyr_enc_key_type_t type)
{
    // A PICNIC signature is released by freeing the record alone, so it is taken out of the list
    // here.
    return type != ZYR_ENC_KEY_TYPE_PICNIC && s_type_has_sig_record(type);
}

// The row is used without a null check, so callers must validate the type first.
zyr_enc_key_t *s_key_alloc(zyr_enc_key_type_t type)
{
    zyr_enc_key_t *key = (zyr_enc_key_t *)calloc(1, sizeof(zyr_enc_key_t));
    if (!key) {
        zyr_log_alloc_error();
        return nullptr;
    }
    // Set before key_new runs, so the callback already sees a typed key. Everything else is zero
    // from calloc, and a type without key_new keeps it that way.
    key->type = type;
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(type);
    if (row->key_new)
        row->key_new(key);
    return key;
}

} // namespace

extern "C" {

zyr_enc_key_t *zyr_enc_key_new(zyr_enc_key_type_t type)
{
    zyr_return_val_if_fail(s_type_valid(type), nullptr);
    return s_key_alloc(type);
}

zyr_enc_key_t *zyr_enc_key_new_generate(zyr_enc_key_type_t type, const void *kex_buf, size_t kex_size,
                                        const void *seed, size_t seed_size, size_t key_size)
{
    zyr_return_val_if_fail(s_type_valid(type), nullptr);
    zyr_enc_key_t *key = s_key_alloc(type);
    if (!key)
        return nullptr;
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(type);
    // Not an error: the caller gets an empty key and has to fill it by other means.
    if (!row->key_new_generate)
        return key;
    row->key_new_generate(key, kex_buf, kex_size, seed, seed_size, key_size);
    // Generators report failure by leaving the key without secret material
    // (a private key, or a cipher context kept as inheritor); a key that
    // verifies needs its public half as well.
    bool has_secret = (key->private_key && key->private_key_size) || (key->inheritor && key->inheritor_size);
    // Either sign is enough: a verify operation installed on the key, or a row that can write
    // public keys. A freshly generated KYBER key passes the secret test through its 1632-byte
    // inheritor although its private part is still empty.
    bool needs_public = key->verify_sign || row->write_public_key;
    if (!has_secret || (needs_public && (!key->public_key || !key->public_key_size))) {
        log_it(ZYR_LOG_ERROR, "Can't generate a key of type %s", zyr_enc_get_type_name(type));
        // Deleting through the framework also releases whatever the generator left half done.
        zyr_enc_key_delete(key);
        return nullptr;
    }
    return key;
}

// Affects just the two types named here, and does nothing when the key is null or the type's hook
// is not set.
void zyr_enc_key_update(zyr_enc_key_t *key)
{
    if (key && key->type == ZYR_ENC_KEY_TYPE_PICNIC && g_zyr_enc_key_picnic_update)
        g_zyr_enc_key_picnic_update(key);
    else if (key && key->type == ZYR_ENC_KEY_TYPE_MULTI_CHAINED && g_zyr_enc_key_multi_chained_update)
        g_zyr_enc_key_multi_chained_update(key);
}

// Copies by a round trip through the key blob, so the copy has buffers of its own, and only what
// the blob carries reaches it. Returns null if either direction fails.
zyr_enc_key_t *zyr_enc_key_dup(const zyr_enc_key_t *key)
{
    zyr_return_val_if_fail(key && key->type != ZYR_ENC_KEY_TYPE_INVALID, nullptr);
    size_t size = 0;
    uint8_t *blob = zyr_enc_key_serialize(key, &size);
    if (!blob)
        return nullptr;
    zyr_enc_key_t *copy = zyr_enc_key_deserialize(blob, size);
    // The blob carries the private key.
    zyr_memzero_secure(blob, size);
    free(blob);
    return copy;
}

// Relies on each type's key_delete clearing the pointers it frees, since a stale one would be
// freed again below. Sizes must match their buffers too, because the wipes use them.
void zyr_enc_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(key->type);
    if (row && row->key_delete)
        row->key_delete(key);
    else
        log_it(ZYR_LOG_WARNING, "No callback for key delete to %s enc key. LEAKS CAUTION!",
               zyr_enc_get_type_name(key->type));
    // What the type's delete left (it clears what it frees): an inheritor read from a
    // certificate or blob, a ring list, parts set by hand.
    if (key->private_key)
        zyr_memzero_secure(key->private_key, key->private_key_size);
    // Needed for key-exchange types as well, where the inheritor can be Alice's secret key.
    if (key->inheritor)
        zyr_memzero_secure(key->inheritor, key->inheritor_size);
    free(key->public_key);
    free(key->private_key);
    free(key->inheritor);
    free(key->ring_keys);
    free(key);
}

// Frees the inner parts first and the record last, because signature_delete still reads the
// record. The caller's pointer is dangling afterwards.
void zyr_enc_key_signature_delete(zyr_enc_key_type_t type, void *signature)
{
    zyr_return_if_fail(type != ZYR_ENC_KEY_TYPE_INVALID && signature);
    if (s_type_has_sig_delete(type)) {
        const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(type);
        if (row->signature_delete)
            row->signature_delete(signature);
        else
            log_it(ZYR_LOG_WARNING, "No callback for signature delete to %s enc key. LEAKS CAUTION!",
                   zyr_enc_get_type_name(type));
    }
    free(signature);
}

// A size of 0 is handled like a type without the callback: it is logged and gives 0, so callers
// can treat 0 as refusal.
size_t zyr_enc_key_get_enc_size(zyr_enc_key_type_t type, size_t size)
{
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(type);
    if (size && row && row->enc_out_size)
        return row->enc_out_size(size);
    log_it(ZYR_LOG_ERROR, "No enc_out_size() function for key %s", zyr_enc_get_type_name(type));
    return 0;
}

size_t zyr_enc_key_get_dec_size(zyr_enc_key_type_t type, size_t size)
{
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(type);
    if (size && row && row->dec_out_size)
        return row->dec_out_size(size);
    log_it(ZYR_LOG_ERROR, "No dec_out_size() function for key %s", zyr_enc_get_type_name(type));
    return 0;
}

// Never returns null, so log lines can use it with any id. The string belongs to the table or is a
// literal and must not be freed.
const char *zyr_enc_get_type_name(zyr_enc_key_type_t type)
{
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(type);
    if (row && row->name && *row->name)
        return row->name;
    log_it(ZYR_LOG_WARNING, "Name was not set for key type %d", (int)type);
    return "undefined";
}

size_t zyr_enc_calc_signature_unserialized_size(const zyr_enc_key_t *key)
{
    zyr_return_val_if_fail(key, 0);
    if (!s_type_has_sig_record(key->type)) {
        log_it(ZYR_LOG_ERROR, "Can't signature deserialize size calc to %s enc key",
               zyr_enc_get_type_name(key->type));
        return 0;
    }
    // No null check on the row is needed, since the test above lets through only types named in
    // its switch.
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(key->type);
    if (!row->deser_sig_size) {
        log_it(ZYR_LOG_ERROR, "No callback for signature deserialize size calc to %s enc key",
               zyr_enc_get_type_name(key->type));
        return 0;
    }
    return row->deser_sig_size(key);
}

// Returns the bytes written to out, or 0 on failure. Empty input is refused, because
// zyr_enc_key_get_enc_size gives 0 for it. An unknown data_type is sized like Base64 and then
// rejected in the default branch.
size_t zyr_enc_code(zyr_enc_key_t *key, const void *in, size_t in_size, void *out, size_t out_size,
                    zyr_enc_data_type_t data_type)
{
    if (!key || !key->enc_fast || !in || !out) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, "Invalid params");
        return 0;
    }
    const size_t raw_needed = zyr_enc_key_get_enc_size(key->type, in_size);
    size_t needed = data_type != ZYR_ENC_DATA_RAW ? s_base64_size(raw_needed) : raw_needed;
    if (!needed || needed > out_size) {
        log_it(ZYR_LOG_ERROR, "Insufficient out buffer size: %zu < %zu", out_size, needed);
        return 0;
    }
    switch (data_type) {
    case ZYR_ENC_DATA_RAW:
        return key->enc_fast(key, in, in_size, out, out_size);
    case ZYR_ENC_DATA_BASE64:
    case ZYR_ENC_DATA_BASE64_URL: {
        // The cipher needs its own buffer, since the Base64 step reads the ciphertext while it
        // writes the text to out.
        uint8_t *scratch = (uint8_t *)calloc(1, needed);
        if (!scratch) {
            zyr_log_alloc_error();
            return 0;
        }
        size_t enc_size = key->enc_fast(key, in, in_size, scratch, needed);
        // The scratch buffer is larger than the ciphertext the type announced: a
        // cipher that wrote more would make Base64 text past the caller's buffer.
        if (enc_size > raw_needed) {
            // Example: 32 announced bytes give a 44-byte scratch buffer. A cipher returning 40
            // would fit there, but its text would take 56 characters while out was only checked
            // for 44.
            log_it(ZYR_LOG_ERROR, "Insufficient out buffer size: %zu < %zu", out_size, s_base64_size(enc_size));
            enc_size = 0;
        }
        size_t written = enc_size ? zyr_enc_base64_encode(scratch, enc_size, (char *)out, data_type) : 0;
        free(scratch);
        return written;
    }
    default:
        log_it(ZYR_LOG_ERROR, "Unknown enc type %d", (int)data_type);
        return 0;
    }
}

size_t zyr_enc_decode(zyr_enc_key_t *key, const void *in, size_t in_size, void *out, size_t out_size,
                      zyr_enc_data_type_t data_type)
{
    if (!key || !key->dec_fast || !in || !out) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, "Invalid params");
        return 0;
    }
    // An upper bound for Base64, since padding is counted as data: 44 characters give 33, although
    // they may decode to 32 bytes. out must be large enough for the bound, not just for the real
    // plaintext.
    size_t base = data_type == ZYR_ENC_DATA_RAW ? in_size : in_size * 3 / 4;
    size_t needed = base ? zyr_enc_key_get_dec_size(key->type, base) : 0;
    if (!needed || needed > out_size) {
        log_it(ZYR_LOG_ERROR, "Insufficient out buffer size: %zu < %zu", out_size, needed);
        return 0;
    }
    switch (data_type) {
    case ZYR_ENC_DATA_RAW:
        return key->dec_fast(key, in, in_size, out, out_size);
    case ZYR_ENC_DATA_BASE64:
    case ZYR_ENC_DATA_BASE64_URL: {
        uint8_t *scratch = nullptr;
        size_t decoded = 0;
        if (in_size * 3 > 3) {
            scratch = (uint8_t *)calloc(1, in_size * 3 / 4);
            if (!scratch) {
                zyr_log_alloc_error();
                return 0;
            }
            decoded = zyr_enc_base64_decode((const char *)in, in_size, scratch, data_type);
        }
        // Passes the decoded length and not the estimate, so the cipher does not take unused
        // scratch bytes for ciphertext.
        size_t result = key->dec_fast(key, scratch, decoded, out, out_size);
        free(scratch);
        return result;
    }
    default:
        log_it(ZYR_LOG_ERROR, "Unknown enc type %d", (int)data_type);
        return 0;
    }
}

// Uses the formula of zyr_enc_code, so a buffer of this size passes its check. A raw size of 33
// gives 44 for Base64; 0 means the size could not be determined.
size_t zyr_enc_code_out_size(const zyr_enc_key_t *key, size_t in_size, zyr_enc_data_type_t data_type)
{
    zyr_return_val_if_fail(key, 0);
    size_t size = zyr_enc_key_get_enc_size(key->type, in_size);
    return data_type != ZYR_ENC_DATA_RAW ? s_base64_size(size) : size;
}

// Matches the bound in zyr_enc_decode and may exceed the real plaintext length, so use the value
// that zyr_enc_decode returns as the length. A single Base64 character gives 1 * 3 / 4 = 0 and
// thus 0.
size_t zyr_enc_decode_out_size(const zyr_enc_key_t *key, size_t in_size, zyr_enc_data_type_t data_type)
{
    zyr_return_val_if_fail(key, 0);
    size_t m = data_type == ZYR_ENC_DATA_RAW ? in_size : in_size * 3 / 4;
    return m ? zyr_enc_key_get_dec_size(key->type, m) : 0;
}

bool zyr_enc_debug_more(void)
{
    return false;
}

// Absorbing the two inputs in turn equals hashing them joined together. A null or empty input is
// skipped, and with both absent the output is that of the empty message. A longer out_len only
// extends the output: its first bytes stay the same.
void zyr_enc_key_derive_sha3(const void *kex_buf, size_t kex_size, const void *seed, size_t seed_size,
                             uint8_t *out, size_t out_len)
{
    KeccakWidth1600_SpongeInstance sponge;
    // Rate and capacity are in bits and must add up to the 1600-bit Keccak state.
    KeccakWidth1600_SpongeInitialize(&sponge, 1088, 512);
    if (kex_buf && kex_size)
        KeccakWidth1600_SpongeAbsorb(&sponge, (const unsigned char *)kex_buf, kex_size);
    if (seed && seed_size)
        KeccakWidth1600_SpongeAbsorb(&sponge, (const unsigned char *)seed, seed_size);
    // Adds the SHA-3 domain bits and the first padding bit. It has to come after the last input
    // and before squeezing; another value would give a different hash.
    KeccakWidth1600_SpongeAbsorbLastFewBits(&sponge, 0x06);
    KeccakWidth1600_SpongeSqueeze(&sponge, out, out_len);
    // The sponge state depends on the secret input, so it must not stay on the stack.
    zyr_memzero_secure(&sponge, sizeof sponge);
}

// Does nothing to an absent buffer beyond clearing the fields. Cleared fields let a later
// zyr_enc_key_delete pass over the private part, so calling both on one key does not free it
// twice.
void zyr_enc_key_private_wipe_random(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    if (key->private_key) {
        // Random rather than zero bytes: nothing recognisable stays in freed memory.
        if (randombytes(key->private_key, (uint32_t)key->private_key_size) != 0)
            zyr_memzero_secure(key->private_key, key->private_key_size);
        free(key->private_key);
    }
    key->private_key = nullptr;
    key->private_key_size = 0;
}

} // extern "C"
