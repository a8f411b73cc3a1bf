/*
 * The node command "wallet shared", reached through "wallet" (zyr_chain_node_cli_wallet.h):
 * the shared-funds wallets' subcommands over the shared-funds store (zyr_chain_wallet_shared.h).
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* The node command "wallet shared" (argv[0] "wallet", argv[1] "shared", argv[2] the
 * subcommand; argv[argc] must be NULL). Replies and errors go into the reply array; 0 or the
 * code of the error that ended it. */
int zyr_chain_wallet_shared_cli(int argc, char **argv, struct json_object *reply, int version);

#ifdef __cplusplus
}
#endif
