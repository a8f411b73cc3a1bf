/*
 * The node's table of command words: binds the node command-line handlers ("wallet",
 * "mempool", "tx_cond", "token_decl", "token_update", "tx_verify", "node") to their words in the
 * command server, each with a short description and its usage text. The service commands
 * ("srv_dex", "srv_stake", "poll") and "net" register themselves when their modules start.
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
