/*
 * The node's "wallet" command over its own wallets folder and the chain: list, new, info,
 * activate, deactivate, convert, outputs, find, and "shared" handed to the shared-funds
 * handler. Every change of the set of wallets or of a wallet's protection is announced on
 * the notification channel ("WalletInfo", then "WalletList").
 *
 * The handler takes the word count, the words (argv[argc] is NULL), the reply array and the
 * reply-format version (1 selects the older key of each pair), as the command server calls
 * it; errors go into the reply's "errors" element. Passwords and seeds arrive as command
 * words and are never written to the log.
 *
 * No state between calls; activation lives in the wallet module's password table.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* 0 on success, else the code of the error that ended the call. */
int zyr_chain_node_cli_wallet(int argc, char **argv, struct json_object *reply, int version);

#ifdef __cplusplus
}
#endif
