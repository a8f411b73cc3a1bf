/*
 * The ledger's tokens: declarations and updates of token datums (checked, then applied with
 * their TSD sections), the token record they keep, its supply, the per-token UTXO blocklist
 * with its history, the JSON description, and the signature, owner and address checks that
 * other ledger checks share. Node-side; the wallet carries it and never creates a ledger.
 *
 * Threads: any thread. The ledger's tokens lock guards membership and every field of a
 * record except its update, emission and blocklist tables, which have locks of their own
 * (always taken after the tokens lock). Records leave a ledger only when it is freed, so a
 * borrowed record or datum stays valid for the ledger's life.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_datum_token.h"
#include "chain/node/ledger/zyr_ledger.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_ledger_token_item zyr_ledger_token_item_t;
typedef struct zyr_chain_token_entry zyr_chain_token_entry_t;
struct json_object;

/* Irreversible UTXO flags: an update carrying a UTXO_FLAGS section must keep them set. */
#define ZYR_LEDGER_TOKEN_IRREVERSIBLE_FLAGS_MASK 0x1Cu

/* UTXO sections of a token datum (the other section types are in zyr_chain_datum_token.h). */
#define ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_ADD 0x0029
#define ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_REMOVE 0x002A
#define ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_CLEAR 0x002C
#define ZYR_LEDGER_TOKEN_TSD_UTXO_FLAGS 0x002D

/* ---- token datums ---- */

/* Would the ledger accept the token datum (a declaration or an update)? A code of
 * zyr_ledger_codes.h: 0 also for a datum accepted only through the hard accept list; 1 for a
 * missing argument; 48 for a datum in a legacy layout. Changes nothing. */
int zyr_ledger_token_add_check(zyr_ledger_t *ledger, const void *datum, size_t datum_size);
/* Checks and applies the datum (the ledger works on its own copy): 0 added; 12 added through
 * the hard accept list with its sections not applied; 3 a second declaration of a ticker;
 * 5 an update already applied; 6 memory; else the refusal code of the check or of a section
 * (what was applied before a failing section stays). */
int zyr_ledger_token_add(zyr_ledger_t *ledger, const void *datum, size_t datum_size);

/* ---- lookups (answers borrowed from the ledger) ---- */

/* The ticker's declaration datum in the current layout, or NULL when it is not declared. */
const zyr_chain_datum_token_t *zyr_ledger_token_ticker_check(zyr_ledger_t *ledger, const char *ticker);
/* The token's description, or NULL (none, not declared, or a missing argument). */
const char *zyr_ledger_get_description_by_ticker(zyr_ledger_t *ledger, const char *ticker);
/* New JSON object describing the token (version 1: the older keys; history_limit: history
 * entries shown per blocklist entry, 0 all), owned by the caller. For an undeclared ticker
 * (and a missing argument) json-c's JSON null, which is the NULL pointer and prints "null". */
struct json_object *zyr_ledger_token_info_by_name(zyr_ledger_t *ledger, const char *ticker, int version,
                                                  size_t history_limit);
/* The token as the arbitrage checks read it (owner keys, signatures needed, flags), borrowed
 * for the ledger's life, or NULL. Key arrays a later update replaced stay allocated. */
const zyr_chain_token_entry_t *zyr_ledger_token_entry_find(zyr_ledger_t *ledger, const char *ticker);

/* ---- UTXO blocklist (times are blockchain seconds) ---- */

/* 0 when the output is listed afterwards (also when it was), -1 on refusal. History is
 * recorded when both token_update_hash and ledger are given. */
int zyr_ledger_utxo_block_add(zyr_ledger_token_item_t *token, const zyr_hash_fast_t *tx_hash, uint32_t out_idx,
                              uint64_t becomes_effective, const zyr_hash_fast_t *token_update_hash,
                              zyr_ledger_t *ledger);
/* 0 when the entry was found and its unblocking (0: at once) scheduled, -1 otherwise. */
int zyr_ledger_utxo_block_remove(zyr_ledger_token_item_t *token, const zyr_hash_fast_t *tx_hash, uint32_t out_idx,
                                 uint64_t unblock_time, const zyr_hash_fast_t *token_update_hash,
                                 zyr_ledger_t *ledger);
/* Marks every listed output free from now on: 0, -1 on refusal. */
int zyr_ledger_utxo_block_clear(zyr_ledger_token_item_t *token, const zyr_hash_fast_t *token_update_hash,
                                zyr_ledger_t *ledger);
bool zyr_ledger_utxo_block_get_state_at_time(zyr_ledger_token_item_t *token, const zyr_hash_fast_t *tx_hash,
                                             uint32_t out_idx, uint64_t time);
/* The state at the ledger's blockchain time; false for a missing argument. */
bool zyr_ledger_utxo_is_blocked(zyr_ledger_token_item_t *token, const zyr_hash_fast_t *tx_hash, uint32_t out_idx,
                                zyr_ledger_t *ledger);
/* The same by ticker; false for a missing argument, an unknown ticker or a token whose
 * blocking is disabled. */
bool zyr_ledger_utxo_is_blocked_by_ticker(zyr_ledger_t *ledger, const char *ticker, const zyr_hash_fast_t *tx_hash,
                                          uint32_t out_idx);

/* ---- signature and owner checks ---- */

/* True when the signature of the transaction's first sign item is by one of the network's
 * PoA keys. */
bool zyr_ledger_tx_poa_signed(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx);
/* True when owner_sign carries the key of the first signature of the transaction that opened
 * the conditional chain of cond_subtype through tx_hash. out_idx is not consulted. */
bool zyr_ledger_check_condition_owner(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash,
                                      zyr_chain_tx_out_cond_subtype_t cond_subtype, uint32_t out_idx,
                                      const zyr_sign_t *owner_sign);

#ifdef __cplusplus
}
#endif
