/*
 * The ledger's transaction check: whether a transaction may enter the network's ledger (for
 * the mempool, for adding, for removal), with what it learned on the way (bound inputs,
 * outputs, main ticker, service tag and action), and the registration of the verificators
 * of conditional outputs. Node-side; any thread; no lock is held across the check.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/node/ledger/zyr_ledger.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_ledger_token_item zyr_ledger_token_item_t;
struct zyr_ledger_emission_item;
struct zyr_ledger_stake_lock_item;

/* item_type of an in_ems input backed by a stake lock. */
#define ZYR_LEDGER_BOUND_STAKE_EMISSION 0xF1

/* One input of a checked transaction, in input order; each a separate heap block that points
 * into ledger tables and datums and owns nothing else. */
typedef struct zyr_ledger_bound_input {
    uint8_t item_type; /* 0x00 in, 0x07 in_reward, 0x40 in_ems, 0x50 in_cond, 0xF1 */
    uint16_t out_idx;  /* in, in_cond */
    uint256_t value;
    union {
        struct {
            char ticker[10];
            zyr_chain_addr_t owner_addr;
        } in;
        zyr_chain_tx_out_cond_t *out_cond;
        zyr_ledger_token_item_t *token; /* in_ems, stake emission, in_reward */
    };
    union {
        zyr_ledger_tx_item_t *prev_tx_item;                 /* in, in_cond */
        struct zyr_ledger_emission_item *emission_item;     /* in_ems */
        struct zyr_ledger_stake_lock_item *stake_lock_item; /* stake emission; NULL girdled */
        uint8_t reward_key[64];                             /* in_reward */
    };
} zyr_ledger_bound_input_t;

/* Would the ledger accept the transaction now (the mempool's question)? A code of
 * zyr_ledger_codes.h: 1 missing argument, 2 datum_size is not the transaction's size. */
int zyr_ledger_tx_add_check(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, size_t datum_size,
                            const zyr_hash_fast_t *tx_hash);

/* The same asked of a network: net is the zyr_chain_net_t whose ledger answers; 1 when it has
 * none. (The network record's own question is zyr_chain_net_tx_add_check.) */
int zyr_ledger_net_tx_add_check(void *net, zyr_chain_datum_tx_t *tx, size_t tx_size, const zyr_hash_fast_t *tx_hash);

/* The check itself (the ledger's adding and removal run it). Every output may be NULL and is
 * written only on 0, except tag/action, written once the input phase begins (and from the
 * stored record for 3). bound_list_out: list of zyr_ledger_bound_input_t the caller frees with
 * its records; out_list_out: pointers to the output items (the caller frees the list). */
int zyr_ledger_tx_cache_check(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, const zyr_hash_fast_t *tx_hash,
                              bool from_threshold, zyr_list_t **bound_list_out, zyr_list_t **out_list_out,
                              char *main_ticker_out, uint64_t *tag_out, int *action_out, bool removing,
                              bool for_apply);

/* A 10-byte zero-padded ticker by value. */
typedef struct zyr_ledger_ticker {
    char s[10];
} zyr_ledger_ticker_t;
/* The main ticker the check finds (for 3, the stored transaction's); the code to result_out
 * (may be NULL). A missing argument: code 1, empty ticker. */
zyr_ledger_ticker_t zyr_ledger_tx_calculate_main_ticker_(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx,
                                                         int *result_out);

/* ---- verificators of conditional outputs, one per subtype ---- */

/* The check: cond is the spent output (NULL for a new order), owner whether the spender signed
 * the chain's first transaction. 0 accepts, else an error number (8: more signatures needed). */
typedef int (*zyr_ledger_cond_check_callback_t)(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond,
                                                zyr_chain_datum_tx_t *tx, bool owner, bool for_apply);
/* What adding and removal call for a spent output of the subtype. */
typedef void (*zyr_ledger_cond_added_callback_t)(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx,
                                                 const zyr_hash_fast_t *tx_hash, zyr_chain_tx_out_cond_t *prev_cond);
typedef void (*zyr_ledger_cond_deleted_callback_t)(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx,
                                                   zyr_chain_tx_out_cond_t *prev_cond);

/* Registers the subtype's verificator: 0; 1 the subtype has one already (warning; the first
 * stays); -1 check NULL; -2 memory. */
int zyr_ledger_verificator_add(zyr_chain_tx_out_cond_subtype_t subtype, zyr_ledger_cond_check_callback_t check,
                               zyr_ledger_cond_added_callback_t added, zyr_ledger_cond_deleted_callback_t deleted);
/* Removes the subtype's verificator (a service stopping; tests). 0; -1 none. */
int zyr_ledger_verificator_remove(zyr_chain_tx_out_cond_subtype_t subtype);

#ifdef __cplusplus
}
#endif
