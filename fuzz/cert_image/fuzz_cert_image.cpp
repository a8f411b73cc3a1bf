// Feeds arbitrary bytes to the readers of stored and received data of this
// area: certificate images (certificate and wallet files) and the decryptors
// of the symmetric key types (protected wallet files, channel data). The
// first byte picks the reader. A loaded certificate is written again and must
// load once more.
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_key.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    uint8_t pick = data[0] % 5;
    data++;
    size--;
    // A private copy so that reads past the input are caught.
    auto *buf = (uint8_t *)malloc(size ? size : 1);
    memcpy(buf, data, size);
    if (pick == 0) {
        zyr_cert_t *cert = zyr_cert_mem_load(buf, size);
        if (cert) {
            uint32_t n = 0;
            uint8_t *img = zyr_cert_mem_save(cert, &n);
            if (img) {
                zyr_cert_t *again = zyr_cert_mem_load(img, n);
                if (!again)
                    abort();
                zyr_cert_delete(again);
            }
            free(img);
            zyr_cert_delete(cert);
        }
    } else {
        static const zyr_enc_key_type_t types[] = {ZYR_ENC_KEY_TYPE_IAES, ZYR_ENC_KEY_TYPE_OAES,
                                                   ZYR_ENC_KEY_TYPE_GOST_OFB, ZYR_ENC_KEY_TYPE_KUZN_OFB};
        zyr_enc_key_type_t type = types[pick - 1];
        static const uint8_t kex[32] = {1, 2, 3};
        zyr_enc_key_t *key = zyr_enc_key_new_generate(type, kex, sizeof kex, "seed-of-sixteen-bytes", 21, 32);
        void *out = nullptr;
        size_t n = key->dec(key, buf, size, &out);
        if (n > size)
            abort();
        free(out);
        uint8_t small[24];
        n = key->dec_fast(key, buf, size, small, sizeof small);
        if (n > sizeof small)
            abort();
        zyr_enc_key_delete(key);
    }
    free(buf);
    return 0;
}
