/*
 * The node command "srv_stake": stake orders, key listings, pending delegations, the remote
 * validator check, the rewards report and the display of delegated keys. Each failure adds
 * one {"code", "message"} object to the reply's error list and ends the subcommand; success
 * appends one value to the reply array. Interface version 1 gives the older key spellings.
 *
 * The handler keeps no state; it reads the stake registry, the ledger, the order groups and
 * the certificate and wallet folders on the caller's thread.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* Runs the command line (argv[0] "srv_stake") against the reply array; 0 on success, else the
 * subcommand's code. */
int zyr_chain_net_srv_stake_cli(int argc, char **argv, struct json_object *reply, int version);
/* The help text bound with the word (the node's table of command words binds it). */
const char *zyr_chain_net_srv_stake_cli_help(void);

#ifdef __cplusplus
}
#endif
