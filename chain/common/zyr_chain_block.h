/*
 * Blocks: the atoms of a blocks chain. One packed byte string: a 72-byte header, meta
 * records (u8 type, u16 size, data), packed datums, then signature records up to the end.
 * A block of version 2 is exactly 72 + section size bytes; offsets into what follows the
 * header are "section offsets".
 *
 * Every call takes the block with its size and reads nothing outside it. Calls that grow
 * or shrink a block take the address of the caller's pointer, may move the block and
 * return its new size. Blocks are heap blocks freed by the caller.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_sign.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CHAIN_BLOCK_SIGNATURE 0xDA05BF8Eu
#define ZYR_CHAIN_BLOCK_VERSION 2
#define ZYR_CHAIN_BLOCK_HEADER_SIZE 72

typedef struct __attribute__((packed)) zyr_chain_block_hdr {
    uint32_t signature;
    int32_t version;
    uint64_t cell_id;
    uint64_t chain_id;
    uint64_t ts_created;
    uint16_t meta_count;
    uint16_t datum_count;
    uint8_t reserved[32];
    uint32_t meta_n_datum_n_signs_size;
} zyr_chain_block_hdr_t;

typedef struct __attribute__((packed)) zyr_chain_block {
    zyr_chain_block_hdr_t hdr;
    uint8_t meta_n_datum_n_sign[];
} zyr_chain_block_t;

typedef struct __attribute__((packed)) zyr_chain_block_meta_hdr {
    uint8_t type;
    uint16_t data_size;
} zyr_chain_block_meta_hdr_t;

typedef struct __attribute__((packed)) zyr_chain_block_meta {
    zyr_chain_block_meta_hdr_t hdr;
    uint8_t data[];
} zyr_chain_block_meta_t;

#define ZYR_CHAIN_BLOCK_META_GENESIS 0x01
#define ZYR_CHAIN_BLOCK_META_PREV 0x10
#define ZYR_CHAIN_BLOCK_META_ANCHOR 0x11
#define ZYR_CHAIN_BLOCK_META_LINK 0x12
#define ZYR_CHAIN_BLOCK_META_NONCE 0x20
#define ZYR_CHAIN_BLOCK_META_NONCE2 0x21
#define ZYR_CHAIN_BLOCK_META_MERKLE 0x30
#define ZYR_CHAIN_BLOCK_META_EMERGENCY 0x80
#define ZYR_CHAIN_BLOCK_META_SYNC_ATTEMPT 0x81
#define ZYR_CHAIN_BLOCK_META_ROUND_ATTEMPT 0x82
#define ZYR_CHAIN_BLOCK_META_EXCLUDED_KEYS 0x83
#define ZYR_CHAIN_BLOCK_META_EVM_DATA 0x84
#define ZYR_CHAIN_BLOCK_META_BLOCKGEN 0x85

/* Name of a meta type in messages ("GENESIS", ...), or "UNKNOWN". */
const char *zyr_chain_block_meta_type_to_str(uint8_t type);

/* New block (owned by the caller) with PREV or GENESIS and a random NONCE; NULL on failure. */
zyr_chain_block_t *zyr_chain_block_new(const zyr_hash_fast_t *prev_hash, size_t *out_size);
/* Appends a meta record; the new size, or 0 (block unchanged). */
size_t zyr_chain_block_meta_add(zyr_chain_block_t **block_ref, size_t block_size, uint8_t type, const void *data,
                                size_t data_size);
/* The value of the first record of the type (points into the block; for empty flags a
 * non-NULL marker), or NULL when there is none or it is invalid. */
void *zyr_chain_block_meta_get(const zyr_chain_block_t *block, size_t block_size, uint8_t type);
/* Reads all records into the outputs given (any may be NULL); *links is a new heap array.
 * 0; -1 missing block; -2 size below 72; -3 record past the end; -4 invalid record; -5 no memory. */
int zyr_chain_block_meta_extract(const zyr_chain_block_t *block, size_t block_size, zyr_hash_fast_t *prev_hash,
                                 zyr_hash_fast_t *anchor_hash, zyr_hash_fast_t *merkle_root, zyr_hash_fast_t **links,
                                 size_t *links_count, bool *is_genesis, uint64_t *nonce, uint64_t *nonce2,
                                 bool *is_blockgen);
/* Section offset of the first signature record; 0 also on failure. */
size_t zyr_chain_block_get_sign_offset(const zyr_chain_block_t *block, size_t block_size);
uint16_t zyr_chain_block_get_signs_count(const zyr_chain_block_t *block, size_t block_size);
/* The signature record of that index (points into the block), or NULL. */
zyr_sign_t *zyr_chain_block_sign_get(const zyr_chain_block_t *block, size_t block_size, uint16_t index);
bool zyr_chain_block_sign_match_pkey(const zyr_chain_block_t *block, size_t block_size, const zyr_pkey_t *pkey);
/* True when the signature was made with the public key (same key type, same key bytes). */
bool zyr_chain_block_sign_is_made_by(const zyr_sign_t *sign, const zyr_pkey_t *pkey);
/* Removes the datum whose SHA3-256 over its whole bytes is the hash; the new size (old when none). */
size_t zyr_chain_block_datum_del_by_hash(zyr_chain_block_t **block_ref, size_t block_size,
                                         const zyr_hash_fast_t *datum_hash);
/* Appends a packed datum to a block without signatures (helper of block forming). The new size, or 0. */
size_t zyr_chain_block_datum_add(zyr_chain_block_t **block_ref, size_t block_size, const void *datum,
                                 size_t datum_size);
/* Appends a signature record at the end. The new size, or 0. */
size_t zyr_chain_block_sign_add(zyr_chain_block_t **block_ref, size_t block_size, const zyr_sign_t *sign);
/* Section offset of the first datum (end of the meta records), with the walk rules of the
 * signature lookup; false when a record does not fit. */
bool zyr_chain_block_get_datums_offset(const zyr_chain_block_t *block, size_t block_size, size_t *out_offset);

#ifdef __cplusplus
}
#endif
