// Feeds untrusted bytes to the Dilithium and SPHINCS+ blob readers (what arrives in
// signature records and public keys from the network) and verifies whatever they
// accept against fixed keys. The first byte picks the reader.
#include "sdk/crypto/sig/dilithium/dilithium.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_enc_sig_dilithium.h"
#include "sdk/crypto/zyr_enc_sig_sphincsplus.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>

namespace {

// The seed is constant, so inputs are verified against keys derived from the same bytes in every
// run. sizeof counts the terminating zero too, so the seed is 5 bytes long.
zyr_enc_key_t *s_key(zyr_enc_key_type_t type)
{
    static const char seed[] = "fuzz";
    return zyr_enc_key_new_generate(type, nullptr, 0, seed, sizeof(seed), 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The comma operator lowers the logging before the first key is generated. Both keys are
    // static: they are built on the first call and reused for every later input.
    static zyr_enc_key_t *dil = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), s_key(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM));
    static zyr_enc_key_t *spx = s_key(ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS);
    if (size < 1)
        return 0;
    // Values 0 to 4 have their own case and 5 falls to default; a first byte of 255 gives 3.
    const uint8_t which = data[0] % 6;
    data++;
    // This may leave size at 0, so the readers also get empty input.
    size--;
    const uint8_t msg[32] = {0};
    size_t n = 0;
    switch (which) {
    case 0: {
        auto *s = static_cast<dilithium_sig_t *>(zyr_enc_sig_dilithium_read_signature(data, size));
        if (s) {
            dil->verify_sign(dil, msg, sizeof(msg), s, sizeof(*s));
            // Writing the accepted blob back makes the serializer walk every parsed field; only
            // the returned buffer needs freeing.
            free(zyr_enc_sig_dilithium_write_signature(s, &n));
            dilithium_signature_delete(s);
            // The delete call releases what the struct holds, not the struct itself.
            free(s);
        }
        break;
    }
    case 1: {
        void *k = zyr_enc_sig_dilithium_read_public_key(data, size);
        if (k) {
            free(zyr_enc_sig_dilithium_write_public_key(k, &n));
            dilithium_public_key_delete(static_cast<dilithium_pubkey_t *>(k));
        }
        break;
    }
    case 2: {
        void *k = zyr_enc_sig_dilithium_read_private_key(data, size);
        if (k) {
            free(zyr_enc_sig_dilithium_write_private_key(k, &n));
            dilithium_private_key_delete(static_cast<dilithium_privkey_t *>(k));
        }
        break;
    }
    case 3: {
        auto *s = static_cast<sphincsplus_signature_t *>(zyr_enc_sig_sphincsplus_read_signature(data, size));
        if (s) {
            spx->verify_sign(spx, msg, sizeof(msg), s, sizeof(*s));
            free(zyr_enc_sig_sphincsplus_write_signature(s, &n));
            sphincsplus_signature_delete(s);
            free(s);
        }
        break;
    }
    case 4: {
        void *k = zyr_enc_sig_sphincsplus_read_public_key(data, size);
        if (k) {
            free(zyr_enc_sig_sphincsplus_write_public_key(k, &n));
            sphincsplus_public_key_delete(k);
        }
        break;
    }
    default: {
        // A raw packed Dilithium signature of kind 1 against the fixed key.
        dilithium_sig_t s = {1, const_cast<uint8_t *>(data), size};
        // The bytes after the signature length are the message: 10 bytes more than signature_bytes
        // give mlen 10, starting at data + signature_bytes. Shorter input gives 0 instead of
        // wrapping the unsigned subtraction. Here s borrows the input buffer, so nothing is freed.
        uint64_t mlen = size >= dilithium_params[1].signature_bytes ? size - dilithium_params[1].signature_bytes : 0;
        dilithium_crypto_sign_open(data + (size - mlen), mlen, &s, static_cast<dilithium_pubkey_t *>(dil->public_key));
        break;
    }
    }
    return 0;
}
