/*
 * The node's "tx_cond" command over service-payment conditional transactions (srv_pay
 * out-conds in the network's native token): create, refill, remove and unspent_find compose
 * or look for them; list, info and history report on their chains from the ledger.
 *
 * The handler takes the word count, the words (argv[argc] is NULL), the reply array and the
 * reply-format version, as the command server calls it; errors go into the reply's "errors"
 * element. No state between calls.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* 0 on success, else the code of the error that ended the call (28: create composed nothing). */
int zyr_chain_node_cli_tx_cond(int argc, char **argv, struct json_object *reply, int version);

#ifdef __cplusplus
}
#endif
