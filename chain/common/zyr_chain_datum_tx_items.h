/*
 * Transaction items: the typed records a transaction carries back to back. Every item
 * starts with its u8 type id; all fields are packed little-endian, values are 32-byte
 * uint256_t (high half first), hashes 32-byte SHA3-256, addresses 77-byte chain addresses,
 * tickers 10-byte fields of at most 9 characters and a zero.
 *
 * zyr_chain_datum_item_tx_get_size() is the one rule that steps from an item to the next;
 * bounded by the bytes left it never reads past them. Constructors return one heap item
 * (zeroed, then filled) owned by the caller (free()), or NULL.
 * No state, no locks.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_common.h"
#include "sdk/core/zyr_math_types.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/core/zyr_tsd.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t zyr_chain_tx_item_type_t;
enum {
    ZYR_CHAIN_TX_ITEM_TYPE_IN = 0x00,
    ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD = 0x07,
    ZYR_CHAIN_TX_ITEM_TYPE_OUT_OLD = 0x10,
    ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT = 0x11,
    ZYR_CHAIN_TX_ITEM_TYPE_OUT = 0x12,
    ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD = 0x13,
    ZYR_CHAIN_TX_ITEM_TYPE_PKEY = 0x20,
    ZYR_CHAIN_TX_ITEM_TYPE_SIG = 0x30,
    ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS = 0x40,
    ZYR_CHAIN_TX_ITEM_TYPE_IN_COND = 0x50,
    ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND = 0x61,
    ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT_OLD = 0x70,
    ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT = 0x71,
    ZYR_CHAIN_TX_ITEM_TYPE_TSD = 0x80,
    ZYR_CHAIN_TX_ITEM_TYPE_VOTING = 0x90,
    ZYR_CHAIN_TX_ITEM_TYPE_VOTE = 0x91,
    ZYR_CHAIN_TX_ITEM_TYPE_EVENT = 0xA0,
    /* search selectors */
    ZYR_CHAIN_TX_ITEM_TYPE_IN_ALL = 0xFD,
    ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL = 0xFE,
    ZYR_CHAIN_TX_ITEM_TYPE_ANY = 0xFF,
};

#define ZYR_CHAIN_TICKER_SIZE_MAX 10 /* 9 characters and a zero */

typedef struct __attribute__((packed)) zyr_chain_tx_in {
    uint8_t type;
    zyr_hash_fast_t prev_hash;
    uint8_t padding[3];
    uint32_t prev_idx;
} zyr_chain_tx_in_t;

typedef struct __attribute__((packed)) zyr_chain_tx_in_cond {
    uint8_t type;
    zyr_hash_fast_t prev_hash;
    uint8_t padding[3];
    uint32_t prev_idx;
    uint32_t receipt_idx;
} zyr_chain_tx_in_cond_t;

typedef struct __attribute__((packed)) zyr_chain_tx_in_ems {
    uint8_t type;
    char ticker[ZYR_CHAIN_TICKER_SIZE_MAX];
    uint8_t padding;
    uint64_t chain_id;
    zyr_hash_fast_t ems_hash;
} zyr_chain_tx_in_ems_t;

typedef struct __attribute__((packed)) zyr_chain_tx_in_reward {
    uint8_t type;
    zyr_hash_fast_t block_hash;
} zyr_chain_tx_in_reward_t;

/* Read only: never built. */
typedef struct __attribute__((packed)) zyr_chain_tx_out_old {
    uint8_t type;
    uint8_t padding[7];
    uint64_t value;
    zyr_chain_addr_t addr;
} zyr_chain_tx_out_old_t;

typedef struct __attribute__((packed)) zyr_chain_tx_out {
    uint8_t type;
    uint256_t value;
    zyr_chain_addr_t addr;
} zyr_chain_tx_out_t;

typedef struct __attribute__((packed)) zyr_chain_tx_out_ext {
    uint8_t type;
    uint256_t value;
    zyr_chain_addr_t addr;
    char token[ZYR_CHAIN_TICKER_SIZE_MAX];
} zyr_chain_tx_out_ext_t;

typedef struct __attribute__((packed)) zyr_chain_tx_out_std {
    uint8_t type;
    uint8_t version;
    char token[ZYR_CHAIN_TICKER_SIZE_MAX];
    uint256_t value;
    zyr_chain_addr_t addr;
    uint64_t ts_unlock; /* 0 = not locked */
} zyr_chain_tx_out_std_t;

typedef struct __attribute__((packed)) zyr_chain_tx_pkey {
    uint8_t type;
    uint8_t unread[4];
    uint32_t size;
    uint8_t pkey[];
} zyr_chain_tx_pkey_t;

#define ZYR_CHAIN_TX_SIGN_VERSION 1
typedef struct __attribute__((packed)) zyr_chain_tx_sign {
    uint8_t type;
    uint8_t version; /* 1: covers the header and the items before the first signature */
    uint8_t padding[2];
    uint32_t sig_size;
    uint8_t sig[]; /* zyr_sign_t */
} zyr_chain_tx_sign_t;

typedef struct __attribute__((packed)) zyr_chain_tx_tsd {
    uint8_t type;
    uint8_t padding[7];
    uint64_t size; /* 6 + data size of the record */
    uint8_t tsd[]; /* one zyr_tsd_t */
} zyr_chain_tx_tsd_t;

#define ZYR_CHAIN_TX_RECEIPT_VERSION 2
typedef struct __attribute__((packed)) zyr_chain_tx_receipt_info {
    uint64_t srv_uid;
    uint8_t padding[8];
    uint32_t units_type;
    uint8_t version;
    uint8_t padding2[3];
    uint64_t units;
    uint256_t value_datoshi;
} zyr_chain_tx_receipt_info_t;

typedef struct __attribute__((packed)) zyr_chain_tx_receipt {
    uint8_t type;
    zyr_chain_tx_receipt_info_t receipt_info;
    zyr_hash_fast_t prev_tx_cond_hash;
    uint64_t size;     /* 113 + exts_size */
    uint64_t exts_size;
    uint8_t exts_n_signs[];
} zyr_chain_tx_receipt_t;

/* Older receipts (type 0x70, versions 0 and 1): no previous hash. */
typedef struct __attribute__((packed)) zyr_chain_tx_receipt_old {
    uint8_t type;
    zyr_chain_tx_receipt_info_t receipt_info;
    uint64_t size;
    uint64_t exts_size;
    uint8_t exts_n_signs[];
} zyr_chain_tx_receipt_old_t;

typedef struct __attribute__((packed)) zyr_chain_tx_voting {
    uint8_t type;
} zyr_chain_tx_voting_t;

typedef struct __attribute__((packed)) zyr_chain_tx_vote {
    uint8_t type;
    zyr_hash_fast_t voting_hash;
    uint64_t answer_idx;
} zyr_chain_tx_vote_t;

#define ZYR_CHAIN_TX_EVENT_VERSION 1
enum {
    ZYR_CHAIN_TX_EVENT_TYPE_STAKE_EXT_STARTED = 1,
    ZYR_CHAIN_TX_EVENT_TYPE_STAKE_EXT_LOCKED = 2,
    ZYR_CHAIN_TX_EVENT_TYPE_STAKE_EXT_ENDED = 3,
    ZYR_CHAIN_TX_EVENT_TYPE_STAKE_EXT_CANCELLED = 4,
};
typedef struct __attribute__((packed)) zyr_chain_tx_item_event {
    uint8_t type;
    uint8_t version;
    uint16_t event_type;
    uint16_t group_name_size;
    uint64_t timestamp;
    uint64_t srv_uid;
    uint8_t group_name[]; /* no terminator */
} zyr_chain_tx_item_event_t;

/* A transaction event as the ledger hands it to its listeners; owns group_name and
 * event_data. */
typedef struct zyr_chain_tx_event {
    uint64_t srv_uid;
    uint64_t timestamp;
    char *group_name;
    zyr_hash_fast_t tx_hash;
    zyr_hash_fast_t pkey_hash;
    uint16_t event_type;
    void *event_data;
    size_t event_data_size;
} zyr_chain_tx_event_t;

/* Copies at most 9 characters of a ticker into a 10-byte field, zero-padded. */
void zyr_chain_ticker_copy(char *field, const char *ticker);

/* Size of an item, or 0 when it cannot be sized. bytes_left: bytes from the item to the end
 * of the item area, 0 for an item standing alone (unbounded). */
size_t zyr_chain_datum_item_tx_get_size(const void *item, size_t bytes_left);

/* Short name to type id ("token" reads as in_ems); 0xFF for NULL or unknown names. */
zyr_chain_tx_item_type_t zyr_chain_datum_tx_item_type_from_str_short(const char *name);
/* Type name as the transaction JSON writes it; "UNDEFINED" for 0x70 and unknown ids. */
const char *zyr_chain_datum_tx_item_type_to_str_short(zyr_chain_tx_item_type_t type);

zyr_chain_tx_in_t *zyr_chain_datum_tx_item_in_create(const zyr_hash_fast_t *prev_hash, uint32_t prev_idx);
zyr_chain_tx_in_cond_t *zyr_chain_datum_tx_item_in_cond_create(const zyr_hash_fast_t *prev_hash, uint32_t prev_idx,
                                                               uint32_t receipt_idx);
zyr_chain_tx_in_ems_t *zyr_chain_datum_tx_item_in_ems_create(uint64_t chain_id, const zyr_hash_fast_t *ems_hash,
                                                             const char *ticker);
zyr_chain_tx_in_reward_t *zyr_chain_datum_tx_item_in_reward_create(const zyr_hash_fast_t *block_hash);
zyr_chain_tx_out_t *zyr_chain_datum_tx_item_out_create(const zyr_chain_addr_t *addr, uint256_t value);
zyr_chain_tx_out_ext_t *zyr_chain_datum_tx_item_out_ext_create(const zyr_chain_addr_t *addr, uint256_t value,
                                                               const char *ticker);
zyr_chain_tx_out_std_t *zyr_chain_datum_tx_item_out_std_create(const zyr_chain_addr_t *addr, uint256_t value,
                                                               const char *ticker, uint64_t ts_unlock);
/* data item holding one TSD record of data_size bytes. */
zyr_chain_tx_tsd_t *zyr_chain_datum_tx_item_tsd_create(const void *data, uint16_t type, size_t data_size);
zyr_chain_tx_receipt_t *zyr_chain_datum_tx_receipt_create(uint64_t srv_uid, uint32_t units_type, uint64_t units,
                                                          uint256_t value, const void *exts, size_t exts_size,
                                                          const zyr_hash_fast_t *prev_tx_cond_hash);
zyr_chain_tx_vote_t *zyr_chain_datum_tx_item_vote_create(const zyr_hash_fast_t *voting_hash,
                                                         const uint64_t *answer_idx);
zyr_chain_tx_voting_t *zyr_chain_datum_tx_item_voting_create(void);
zyr_chain_tx_item_event_t *zyr_chain_datum_tx_event_create(uint64_t srv_uid, const char *group_name,
                                                           uint16_t event_type);

/* Event type name ("stake_ext_started" ... ; "unknown"). */
const char *zyr_chain_tx_item_event_type_to_str(uint16_t event_type);
struct json_object;
/* Adds "timestamp", "srv_uid", "event_type", "event_version", "event_group". 0, or -1 for
 * a missing argument. */
int zyr_chain_datum_tx_item_event_to_json(struct json_object *json, const zyr_chain_tx_item_event_t *event);
/* Frees an event record with the texts and data it owns. */
void zyr_chain_datum_tx_event_delete(void *event);

#ifdef __cplusplus
}
#endif

#include "chain/common/zyr_chain_datum_tx_out_cond.h"
