/*
 * Service orders and option lists as the compositions read them. A service order (version 3)
 * arrives from a node or the replicated database as bytes: a 256-byte fixed part, an extension
 * of ext_size bytes, then a signature record over the fixed part and the extension (only its
 * u32 sign type when that is 0, an unsigned order). A validator order (direction 2, sell)
 * carries in its extension the sovereign tax in percent and the maximum delegation value, both
 * 256-bit; its price is the minimum delegation value. The order store is node-side
 * (chain/node/services/order/).
 *
 * No state, no locks.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_math_types.h"
#include "sdk/core/zyr_sha3.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CHAIN_NET_SRV_ORDER_VERSION 3
#define ZYR_CHAIN_NET_SRV_ORDER_FIXED_SIZE 256

typedef enum zyr_chain_net_srv_order_direction {
    SERV_DIR_UNDEFINED = 0,
    SERV_DIR_BUY = 1,  /* a staker order */
    SERV_DIR_SELL = 2, /* a validator order */
} zyr_chain_net_srv_order_direction_t;

/* Price units. */
enum { SERV_UNIT_UNDEFINED = 0, SERV_UNIT_SEC = 2, SERV_UNIT_B = 17, SERV_UNIT_PCS = 34 };

typedef union zyr_chain_net_srv_uid {
    uint8_t raw[16];
    uint64_t uint64; /* the uid; the other 8 bytes are zero */
} zyr_chain_net_srv_uid_t;

typedef struct __attribute__((packed)) zyr_chain_net_srv_order {
    uint16_t version;
    zyr_chain_net_srv_uid_t srv_uid;
    uint8_t direction;
    uint8_t reserved1[3];
    uint64_t node_addr;
    zyr_hash_fast_t tx_cond_hash;
    uint32_t price_unit;
    uint64_t ts_created;
    uint64_t ts_expires; /* 0: never */
    uint256_t price;
    char price_ticker[10];
    uint32_t ext_size;
    uint64_t units;
    uint8_t reserved2[120];
    uint8_t ext_n_sign[]; /* extension, then the signature record */
} zyr_chain_net_srv_order_t;

/* Total size of an order held in size bytes: 256 + extension + signature record (4 for an
 * unsigned order). 0 for NULL, a version other than 3, a sum that overflows, or an order
 * that does not fit in size bytes. */
size_t zyr_chain_net_srv_order_get_size(const zyr_chain_net_srv_order_t *order, size_t size);

/* The sovereign tax (percent) and the maximum delegation value of a validator order; either
 * output may be NULL. 0; -1 for a missing order, an order of another direction or an
 * extension shorter than the two values. */
int zyr_chain_net_srv_stake_get_validator_ext(const zyr_chain_net_srv_order_t *order, uint256_t *tax,
                                              uint256_t *value_max);

/* Comma-separated options, each trimmed of surrounding blanks; "\," does not separate: it
 * stands for a comma ("a,b\,c" gives "a" and "b,c"). A new list of new texts (caller frees both: zyr_list_free_full with
 * free), or NULL for NULL text or no memory. */
zyr_list_t *zyr_get_options_list_from_str(const char *text);

#ifdef __cplusplus
}
#endif
