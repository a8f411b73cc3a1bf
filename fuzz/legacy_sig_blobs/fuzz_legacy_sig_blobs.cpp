// Feeds untrusted bytes to the signature and key readers of the deprecated
// signature key types (what old certificates, signature records and ring lists
// carry) and verifies whatever they accept against fixed keys. The first byte
// picks the reader.
#include "sdk/crypto/sig/tesla/tesla.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_enc_sig_tesla.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>

namespace {

zyr_enc_key_t *s_key(zyr_enc_key_type_t type)
{
    static const char seed[] = "fuzz";
    return zyr_enc_key_new_generate(type, nullptr, 0, seed, sizeof(seed), 0);
}

const uint8_t s_msg[32] = {0};

void s_tesla(zyr_enc_key_t *key, unsigned which, const uint8_t *data, size_t size)
{
    size_t n = 0;
    switch (which) {
    case 0: {
        auto *s = static_cast<tesla_signature_t *>(zyr_enc_sig_tesla_read_signature(data, size));
        if (s) {
            key->verify_sign(key, s_msg, sizeof(s_msg), s, sizeof(*s));
            free(zyr_enc_sig_tesla_write_signature(s, &n));
            tesla_signature_delete(s);
            free(s);
        }
        break;
    }
    case 1: {
        auto *k = static_cast<tesla_public_key_t *>(zyr_enc_sig_tesla_read_public_key(data, size));
        if (k) {
            free(zyr_enc_sig_tesla_write_public_key(k, &n));
            tesla_signature_t s = {2, const_cast<uint8_t *>(s_msg), sizeof(s_msg)};
            tesla_crypto_sign_open(&s, s_msg, sizeof(s_msg), k);
            tesla_public_key_delete(k);
        }
        break;
    }
    default: {
        auto *k = static_cast<tesla_private_key_t *>(zyr_enc_sig_tesla_read_private_key(data, size));
        if (k) {
            free(zyr_enc_sig_tesla_write_private_key(k, &n));
            tesla_private_key_delete(k);
        }
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static zyr_enc_key_t *tesla = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), s_key(ZYR_ENC_KEY_TYPE_SIG_TESLA));
    if (size < 1)
        return 0;
    const unsigned which = data[0] % 3;
    data++;
    size--;
    s_tesla(tesla, which, data, size);
    return 0;
}
