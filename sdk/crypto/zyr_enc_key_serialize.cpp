/*
 * Key serialisation: the whole-key blob, the private and public parts alone,
 * signatures, serialised sizes and the public-key hash.
 *
 * Blob (little-endian, packed): u64 total, u64 private size, u64 public size,
 * u64 inheritor size, u64 last_used_time, i32 key type (44 bytes), then the
 * serialised private key, the serialised public key and the inheritor bytes.
 * The reader trusts the part sizes only as far as the given length.
 *
 * Signature key types with their own record formats go through their table
 * slots; every other type is copied byte for byte.
 */
#include "sdk/crypto/zyr_enc_key.h"

#include "sdk/core/zyr_common.h"
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"

#include <cstring>

// The code turns a key into one flat blob and back, and does the same for its two parts and for
// signatures. Three nested type groups choose the path: a type inside a group goes through its
// callback row, any other type is copied raw. The whole-key functions are built on the part
// functions, so a change to a part's format also changes the blob. Both part readers meet in
// s_deserialize_part, which gets the fields and callbacks to use in a key_part. No state is kept
// between calls; the readers change just the key they are given.
#define LOG_TAG "zyr_enc_key"

namespace {

bool s_priv_group(zyr_enc_key_type_t t)
{
    return t == ZYR_ENC_KEY_TYPE_SIG_BLISS || t == ZYR_ENC_KEY_TYPE_SIG_TESLA || t == ZYR_ENC_KEY_TYPE_SIG_DILITHIUM ||
           t == ZYR_ENC_KEY_TYPE_SIG_FALCON || t == ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS ||
           t == ZYR_ENC_KEY_TYPE_SIG_RINGCT20; // records holding pointers: never copied raw, and no blobs yet
}

bool s_pub_group(zyr_enc_key_type_t t)
{
    // ECDSA differs by part: its public key goes through the callback row, while its private key
    // is still copied raw.
    return s_priv_group(t) || t == ZYR_ENC_KEY_TYPE_SIG_ECDSA;
}

bool s_sig_group(zyr_enc_key_type_t t)
{
    // MULTI_CHAINED joins for signatures alone, since a zyr_multi_sign_t holds pointers to its
    // arrays and a raw copy would carry addresses instead of content.
    return s_pub_group(t) || t == ZYR_ENC_KEY_TYPE_MULTI_CHAINED;
}

void s_put_le(uint8_t *p, uint64_t v, unsigned n)
{
    // Shifting makes the output independent of the host's byte order. For v = 300 and n = 4 the
    // bytes are 2C 01 00 00.
    for (unsigned i = 0; i < n; i++)
        p[i] = (uint8_t)(v >> (8 * i));
}

uint64_t s_get_le(const uint8_t *p, unsigned n)
{
    uint64_t v = 0;
    // The cast to 64 bits comes before the shift, because a plain int could not be shifted by up
    // to 56 bits.
    for (unsigned i = 0; i < n; i++)
        v |= (uint64_t)p[i] << (8 * i);
    return v;
}

void s_free_secret(void *p, size_t size)
{
    if (p) {
        // The wipe must come before free, and size must not exceed the allocation, since that many
        // bytes are overwritten.
        zyr_memzero_secure(p, size);
        free(p);
    }
}

// The public and private readers differ only in the fields and names they use.
struct key_part {
    // True when the type belongs to the group for this part. The three callbacks below are null
    // otherwise and are not looked at.
    bool table_type;
    // Pointers to members let one reader work on either the private or the public fields of
    // whichever key it is given.
    void *zyr_enc_key_t::*data;
    size_t zyr_enc_key_t::*size;
    zyr_enc_callback_deserialize_t read;
    zyr_enc_callback_delete_t remove;
    zyr_enc_callback_deser_size_t deser_size;
    const char *what; // "private" or "public"
};

int s_deserialize_part(zyr_enc_key_t *key, const void *buf, size_t size, const key_part &part)
{
    const char *name = zyr_enc_get_type_name(key->type);
    if (part.table_type) {
        // Checked before the old part is released, so a type without a reader returns -2 and
        // leaves the key as it was.
        if (!part.read) {
            log_it(ZYR_LOG_ERROR, "No callback for %s key deserialize to %s enc key", part.what, name);
            return -2;
        }
        if (key->*part.data) {
            if (part.remove) {
                part.remove(key->*part.data);
            } else {
                log_it(ZYR_LOG_WARNING, "No callback for %s key delete to %s enc key. LEAKS CAUTION!", part.what,
                       name);
                free(key->*part.data);
            }
            // Pointer and size are cleared together, so the key never refers to the released
            // record while the new one is being read.
            key->*part.data = nullptr;
            key->*part.size = 0;
        }
        key->*part.data = part.read((const uint8_t *)buf, size);
        // The old part is already gone here, so a refused buffer leaves this part empty and
        // returns -3. The raw path below differs: a failed allocation there keeps the old part.
        if (!(key->*part.data)) {
            key->*part.size = 0;
            return -3;
        }
        if (part.deser_size) {
            // The size kept in the key is that of the in-memory record, not the length of the
            // serialised input. No key is passed, so a size callback has to cope with null.
            key->*part.size = part.deser_size(nullptr);
        } else {
            log_it(ZYR_LOG_DEBUG, "No callback for %s key deserialize size calc to %s enc key", part.what, name);
            key->*part.size = size;
        }
        return 0;
    }
    // A buffer of the right size is reused and simply overwritten. When a new one is needed, a
    // size of 0 gets none and ends in -1 with the old part kept.
    if (!(key->*part.data) || key->*part.size != size) {
        // A fresh buffer rather than realloc, so the old bytes can be wiped.
        void *fresh = size >= 1 ? malloc(size) : nullptr;
        if (!fresh) {
            zyr_log_alloc_error();
            return -1;
        }
        // The old part is wiped only once the new buffer exists, and with the old size, which is
        // why the size field changes afterwards.
        s_free_secret(key->*part.data, key->*part.size);
        key->*part.data = fresh;
        key->*part.size = size;
    }
    memcpy(key->*part.data, buf, size);
    zyr_enc_key_update(key);
    return 0;
}

} // namespace

extern "C" {

uint8_t *zyr_enc_key_serialize_priv_key(const zyr_enc_key_t *key, size_t *out_size)
{
    // An absent or zero-sized private key gives null and leaves out_size untouched, so a caller
    // should set it to 0 beforehand, as zyr_enc_key_serialize does.
    zyr_return_val_if_fail(key && key->private_key_size && key->private_key, nullptr);
    if (s_priv_group(key->type)) {
        const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(key->type);
        if (!row->write_private_key) {
            log_it(ZYR_LOG_ERROR, "No callback for private key serialize to %s enc key",
                   zyr_enc_get_type_name(key->type));
            return nullptr;
        }
        // The row's writer alone sets out_size here; private_key_size describes the in-memory
        // record and would be the wrong length for the output.
        return row->write_private_key(key->private_key, out_size);
    }
    uint8_t *copy = (uint8_t *)malloc(key->private_key_size);
    if (!copy) {
        zyr_log_alloc_error();
        if (out_size)
            *out_size = 0;
        return nullptr;
    }
    memcpy(copy, key->private_key, key->private_key_size);
    if (out_size)
        *out_size = key->private_key_size;
    return copy;
}

uint8_t *zyr_enc_key_serialize_pub_key(const zyr_enc_key_t *key, size_t *out_size)
{
    zyr_return_val_if_fail(key && key->public_key_size && key->public_key, nullptr);
    // Uses the wider public group, so for ECDSA this branch is taken although its private key
    // takes the raw copy.
    if (s_pub_group(key->type)) {
        const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(key->type);
        if (!row->write_public_key) {
            log_it(ZYR_LOG_ERROR, "No callback for public key serialize to %s enc key",
                   zyr_enc_get_type_name(key->type));
            return nullptr;
        }
        return row->write_public_key(key->public_key, out_size);
    }
    uint8_t *copy = (uint8_t *)malloc(key->public_key_size);
    if (!copy) {
        zyr_log_alloc_error();
        if (out_size)
            *out_size = 0;
        return nullptr;
    }
    memcpy(copy, key->public_key, key->public_key_size);
    if (out_size)
        *out_size = key->public_key_size;
    return copy;
}

uint8_t *zyr_enc_key_serialize(const zyr_enc_key_t *key, size_t *out_size)
{
    zyr_return_val_if_fail(key, nullptr);
    size_t priv_size = 0, pub_size = 0;
    // Each part is optional: a key holding just a public part is written with a private size of 0.
    uint8_t *priv = key->private_key ? zyr_enc_key_serialize_priv_key(key, &priv_size) : nullptr;
    uint8_t *pub = key->public_key ? zyr_enc_key_serialize_pub_key(key, &pub_size) : nullptr;
    if (!priv)
        priv_size = 0;
    if (!pub)
        pub_size = 0;
    // A size without an inheritor pointer counts as 0, so the copy further down never reads
    // through null.
    size_t inh_size = key->inheritor ? key->inheritor_size : 0;
    // With a 32-byte private part, a 64-byte public part and no inheritor, the total is 44 + 96 =
    // 140; the private part starts at offset 44 and the public part at 76.
    size_t total = ZYR_ENC_KEY_BLOB_HEADER_SIZE + priv_size + pub_size + inh_size;

    uint8_t *blob = (uint8_t *)calloc(1, total);
    if (blob) {
        s_put_le(blob, total, 8);
        s_put_le(blob + 8, priv_size, 8);
        s_put_le(blob + 16, pub_size, 8);
        s_put_le(blob + 24, inh_size, 8);
        s_put_le(blob + 32, key->last_used_time, 8);
        s_put_le(blob + 40, (uint32_t)(int32_t)key->type, 4);
        uint8_t *p = blob + ZYR_ENC_KEY_BLOB_HEADER_SIZE;
        // The size checks here and below keep null pointers away from memcpy, which does not allow
        // them even for zero bytes.
        if (priv_size)
            memcpy(p, priv, priv_size);
        p += priv_size;
        if (pub_size)
            memcpy(p, pub, pub_size);
        p += pub_size;
        if (inh_size)
            memcpy(p, key->inheritor, inh_size);
        if (out_size)
            *out_size = total;
    } else {
        zyr_log_alloc_error();
    }
    // Runs on the failure path too. The private part is a temporary copy of secret material, so it
    // is wiped before release, while the public part needs a plain free.
    s_free_secret(priv, priv_size);
    free(pub);
    return blob;
}

zyr_enc_key_t *zyr_enc_key_deserialize(const void *blob_in, size_t size)
{
    // The header must be complete before any field is read; this also keeps the subtraction for
    // avail from going below zero.
    zyr_return_val_if_fail(blob_in && size >= ZYR_ENC_KEY_BLOB_HEADER_SIZE, nullptr);
    const uint8_t *blob = (const uint8_t *)blob_in;
    uint64_t priv_size = s_get_le(blob + 8, 8);
    uint64_t pub_size = s_get_le(blob + 16, 8);
    uint64_t inh_size = s_get_le(blob + 24, 8);
    uint64_t last_used = s_get_le(blob + 32, 8);
    // The step through int32_t restores the sign: stored bytes FF FF FF FF come back as -1, not as
    // 4294967295.
    auto type = (zyr_enc_key_type_t)(int32_t)(uint32_t)s_get_le(blob + 40, 4);

    zyr_enc_key_t *key = zyr_enc_key_new(type);
    if (!key) {
        log_it(ZYR_LOG_ERROR, "Enc_key type deserialisation error");
        return nullptr;
    }
    const uint8_t *data = blob + ZYR_ENC_KEY_BLOB_HEADER_SIZE;
    uint64_t avail = size - ZYR_ENC_KEY_BLOB_HEADER_SIZE;
    // Each part on its own first, so that the sum below cannot wrap.
    bool ok = priv_size <= avail && pub_size <= avail && inh_size <= avail &&
              priv_size + pub_size + inh_size <= avail;
    // The inheritor is put in place before the two parts, so it is already there when the raw path
    // calls zyr_enc_key_update.
    if (ok && inh_size) {
        void *inh = malloc(inh_size);
        if (!inh) {
            zyr_log_alloc_error();
            zyr_enc_key_delete(key);
            return nullptr;
        }
        memcpy(inh, data + priv_size + pub_size, inh_size);
        s_free_secret(key->inheritor, key->inheritor_size);
        key->inheritor = inh;
        key->inheritor_size = inh_size;
    }
    if (ok && pub_size)
        ok = zyr_enc_key_deserialize_pub_key(key, data + priv_size, pub_size) == 0;
    // Each step runs only while ok still holds, so the first failure skips the rest and reaches
    // the single cleanup below, which deletes the half-filled key.
    if (ok && priv_size)
        ok = zyr_enc_key_deserialize_priv_key(key, data, priv_size) == 0;
    if (!ok) {
        log_it(ZYR_LOG_ERROR, "Enc_key pub and priv keys deserialisation error");
        zyr_enc_key_delete(key);
        return nullptr;
    }
    // Set after the parts are loaded, so nothing done to the key on the way can replace the stored
    // time.
    key->last_used_time = last_used;
    return key;
}

int zyr_enc_key_deserialize_priv_key(zyr_enc_key_t *key, const void *buf, size_t size)
{
    // Returns 0 on success, -1 for a null argument or when no raw buffer could be had, -2 when the
    // type has no reader and -3 when the reader refuses the bytes.
    zyr_return_val_if_fail(key && buf, -1);
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(key->type);
    bool table = s_priv_group(key->type);
    key_part part = {table,
                     &zyr_enc_key_t::private_key,
                     &zyr_enc_key_t::private_key_size,
                     table ? row->read_private_key : nullptr,
                     table ? row->private_key_delete : nullptr,
                     table ? row->deser_private_key_size : nullptr,
                     "private"};
    return s_deserialize_part(key, buf, size, part);
}

int zyr_enc_key_deserialize_pub_key(zyr_enc_key_t *key, const void *buf, size_t size)
{
    zyr_return_val_if_fail(key && buf, -1);
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(key->type);
    // The row's slots are read only when this is true; raw types pass null callbacks.
    bool table = s_pub_group(key->type);
    key_part part = {table,
                     &zyr_enc_key_t::public_key,
                     &zyr_enc_key_t::public_key_size,
                     table ? row->read_public_key : nullptr,
                     table ? row->public_key_delete : nullptr,
                     table ? row->deser_public_key_size : nullptr,
                     "public"};
    return s_deserialize_part(key, buf, size, part);
}

uint8_t *zyr_enc_key_serialize_sign(zyr_enc_key_type_t type, const void *signature, size_t *size_inout)
{
    if (s_sig_group(type)) {
        const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(type);
        if (!row->write_signature) {
            log_it(ZYR_LOG_ERROR, "No callback for signature serialize to %s enc key", zyr_enc_get_type_name(type));
            return nullptr;
        }
        return row->write_signature(signature, size_inout);
    }
    // For raw types size_inout is the input length and stays unchanged, as the copy has the same
    // length; in the branch above it is the writer's to set.
    zyr_return_val_if_fail(signature && size_inout && *size_inout, nullptr);
    return (uint8_t *)zyr_memdup(signature, *size_inout);
}

void *zyr_enc_key_deserialize_sign(zyr_enc_key_type_t type, const void *buf, size_t *size_inout)
{
    zyr_return_val_if_fail(size_inout, nullptr);
    if (s_sig_group(type)) {
        const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(type);
        if (!row->read_signature || !row->deser_sig_size) {
            log_it(ZYR_LOG_ERROR, "No callback for signature deserialize to %s enc key", zyr_enc_get_type_name(type));
            return nullptr;
        }
        // On entry size_inout is the serialised length, and afterwards the size of the in-memory
        // record. It is replaced even when the reader returns null, so success must be judged by
        // the pointer.
        void *record = row->read_signature((const uint8_t *)buf, *size_inout);
        *size_inout = row->deser_sig_size(nullptr);
        return record;
    }
    zyr_return_val_if_fail(buf && *size_inout, nullptr);
    return zyr_memdup(buf, *size_inout);
}

size_t zyr_enc_ser_priv_key_size(const zyr_enc_key_t *key)
{
    zyr_return_val_if_fail(key, 0);
    // The range is tested before the type is used to look up a row.
    if (key->type < 0 || key->type > ZYR_ENC_KEY_TYPE_LAST) {
        log_it(ZYR_LOG_ERROR, "Invalid key type %d, out of range [0..%d]", (int)key->type, ZYR_ENC_KEY_TYPE_LAST);
        return 0;
    }
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(key->type);
    if (row->ser_private_key_size)
        return row->ser_private_key_size(key->private_key);
    log_it(ZYR_LOG_WARNING, "No callback for private key size calculate to %s enc key",
           zyr_enc_get_type_name(key->type));
    // The fallback matches what the raw copy produces, because there the serialised length equals
    // the stored size.
    return key->private_key_size;
}

size_t zyr_enc_ser_pub_key_size(const zyr_enc_key_t *key)
{
    zyr_return_val_if_fail(key, 0);
    if (key->type < 0 || key->type > ZYR_ENC_KEY_TYPE_LAST) {
        log_it(ZYR_LOG_ERROR, "Invalid key type %d, out of range [0..%d]", (int)key->type, ZYR_ENC_KEY_TYPE_LAST);
        return 0;
    }
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(key->type);
    if (row->ser_public_key_size)
        return row->ser_public_key_size(key->public_key);
    log_it(ZYR_LOG_WARNING, "No callback for public key size calculate to %s enc key",
           zyr_enc_get_type_name(key->type));
    return key->public_key_size;
}

int zyr_enc_key_get_pkey_hash(const zyr_enc_key_t *key, zyr_hash_fast_t *out_hash)
{
    // Returns 0 with the hash written, -1 for missing input, -2 when serialising fails and 1 when
    // the serialised key is empty.
    zyr_return_val_if_fail(key && key->public_key && key->public_key_size && out_hash, -1);
    if (s_pub_group(key->type)) {
        const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(key->type);
        if (!row->write_public_key) {
            log_it(ZYR_LOG_ERROR, "No callback for public key serialize to %s enc key",
                   zyr_enc_get_type_name(key->type));
            return -2;
        }
        size_t size = 0;
        // Table types are hashed in serialised form. Their records hold pointers, so hashing the
        // record itself would give a different result for each copy of the same key.
        uint8_t *ser = row->write_public_key(key->public_key, &size);
        if (!ser)
            return -2;
        if (!size) {
            free(ser);
            return 1;
        }
        SHA3_256(out_hash->raw, ser, size);
        free(ser);
        return 0;
    }
    SHA3_256(out_hash->raw, (const uint8_t *)key->public_key, key->public_key_size);
    return 0;
}

} // extern "C"
