// PICNIC key type: generation, signing and verification over the Picnic primitive.
// Key records arrive from stored or received bytes, so their sizes are checked
// before they are read as Picnic records.
#include "sdk/crypto/zyr_enc_sig_picnic.h"
#include "sdk/crypto/sig/picnic/picnic.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#define LOG_TAG "zyr_enc_picnic_sig"

using namespace zyr_picnic;

namespace {

const picnic_privatekey_t *s_priv(const zyr_enc_key_t *key)
{
    return key->private_key && key->private_key_size == sizeof(picnic_privatekey_t)
               ? static_cast<const picnic_privatekey_t *>(key->private_key)
               : nullptr;
}

const picnic_publickey_t *s_pub(const zyr_enc_key_t *key)
{
    return key->public_key && key->public_key_size == sizeof(picnic_publickey_t)
               ? static_cast<const picnic_publickey_t *>(key->public_key)
               : nullptr;
}

uint32_t s_set(const zyr_enc_key_t *key)
{
    uint32_t set = 0;
    if (key->inheritor && key->inheritor_size == sizeof(uint32_t))
        memcpy(&set, key->inheritor, sizeof(set));
    return set;
}

// A signature travels in a buffer of exactly the set's largest size: the
// signature as the writer makes it (read back and written again, it must give
// the same bytes), then zero padding, so that no other bytes verify.
bool s_one_form(const picnic_signature_t *s, const uint8_t *bytes, size_t size, const picnic_paramset_t *p,
                uint32_t set)
{
    if (size != picnic_signature_size(set))
        return false;
    std::vector<uint8_t> again(PICNIC_MAX_SIGNATURE_SIZE);
    const int n = serializeSignature(s, again.data(), again.size(), p);
    if (n <= 0 || size_t(n) > size || memcmp(again.data(), bytes, size_t(n)) != 0)
        return false;
    for (size_t i = size_t(n); i < size; i++)
        if (bytes[i])
            return false;
    return true;
}

// Only the first state_bytes of the plaintext and ciphertext fields belong to
// the key; the rest of each 32-byte field is zero in every key the generator
// makes, and anything else there would let other bytes pass for the same key.
bool s_key_padding_zero(const picnic_publickey_t *pk, const picnic_paramset_t *p)
{
    for (uint32_t i = p->state_bytes; i < PICNIC_MAX_STATE_BYTES; i++)
        if (pk->plaintext[i] || pk->ciphertext[i])
            return false;
    return true;
}

void s_free_records(zyr_enc_key_t *key)
{
    if (key->private_key) {
        zyr_memzero_secure(key->private_key, key->private_key_size);
        free(key->private_key);
    }
    free(key->public_key);
    key->private_key = key->public_key = nullptr;
    key->private_key_size = key->public_key_size = 0;
}

} // namespace

void zyr_enc_sig_picnic_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    key->type = ZYR_ENC_KEY_TYPE_PICNIC;
    free(key->inheritor);
    key->inheritor = calloc(1, sizeof(uint32_t));
    key->inheritor_size = key->inheritor ? sizeof(uint32_t) : 0;
    key->enc = nullptr;
    key->enc_fast = nullptr;
    key->dec_fast = nullptr;
    key->gen_alice_shared_key = nullptr;
    key->gen_bob_shared_key = nullptr;
    key->private_key = key->public_key = nullptr;
    key->get_sign = zyr_enc_sig_picnic_get_sign;
    key->verify_sign = zyr_enc_sig_picnic_verify_sign;
}

void zyr_enc_sig_picnic_update(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    const picnic_privatekey_t *sk = s_priv(key);
    const picnic_publickey_t *pk = s_pub(key);
    if (key->private_key && (!sk || !pk || picnic_validate_keypair(sk, pk) != 0))
        return;
    if (key->inheritor && key->inheritor_size == sizeof(uint32_t) && (sk || pk)) {
        const uint32_t set = sk ? sk->params : pk->params;
        memcpy(key->inheritor, &set, sizeof(set));
    }
}

void zyr_enc_sig_picnic_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                         const void *seed, size_t seed_size, size_t key_size)
{
    (void)kex_buf;
    (void)kex_size;
    (void)key_size;
    zyr_return_if_fail(key);
    s_free_records(key); // a key regenerated in place keeps nothing old
    const uint32_t set = seed && seed_size ? static_cast<const uint8_t *>(seed)[0] % 6 + 1 : 1;
    auto *sk = static_cast<picnic_privatekey_t *>(calloc(1, sizeof(picnic_privatekey_t)));
    auto *pk = static_cast<picnic_publickey_t *>(calloc(1, sizeof(picnic_publickey_t)));
    if (!sk || !pk || picnic_keys_gen(sk, pk, set, seed, seed_size) != 0 || picnic_validate_keypair(sk, pk) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Error");
        if (sk)
            zyr_memzero_secure(sk, sizeof(*sk));
        free(sk);
        free(pk);
        return;
    }
    key->private_key = sk;
    key->private_key_size = sizeof(*sk);
    key->public_key = pk;
    key->public_key_size = sizeof(*pk);
    if (key->inheritor && key->inheritor_size == sizeof(uint32_t))
        memcpy(key->inheritor, &set, sizeof(set));
}

void zyr_enc_sig_picnic_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_free_records(key);
    free(key->inheritor);
    key->inheritor = nullptr;
    key->inheritor_size = 0;
}

size_t zyr_enc_sig_picnic_deser_sig_size(const zyr_enc_key_t *key)
{
    return picnic_signature_size(key ? s_set(key) : 0);
}

namespace {

// The parameter set and a working signature for a key whose inheritor and record
// agree on a known set; false (with the sanity warning) otherwise.
bool s_begin(const zyr_enc_key_t *key, const void *record, uint32_t record_set, picnic_paramset_t *p,
             picnic_signature_t *s)
{
    const uint32_t set = s_set(key);
    zyr_return_val_if_fail(set >= PICNIC_SET_MIN && set <= PICNIC_SET_MAX && record, false);
    zyr_return_val_if_fail(get_param_set(record_set, p) == 0, false);
    if (!allocateSignature(s, p)) {
        zyr_log_alloc_error();
        return false;
    }
    return true;
}

} // namespace

int zyr_enc_sig_picnic_get_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig, size_t sig_size)
{
    zyr_return_val_if_fail(key && sig && (msg || !msg_size), -1);
    const picnic_privatekey_t *sk = s_priv(key);
    picnic_paramset_t p;
    picnic_signature_t s = {};
    if (!s_begin(key, sk, sk ? sk->params : 0, &p, &s))
        return -1;
    int ret = -1;
    if (sign(sk->data, sk->pk.ciphertext, sk->pk.plaintext, static_cast<const uint8_t *>(msg), msg_size, &s, &p) ==
            0 &&
        serializeSignature(&s, static_cast<uint8_t *>(sig), sig_size, &p) > 0)
        ret = 0;
    freeSignature(&s, &p);
    return ret;
}

int zyr_enc_sig_picnic_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                   size_t sig_size)
{
    zyr_return_val_if_fail(key && sig && (msg || !msg_size), -1);
    const picnic_publickey_t *pk = s_pub(key);
    picnic_paramset_t p;
    picnic_signature_t s = {};
    if (!s_begin(key, pk, pk ? pk->params : 0, &p, &s))
        return -1;
    int ret = -1;
    const uint8_t *bytes = static_cast<const uint8_t *>(sig);
    if (s_key_padding_zero(pk, &p) && deserializeSignature(&s, bytes, sig_size, &p) == 0 &&
        s_one_form(&s, bytes, sig_size, &p, pk->params) &&
        verify(&s, pk->ciphertext, pk->plaintext, static_cast<const uint8_t *>(msg), msg_size, &p) == 0)
        ret = 0;
    freeSignature(&s, &p);
    return ret;
}
