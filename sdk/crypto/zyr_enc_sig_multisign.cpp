/*
 * MULTI_CHAINED key type: generation, merging, forming of the key material,
 * chained signing and verification, the serialised multi-signature, and the
 * rebuilding of the parameters from key material read back from storage.
 *
 * Verification takes the member public keys from the verifying key's public
 * material and the key hashes from the signature, so a verifier never needs
 * the parameters. A signature has exactly one step per member of the
 * verifying key, in member order, and every length field of a serialised
 * signature matches its content, so a signature has one byte form.
 * No shared state.
 */
#include "sdk/crypto/zyr_enc_sig_multisign.h"

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"

#include <cstring>
#include <vector>

// Lets several single-signature keys act as one key whose signature is a chain: the first step
// signs a hash of the data, and each following step signs the hash of the signature before it.
// Such a key has two forms, params with live member keys for signing and flat key material of
// their serialised blobs for verification. Generation and merging build params first and derive
// the material from them, while zyr_enc_sig_multisign_key_update goes the other way. Once params
// exist they own the members, so deleting params deletes those keys as well.
#define LOG_TAG "zyr_enc_multi_sign"

namespace {

// Reads little-endian on any host: bytes 95 03 followed by six zeros (hex) give 917. The cast
// comes before the shift because shifting an int by 32 or more is undefined.
uint64_t s_get_u64(const uint8_t *p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; i++)
        v |= (uint64_t)p[i] << (8 * i);
    return v;
}

void s_put_u64(uint8_t *p, uint64_t v)
{
    for (int i = 0; i < 8; i++)
        p[i] = (uint8_t)(v >> (8 * i));
}

// For error paths in signing: frees what the record points to, then zeroes the record so that its
// owner cannot free the same arrays again. The record itself belongs to the caller and is not
// freed.
void s_release(zyr_multi_sign_t *sign)
{
    zyr_multi_sign_delete(sign);
    memset(sign, 0, sizeof *sign);
}

// Adds up the signature lengths claimed by the step headers. The writer takes it as the data
// length, and the reader compares it with the data really present.
uint64_t s_sig_data_size(const zyr_multi_sign_t *sign)
{
    uint64_t total = 0;
    for (unsigned i = 0; i < sign->step_count; i++)
        total += sign->step_headers[i].sign_size;
    return total;
}

// Drops the flat material but leaves params alone. private_key_size drives the wipe, so it must be
// the true length of the buffer.
void s_free_material(zyr_enc_key_t *key)
{
    if (key->private_key)
        zyr_memzero_secure(key->private_key, key->private_key_size);
    free(key->private_key);
    free(key->public_key);
    key->private_key = key->public_key = nullptr;
    key->private_key_size = key->public_key_size = 0;
}

// ---- rebuilding members from the key material ----

// The chunks of a material buffer: u64 total, then blobs that each start with
// their own u64 length. False when the buffer does not have that shape.
bool s_split(const void *buf, size_t size, std::vector<std::pair<const uint8_t *, size_t>> &out)
{
    const auto *p = (const uint8_t *)buf;
    // The stored total has to equal the size exactly. An 8-byte buffer holding 8 is valid and
    // yields no chunks, so callers test for an empty list themselves.
    if (!p || size < 8 || s_get_u64(p) != size)
        return false;
    size_t off = 8;
    // With two blobs of 917 bytes the size is 8 + 2 * 917 = 1842, and off goes 8, 925, 1842.
    while (off < size) {
        if (size - off < 8)
            return false;
        uint64_t len = s_get_u64(p + off);
        // A length counts its own 8 bytes, so less than 8 is malformed, and 0 would keep the loop
        // on the same spot for ever. Comparing with the remainder instead of adding to off means a
        // huge length cannot wrap.
        if (len < 8 || len > size - off)
            return false;
        // The chunks point into buf and are not copies, so the list may be used only while the
        // material stays allocated and unchanged.
        out.emplace_back(p + off, (size_t)len);
        off += (size_t)len;
    }
    return true;
}

// Single signature types that can be members, the likeliest first for a blob:
// Falcon blobs carry the degree (9 or 10) after the length, Dilithium the kind (0..3).
std::vector<zyr_enc_key_type_t> s_candidates(const uint8_t *blob, size_t len)
{
    std::vector<zyr_enc_key_type_t> order;
    uint32_t word = 0;
    // A blob under 12 bytes leaves word at 0 and so takes the Dilithium order. The word only ranks
    // the types: a wrong guess costs extra attempts, since every order goes on to contain the same
    // six types.
    if (len >= 12)
        word = blob[8] | blob[9] << 8 | blob[10] << 16 | (uint32_t)blob[11] << 24;
    if (word == 9 || word == 10)
        order = {ZYR_ENC_KEY_TYPE_SIG_FALCON, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS};
    else if (word <= 3)
        order = {ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS, ZYR_ENC_KEY_TYPE_SIG_FALCON};
    else
        order = {ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, ZYR_ENC_KEY_TYPE_SIG_FALCON};
    for (zyr_enc_key_type_t t : {ZYR_ENC_KEY_TYPE_SIG_BLISS, ZYR_ENC_KEY_TYPE_SIG_TESLA, ZYR_ENC_KEY_TYPE_SIG_ECDSA})
        order.push_back(t);
    return order;
}

// Tries the candidate types in turn and keeps the first whose reader accepts the blob, so correct
// recognition rests on readers refusing foreign blobs. The caller owns the returned member, which
// has only its public half.
zyr_enc_key_t *s_member_from_public(const uint8_t *blob, size_t len)
{
    for (zyr_enc_key_type_t t : s_candidates(blob, len)) {
        const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(t);
        if (!row || !row->read_public_key)
            continue;
        zyr_enc_key_t *member = zyr_enc_key_new(t);
        // Failing to create a key object ends the search instead of moving on to the next type.
        if (!member)
            return nullptr;
        if (zyr_enc_key_deserialize_pub_key(member, blob, len) == 0 && member->public_key)
            return member;
        zyr_enc_key_delete(member);
    }
    return nullptr;
}

} // namespace

extern "C" {

void zyr_enc_sig_multisign_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    key->type = ZYR_ENC_KEY_TYPE_MULTI_CHAINED;
    key->get_sign = zyr_enc_sig_multisign_get_sign;
    key->verify_sign = zyr_enc_sig_multisign_verify_sign;
}

// Rebuilds the key's flat material from the members in two passes, first adding up the promised
// sizes and then serialising into buffers of that size. Returns -2 for bad arguments and -1 for
// failed allocation or serialisation, and in both cases the old material stays as it was. params
// is not stored in the key, so its ownership stays with the caller.
int zyr_enc_sig_multisign_forming_keys(zyr_enc_key_t *key, zyr_multi_sign_params_t *params)
{
    zyr_return_val_if_fail(key && params && params->keys && params->key_count, -2);
    size_t priv_total = 8, pub_total = 8;
    for (unsigned i = 0; i < params->key_count; i++) {
        zyr_enc_key_t *m = params->keys[i];
        zyr_return_val_if_fail(m, -2);
        // A member without a private half adds nothing here. If none has one, the private buffer
        // is just its 8-byte total, which zyr_enc_sig_multisign_key_update later takes as having
        // no private parts.
        if (m->private_key)
            priv_total += zyr_enc_ser_priv_key_size(m);
        if (m->public_key)
            pub_total += zyr_enc_ser_pub_key_size(m);
    }
    auto *priv = (uint8_t *)calloc(1, priv_total), *pub = (uint8_t *)calloc(1, pub_total);
    if (!priv || !pub) {
        zyr_log_alloc_error();
        free(priv);
        free(pub);
        return -1;
    }
    size_t priv_off = 8, pub_off = 8;
    bool ok = true;
    for (unsigned i = 0; ok && i < params->key_count; i++) {
        zyr_enc_key_t *m = params->keys[i];
        size_t n = 0;
        if (m->private_key) {
            uint8_t *ser = zyr_enc_key_serialize_priv_key(m, &n);
            // The size was promised in the first pass by another function, so the real length is
            // checked against the room left before copying.
            ok = ser && n <= priv_total - priv_off;
            if (ok)
                memcpy(priv + priv_off, ser, n);
            priv_off += ok ? n : 0;
            // This temporary copy of a private key is wiped even when it did not fit.
            if (ser)
                zyr_memzero_secure(ser, n);
            free(ser);
        }
        if (ok && m->public_key) {
            uint8_t *ser = zyr_enc_key_serialize_pub_key(m, &n);
            ok = ser && n <= pub_total - pub_off;
            if (ok)
                memcpy(pub + pub_off, ser, n);
            pub_off += ok ? n : 0;
            free(ser);
        }
    }
    if (!ok) {
        log_it(ZYR_LOG_ERROR, "Can't serialise a member key of the multi-signature key");
        zyr_memzero_secure(priv, priv_total);
        free(priv);
        free(pub);
        return -1;
    }
    // Both new buffers are complete by now, so the old material can go without leaving the key
    // half replaced.
    s_free_material(key);
    // The totals are what was written; a size function that promised more leaves no gap.
    s_put_u64(priv, priv_off);
    s_put_u64(pub, pub_off);
    key->private_key = priv;
    key->private_key_size = priv_off;
    key->public_key = pub;
    key->public_key_size = pub_off;
    return 0;
}

// kex_buf is read as an array of int key types and kex_size is the number of elements, not bytes.
// The key must already have the multi-signature type, which zyr_enc_sig_multisign_key_new sets.
// Nothing is returned: on failure the key keeps its earlier material and params.
void zyr_enc_sig_multisign_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                            const void *seed, size_t seed_size, size_t key_size)
{
    (void)key_size;
    // The limit of 255 comes from the serialised signature, which stores the key and step counts
    // in one byte each.
    zyr_return_if_fail(key && key->type == ZYR_ENC_KEY_TYPE_MULTI_CHAINED && kex_buf && kex_size &&
                       kex_size <= 255);
    const int *types = (const int *)kex_buf;
    std::vector<zyr_enc_key_t *> members;
    // For use only while the members are still loose. After params have been made, deleting params
    // deletes the members, and doing both would free them twice.
    auto drop = [&members] {
        for (auto *m : members)
            zyr_enc_key_delete(m);
    };
    for (size_t i = 0; i < kex_size; i++) {
        // A multi-signature key cannot be a member of another, so that type is turned into a
        // failure here.
        zyr_enc_key_t *m = types[i] == ZYR_ENC_KEY_TYPE_MULTI_CHAINED
                               ? nullptr
                               : zyr_enc_key_new_generate(types[i], nullptr, 0, seed, seed_size, 0);
        if (!m || !m->private_key || !m->public_key) {
            log_it(ZYR_LOG_ERROR, "Failed to generate key %zu of type %d for multisign", i, types[i]);
            if (m)
                zyr_enc_key_delete(m);
            drop();
            return;
        }
        members.push_back(m);
    }
    log_it(ZYR_LOG_DEBUG, "All %zu keys generated, creating params", members.size());
    zyr_multi_sign_params_t *params = zyr_multi_sign_params_make(ZYR_SIGN_TYPE_MULTI_CHAINED, members.data(),
                                                                 (uint32_t)members.size(), nullptr,
                                                                 (uint32_t)members.size());
    if (!params) {
        log_it(ZYR_LOG_ERROR, "Failed to create multisign params");
        drop();
        return;
    }
    log_it(ZYR_LOG_DEBUG, "Forming multisign keys structure");
    int rc = zyr_enc_sig_multisign_forming_keys(key, params);
    if (rc != 0) {
        log_it(ZYR_LOG_ERROR, "Failed to form multisign keys, error code: %d", rc);
        zyr_multi_sign_params_delete(params); // deletes the members
        return;
    }
    // The old params are replaced only after the new material is in place, so params and material
    // describe the same members.
    zyr_multi_sign_params_delete((zyr_multi_sign_params_t *)key->params);
    key->params = params;
    log_it(ZYR_LOG_DEBUG, "Multisign key generation completed successfully");
}

// Takes over the given keys once the argument check has passed: they end up in the new key or are
// deleted on failure, so the caller must not use or delete them separately if that fails. With a
// zero count or more than 255 keys nothing is deleted. The array itself stays with the caller.
zyr_enc_key_t *zyr_enc_merge_keys_to_multisign_key(zyr_enc_key_t **keys, size_t count)
{
#undef LOG_TAG
// Gives the messages of this function another tag; the definition after its last statement
// restores the file's own.
#define LOG_TAG "zyr_enc_key"
    zyr_return_val_if_fail(keys && count && count <= 255, nullptr);
    auto drop = [&] {
        for (size_t i = 0; i < count; i++)
            if (keys[i])
                zyr_enc_key_delete(keys[i]);
    };
    zyr_enc_key_t *key = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_MULTI_CHAINED);
    if (!key) {
        log_it(ZYR_LOG_ERROR, "Can't create multisign key");
        drop();
        return nullptr;
    }
    zyr_multi_sign_params_t *params =
        zyr_multi_sign_params_make(ZYR_SIGN_TYPE_MULTI_CHAINED, keys, (uint32_t)count, nullptr, (uint32_t)count);
    if (!params) {
        log_it(ZYR_LOG_ERROR, "Can't create multisign key");
        drop();
        zyr_enc_key_delete(key);
        return nullptr;
    }
    if (zyr_enc_sig_multisign_forming_keys(key, params) != 0) {
        log_it(ZYR_LOG_ERROR, "Can't create multisign key");
        // This deletes the members too, so drop is not called here. key->params is still unset,
        // which means deleting the key does not reach the same params again.
        zyr_multi_sign_params_delete(params);
        zyr_enc_key_delete(key);
        return nullptr;
    }
    key->params = params;
    return key;
#undef LOG_TAG
#define LOG_TAG "zyr_enc_multi_sign"
}

// Turns material read from storage back into live members. If any step fails, params stays null:
// signing then returns -1, while verification still works because it needs only the public
// material.
void zyr_enc_sig_multisign_key_update(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key && key->type == ZYR_ENC_KEY_TYPE_MULTI_CHAINED);
    zyr_multi_sign_params_delete((zyr_multi_sign_params_t *)key->params);
    key->params = nullptr;
    std::vector<std::pair<const uint8_t *, size_t>> pubs, privs;
    // The same limits as at generation, since the counts have to fit one byte.
    if (!s_split(key->public_key, key->public_key_size, pubs) || pubs.empty() || pubs.size() > 255)
        return;
    // Private parts pair up with public ones only when every member has one.
    bool with_priv = key->private_key && s_split(key->private_key, key->private_key_size, privs) &&
                     privs.size() == pubs.size();
    std::vector<zyr_enc_key_t *> members;
    for (size_t i = 0; i < pubs.size(); i++) {
        zyr_enc_key_t *m = s_member_from_public(pubs[i].first, pubs[i].second);
        if (!m) {
            log_it(ZYR_LOG_WARNING, "Multi-signature key member %zu has no known key type", i);
            for (auto *x : members)
                zyr_enc_key_delete(x);
            return;
        }
        // Pairing is by position. A private part that cannot be read is only logged, and the
        // member stays in the list so that the positions of the others do not shift.
        if (with_priv && zyr_enc_key_deserialize_priv_key(m, privs[i].first, privs[i].second) != 0)
            log_it(ZYR_LOG_WARNING, "Multi-signature key member %zu: private part not read", i);
        members.push_back(m);
    }
    key->params = zyr_multi_sign_params_make(ZYR_SIGN_TYPE_MULTI_CHAINED, members.data(), (uint32_t)members.size(),
                                             nullptr, (uint32_t)members.size());
    if (!key->params)
        for (auto *x : members)
            zyr_enc_key_delete(x);
}

// Fills a caller's zyr_multi_sign_t, running the steps in the sequence given by params->order. The
// record should arrive zeroed, because an early failure hands it to zyr_multi_sign_delete before
// every pointer has been set here. Codes are not unique: -5, for example, stands for a failed
// allocation as well as a failed step signature.
int zyr_enc_sig_multisign_get_sign(zyr_enc_key_t *key, const void *data, size_t size, void *signature,
                                   size_t signature_size)
{
    (void)signature_size;
    auto *params = key ? (zyr_multi_sign_params_t *)key->params : nullptr;
    if (!params || !params->key_count || params->kind != ZYR_SIGN_TYPE_MULTI_CHAINED || !signature || !data ||
        !size) {
        zyr_log_sanity();
        return -1;
    }
    auto *sign = (zyr_multi_sign_t *)signature;
    sign->key_hashes = (zyr_hash_fast_t *)calloc(params->key_count, sizeof(zyr_hash_fast_t));
    if (!sign->key_hashes) {
        zyr_log_alloc_error();
        return -6;
    }
    sign->order = params->step_count ? (uint8_t *)calloc(params->step_count, 1) : nullptr;
    if (!sign->order) {
        zyr_log_alloc_error();
        s_release(sign);
        return -4;
    }
    sign->step_headers = (zyr_sign_header_t *)calloc(params->step_count, sizeof(zyr_sign_header_t));
    if (!sign->step_headers) {
        zyr_log_alloc_error();
        s_release(sign);
        return -5;
    }
    // The first step's hash is computed from this record together with the data, so kind, counts,
    // key hashes and order are filled in before the loop.
    sign->kind = params->kind;
    sign->key_count = params->key_count;
    sign->step_count = params->step_count;
    for (unsigned i = 0; i < params->key_count; i++) {
        zyr_enc_key_t *m = params->keys[i];
        if (!m || !m->public_key || !m->public_key_size) {
            log_it(ZYR_LOG_ERROR, "Can't create multi-signature hash");
            s_release(sign);
            return -3;
        }
        SHA3_256(sign->key_hashes[i].raw, (const uint8_t *)m->public_key, m->public_key_size);
    }
    memcpy(sign->order, params->order, params->step_count);

    std::vector<uint8_t> sig_data;
    // The previous signature is remembered as an offset, not a pointer, because growing sig_data
    // may move its storage.
    size_t prev_off = 0, prev_len = 0;
    for (unsigned i = 0; i < sign->step_count; i++) {
        zyr_hash_fast_t step_hash;
        // With three steps, step 0 signs the hash made from data, step 1 the SHA3-256 of signature
        // 0, and step 2 that of signature 1. An empty previous signature would break the chain and
        // counts as a failure.
        bool hashed = i == 0 ? zyr_multi_sign_hash_data(sign, data, size, &step_hash)
                             : prev_len && SHA3_256(step_hash.raw, sig_data.data() + prev_off, prev_len) == 0;
        if (!hashed) {
            log_it(ZYR_LOG_ERROR, "Can't create multi-signature hash");
            s_release(sign);
            return -4;
        }
        uint8_t idx = sign->order[i];
        zyr_sign_t *rec = idx < params->key_count
                              ? zyr_sign_create_with_hash_type(params->keys[idx], step_hash.raw, sizeof step_hash.raw,
                                                               ZYR_SIGN_HASH_TYPE_DEFAULT)
                              : nullptr;
        if (!rec) {
            log_it(ZYR_LOG_ERROR, "Can't create multi-signature step signature");
            s_release(sign);
            return -5;
        }
        // Only the header and the signature bytes are kept from the step's record. Its public key
        // is dropped, since the verifier fills that in from its own material.
        memcpy(&sign->step_headers[i], &rec->header, sizeof(zyr_sign_header_t));
        uint64_t len = 0;
        const uint8_t *bytes = zyr_sign_get_sign(rec, &len);
        prev_off = sig_data.size();
        prev_len = bytes ? (size_t)len : 0;
        if (prev_len)
            sig_data.insert(sig_data.end(), bytes, bytes + prev_len);
        free(rec);
    }
    sign->signature_data = (uint8_t *)zyr_memdup(sig_data.data(), sig_data.size());
    if (!sign->signature_data) {
        zyr_log_alloc_error();
        s_release(sign);
        return -5;
    }
    return 0;
}

// Recomputes the chain from the verifying key's public material and returns 0 only if every step
// verifies; the first step that fails ends it with that step's code. params is not used, so a key
// that holds just public material is enough.
int zyr_enc_sig_multisign_verify_sign(zyr_enc_key_t *key, const void *data, size_t size, void *signature,
                                      size_t signature_size)
{
    (void)signature_size;
    if (!key || !signature || !data) {
        zyr_log_sanity();
        return -1;
    }
    auto *sign = (const zyr_multi_sign_t *)signature;
    if (sign->kind != ZYR_SIGN_TYPE_MULTI_CHAINED) {
        log_it(ZYR_LOG_ERROR, "Unsupported multi-signature type");
        return -1;
    }
    if (!sign->signature_data || !sign->key_hashes || !sign->step_headers || !sign->order || !sign->step_count) {
        log_it(ZYR_LOG_ERROR, "Invalid multi-signature format");
        return -2;
    }
    // One step per member of the verifying key, in member order, each step's
    // public key being exactly that member's: a signature cannot leave a
    // member out, sign twice with one, or swap members.
    std::vector<std::pair<const uint8_t *, size_t>> members;
    // The signature's counts are compared with the number of chunks in the key, so members[i]
    // below stays in range for every step.
    if (!s_split(key->public_key, key->public_key_size, members) || members.empty() ||
        members.size() != sign->step_count || members.size() != sign->key_count) {
        log_it(ZYR_LOG_ERROR, "Multi-signature steps do not match the key's members");
        return -2;
    }
    for (unsigned i = 0; i < sign->step_count; i++)
        if (sign->order[i] != i) {
            log_it(ZYR_LOG_ERROR, "Multi-signature steps do not match the key's members");
            return -2;
        }
    // Offset of the current step's signature. For a signature that was read from bytes, the
    // offsets stay inside signature_data because the reader accepts it only when the header sizes
    // add up to the data length.
    uint64_t s = 0;
    zyr_hash_fast_t step_hash;
    for (unsigned i = 0; i < sign->step_count; i++) {
        const zyr_sign_header_t &h = sign->step_headers[i];
        // This equality also makes the copy below fit: sign_pkey_size bytes are read from a member
        // blob that is exactly that long.
        if (h.sign_pkey_size != members[i].second) {
            log_it(ZYR_LOG_ERROR, "Multi-signature steps do not match the key's members");
            return -2;
        }
        // Rebuilds the single-signature record that signing took apart: header, then public key,
        // then signature. The key bytes come from the verifying key, not from the signature.
        size_t rec_size = ZYR_SIGN_HEADER_SIZE + (size_t)h.sign_pkey_size + h.sign_size;
        auto *rec = (zyr_sign_t *)malloc(rec_size);
        if (!rec) {
            zyr_log_alloc_error();
            return -1;
        }
        memcpy(&rec->header, &h, sizeof h);
        memcpy(rec->pkey_n_sign, members[i].first, h.sign_pkey_size);
        if (h.sign_size)
            memcpy(rec->pkey_n_sign + h.sign_pkey_size, sign->signature_data + s, h.sign_size);
        if (i == 0 && !zyr_multi_sign_hash_data(sign, data, size, &step_hash)) {
            log_it(ZYR_LOG_ERROR, "Can't create multi-signature hash");
            free(rec);
            return -3;
        }
        int rc = zyr_sign_verify_by_pkey(rec, step_hash.raw, sizeof step_hash.raw, nullptr);
        free(rec);
        if (rc != 0)
            return rc;
        // The next hash is taken from this step's signature, so an empty one is refused even when
        // its step verified.
        if (!h.sign_size) {
            log_it(ZYR_LOG_ERROR, "Can't create multi-signature hash");
            return -4;
        }
        // Becomes the message for the next step, which ties each signature to the one before it.
        SHA3_256(step_hash.raw, sign->signature_data + s, h.sign_size);
        s += h.sign_size;
    }
    return 0;
}

// Writes three u64 lengths, the kind, two one-byte counts, then order, headers, hashes and
// signature data. The reader relies on this sequence. The caller frees the result and has to test
// it for null, because out_size is set before serialising.
uint8_t *zyr_enc_sig_multisign_write_signature(const void *signature, size_t *out_size)
{
    const auto *sign = (const zyr_multi_sign_t *)signature;
    if (!sign || sign->kind != ZYR_SIGN_TYPE_MULTI_CHAINED || !out_size || !sign->step_count || !sign->key_count ||
        !sign->order || !sign->step_headers || !sign->key_hashes) {
        zyr_log_sanity();
        return nullptr;
    }
    uint64_t hashes_len = 32ull * sign->key_count, data_len = s_sig_data_size(sign);
    // 15 per step is one byte of order plus the step header's share of the layout.
    uint64_t total = ZYR_MULTI_SIGN_HEADER_SIZE + 15ull * sign->step_count + hashes_len + data_len;
    // The blob holds the kind in four bytes, so a uint32_t copy supplies exactly that width.
    uint32_t kind = sign->kind;
    *out_size = (size_t)total;
    return (uint8_t *)zyr_serialize_multy(
        nullptr, total, &total, 8, &hashes_len, 8, &data_len, 8, &kind, 4, &sign->key_count, 1, &sign->step_count, 1,
        sign->order, sign->step_count, sign->step_headers, (uint64_t)sign->step_count * ZYR_SIGN_HEADER_SIZE,
        sign->key_hashes, hashes_len, sign->signature_data, data_len, ZYR_END_OF_LIST);
}

// Reads the fixed header first and allocates only after its lengths agree with the buffer. The
// counts need not equal each other here; verification demands that. The caller owns the result and
// releases it with zyr_multi_sign_delete followed by free, as the error path does.
void *zyr_enc_sig_multisign_read_signature(const uint8_t *buffer, size_t size)
{
    if (!buffer || size < ZYR_MULTI_SIGN_HEADER_SIZE) {
        zyr_log_sanity();
        return nullptr;
    }
    uint64_t total = 0, hashes_len = 0, data_len = 0;
    uint32_t kind = 0;
    uint8_t key_count = 0, step_count = 0;
    if (zyr_deserialize_multy(buffer, ZYR_MULTI_SIGN_HEADER_SIZE, &total, 8, &hashes_len, 8, &data_len, 8, &kind, 4,
                              &key_count, 1, &step_count, 1, ZYR_END_OF_LIST) != 0) {
        log_it(ZYR_LOG_ERROR, "Multisign size deserialisation error");
        return nullptr;
    }
    uint64_t need = ZYR_MULTI_SIGN_HEADER_SIZE + 15ull * step_count + hashes_len;
    // The order of the tests matters. A huge hashes_len could wrap need, but it is tied to 32 *
    // key_count before need is used. total < need comes before total - need so that the
    // subtraction cannot wrap. As total equals size, data_len is bounded by the real buffer before
    // it reaches malloc.
    if (!step_count || !hashes_len || !data_len || hashes_len != 32ull * key_count || total != size ||
        total < need || data_len != total - need) {
        log_it(ZYR_LOG_ERROR, "Multisign deserialisation error");
        return nullptr;
    }
    auto *sign = (zyr_multi_sign_t *)calloc(1, sizeof(zyr_multi_sign_t));
    if (sign) {
        sign->order = (uint8_t *)malloc(step_count);
        sign->step_headers = (zyr_sign_header_t *)malloc((size_t)step_count * sizeof(zyr_sign_header_t));
        sign->key_hashes = (zyr_hash_fast_t *)malloc((size_t)hashes_len);
        sign->signature_data = (uint8_t *)malloc((size_t)data_len);
    }
    if (!sign || !sign->order || !sign->step_headers || !sign->key_hashes || !sign->signature_data) {
        zyr_log_alloc_error();
        if (sign) {
            zyr_multi_sign_delete(sign);
            free(sign);
        }
        return nullptr;
    }
    sign->kind = kind;
    sign->key_count = key_count;
    sign->step_count = step_count;
    int rc = zyr_deserialize_multy(buffer + ZYR_MULTI_SIGN_HEADER_SIZE, total - ZYR_MULTI_SIGN_HEADER_SIZE,
                                   sign->order, step_count, sign->step_headers,
                                   (uint64_t)step_count * ZYR_SIGN_HEADER_SIZE, sign->key_hashes, hashes_len,
                                   sign->signature_data, data_len, ZYR_END_OF_LIST);
    // The header lengths were checked above, but the step headers arrive only with this read.
    // Their sizes must add up to data_len, since verification walks signature_data by them.
    if (rc != 0 || s_sig_data_size(sign) != data_len) {
        log_it(ZYR_LOG_ERROR, "Multisign deserialisation error");
        zyr_multi_sign_delete(sign);
        free(sign);
        return nullptr;
    }
    return sign;
}

// Covers the fixed record only, without the arrays it points to.
size_t zyr_enc_sig_multisign_deser_sig_size(const zyr_enc_key_t *key)
{
    (void)key;
    return sizeof(zyr_multi_sign_t);
}

// Releases both forms of the key, the flat material and the params with their members. The key
// object itself is left to its owner.
void zyr_enc_sig_multisign_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_free_material(key);
    zyr_multi_sign_params_delete((zyr_multi_sign_params_t *)key->params);
    key->params = nullptr;
}

} // extern "C"
