// Text readers of Base58, Base64 and the hash type on arbitrary input: no crash, no
// write past the documented buffer sizes, and whatever decodes re-encodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_sha3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    size_t len = strlen(text.data());

    // Base58: decode into exactly the rule's buffer, then re-encode and compare
    std::vector<uint8_t> bin(ZYR_ENC_BASE58_DECODE_SIZE(len));
    size_t n = zyr_enc_base58_decode(text.data(), bin.data());
    if (n) {
        std::vector<char> again(ZYR_ENC_BASE58_ENCODE_SIZE(n));
        size_t m = zyr_enc_base58_encode(bin.data(), n, again.data());
        if (m != len || memcmp(again.data(), text.data(), len) != 0)
            abort();
    }
    free(zyr_enc_base58_to_hex_str_from_str(text.data()));
    free(zyr_enc_base58_from_hex_str_to_str(text.data()));

    // Base64, both kinds, over the raw bytes (NULs included)
    for (zyr_enc_data_type_t kind : {ZYR_ENC_DATA_BASE64, ZYR_ENC_DATA_BASE64_URL}) {
        std::vector<uint8_t> out(ZYR_ENC_BASE64_DECODE_SIZE(size) + 1);
        size_t k = zyr_enc_base64_decode((const char *)data, size, out.data(), kind);
        if (k > ZYR_ENC_BASE64_DECODE_SIZE(size))
            abort();
        std::vector<char> enc(ZYR_ENC_BASE64_ENCODE_SIZE(k) + 1);
        std::vector<uint8_t> back(k + 1);
        size_t e = zyr_enc_base64_encode(out.data(), k, enc.data(), kind);
        if (zyr_enc_base64_decode(enc.data(), e, back.data(), kind) != k || memcmp(back.data(), out.data(), k) != 0)
            abort();
    }

    zyr_hash_fast_t h;
    if (zyr_chain_hash_fast_from_str(text.data(), &h) == 0) {
        char hex[ZYR_HASH_FAST_STR_SIZE];
        zyr_chain_hash_fast_to_hex_str(&h, hex);
        zyr_hash_fast_t h2;
        if (zyr_chain_hash_fast_from_hex_str(hex, &h2) != 0 || memcmp(&h, &h2, sizeof(h)) != 0)
            abort();
    }
    return 0;
}
