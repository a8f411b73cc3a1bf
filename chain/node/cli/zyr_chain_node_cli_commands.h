/*
 * The node's table of command words: binds the node command-line handlers ("wallet",
 * "mempool", "tx_cond", "token_decl", "token_update", "tx_verify", "node", "block",
 * "srv_xchange") to their words in the command server, each with a short description and its
 * usage text.
 *
 * Every word of the node, and where it is bound:
 *
 *   this table          wallet, mempool, tx_cond, token_decl, token_update, tx_verify, node,
 *                       block, srv_xchange ("orders" and "order remove")
 *   the network's start (zyr_chain_net_init, chain/node/net/zyr_chain_net_load.cpp)
 *                       net, ledger, srv_stake
 *   the voting service  poll (alias voting; zyr_chain_net_srv_voting_init)
 *   the DEX service     srv_dex (zyr_chain_net_srv_dex_init, chain/node/dex/zyr_dex_cli.cpp)
 *
 * The words outside the table are bound where their layer starts because their handlers
 * exist only once that layer is up: "net", "ledger" and "srv_stake" read the networks the
 * network's start loads and the stake registry it creates, "poll" registers its ledger checks
 * in the same call, and "srv_dex" reads the DEX settings its start reads; a node that started
 * the table alone answers none of them.
 *
 * chain/node/cli/ holds the node's command handlers, a file per word or family
 * (zyr_chain_node_cli_<name>.cpp; "token_decl" and "token_update" share _token, "tx_verify"
 * sits in _mempool, "wallet shared" is reached through "wallet"). Four command families stay
 * beside the service they drive, because they reach into its private records: "srv_dex"
 * (chain/node/dex/zyr_dex_cli*), "srv_stake" (chain/node/services/stake/zyr_chain_net_srv_stake_cli*),
 * "poll" (chain/node/services/voting/zyr_chain_net_srv_voting_cli.cpp) and "net"
 * (chain/node/net/zyr_chain_net_cli.cpp). The layering checks count those files on the commands
 * floor.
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
