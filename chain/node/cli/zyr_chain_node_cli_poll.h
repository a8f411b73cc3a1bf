/*
 * The node command "poll" (alias "voting"): create, vote and cancel compose transactions
 * through the voting service's composers; list and dump read its poll registry. Bound by the
 * node's table of command words (zyr_chain_node_cli_commands.h).
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* Runs the command line (argv[0] is the command word); replies and errors are added to the
 * reply array. 0 on success, else the code of the failure. */
int zyr_chain_net_srv_voting_cli(int argc, char **argv, struct json_object *reply, int version);
/* The usage text bound with the word. */
extern const char *const zyr_chain_net_srv_voting_cli_help;

#ifdef __cplusplus
}
#endif
