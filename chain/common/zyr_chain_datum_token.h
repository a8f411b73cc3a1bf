/*
 * Token declarations (datum 0xF000) and emissions (datum 0xF100).
 *
 * Both formats changed over time and chains still hold the older versions, so a reader
 * first converts stored bytes into the current layout with zyr_chain_datum_token_read or
 * zyr_chain_datum_emission_read and works on the copy only. All layouts are packed
 * little-endian; sizes below are exact and checked by static_assert in the source.
 *
 * Token (current form): a 308-byte header, then the TSD sections (PRIVATE and VL20 only,
 * "TSD total size" bytes), then signature records (zyr_sign_t) back to back to the end.
 * Emission (version 2): a 313-byte header; an AUTH emission carries TSD sections and
 * signatures after it.
 *
 * The JSON dumps of a token (keys for output version 1, or the snake-case keys of any
 * other version) live here too. No state, no locks: any thread.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_common.h"
#include "sdk/core/zyr_math_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Token types of the current form, and the older types that still occur on chains. */
#define ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL 0x0010
#define ZYR_CHAIN_DATUM_TOKEN_TYPE_UPDATE 0x0011
#define ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_SIMPLE 0x0005
#define ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PRIVATE_DECL 0x0006
#define ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PRIVATE_UPDATE 0x0007
#define ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PUBLIC 0x0008
#define ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_NATIVE_DECL 0x0009
#define ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_NATIVE_UPDATE 0x000A

#define ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_SIMPLE 0x0001
#define ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE 0x0002
#define ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE 0x0003 /* "VL20" */
#define ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PUBLIC 0x0004

#define ZYR_CHAIN_DATUM_TOKEN_VERSION 2
#define ZYR_CHAIN_DATUM_TOKEN_SIZE 308
#define ZYR_CHAIN_DATUM_TOKEN_OLD_SIZE 304

/* Token flags (u16 bit sets; the first four combine a sender and a receiver bit). */
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_NONE 0x0000
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_ALL_SENDER_BLOCKED 0x0002
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_ALL_SENDER_ALLOWED 0x0004
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_ALL_SENDER_FROZEN 0x0008
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_ALL_SENDER_UNFROZEN 0x0010
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_ALL_RECEIVER_BLOCKED 0x0020
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_ALL_RECEIVER_ALLOWED 0x0040
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_ALL_RECEIVER_FROZEN 0x0080
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_ALL_RECEIVER_UNFROZEN 0x0100
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_STATIC_ALL 0x0200
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_STATIC_FLAGS 0x0400
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_STATIC_PERMISSIONS_ALL 0x0800
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_STATIC_PERMISSIONS_DATUM_TYPE 0x1000
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_STATIC_PERMISSIONS_TX_SENDER 0x2000
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_STATIC_PERMISSIONS_TX_RECEIVER 0x4000
#define ZYR_CHAIN_DATUM_TOKEN_FLAG_UNDEFINED 0xFFFF

/* UTXO flags. */
#define ZYR_CHAIN_DATUM_TOKEN_UTXO_BLOCKING_DISABLED 0x01
#define ZYR_CHAIN_DATUM_TOKEN_UTXO_STATIC_BLOCKLIST 0x02
#define ZYR_CHAIN_DATUM_TOKEN_UTXO_DISABLE_ADDRESS_SENDER_BLOCKING 0x04
#define ZYR_CHAIN_DATUM_TOKEN_UTXO_DISABLE_ADDRESS_RECEIVER_BLOCKING 0x08
#define ZYR_CHAIN_DATUM_TOKEN_UTXO_ARBITRAGE_TX_DISABLED 0x10

/* TSD section types of a token declaration or update. */
enum {
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_SET_FLAGS = 0x0001,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_UNSET_FLAGS = 0x0002,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_SIGNS_VALID = 0x0004,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_PKEYS_REMOVE = 0x0005,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_PKEYS_ADD = 0x0006,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_BLOCKED_ADD = 0x0007,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_BLOCKED_REMOVE = 0x0008,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_ALLOWED_ADD = 0x0010,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_ALLOWED_REMOVE = 0x0011,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_ALLOWED_ADD = 0x0014,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_ALLOWED_REMOVE = 0x0015,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_BLOCKED_ADD = 0x0017,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_BLOCKED_REMOVE = 0x0018,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_ALLOWED_ADD = 0x0020,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_ALLOWED_REMOVE = 0x0021,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_BLOCKED_ADD = 0x0023,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_BLOCKED_REMOVE = 0x0024,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_SUPPLY = 0x0026,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DELEGATE_EMISSION_FROM_STAKE_LOCK = 0x0027,
    ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DESCRIPTION = 0x0028,
};

typedef struct __attribute__((packed)) zyr_chain_datum_token {
    uint16_t type;
    uint16_t version;
    uint16_t subtype;
    char ticker[10];
    uint16_t signs_valid;
    uint16_t signs_total;
    uint256_t total_supply;
    union __attribute__((packed)) {
        struct __attribute__((packed)) {
            uint16_t decimals;
        } header_simple;
        struct __attribute__((packed)) {
            uint16_t flags;
            uint64_t tsd_total_size;
            uint16_t decimals;
        } header_private_decl; /* PRIVATE and VL20 declarations */
        struct __attribute__((packed)) {
            uint16_t padding;
            uint64_t tsd_total_size;
            uint16_t decimals; /* carried from older updates */
        } header_private_update; /* PRIVATE and VL20 updates */
        struct __attribute__((packed)) {
            uint32_t flags;
            uint256_t premine_supply;
            zyr_chain_addr_t premine_address;
        } header_public;
        uint8_t header[256];
    };
    uint8_t tsd_n_signs[];
} zyr_chain_datum_token_t;

/* Emission types. */
#define ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_UNDEFINED 0
#define ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_AUTH 1
#define ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_ALGO 2
#define ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_OWNER 3
#define ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_SMART_CONTRACT 4

#define ZYR_CHAIN_DATUM_EMISSION_VERSION 2
#define ZYR_CHAIN_DATUM_EMISSION_SIZE 313
#define ZYR_CHAIN_DATUM_EMISSION_OLD_HEADER_SIZE 97

typedef struct __attribute__((packed)) zyr_chain_datum_token_emission {
    struct __attribute__((packed)) {
        uint8_t version;
        uint8_t type;
        char ticker[10];
        zyr_chain_addr_t address;
        uint256_t value;
    } hdr;
    uint8_t reserved[64]; /* carried unchanged; zero after converting version 0 */
    union __attribute__((packed)) {
        struct __attribute__((packed)) {
            uint64_t size;           /* TSD sections and signatures together */
            uint64_t tsd_total_size;
            uint16_t signs_count;
        } type_auth;
        char type_algo_codename[128];
        struct __attribute__((packed)) {
            zyr_chain_addr_t addr;
            uint32_t flags;
            uint64_t lock_time;
        } type_smart_contract;
        uint8_t type_area[128];
    } data;
    uint8_t tsd_n_signs[]; /* AUTH only */
} zyr_chain_datum_token_emission_t;

/* Current-form copy of a stored token (caller frees); *size gets its size (4 bytes more for
 * an older type). NULL for a missing argument, fewer than 304 bytes (308 for the current
 * types) or an unknown type. */
zyr_chain_datum_token_t *zyr_chain_datum_token_read(const void *token_bytes, size_t *size);
/* Version-2 copy of a stored emission (caller frees); *size gets its size (88 bytes more
 * for version 0). NULL for a missing argument, 96 bytes or fewer, or a result under 313. */
zyr_chain_datum_token_emission_t *zyr_chain_datum_emission_read(const void *emission_bytes, size_t *size);

/* The TSD sections (offset 308; borrowed) when size is at least 308, else NULL. */
uint8_t *zyr_chain_datum_token_tsd_get(const zyr_chain_datum_token_t *token, size_t size);

/* Flag value of an exact name; 0 for NULL; 0xFFFF for an unknown name. */
uint16_t zyr_chain_datum_token_flag_from_str(const char *name);
/* UTXO flag value of an exact name; 0xFFFF for NULL or an unknown name. */
uint32_t zyr_chain_datum_token_utxo_flag_from_str(const char *name);
/* Name of a single UTXO flag; "UNKNOWN_UTXO_FLAG" otherwise. Constant text. */
const char *zyr_chain_datum_token_utxo_flag_to_str(uint32_t value);
/* Subtype name ("SIMPLE", "PRIVATE", "VL20", "PUBLIC", "UNKNOWN"). Constant text. */
const char *zyr_chain_datum_token_subtype_to_str(uint16_t subtype);
/* Emission type name ("AUTH", "ALGO", "OWNER", "SMART_CONTRACT", "UNDEFINED"). */
const char *zyr_chain_datum_emission_type_to_str(uint8_t type);

struct json_object;
/* Adds under key "NONE" for 0, or the array of flag names whose value equals the low 16
 * bits exactly (empty for a combination that is no row). */
void zyr_chain_datum_token_flags_dump_to_json(struct json_object *json, const char *key, uint32_t flags);
/* The dumps below read a current-form token of `size` bytes (from zyr_chain_datum_token_read)
 * and never read past it. output_version 1 selects the older keys. */
void zyr_chain_datum_token_dump_decl_json(struct json_object *json, const zyr_chain_datum_token_t *token,
                                          size_t size, const char *hash_out_type, int output_version);
void zyr_chain_datum_token_dump_update_json(struct json_object *json, const zyr_chain_datum_token_t *token,
                                            size_t size, const char *hash_out_type, bool with_type,
                                            int output_version);
void zyr_datum_token_dump_tsd_to_json(struct json_object *json, const zyr_chain_datum_token_t *token, size_t size,
                                      const char *hash_out_type);
/* Signature records of signatures_size bytes; a record running past the section is left out
 * and ends the walk. */
void zyr_chain_datum_token_certs_dump_to_json(struct json_object *json, const uint8_t *signatures,
                                              size_t signatures_size, const char *hash_out_type,
                                              int output_version);

#ifdef __cplusplus
}
#endif
