/*
 * Decrees (datum 0x0200): signed governance records of a network. A 46-byte packed
 * little-endian header, then data_size bytes of TSD records, then signs_size bytes of
 * signature records (zyr_sign_t) back to back; the decree is exactly 46 + data_size +
 * signs_size bytes and the datum carrying it has that payload size.
 *
 * A decree is one heap block owned by its builder. Signing appends and may move the block;
 * the getters return pointers into it, valid until it changes or is freed. Readers never
 * look outside the data or signature section. No state, no locks: any thread.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_common.h"
#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_math_types.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CHAIN_DATUM_DECREE_TYPE_COMMON 1
#define ZYR_CHAIN_DATUM_DECREE_TYPE_SERVICE 2

enum {
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_FEE = 1,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_OWNERS = 2,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_OWNERS_MIN = 3,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_APPROVE = 5,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_INVALIDATE = 6,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALUE = 7,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALIDATORS_COUNT = 8,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_BAN = 9,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_UNBAN = 10,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_REWARD = 11,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_VALIDATOR_MAX_WEIGHT = 12,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_EMERGENCY_VALIDATORS = 13,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_CHECK_SIGNS_STRUCTURE = 14,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_UPDATE = 16,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_POLICY = 18,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_EVENT_PKEY_ADD = 19,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_EVENT_PKEY_REMOVE = 20,
    ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_BLOCKGEN = 32,
};

enum {
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_VALUE = 0x0100,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_SIGN = 0x0101,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE = 0x0102,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_OWNER = 0x0103,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_MIN_OWNER = 0x0104,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE_WALLET = 0x0106,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HASH = 0x0107,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_VALUE = 0x0108,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR = 0x0109,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_ACTION = 0x010A,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_SIGNATURE_TYPE = 0x010B,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_PKEY = 0x010D,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_POLICY_EXECUTE = 0x010E,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_NODE_ADDR = 0x0110,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_MIN_VALUE = 0x0111,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_MIN_SIGNERS_COUNT = 0x0112,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HOST = 0x0113,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STRING = 0x0115,
    ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_BLOCKGEN_PERIOD = 0x0118,
};

#define ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE 46
/* Head of a chain-policy record inside a 0x010E record: byte 2 bit 0 activates; the u64 at
 * byte 10 is the size of the data after the 18-byte head. */
#define ZYR_CHAIN_POLICY_HEAD_SIZE 18

typedef struct __attribute__((packed)) zyr_chain_datum_decree {
    uint16_t decree_version;
    uint64_t ts_created;
    uint16_t type;
    uint64_t net_id;
    uint64_t chain_id;
    uint64_t cell_id;
    uint16_t sub_type;
    uint32_t data_size;
    uint32_t signs_size;
    uint8_t data_n_signs[];
} zyr_chain_datum_decree_t;

/* 46 + data_size + signs_size; 0 for NULL. */
size_t zyr_chain_datum_decree_get_size(const zyr_chain_datum_decree_t *decree);
/* Checks outside bytes: a header, and 46 + data_size + signs_size equal to size. The bytes
 * viewed as a decree (borrowed) or NULL. */
const zyr_chain_datum_decree_t *zyr_chain_datum_decree_from_bytes(const void *bytes, size_t size);

/* New zeroed decree of 46 + data_size bytes (caller frees): version 0, time now, type
 * common, the ids, subtype 0, signs_size 0. NULL when memory runs out. */
zyr_chain_datum_decree_t *zyr_chain_datum_decree_new(uint64_t net_id, uint64_t chain_id, uint64_t cell_id,
                                                     size_t data_size);
/* Signs with each certificate whose key has not signed yet, appending the records. Returns
 * the decree (possibly moved; replace the caller's pointer) or NULL after freeing it when a
 * signature cannot be made or memory runs out. *signed_count (optional) gets the number
 * added. */
zyr_chain_datum_decree_t *zyr_chain_datum_decree_sign_in_cycle(zyr_cert_t **certs, zyr_chain_datum_decree_t *decree,
                                                               size_t certs_count, size_t *signed_count);

/* Getters: 0 and *out filled when the record exists with the expected size; 1 when absent or
 * of another size (out untouched); -1 for a missing argument. */
int zyr_chain_datum_decree_get_value(const zyr_chain_datum_decree_t *decree, uint256_t *out);
int zyr_chain_datum_decree_get_fee(const zyr_chain_datum_decree_t *decree, uint256_t *out);
int zyr_chain_datum_decree_get_min_owners(const zyr_chain_datum_decree_t *decree, uint256_t *out);
int zyr_chain_datum_decree_get_fee_addr(const zyr_chain_datum_decree_t *decree, zyr_chain_addr_t *out);
int zyr_chain_datum_decree_get_hash(const zyr_chain_datum_decree_t *decree, zyr_hash_fast_t *out);
int zyr_chain_datum_decree_get_stake_value(const zyr_chain_datum_decree_t *decree, uint256_t *out);
int zyr_chain_datum_decree_get_stake_signing_addr(const zyr_chain_datum_decree_t *decree, zyr_chain_addr_t *out);
int zyr_chain_datum_decree_get_action(const zyr_chain_datum_decree_t *decree, uint8_t *out);
int zyr_chain_datum_decree_get_signature_type(const zyr_chain_datum_decree_t *decree, uint32_t *out);
int zyr_chain_datum_decree_get_stake_signer_node_addr(const zyr_chain_datum_decree_t *decree, uint64_t *out);
int zyr_chain_datum_decree_get_stake_min_value(const zyr_chain_datum_decree_t *decree, uint256_t *out);
int zyr_chain_datum_decree_get_stake_min_signers_count(const zyr_chain_datum_decree_t *decree, uint256_t *out);
int zyr_chain_datum_decree_get_empty_block_every_times(const zyr_chain_datum_decree_t *decree, uint16_t *out);
/* Host record (0x0113), else string record (0x0115): 0 and its text (borrowed) when its last
 * byte is zero; 1 and "<CORRUPTED STRING>" otherwise (also for an empty record); 1 and out
 * untouched when neither exists; -1 for a missing argument. */
int zyr_chain_datum_decree_get_ban_addr(const zyr_chain_datum_decree_t *decree, const char **out);
/* List of pointers to every owner record (0x0103) in order (caller frees the list only);
 * *owners_count gets its length. NULL for a missing argument or no owner. */
zyr_list_t *zyr_chain_datum_decree_get_owners(const zyr_chain_datum_decree_t *decree, uint16_t *owners_count);
/* The key record inside a well-formed 0x010D record (borrowed), or NULL. */
zyr_pkey_t *zyr_chain_datum_decree_get_pkey(const zyr_chain_datum_decree_t *decree);
/* The policy record inside a well-formed 0x010E record (borrowed), or NULL. */
void *zyr_chain_datum_decree_get_policy(const zyr_chain_datum_decree_t *decree);
/* The signature section (borrowed); *signs_size gets its size. NULL for a missing argument. */
uint8_t *zyr_chain_datum_decree_get_signs(const zyr_chain_datum_decree_t *decree, size_t *signs_size);

/* Names: "DECREE_TYPE_COMMON" ...; "DECREE_COMMON_SUBTYPE_FEE" ...; TSD type names. */
const char *zyr_chain_datum_decree_type_to_str(uint16_t type);
const char *zyr_chain_datum_decree_subtype_to_str(uint16_t sub_type);
const char *zyr_chain_datum_decree_tsd_type_to_str(uint16_t tsd_type);

struct json_object;
/* Adds the decree's keys to obj. The walk stays inside the data section and inside
 * decree_size (the header sizes are trusted only as far as decree_size allows). */
void zyr_chain_datum_decree_dump_json(struct json_object *obj, const zyr_chain_datum_decree_t *decree,
                                      size_t decree_size, const char *hash_out_type, int version);
/* Adds the keys of a signature section of signs_size bytes. A record running past the
 * section ends the walk and is marked "CORRUPTED - record out of section". */
void zyr_chain_datum_decree_certs_dump_json(struct json_object *obj, const uint8_t *signs, size_t signs_size,
                                            const char *hash_out_type, int version);

#ifdef __cplusplus
}
#endif
