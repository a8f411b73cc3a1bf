/*
 * Text forms of the JSON dumps.
 */
#include "chain/common/zyr_chain_dump_text.h"

#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_time.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

extern "C" {

// Turns hashes, node addresses, times, tickers and key kinds into display text. The comparison
// with "hex" is exact and case-sensitive, so a missing or different choice falls to Base58. The
// blank-aware hash function handles the all-zero case itself and hands the rest to the plain one.
// Text buffers start zeroed, so an input that gives no text comes back as an empty string.
bool zyr_chain_dump_hash_is_hex(const char *hash_out_type)
{
    return hash_out_type && !strcmp(hash_out_type, "hex");
}

zyr_chain_dump_str_t zyr_chain_dump_hash_str(const zyr_hash_fast_t *hash, const char *hash_out_type)
{
    zyr_chain_dump_str_t out = {};
    if (!hash)
        return out;
    if (zyr_chain_dump_hash_is_hex(hash_out_type)) {
        zyr_chain_hash_fast_to_hex_str(hash, out.s);
    } else {
        zyr_enc_base58_hash_str_t b58 = zyr_enc_base58_encode_hash_to_str_static_(hash);
        snprintf(out.s, sizeof(out.s), "%s", b58.text);
    }
    return out;
}

zyr_chain_dump_str_t zyr_chain_dump_hash_or_blank_str(const zyr_hash_fast_t *hash, const char *hash_out_type)
{
    // A null hash fails this test and goes on to zyr_chain_dump_hash_str, which gives an empty
    // text rather than "BLANK".
    static const zyr_hash_fast_t s_blank = {};
    if (hash && !memcmp(hash, &s_blank, sizeof(s_blank))) {
        zyr_chain_dump_str_t out = {};
        strcpy(out.s, "BLANK");
        return out;
    }
    return zyr_chain_dump_hash_str(hash, hash_out_type);
}

zyr_chain_dump_str_t zyr_chain_dump_node_addr_str(uint64_t node_addr)
{
    zyr_chain_dump_str_t out = {};
    // The casts keep the low 16 bits of each shift, so 0x0123456789ABCDEF gives
    // 0123::4567::89AB::CDEF.
    snprintf(out.s, sizeof(out.s), "%04hX::%04hX::%04hX::%04hX", (unsigned short)(node_addr >> 48),
             (unsigned short)(node_addr >> 32), (unsigned short)(node_addr >> 16), (unsigned short)node_addr);
    return out;
}

zyr_chain_dump_str_t zyr_chain_dump_time_str(uint64_t seconds)
{
    zyr_chain_dump_str_t out = {};
    char buffer[32] = {};
    if (zyr_time_to_str_rfc822(buffer, sizeof(buffer), seconds) > 0)
        snprintf(out.s, sizeof(out.s), "%s", buffer);
    return out;
}

zyr_chain_dump_str_t zyr_chain_dump_ticker_str(const char *field)
{
    zyr_chain_dump_str_t out = {};
    // A ticker that fills its 10 bytes has no terminator, so the length is bounded; the zeroed
    // output supplies the final zero.
    if (field)
        memcpy(out.s, field, strnlen(field, 10));
    return out;
}

// Returns string literals, which the caller must not free. An unlisted value such as 0x0909 gives
// "UNDEFINED".
const char *zyr_chain_dump_pkey_type_str(uint16_t pkey_type)
{
    switch (pkey_type) {
    case 0x0000: return "ZYR_PKEY_TYPE_NULL";
    case 0x0901: return "ZYR_PKEY_TYPE_SIGN_BLISS";
    case 0x0902: return "ZYR_PKEY_TYPE_SIGN_TESLA";
    case 0x0903: return "ZYR_PKEY_TYPE_SIGN_DILITHIUM";
    case 0x0904: return "ZYR_PKEY_TYPE_SIGN_PICNIC";
    case 0x0905: return "ZYR_PKEY_TYPE_SIGN_FALCON";
    case 0x0906: return "ZYR_PKEY_TYPE_SIGN_SPHINCSPLUS";
    case 0x0907: return "ZYR_PKEY_TYPE_SIGN_ECDSA";
    case 0x0908: return "ZYR_PKEY_TYPE_SIGN_SHIPOVNIK";
    case 0xFFFE: return "ZYR_PKEY_TYPE_MULTI_CHAINED";
    case 0xFFFF: return "ZYR_PKEY_TYPE_MULTI";
    default: return "UNDEFINED";
    }
}

} // extern "C"
