// Feeds untrusted bytes to the signature and key readers of the deprecated
// signature key types (what old certificates and signature records carry) and
// verifies whatever they accept against fixed keys. The first byte picks the
// key type and the reader; the readers are reached through the key-type rows.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/sig/ringct20/ringct20.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>

namespace {

const zyr_enc_key_type_t s_types[] = {ZYR_ENC_KEY_TYPE_SIG_TESLA, ZYR_ENC_KEY_TYPE_SIG_BLISS};
constexpr unsigned s_type_count = sizeof(s_types) / sizeof(s_types[0]);

zyr_enc_key_t *s_key(zyr_enc_key_type_t type)
{
    static const char seed[] = "fuzz";
    return zyr_enc_key_new_generate(type, nullptr, 0, seed, sizeof(seed), 0);
}

void s_blob(zyr_enc_key_t *key, unsigned which, const uint8_t *data, size_t size)
{
    static const uint8_t msg[32] = {0};
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(key->type);
    size_t n = 0;
    switch (which) {
    case 0:
        if (void *s = row->read_signature(data, size)) {
            key->verify_sign(key, msg, sizeof(msg), s, row->deser_sig_size(key));
            free(row->write_signature(s, &n));
            row->signature_delete(s);
            free(s);
        }
        break;
    case 1:
        if (void *k = row->read_public_key(data, size)) {
            free(row->write_public_key(k, &n));
            row->public_key_delete(k);
        }
        break;
    default:
        if (void *k = row->read_private_key(data, size)) {
            free(row->write_private_key(k, &n));
            row->private_key_delete(k);
        }
        break;
    }
}

// Picnic keys travel as their raw records and signatures as raw bytes.
void s_picnic(zyr_enc_key_t *key, unsigned which, const uint8_t *data, size_t size)
{
    static const uint8_t msg[32] = {0};
    if (which == 0) {
        key->verify_sign(key, msg, sizeof(msg), const_cast<uint8_t *>(data), size);
        return;
    }
    zyr_enc_key_t *other = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_PICNIC);
    if (other && zyr_enc_key_deserialize_pub_key(other, data, size) == 0) {
        uint8_t sig[64] = {0};
        other->verify_sign(other, msg, sizeof(msg), sig, sizeof(sig));
    }
    zyr_enc_key_delete(other);
}

// RingCT signatures arrive as bytes: verified against one member and against
// the ring they carry; the bytes are also tried as a ring list.
void s_ringct(zyr_enc_key_t *key, unsigned which, const uint8_t *data, size_t size)
{
    static const uint8_t msg[32] = {0};
    ringct20_signature_t sig = {0, const_cast<uint8_t *>(data), size};
    if (which == 0) {
        key->dec_fast(key, msg, sizeof(msg), &sig, sizeof(sig));
        ringct20_crypto_sign_open_with_pbkList(msg, sizeof(msg), &sig, nullptr, 0);
    } else {
        ringct20_crypto_sign_open_with_pbkList(msg, sizeof(msg), &sig, data, size / RINGCT20_LIST_ENTRY);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static zyr_enc_key_t **keys = [] {
        zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
        static zyr_enc_key_t *k[s_type_count];
        for (unsigned i = 0; i < s_type_count; i++)
            k[i] = s_key(s_types[i]);
        return k;
    }();
    static zyr_enc_key_t *picnic = s_key(ZYR_ENC_KEY_TYPE_PICNIC);
    static zyr_enc_key_t *ringct = s_key(ZYR_ENC_KEY_TYPE_SIG_RINGCT20);
    if (size < 1)
        return 0;
    const unsigned pick = data[0] % (3 * s_type_count + 4);
    if (pick < 3 * s_type_count)
        s_blob(keys[pick / 3], pick % 3, data + 1, size - 1);
    else if (pick < 3 * s_type_count + 2)
        s_picnic(picnic, pick - 3 * s_type_count, data + 1, size - 1);
    else
        s_ringct(ringct, pick - 3 * s_type_count - 2, data + 1, size - 1);
    return 0;
}
