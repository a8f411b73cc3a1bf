/*
 * The node's table of command words: binds every command-line word of the node to its handler
 * in the command server, each with a short description and its usage text. It is the one place
 * that binds a word of the node, and zyr_chain_node_cli_commands_init is its start: a program
 * that starts the node's layers (zyr_chain_net_init, zyr_chain_net_srv_voting_init) and serves
 * commands calls it as well, in either order. The lower floors' start-ups bind no word.
 *
 * Every word of the node, and where it is bound:
 *
 *   this table          wallet, mempool, tx_cond, token_decl, token_update, tx_verify, node,
 *                       block, srv_xchange ("orders" and "order remove"), net, ledger,
 *                       srv_stake, poll (alias voting)
 *   the DEX service     srv_dex (zyr_chain_net_srv_dex_init, chain/node/cli/dex/zyr_dex_cli.cpp, on
 *                       this floor too: the service's start reads the DEX settings the
 *                       command answers by)
 *
 * "net" answers only while the network layer runs (zyr_chain_net_is_started) and "poll" only
 * once the voting service has registered its ledger checks (zyr_chain_net_srv_voting_is_started);
 * before, each answers ZYR_CHAIN_NODE_CLI_ERR_NOT_STARTED with the layer's name. "ledger",
 * "srv_stake" and "block" ask the network registry, which answers "not found" while it is
 * empty; "block" finds its network, reward and decree chain there itself.
 *
 * chain/node/cli/ holds the node's command handlers, a file per word or family
 * (zyr_chain_node_cli_<name>.cpp; "token_decl" and "token_update" share _token, "tx_verify"
 * sits in _mempool, "wallet shared" is reached through "wallet", "srv_stake" is _stake, "poll"
 * is _poll). "srv_dex" stays beside its service (chain/node/cli/dex/zyr_dex_cli*), because it
 * reaches into the DEX's private records and order cache; the floor table
 * (cmake/node_floors.py) counts those files on the commands floor. _net and _poll include the
 * private headers of the network and of the voting service, a downward arrow.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* The code a word answers while its layer is not started (a JSON-RPC server error). */
#define ZYR_CHAIN_NODE_CLI_ERR_NOT_STARTED (-32000)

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
