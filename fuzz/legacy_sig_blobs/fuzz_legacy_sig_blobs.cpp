// Feeds untrusted bytes to the blob readers of the deprecated TESLA and BLISS
// key types (what old certificates and signature records carry). Whatever a
// reader accepts is used as a record would be: a signature is verified with a
// fixed key, a public key verifies a fixed valid signature (so hostile key
// coefficients reach the verification arithmetic), and every accepted blob is
// written back. The first byte picks the key type and the reader. Picnic and
// RingCT, whose verification costs far more per input, have their own target
// (fuzz/legacy_sig_proofs), so this one runs thousands of inputs a second.
#include "sdk/crypto/key_types/zyr_enc_key_rows.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>

namespace {

const zyr_enc_key_type_t s_types[] = {ZYR_ENC_KEY_TYPE_SIG_TESLA, ZYR_ENC_KEY_TYPE_SIG_BLISS};
constexpr unsigned s_type_count = sizeof(s_types) / sizeof(s_types[0]);
const uint8_t s_msg[32] = {0};

// A fixed key of the type and a valid in-memory signature of it over s_msg.
struct fixed {
    zyr_enc_key_t *key;
    void *sig;
    size_t sig_size;
};

fixed s_fixed(zyr_enc_key_type_t type)
{
    static const char seed[] = "fuzz";
    fixed f = {zyr_enc_key_new_generate(type, nullptr, 0, seed, sizeof(seed), 0), nullptr, 0};
    f.sig_size = zyr_enc_calc_signature_unserialized_size(f.key);
    f.sig = calloc(1, f.sig_size);
    if (!f.key || !f.sig || f.key->get_sign(f.key, s_msg, sizeof(s_msg), f.sig, f.sig_size) != 0)
        abort();
    return f;
}

void s_blob(const fixed &f, unsigned which, const uint8_t *data, size_t size)
{
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(f.key->type);
    size_t n = 0;
    switch (which) {
    case 0:
        if (void *s = row->read_signature(data, size)) {
            f.key->verify_sign(f.key, s_msg, sizeof(s_msg), s, row->deser_sig_size(f.key));
            free(row->write_signature(s, &n));
            row->signature_delete(s);
            free(s);
        }
        break;
    case 1: {
        zyr_enc_key_t *k = zyr_enc_key_new(f.key->type);
        if (k && zyr_enc_key_deserialize_pub_key(k, data, size) == 0) {
            k->verify_sign(k, s_msg, sizeof(s_msg), f.sig, f.sig_size);
            free(zyr_enc_key_serialize_pub_key(k, &n));
        }
        zyr_enc_key_delete(k);
        break;
    }
    default:
        if (void *k = row->read_private_key(data, size)) {
            free(row->write_private_key(k, &n));
            row->private_key_delete(k);
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const fixed *keys = [] {
        zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
        static fixed k[s_type_count];
        for (unsigned i = 0; i < s_type_count; i++)
            k[i] = s_fixed(s_types[i]);
        return k;
    }();
    if (size < 1)
        return 0;
    const unsigned pick = data[0] % (3 * s_type_count);
    s_blob(keys[pick / 3], pick % 3, data + 1, size - 1);
    return 0;
}
