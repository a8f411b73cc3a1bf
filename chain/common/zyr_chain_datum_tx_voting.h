/*
 * Polls and votes inside ordinary transactions. A poll transaction carries a `voting` item
 * and its parameters as `data` items, one TSD record each; a vote carries a `vote` item and
 * optionally records naming the conditional outputs that back it; a poll is called off by
 * a cancel record. This module builds those records, collects a poll's parameters and
 * writes the JSON forms of a vote and of a poll's parameters (json-c objects).
 *
 * Constructors return a new data item owned by the caller (free()) or NULL. No state.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_net_view.h"
#include "sdk/core/zyr_list.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION = 1,
    ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER = 2,
    ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_EXPIRE = 3,
    ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_MAX_VOTES_COUNT = 4,
    ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_DELEGATED_KEY_REQUIRED = 5,
    ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_CHANGING_ALLOWED = 6,
    ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_TX_COND = 7,
    ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_TOKEN = 8,
    ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_CANCEL = 9,
};

/* A conditional output backing a vote (record 7, 36 bytes). */
typedef struct __attribute__((packed)) zyr_chain_tx_voting_tx_cond {
    zyr_hash_fast_t tx_hash;
    uint32_t out_idx;
} zyr_chain_tx_voting_tx_cond_t;

/* A poll's parameters; everything owned by the record (zyr_chain_datum_tx_voting_params_delete). */
typedef struct zyr_chain_datum_tx_voting_params {
    char *question;            /* or NULL */
    zyr_list_t *options;       /* zero-terminated texts in record order */
    uint64_t options_count;
    uint64_t voting_expire;    /* 0 = none given */
    uint64_t votes_max_count;  /* 0 = none given */
    bool delegate_key_required;
    bool vote_changing_allowed;
    char token_ticker[10];     /* empty when none given */
} zyr_chain_datum_tx_voting_params_t;

zyr_chain_tx_tsd_t *zyr_chain_datum_voting_question_tsd_create(const char *text, size_t length);
zyr_chain_tx_tsd_t *zyr_chain_datum_voting_answer_tsd_create(const char *text, size_t length);
zyr_chain_tx_tsd_t *zyr_chain_datum_voting_expire_tsd_create(uint64_t expire);
zyr_chain_tx_tsd_t *zyr_chain_datum_voting_max_votes_count_tsd_create(uint64_t count);
zyr_chain_tx_tsd_t *zyr_chain_datum_voting_delegated_key_required_tsd_create(bool flag);
zyr_chain_tx_tsd_t *zyr_chain_datum_voting_vote_changing_allowed_tsd_create(bool flag);
zyr_chain_tx_tsd_t *zyr_chain_datum_voting_vote_tx_cond_tsd_create(const zyr_hash_fast_t *tx_hash, uint32_t out_idx);
zyr_chain_tx_tsd_t *zyr_chain_datum_voting_token_tsd_create(const char *ticker);
zyr_chain_tx_tsd_t *zyr_chain_datum_voting_cancel_tsd_create(const zyr_hash_fast_t *poll_hash);

/* The poll parameters of a transaction (caller frees with the call below); NULL only for a
 * missing transaction or no memory. */
zyr_chain_datum_tx_voting_params_t *zyr_chain_voting_parse_tsd(const zyr_chain_datum_tx_t *tx);
void zyr_chain_datum_tx_voting_params_delete(zyr_chain_datum_tx_voting_params_t *params);
/* New zero-terminated copy of the answer with that 0-based index (caller frees), or NULL. */
char *zyr_chain_datum_tx_voting_get_answer_text_by_idx(const zyr_chain_datum_tx_t *tx, uint64_t index);

struct json_object;
/* New JSON object of a vote item (caller releases); the answer text is read from the poll
 * that the network's ledger holds (the record's tx_find_by_hash) when a network is given.
 * output_version 1 selects the first key set. */
struct json_object *zyr_chain_datum_tx_item_vote_to_json(const zyr_chain_tx_vote_t *vote,
                                                         const zyr_chain_net_view_t *net, int output_version);
/* New JSON object of a poll's parameters (caller releases); NULL for a missing transaction. */
struct json_object *zyr_chain_datum_tx_item_voting_tsd_to_json(const zyr_chain_datum_tx_t *tx, int output_version);

#ifdef __cplusplus
}
#endif
