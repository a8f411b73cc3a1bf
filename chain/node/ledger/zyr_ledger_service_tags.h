/*
 * Service tags and actions of the ledger's transactions: every stored transaction carries the
 * uid of the service it belongs to and what it does for that service. Services register a tag
 * with a recognising callback; the ledger asks all of them about each transaction (the last
 * one that answers wins). Built in, in this order: 9 "transfer", 8 "block_reward", 160
 * "event". Also the voting service's check callbacks. Node-side; any thread.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "chain/node/ledger/zyr_ledger.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Actions (zyr_ledger_tx_action_str gives their texts). */
enum {
    ZYR_LEDGER_TX_ACTION_UNKNOWN = 2,
    ZYR_LEDGER_TX_ACTION_REGULAR = 4,
    ZYR_LEDGER_TX_ACTION_COMISSION = 8,
    ZYR_LEDGER_TX_ACTION_CROSSCHAIN = 16,
    ZYR_LEDGER_TX_ACTION_REWARD = 32,
    ZYR_LEDGER_TX_ACTION_OPEN = 64,
    ZYR_LEDGER_TX_ACTION_USE = 128,
    ZYR_LEDGER_TX_ACTION_EXTEND = 256,
    ZYR_LEDGER_TX_ACTION_CHANGE = 512,
    ZYR_LEDGER_TX_ACTION_CLOSE = 1024,
    ZYR_LEDGER_TX_ACTION_VOTING = 2048,
    ZYR_LEDGER_TX_ACTION_VOTE = 4096,
    ZYR_LEDGER_TX_ACTION_HOLD = 8192,
    ZYR_LEDGER_TX_ACTION_TAKE = 16384,
    ZYR_LEDGER_TX_ACTION_REFILL = 32768,
    ZYR_LEDGER_TX_ACTION_EVENT = 65536,
};

/* Built-in service uids. */
#define ZYR_LEDGER_SRV_UID_TRANSFER 9
#define ZYR_LEDGER_SRV_UID_BLOCK_REWARD 8
#define ZYR_LEDGER_SRV_UID_EVENT 160
/* The transaction TSD record holding the number of receivers of a batched transfer. */
#define ZYR_LEDGER_TX_TSD_BATCHING 19

/* Recognises a service's transaction: true, with *action set, when it belongs to it. */
typedef bool (*zyr_ledger_tag_check_callback_t)(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx,
                                                zyr_chain_datum_tx_item_groups_t *groups, int *action);

/* 0 a new tag (notice line); 1 a tag of that uid (low 32 bits) exists, its callback replaced,
 * its name kept; -1 memory. */
int zyr_ledger_service_add(uint64_t uid, const char *tag_name, zyr_ledger_tag_check_callback_t tag_check);
/* Whether any service recognised the transaction; the outputs (each may be NULL) receive the
 * last recognising service's name (valid while it stays registered), uid and action. */
bool zyr_ledger_deduct_tx_tag(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, const char **tag_name_out,
                              uint64_t *tag_out, int *action_out);
/* Constant text of an action; "WTFSUBTAG" for any other value. */
const char *zyr_ledger_tx_action_str(int action);

/* The voting service's checks: verify (item type 0x90 or 0x91) returns 0 to accept. */
typedef int (*zyr_ledger_voting_verify_callback_t)(zyr_ledger_t *ledger, uint8_t item_type, zyr_chain_datum_tx_t *tx,
                                                   const zyr_hash_fast_t *tx_hash, bool for_apply);
typedef void (*zyr_ledger_voting_delete_callback_t)(zyr_ledger_t *ledger, uint8_t item_type,
                                                    zyr_chain_datum_tx_t *tx);
/* Stores the pair (replacing it): -1 verify NULL (nothing stored); 0 both were set before; 1
 * otherwise. */
int zyr_chain_ledger_voting_verificator_add(zyr_ledger_voting_verify_callback_t verify,
                                            zyr_ledger_voting_delete_callback_t del);

#ifdef __cplusplus
}
#endif
