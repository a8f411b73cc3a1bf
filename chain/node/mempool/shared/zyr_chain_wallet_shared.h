/*
 * Shared-funds wallets on the node: an amount of one token locked in a wallet_shared
 * conditional output that names its owners (public-key hashes, optionally regular addresses),
 * a minimum of owner signatures and optional tags. Holds create it, refills add to it, takes
 * withdraw from it once owners have co-signed. Every refill or take spends the current output
 * and creates its successor; the hold transaction's hash names the wallet.
 *
 * Accepted holds are recorded per network in "local.wallet_shared.<network>" (one record per
 * public-key hash: 48 reserved bytes, a u64 entry count, then per entry a u32 role (0 creator,
 * 1 owner) and the 32-byte hold hash, little-endian) and every such key in
 * "local.wallet_shared_pkeys". Only owners compose and co-sign takes, each owner once.
 *
 * Errors go into the caller's reply array as {"code", "message"} and to the log. No lock of
 * its own: appending to a hold list is an unlocked read, change and write of one record.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "sdk/core/zyr_list.h"
#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

#define ZYR_WALLET_SHARED_GDB_GROUP "local.wallet_shared"
#define ZYR_WALLET_SHARED_GDB_PKEYS "local.wallet_shared_pkeys"
#define ZYR_WALLET_SHARED_RECORD_HEADER 56
#define ZYR_WALLET_SHARED_RECORD_ENTRY 36

enum {
    ZYR_WALLET_SHARED_TSD_ADDR = 0xF001,
    ZYR_WALLET_SHARED_TSD_PKEY_HASH = 0xF002,
    ZYR_WALLET_SHARED_TSD_TAG = 0xF003,
    ZYR_WALLET_SHARED_TX_TSD_RECEIVERS = 19,
    ZYR_WALLET_SHARED_TX_TSD_TAKE = 20,
    ZYR_WALLET_SHARED_TX_TSD_REFILL = 21,
};

/* Records a hold in the hold lists of its creator and owners. 0; 3 a missing argument; 7 no
 * shared-funds output. */
int zyr_chain_wallet_shared_hold_tx_add(const zyr_chain_datum_tx_t *tx, const char *net_name);

/* New signed transactions (caller frees), or NULL with the reason in the reply. tsd_items: a
 * list of zyr_chain_tx_tsd_t items appended as they are (may be NULL). */
zyr_chain_datum_tx_t *zyr_chain_wallet_shared_refilling_tx_create(struct json_object *reply, uint64_t net_id,
                                                                  zyr_enc_key_t *key, uint256_t value, uint256_t fee,
                                                                  const zyr_hash_fast_t *hold_hash,
                                                                  zyr_list_t *tsd_items);
zyr_chain_datum_tx_t *zyr_chain_wallet_shared_taking_tx_create(struct json_object *reply, uint64_t net_id,
                                                               zyr_enc_key_t *key, const zyr_chain_addr_t *to_addrs,
                                                               const uint256_t *values, uint32_t count, uint256_t fee,
                                                               const zyr_hash_fast_t *hold_hash, zyr_list_t *tsd_items);
/* A signed hold: inputs worth the value (and the fees), the shared output of service 7 with the
 * owners and tag, change and fees. Codes 1, 2, 6, 8 as the other builders. */
zyr_chain_datum_tx_t *zyr_chain_wallet_shared_holding_tx_create(struct json_object *reply, uint64_t net_id,
                                                                zyr_enc_key_t *key, const char *ticker, uint256_t value,
                                                                uint256_t fee, uint32_t signs_minimum,
                                                                const zyr_chain_addr_t *owner_addrs, size_t addr_count,
                                                                const zyr_hash_fast_t *owner_hashes, size_t hash_count,
                                                                const char *tag);
/* A copy of the pending take with the key's signature added; the take is not changed. */
zyr_chain_datum_tx_t *zyr_chain_wallet_shared_taking_tx_sign(struct json_object *reply, uint64_t net_id,
                                                             zyr_enc_key_t *key, const zyr_chain_datum_tx_t *tx);

/* JSON arrays (caller puts) of {"tx_hash", "addr"} for the holds the key created / co-owns in
 * the network, or NULL when there are none. */
struct json_object *zyr_chain_wallet_shared_get_tx_hashes_json(const zyr_hash_fast_t *pkey_hash, const char *net_name,
                                                               uint64_t net_id);
struct json_object *zyr_chain_wallet_shared_get_tx_hashes_owner_json(const zyr_hash_fast_t *pkey_hash,
                                                                     const char *net_name, uint64_t net_id);

/* Calls fn for every TSD record of the output (stops at a record that runs past the end). */
typedef void (*zyr_wallet_shared_tsd_visit_t)(uint16_t type, const uint8_t *data, uint32_t size, void *arg);
void zyr_chain_wallet_shared_tsd_walk(const zyr_chain_tx_out_cond_t *cond, zyr_wallet_shared_tsd_visit_t fn,
                                      void *arg);

/* The check of a spent shared-funds hold (zyr_ledger_cond_check_callback_t), registered with the
 * ledger by the node's start. A refill (the transaction's section "refill" and a new hold of the
 * same owners worth more) needs no owner; a take needs valid signatures of at least the hold's
 * minimum of distinct owners: fewer gives 8 (more signatures needed). 0 accepts. */
typedef struct zyr_ledger zyr_ledger_t;
int zyr_chain_wallet_shared_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond, zyr_chain_datum_tx_t *tx,
                                        bool owner, bool for_apply);

#ifdef __cplusplus
}
#endif
