// Feeds untrusted bytes to the deprecated proof-based schemes: Picnic signatures
// and public-key records, RingCT 2.0 signatures and ring lists. Each input that
// parses costs a whole verification (a Picnic proof takes a good part of a
// second under the sanitizers), so these live apart from the lattice blob
// readers of fuzz/legacy_sig_blobs. The first byte picks the reader.
#include "sdk/crypto/sig/ringct20/ringct20.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>

namespace {

const uint8_t s_msg[32] = {0};

zyr_enc_key_t *s_key(zyr_enc_key_type_t type)
{
    static const char seed[] = "fuzz";
    return zyr_enc_key_new_generate(type, nullptr, 0, seed, sizeof(seed), 0);
}

// Picnic keys travel as their raw records and signatures as raw bytes.
void s_picnic(zyr_enc_key_t *key, unsigned which, const uint8_t *data, size_t size)
{
    if (which == 0) {
        key->verify_sign(key, s_msg, sizeof(s_msg), const_cast<uint8_t *>(data), size);
        return;
    }
    zyr_enc_key_t *other = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_PICNIC);
    if (other && zyr_enc_key_deserialize_pub_key(other, data, size) == 0) {
        uint8_t sig[64] = {0};
        other->verify_sign(other, s_msg, sizeof(s_msg), sig, sizeof(sig));
    }
    zyr_enc_key_delete(other);
}

// RingCT signatures arrive as bytes: verified against one member and against
// the ring they carry; the bytes are also tried as a ring list.
void s_ringct(zyr_enc_key_t *key, unsigned which, const uint8_t *data, size_t size)
{
    ringct20_signature_t sig = {0, const_cast<uint8_t *>(data), size};
    if (which == 0) {
        key->dec_fast(key, s_msg, sizeof(s_msg), &sig, sizeof(sig));
        ringct20_crypto_sign_open_with_pbkList(s_msg, sizeof(s_msg), &sig, nullptr, 0);
    } else {
        ringct20_crypto_sign_open_with_pbkList(s_msg, sizeof(s_msg), &sig, data, size / RINGCT20_LIST_ENTRY);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static zyr_enc_key_t *picnic = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), s_key(ZYR_ENC_KEY_TYPE_PICNIC));
    static zyr_enc_key_t *ringct = s_key(ZYR_ENC_KEY_TYPE_SIG_RINGCT20);
    if (size < 1)
        return 0;
    const unsigned pick = data[0] % 4;
    if (pick < 2)
        s_picnic(picnic, pick, data + 1, size - 1);
    else
        s_ringct(ringct, pick - 2, data + 1, size - 1);
    return 0;
}
