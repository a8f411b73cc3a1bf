/*
 * Service orders and option lists as the compositions read them. A service order (version 3)
 * arrives from a node as bytes: a 256-byte fixed part, an extension of ext_size bytes, then a
 * signature record (only its u32 sign type when that is 0, an unsigned order). A validator
 * order (direction 2) carries in its extension the sovereign tax in percent and the maximum
 * delegation value, both 256-bit; its price is the minimum delegation value.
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

enum {
    ZYR_CHAIN_NET_SRV_ORDER_DIRECTION_SELL = 1, /* a staker order */
    ZYR_CHAIN_NET_SRV_ORDER_DIRECTION_BUY = 2,  /* a validator order */
};

typedef struct __attribute__((packed)) zyr_chain_net_srv_order {
    uint16_t version;
    uint8_t reserved1[16];
    uint8_t direction;
    uint8_t reserved2[3];
    uint64_t node_addr;
    zyr_hash_fast_t tx_cond_hash;
    uint8_t reserved3[20];
    uint256_t price;
    char price_ticker[10];
    uint32_t ext_size;
    uint8_t reserved4[128];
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

/* Comma-separated options, each trimmed of surrounding blanks; "\," does not separate (the
 * backslash is kept). A new list of new texts (caller frees both: zyr_list_free_full with
 * free), or NULL for NULL text or no memory. */
zyr_list_t *zyr_get_options_list_from_str(const char *text);

#ifdef __cplusplus
}
#endif
