/*
 * Validator fee statistics of a network, from the fee orders (service uid 19, signed) in its
 * service-order group: each signer counts once, with its newest order's price.
 *
 * The stake registry (delegated keys), the stake transactions, decrees, orders, the remote
 * validator check and the rewards report are in zyr_chain_net_srv_stake_pos_delegate.h. No
 * state, no locks here: each call reads the global database on the caller's thread.
 */
#pragma once

#include <stdbool.h>

#include "chain/common/zyr_chain_net_srv.h"
#include "chain/node/base/zyr_chain_net.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

#define ZYR_CHAIN_NET_SRV_STAKE_FEE_UID 0x13
#define ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID 0x14

/* Where the fee order reads a network's minimum validators count: the validator consensus
 * installs its own when it starts (zyr_chain_cs_tessal_init); with none the count is 0. */
typedef uint16_t (*zyr_chain_net_srv_stake_min_validators_t)(uint64_t net_id);
void zyr_chain_net_srv_stake_set_min_validators_source(zyr_chain_net_srv_stake_min_validators_t source);
/* Maximum, average, minimum and median validator fee (each output optional, written only on
 * success). True when computed (all zero without fee orders); false for a NULL network or no
 * memory. The minimum is the cheapest fee that at least the consensus's minimum validators
 * count of signers ask, else the lowest. */
bool zyr_chain_net_srv_stake_get_fee_validators(zyr_chain_net_t *net, uint256_t *max_fee, uint256_t *average_fee,
                                                uint256_t *min_fee, uint256_t *median_fee);
/* {"min", "max", "average", "median": {"balance", "coin"}, "token"}: a new object, or NULL for
 * a NULL network. */
struct json_object *zyr_chain_net_srv_stake_get_fee_validators_json(zyr_chain_net_t *net);

#ifdef __cplusplus
}
#endif
