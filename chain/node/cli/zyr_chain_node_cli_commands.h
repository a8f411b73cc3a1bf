/*
 * The node's table of command words: binds the node command-line handlers ("wallet",
 * "mempool", "tx_cond", "token_decl", "token_update", "tx_verify", "node", "block") to their
 * words in the command server, each with a short description and its usage text.
 *
 * chain/node/cli/ holds the node's command handlers, one file per command word
 * (zyr_chain_node_cli_<word>.cpp; "wallet shared" is reached through "wallet"). Four command
 * families stay beside the service they drive, because they reach into its private records
 * and bind their own word when their module starts: "srv_dex" (chain/node/dex/zyr_dex_cli*),
 * "srv_stake" (chain/node/services/stake/zyr_chain_net_srv_stake_cli*), "poll"
 * (chain/node/services/voting/zyr_chain_net_srv_voting_cli.cpp, bound by the voting service's
 * start-up) and "net" (chain/node/net/zyr_chain_net_cli.cpp, bound with "ledger" by the network's
 * start-up). The layering check counts those files on the commands floor.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* The reply array in a command's reply slot: a slot that holds anything else gets a new array
 * (the old value released). NULL without a slot or memory. */
struct json_object *zyr_chain_node_cli_reply_array(void **slot);

/* 0 when every word is bound, -1 when one could not be (the others stay bound). */
int zyr_chain_node_cli_commands_init(void);
/* Removes the words bound by zyr_chain_node_cli_commands_init. */
void zyr_chain_node_cli_commands_deinit(void);

#ifdef __cplusplus
}
#endif
