/*
 * The node commands that declare and update tokens ("token_decl", "token_update"), their
 * options record and the reader of the extra token options that become the datum's TSD
 * sections.
 *
 * A declaration or update is built in the call's own memory, signed by each named certificate
 * in turn (every signature covers the 308-byte header with signs_total 0 and the TSD area) and
 * stored in the mempool group of the network's token chain; the ledger takes it from there.
 * Handlers keep no state; certificates are only read; any thread.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"
#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_math_types.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* Options of one call: texts borrowed from the argument words, the TSD buffer owned by the
 * record (zyr_chain_node_cli_token_opts_clear frees it). Zero-fill before use. */
typedef struct zyr_chain_node_cli_token_opts {
    const char *hash_out_type; /* "-H": "hex" or "base58" */
    const char *chain_str, *net_str, *ticker, *type_str, *certs_str;
    zyr_chain_t *chain;
    zyr_chain_net_t *net;
    uint16_t type, subtype;
    uint16_t signs_total, signs_emission;
    uint256_t total_supply;
    const char *decimals_str;
    /* extra options */
    const char *flags, *delegated_token_from, *total_signs_valid, *total_supply_change;
    const char *datum_type_allowed, *datum_type_blocked;
    const char *tx_receiver_allowed, *tx_receiver_blocked, *tx_sender_allowed, *tx_sender_blocked;
    uint16_t header_flags; /* the regular flags of "-flags" in a declaration */
    uint64_t tsd_total_size;
    uint8_t *tsd; /* owned; NULL when no section was made */
} zyr_chain_node_cli_token_opts_t;

/* Reads the extra options of a declaration (update false) or an update into TSD sections,
 * for the subtype and network already in the record (a simple token gets none). 0, else the
 * negative code of the error added to the reply (code 112 or 110); on failure the record
 * holds no buffer. */
int zyr_chain_node_cli_token_opts_parse(int argc, char **argv, struct json_object *reply,
                                        zyr_chain_node_cli_token_opts_t *opts, bool update);
/* Frees the record's TSD buffer (the record itself is the caller's). */
void zyr_chain_node_cli_token_opts_clear(zyr_chain_node_cli_token_opts_t *opts);

/* "token_decl": 0 when the datum is placed, -2 when storing fails, else the failure code.
 * "token_update": the same for an update of a token in the network's ledger. */
int zyr_chain_node_cli_token_decl(int argc, char **argv, struct json_object *reply, int version);
int zyr_chain_node_cli_token_update(int argc, char **argv, struct json_object *reply, int version);

#ifdef __cplusplus
}
#endif
