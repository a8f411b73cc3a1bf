/*
 * The node's "ledger" command: "info" gives the ledger's record of one transaction.
 *
 *     ledger info -hash <hash> -net <net_name> [-tx_to_json]
 *
 * The hash is "0x" and 64 hexadecimal digits, or Base58. The reply array holds one record:
 *   with -tx_to_json  the transaction in its JSON form (the transaction-from-JSON reader
 *                     builds the same bytes from it), "token_ticker", and "spent_outs":
 *                     [{"out_idx": N, "spent_by_tx": "0x…"}], one entry per spent output,
 *                     N counting every output item from 0;
 *   without it        the operator dump of the transaction ("hash", "tx_created",
 *                     "token_ticker", "items"), each item also carrying "type", its short
 *                     name ("out", "out_cond", ...), and "spent_OUTs":
 *                     [{"OUT - ": N + 1, "is_spent_by_tx": "0x…"}], the same entries with
 *                     the output counted from 1.
 * "token_ticker" is left out when the record names no ticker. Spender hashes are always
 * hexadecimal.
 *
 * Errors go into the reply's "errors" element as {"code", "message"}, checked in this order:
 * the subcommand, "-net" (codes of zyr_chain_node_cli_cmd.h), the network's ledger, "-hash",
 * then the lookup. An unknown transaction is ZYR_CHAIN_NODE_CLI_LEDGER_ERR_NOT_FOUND.
 *
 * No state; the ledger's lookups take its own locks. The datum read is borrowed from the
 * ledger for the length of the call.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

enum {
    ZYR_CHAIN_NODE_CLI_LEDGER_ERR_SUBCOMMAND = 1, /* no subcommand, or not "info" */
    ZYR_CHAIN_NODE_CLI_LEDGER_ERR_HASH_MISSING = 2, /* no "-hash" value */
    ZYR_CHAIN_NODE_CLI_LEDGER_ERR_HASH_INVALID = 3, /* neither hexadecimal nor Base58 */
    ZYR_CHAIN_NODE_CLI_LEDGER_ERR_NO_LEDGER = 4,  /* the network has no ledger */
    ZYR_CHAIN_NODE_CLI_LEDGER_ERR_NOT_FOUND = 5,  /* no such transaction in the ledger */
};

/* The handler, as the command server calls it: word count, words (argv[argc] is NULL), the
 * reply array (owned by the caller) and the reply-format version (1 selects the dump's older
 * keys). 0 on success, else the code of the error added to the reply. */
int zyr_chain_node_cli_ledger(int argc, char **argv, struct json_object *reply, int version);

/* The usage text bound with the word (the node's table of command words binds it). */
extern const char *const zyr_chain_node_cli_ledger_help;

#ifdef __cplusplus
}
#endif
