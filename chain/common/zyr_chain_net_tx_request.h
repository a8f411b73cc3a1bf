/*
 * Building a transaction from a node-side JSON request: {"items": [...], "ts_created": n}.
 * Items name their kind by "type" ("in", "out", "out_ext", "out_std", "sign", "data",
 * "event", "out_cond"). An "in" without "prev_hash" asks for funding: with a network the
 * builder takes unspent outputs of "addr_from" from the ledger to cover the requested
 * outputs and adds change. A bad item is reported as a text in `errors` and skipped; the
 * build goes on.
 *
 * Signing requests ({"type": "sign", "wallet": name} or {"cert": name}) are signed after
 * all other items. Names are names, never paths: one with a path separator or ".." is
 * refused. Wallets are opened through the signer the caller passes (the wallet library
 * provides one), so this layer needs no wallet code; certificates come from the
 * certificate registry.
 *
 * No state; the request and the transaction belong to the calling thread.
 */
#pragma once

#include <stddef.h>

#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_net_view.h"
#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* Results. */
#define ZYR_CHAIN_NET_TX_REQ_OK 0
#define ZYR_CHAIN_NET_TX_REQ_NO_MEMORY 1
#define ZYR_CHAIN_NET_TX_REQ_SIGN_FAILED 2 /* a signing request could not be signed: no transaction */
#define ZYR_CHAIN_NET_TX_REQ_OVERFLOW 3    /* the outputs' values add up beyond 2^256 - 1: no transaction */
#define ZYR_CHAIN_NET_TX_REQ_NO_JSON 12
#define ZYR_CHAIN_NET_TX_REQ_NO_ITEMS 18
#define ZYR_CHAIN_NET_TX_REQ_NO_OUT 21

/* Opens wallets for signing requests. */
typedef struct zyr_chain_tx_json_signer {
    void *ctx;
    /* New key (the caller deletes it) of the named wallet's first certificate, or NULL.
     * The name has already been checked to hold no path separator and no "..". */
    zyr_enc_key_t *(*wallet_key)(void *ctx, const char *wallet_name);
} zyr_chain_tx_json_signer_t;

/* True when the text can name a wallet or certificate file in its folder: not empty, no
 * '/' or '\\', not "." and no "..". */
bool zyr_chain_tx_json_name_is_safe(const char *name);

/* Builds the transaction. `json` is released on every return except 12 and 21; `net` may
 * be NULL (no funding, no token rules); `errors` (a JSON array) may be NULL; `signer` may
 * be NULL (wallet requests then fail). On 0 *out_tx receives the transaction (caller
 * frees), possibly without items that failed (see errors); on 2 a signing request failed,
 * the texts are in errors and *out_tx is NULL. out_items_count (elements of "items") and
 * out_items_ready (items, change outputs and signatures appended) are optional. */
int zyr_chain_net_tx_create_by_json(struct json_object *json, const zyr_chain_net_view_t *net,
                                    struct json_object *errors, const zyr_chain_tx_json_signer_t *signer,
                                    zyr_chain_datum_tx_t **out_tx, size_t *out_items_count, size_t *out_items_ready);

#ifdef __cplusplus
}
#endif
