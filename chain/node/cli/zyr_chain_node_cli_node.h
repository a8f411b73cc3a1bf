/*
 * The node command "node": a network's node list and this node's place in it (records added
 * and removed directly or through the authorised nodes), a test handshake, the node list and
 * node states, link clusters, ban and unban decrees and the ban list. It answers with one reply
 * text: each reply set replaces the one before (zyr_cli_server_cmd_set_reply_text).
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* 0, or the subcommand's negative code; *str_reply gets the text (caller frees). */
int zyr_chain_node_cli_node(int argc, char **argv, void **str_reply);

#ifdef __cplusplus
}
#endif
