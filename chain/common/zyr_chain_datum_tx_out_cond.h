/*
 * Conditional outputs (item 0x61): a value locked under a rule a service judges when the
 * output is spent. A 340-byte fixed part (type, subtype, value, expiry, service uid, a
 * 272-byte subtype body, the variable area size) followed by the variable area: TSD
 * records or raw parameter bytes, per subtype. Packed little-endian.
 *
 * Constructors return one heap item (owned by the caller, free()) or NULL; all but the
 * shared-funds one refuse a zero value.
 */
#pragma once

#ifndef __cplusplus
#include <stdbool.h>
#endif
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_common.h"
#include "sdk/core/zyr_math_types.h"
#include "sdk/core/zyr_sha3.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Defines the byte layout of a conditional output and the functions that create one or name its
   subtype. The subtype byte selects which union member is meaningful, while the fields around the
   union sit at the same offsets for every subtype. Data of varying length follows the fixed part,
   and tsd_size gives its length, so a reader needs the subtype before interpreting either the body
   or the area. Constructors copy what they need from their arguments, and each returned item is a
   single block. */
typedef uint8_t zyr_chain_tx_out_cond_subtype_t;
/* These ids are stored in the item's second byte, so renumbering one would change how existing
   items read. */
enum {
    ZYR_CHAIN_TX_OUT_COND_SUBTYPE_UNDEFINED = 0x00,
    ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY = 0x01,
    ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE = 0x02,
    ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE = 0x03,
    ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE = 0x04,
    ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX = 0x05,
    ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK = 0x06,
    ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED = 0x07,
    ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_EXT_LOCK = 0x08,
};

/* TSD record types of the variable area. */
enum {
    /* The record type gives the form of the data, and the subtype gives its role: a 32-byte value
       is the sovereign tax in a stake, and a 77-byte address is the sovereign owner there but a
       co-owner in a shared wallet. */
    ZYR_CHAIN_TX_OUT_COND_TSD_VALUE = 0xF000,
    ZYR_CHAIN_TX_OUT_COND_TSD_ADDR = 0xF001,
    ZYR_CHAIN_TX_OUT_COND_TSD_HASH = 0xF002,
    ZYR_CHAIN_TX_OUT_COND_TSD_STR = 0xF003,
    ZYR_CHAIN_TX_OUT_COND_TSD_PKEY = 0xF004,
};

/* srv_pay price units */
enum {
    /* Stored in the unit field of the srv_pay body, next to the highest price accepted per such
       unit. */
    ZYR_CHAIN_SRV_UNIT_SEC = 0x02,
    ZYR_CHAIN_SRV_UNIT_B = 0x11,
    ZYR_CHAIN_SRV_UNIT_PCS = 0x22,
};

/* Larger than the biggest body, 174 bytes for srv_dex, so a body can grow without moving tsd_size
   or the variable area. */
#define ZYR_CHAIN_TX_OUT_COND_BODY_SIZE 272
#define ZYR_CHAIN_TX_OUT_COND_SIZE 340
/* Set in the stake body's flags when the variable area holds a ZYR_CHAIN_TX_OUT_COND_TSD_PKEY
   record. */
#define ZYR_CHAIN_TX_OUT_COND_STAKE_FLAG_PKEY 0x80
#define ZYR_CHAIN_TX_OUT_COND_STAKE_LOCK_FLAGS 0x28
/* srv_dex fill rule byte */
#define ZYR_CHAIN_DEX_FILL_FROM_ORIGIN 0x80
/* Separates the percentage from the top bit: for 0xB2, the mask leaves 0x32, a 50 percent minimum,
   and the set top bit selects from origin. */
#define ZYR_CHAIN_DEX_FILL_PCT_MASK 0x7F

/* Names the client by key hash only; a full key passed to the constructor is hashed first. */
typedef struct __attribute__((packed)) zyr_chain_tx_out_cond_srv_pay {
    zyr_hash_fast_t pkey_hash;
    uint32_t unit;
    uint256_t unit_price_max_datoshi;
} zyr_chain_tx_out_cond_srv_pay_t;

/* The selling network comes first here, while the srv_dex body starts with the buying one, so the
   two cannot be read through each other. */
typedef struct __attribute__((packed)) zyr_chain_tx_out_cond_srv_xchange {
    uint64_t sell_net_id;
    uint64_t buy_net_id;
    uint256_t rate;
    char buy_token[10];
    zyr_chain_addr_t seller_addr;
} zyr_chain_tx_out_cond_srv_xchange_t;

/* Being packed, flags falls at offset 169, which is unaligned; taking a plain uint32_t pointer to
   it can break on strict platforms. */
typedef struct __attribute__((packed)) zyr_chain_tx_out_cond_srv_dex {
    uint64_t buy_net_id;
    uint64_t sell_net_id;
    char buy_token[10];
    zyr_chain_addr_t seller_addr;
    zyr_hash_fast_t order_root_hash; /* zero for a root order */
    uint256_t rate;
    uint8_t fill_rule; /* bit 7 from origin, bits 0-6 minimum fill percentage */
    uint8_t version;
    uint32_t flags;
    uint8_t tx_type;
} zyr_chain_tx_out_cond_srv_dex_t;

/* The sovereign address, the tax and the key are not in this body but in records of the variable
   area. */
typedef struct __attribute__((packed)) zyr_chain_tx_out_cond_srv_stake_pos_delegate {
    zyr_chain_addr_t signing_addr;
    uint64_t signer_node_addr;
    uint32_t flags;
} zyr_chain_tx_out_cond_srv_stake_pos_delegate_t;

typedef struct __attribute__((packed)) zyr_chain_tx_out_cond_srv_stake_lock {
    uint64_t time_unlock;
    /* Left zero by the constructor; it holds reinvest_percent at offset 40. */
    uint8_t reserved[32];
    uint256_t reinvest_percent;
    uint32_t flags;
} zyr_chain_tx_out_cond_srv_stake_lock_t;

/* Only the threshold is here; the owners are listed in the variable area, since their number
   varies. */
typedef struct __attribute__((packed)) zyr_chain_tx_out_cond_wallet_shared {
    uint32_t signers_minimum;
} zyr_chain_tx_out_cond_wallet_shared_t;

typedef struct __attribute__((packed)) zyr_chain_tx_out_cond {
    uint8_t item_type;
    zyr_chain_tx_out_cond_subtype_t subtype;
    uint256_t value;
    /* Brings ts_expires to offset 1 + 1 + 32 + 6 = 40, a multiple of 8. */
    uint8_t padding_ext[6];
    uint64_t ts_expires; /* 0 = never */
    uint64_t srv_uid;
    uint8_t padding[8];
    /* Members overlap, so only the one named by subtype may be read. The body array fixes the
       union's size whichever member is in use. */
    union __attribute__((packed)) {
        zyr_chain_tx_out_cond_srv_pay_t srv_pay;
        zyr_chain_tx_out_cond_srv_xchange_t srv_xchange;
        zyr_chain_tx_out_cond_srv_dex_t srv_dex;
        zyr_chain_tx_out_cond_srv_stake_pos_delegate_t srv_stake_pos_delegate;
        zyr_chain_tx_out_cond_srv_stake_lock_t srv_stake_lock;
        zyr_chain_tx_out_cond_wallet_shared_t wallet_shared;
        uint8_t body[ZYR_CHAIN_TX_OUT_COND_BODY_SIZE];
    } subtype_body;
    /* Counts only the bytes after the fixed part, so the whole item takes 340 + tsd_size bytes. */
    uint32_t tsd_size;
    /* Adds nothing to sizeof, so copying an item by sizeof would lose the variable area. */
    uint8_t tsd[];
} zyr_chain_tx_out_cond_t;

/* Exact short name to id; 0 for NULL or unknown. */
zyr_chain_tx_out_cond_subtype_t zyr_chain_tx_out_cond_subtype_from_str_short(const char *name);
/* Short name of an id; "UNDEFINED" for 0 and ids above 8. */
const char *zyr_chain_tx_out_cond_subtype_to_str_short(zyr_chain_tx_out_cond_subtype_t subtype);
/* Constant name ("ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE", ...; "UNDEFINED"). */
const char *zyr_chain_tx_out_cond_subtype_to_str(zyr_chain_tx_out_cond_subtype_t subtype);

/* A forward declaration is enough because the key is only passed by pointer here. */
typedef struct zyr_pkey zyr_pkey_t;

zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_fee(uint256_t value);
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_pay(const zyr_pkey_t *pkey, uint64_t srv_uid,
                                                                         uint256_t value, uint256_t value_max_per_unit,
                                                                         uint32_t unit, const void *params,
                                                                         size_t params_size);
/* For callers that hold only the hash of the client's key; the key variant ends up here too. */
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(
    const zyr_hash_fast_t *pkey_hash, uint64_t srv_uid, uint256_t value, uint256_t value_max_per_unit, uint32_t unit,
    const void *params, size_t params_size);
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_xchange(
    uint64_t srv_uid, uint64_t sell_net_id, uint256_t value, uint64_t buy_net_id, const char *buy_token,
    uint256_t rate, const zyr_chain_addr_t *seller_addr, const void *params, size_t params_size);
/* order_root_hash may be NULL for a root order; buy_token and seller_addr may not. */
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_dex(
    uint64_t srv_uid, uint64_t sell_net_id, uint256_t value, uint64_t buy_net_id, const char *buy_token,
    uint256_t rate, const zyr_chain_addr_t *seller_addr, const zyr_hash_fast_t *order_root_hash, uint8_t fill_rule,
    uint8_t version, uint32_t flags, uint8_t tx_type, const void *params, size_t params_size);
/* signing_addr, sovereign_addr and pkey may each be NULL; a missing signing address leaves that
   field zero. */
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_stake(
    uint64_t srv_uid, uint256_t value, const zyr_chain_addr_t *signing_addr, uint64_t node_addr,
    const zyr_chain_addr_t *sovereign_addr, uint256_t sovereign_tax, const zyr_pkey_t *pkey);
/* tsd must already be a sequence of TSD records, since it is searched for a key record. */
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_stake_delegate(
    uint64_t srv_uid, uint256_t value, const zyr_chain_addr_t *signing_addr, uint64_t node_addr, const void *tsd,
    size_t tsd_size);
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(uint64_t srv_uid, uint256_t value,
                                                                                uint64_t time_unlock,
                                                                                uint256_t reinvest_percent);
/* tag may be NULL, and either owner list may be empty, but not both. Repeated owners are refused,
   not merged. */
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(
    uint64_t srv_uid, uint256_t value, uint32_t min_sig_count, const zyr_chain_addr_t *owner_addrs,
    size_t addr_count, const zyr_hash_fast_t *owner_hashes, size_t hash_count, const char *tag);

#ifdef __cplusplus
}
#endif
