/*
 * Chain addresses. An address names who may spend an output: version 1 carries the
 * SHA3-256 hash of a serialised public key with the key's sign type and the network id;
 * version 2 (shared funds) carries the hash of a shared-funds hold transaction and sign
 * type 0. The last 32 bytes are SHA3-256 of the first 45.
 *
 * The 77-byte record is packed little-endian and written to outputs byte for byte. The
 * blank address (77 zero bytes) means "no address": it passes the checksum test and is
 * written and read as "null" ("0" reads as it too). Burning goes to the blank address, so
 * a caller that must never burn by mistake parses with ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK
 * or tests zyr_chain_addr_is_blank() on the result.
 *
 * No state, no locks: every call may run on any thread.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CHAIN_ADDR_VERSION_REGULAR 1
#define ZYR_CHAIN_ADDR_VERSION_SHARED 2

typedef struct __attribute__((packed)) zyr_chain_addr {
    uint8_t addr_ver;
    uint64_t net_id;
    uint32_t sig_type;
    zyr_hash_fast_t hash;     /* public-key hash, or the hold transaction hash */
    zyr_hash_fast_t checksum; /* SHA3-256 of the 45 bytes above */
} zyr_chain_addr_t;

#define ZYR_CHAIN_ADDR_SIZE 77
#define ZYR_CHAIN_ADDR_CHECKSUM_OFFSET 45
/* Longest Base58 text of 77 bytes is 106 characters. */
#define ZYR_CHAIN_ADDR_STR_SIZE 107
/* Texts shorter than this cannot be an address. */
#define ZYR_CHAIN_ADDR_STR_MIN 38

typedef struct zyr_chain_addr_str {
    char s[ZYR_CHAIN_ADDR_STR_SIZE];
} zyr_chain_addr_str_t;

/* Version 1 address from a key hash; nothing written when address or hash is NULL. */
void zyr_chain_addr_fill(zyr_chain_addr_t *address, zyr_sign_type_t sign_type, const zyr_hash_fast_t *key_hash,
                         uint64_t net_id);
/* Version 1 address of a key. 0; -1 when its public key cannot be serialised;
 * 0 and nothing written when address is NULL. */
[[nodiscard]] int zyr_chain_addr_fill_from_key(zyr_chain_addr_t *address, const zyr_enc_key_t *key, uint64_t net_id);
/* Version 1 address of a signature record's signer. 0; -1 when the record yields no
 * key hash; 0 and nothing written when address is NULL. */
[[nodiscard]] int zyr_chain_addr_fill_from_sign(zyr_chain_addr_t *address, const zyr_sign_t *sign, uint64_t net_id);
/* Version 2 (shared funds) address of a hold transaction hash. */
void zyr_chain_addr_fill_shared(zyr_chain_addr_t *address, uint64_t net_id, const zyr_hash_fast_t *hold_tx_hash);

/* -1 for NULL; 0 for a blank address or a matching checksum; non-zero otherwise. */
int zyr_chain_addr_check_sum(const zyr_chain_addr_t *address);
/* True when all 77 bytes are zero (also for NULL). */
bool zyr_chain_addr_is_blank(const zyr_chain_addr_t *address);
/* Byte-for-byte equality (false when either is NULL). */
bool zyr_chain_addr_compare(const zyr_chain_addr_t *a, const zyr_chain_addr_t *b);

/* Base58 text by value; "null" for a blank or NULL address. */
zyr_chain_addr_str_t zyr_chain_addr_to_str_static_(const zyr_chain_addr_t *address);
/* New Base58 text (caller frees), "null" for a blank address; NULL for NULL or no memory. */
char *zyr_chain_addr_to_str(const zyr_chain_addr_t *address);

/* Parse flags. */
#define ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK 0x1

/* Parses into the caller's address. 0 on success; -1 missing or empty text; -2 text
 * shorter than 38 characters; -3 not exactly 77 bytes of Base58 or a wrong checksum;
 * -4 the text names the blank address ("null", "0" or 77 zero bytes) and flags hold
 * ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK. Version, network and sign type are not tested. */
[[nodiscard]] int zyr_chain_addr_from_str_ex(zyr_chain_addr_t *out, const char *text, unsigned flags);
/* New address (caller frees) or NULL; the blank address is accepted. */
zyr_chain_addr_t *zyr_chain_addr_from_str(const char *text);
/* Comma-separated list (no trimming) into a new array (caller frees); the count, or 0 and
 * no array when any part fails. */
size_t zyr_chain_addr_from_str_array(const char *text, zyr_chain_addr_t **array_out);
/* Hold transaction hash of a shared-funds address of net_id, or of a hash text.
 * 0; -1 missing argument; -2 an address of another version; -3 a shared-funds address of
 * another network; -4 neither an address nor a hash text. */
[[nodiscard]] int zyr_chain_addr_resolve_hold_tx_hash(const char *text, uint64_t net_id, zyr_hash_fast_t *hash_out);

#ifdef __cplusplus
}
#endif
