/*
 * Text forms shared by the JSON dumps that node commands print (datums, tokens, decrees,
 * anchors, transaction items). Display only: nothing reads these texts back.
 *
 * Every text is returned by value in a fixed buffer, so the helpers keep no state and
 * may run on any thread.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_sha3.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_chain_dump_str {
    char s[112];
} zyr_chain_dump_str_t;

/* True when the caller's hash choice selects the "0x" hexadecimal form. */
bool zyr_chain_dump_hash_is_hex(const char *hash_out_type);
/* "0x" and 64 upper-case digits for "hex", else the Base58 text of the 32 bytes. */
zyr_chain_dump_str_t zyr_chain_dump_hash_str(const zyr_hash_fast_t *hash, const char *hash_out_type);
/* "BLANK" when all 32 bytes are zero, else as zyr_chain_dump_hash_str. */
zyr_chain_dump_str_t zyr_chain_dump_hash_or_blank_str(const zyr_hash_fast_t *hash, const char *hash_out_type);
/* "%04hX::%04hX::%04hX::%04hX", most significant group first. */
zyr_chain_dump_str_t zyr_chain_dump_node_addr_str(uint64_t node_addr);
/* RFC 822 time text; empty when the time cannot be formatted. */
zyr_chain_dump_str_t zyr_chain_dump_time_str(uint64_t seconds);
/* The 10-byte ticker field up to its first zero, never beyond the field. */
zyr_chain_dump_str_t zyr_chain_dump_ticker_str(const char *field);
/* Public-key kind names ("ZYR_PKEY_TYPE_SIGN_DILITHIUM", ..., "UNDEFINED"). */
const char *zyr_chain_dump_pkey_type_str(uint16_t pkey_type);

#ifdef __cplusplus
}
#endif
