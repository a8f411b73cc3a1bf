/*
 * Pieces of the block JSON shared by the atom dump and the node command "block".
 * Every returned object is new and owned by the caller.
 */
#pragma once

#include <json-c/json.h>

#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_datum.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Adds under key the hash text of 32 bytes: Base58 only for "base58", else "0x" and hex. */
void zyr_chain_cs_blocks_meta_hash_print(json_object *obj, const char *key, const uint8_t *hash_bytes,
                                         const char *hash_out_type);
/* One meta record (whole in memory); command_form selects the command's genesis and blockgen keys. */
json_object *zyr_chain_cs_blocks_meta_json(const zyr_chain_block_meta_t *meta, size_t index,
                                           const char *hash_out_type, int version, bool command_form);
/* The size, version, type, time and data size keys of a datum. */
json_object *zyr_chain_cs_blocks_datum_head_json(const zyr_chain_datum_t *datum, int version);
/* Type, size and public-key hash of a signature record. */
json_object *zyr_chain_cs_blocks_sign_json(const zyr_sign_t *sign, const char *hash_out_type, int version);

#ifdef __cplusplus
}
#endif
