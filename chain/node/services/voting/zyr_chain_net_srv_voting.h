/*
 * The voting service of the node: polls, votes and cancellations as ordinary transactions,
 * checked by the ledger through the service's callbacks, which keep the poll registry. The node
 * command "poll" (alias "voting") that composes them and lists and dumps polls stands on the
 * commands floor (chain/node/cli/zyr_chain_node_cli_poll.h).
 *
 * Composers build, sign and put a transaction into the mempool of the network's transaction
 * chain; on success *hash_out receives a new text of its hash (caller frees). They neither
 * open nor close the wallet and leave the option list to the caller. Any thread.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "chain/node/base/zyr_chain_net.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/zyr_list.h"
#include "sdk/crypto/zyr_cert.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Registers the ledger callbacks and the service tag "poll" (uid 6); 0. The word "poll" is
 * bound by the node's table of command words and answers once this has run. */
int zyr_chain_net_srv_voting_init(void);
/* Whether zyr_chain_net_srv_voting_init has run. */
bool zyr_chain_net_srv_voting_is_started(void);

/* 0, else: 1 question over 200 bytes, 2 over 10 options, 3 zero fee, 4 no wallet address, 5
 * not enough coins, 6 option over 100 bytes, 7 answer record (empty option), 8 expiry in the
 * past, 9 expire or max-votes record, 10 flag record, 11 network fee or fee item, 12 change
 * output, 13 signing, 14 mempool, 25 token record (ticker over 9 characters). */
int zyr_chain_net_vote_create(const char *question, zyr_list_t *options, uint64_t expire_time,
                              uint64_t max_votes_count, uint256_t fee, bool delegated_key_required,
                              bool vote_changing_allowed, zyr_chain_wallet_t *wallet, zyr_chain_net_t *net,
                              const char *token_ticker, const char *hash_out_type, char **hash_out);
/* 0, else: 1 no such poll in the network, 2 votes limit, 3 expired, 4 cancelled, 5 no key in
 * the certificate, 6 delegated key required and no certificate, 7 key not delegated, 8 already
 * voted, 9 no wallet address, 10 no coins or not enough for the fees, 11 nothing may take part
 * or (native token) not more than the fees, 12 option index, 13 vote item, 14 cond record, 15
 * fee outputs, 16 outputs back, 17 signing, 18 mempool, 30 sum overflow. */
int zyr_chain_net_vote_voting(zyr_cert_t *cert, uint256_t fee, zyr_chain_wallet_t *wallet,
                              const zyr_hash_fast_t *poll_hash, uint64_t option_idx, zyr_chain_net_t *net,
                              const char *hash_out_type, char **hash_out);
/* 0, else: 1 no such poll, 7 not active, 8 expired, 9 no creation transaction, 10 not created
 * by this wallet, 11 no wallet address, 12 not enough coins, 13 vote item, 14 cancel record or
 * signing, 15 outputs or mempool, 99 an argument missing. */
int zyr_chain_net_vote_cancel(uint256_t fee, zyr_chain_wallet_t *wallet, const zyr_hash_fast_t *poll_hash,
                              zyr_chain_net_t *net, const char *hash_out_type, char **hash_out);

#ifdef __cplusplus
}
#endif
