// Feeds arbitrary bytes to the readers that take data from outside: key blobs
// (certificate and wallet files), runs of signature records (chain data),
// signature verification and public-key texts. The first byte picks the reader.
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    uint8_t pick = data[0] % 4;
    data++;
    size--;
    // A private copy so that reads past the input are caught.
    auto *buf = (uint8_t *)malloc(size ? size : 1);
    memcpy(buf, data, size);
    switch (pick) {
    case 0: {
        zyr_enc_key_t *key = zyr_enc_key_deserialize(buf, size);
        if (key) {
            size_t n = 0;
            free(zyr_enc_key_serialize(key, &n));
            zyr_hash_fast_t h;
            (void)zyr_enc_key_get_pkey_hash(key, &h);
            zyr_enc_key_delete(key);
        }
        break;
    }
    case 1: {
        size_t count = 0;
        zyr_sign_t **signs = zyr_sign_get_unique_signs(buf, size, &count);
        for (size_t i = 0; i < count; i++) {
            zyr_hash_fast_t h;
            zyr_sign_get_pkey_hash(signs[i], &h);
            free(zyr_pkey_get_from_sign(signs[i]));
        }
        free(signs);
        break;
    }
    case 2: {
        // A whole record followed by the data it signs.
        if (size >= ZYR_SIGN_HEADER_SIZE) {
            auto *sign = (zyr_sign_t *)buf;
            uint64_t n = zyr_sign_get_size(sign);
            if (n && n <= size)
                (void)zyr_sign_verify(sign, buf + n, size - n);
        }
        break;
    }
    default: {
        std::string text((const char *)buf, size);
        free(zyr_pkey_get_from_str(text.c_str()));
        break;
    }
    }
    free(buf);
    return 0;
}
