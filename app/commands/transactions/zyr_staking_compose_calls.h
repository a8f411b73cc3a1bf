// The chain SDK's composition functions of the staking, poll and shared-funds commands,
// reached through one table so a test can stand a recording double in their place and see
// the exact arguments each command passes, without a node behind it.
//
// The table is read by every command execution; it is swapped only by tests, before any
// command of the family runs.
#pragma once

#include "chain/wallet/zyr_chain_tx_compose.h"

#include <string>

struct ZyrStakingComposeCalls {
    decltype(&zyr_chain_tx_compose_stake_lock_hold) stakeLockHold = &zyr_chain_tx_compose_stake_lock_hold;
    decltype(&zyr_chain_tx_compose_stake_lock_take) stakeLockTake = &zyr_chain_tx_compose_stake_lock_take;
    decltype(&zyr_chain_tx_compose_srv_stake_delegate) stakeDelegate = &zyr_chain_tx_compose_srv_stake_delegate;
    decltype(&zyr_chain_tx_compose_srv_stake_invalidate) stakeInvalidate = &zyr_chain_tx_compose_srv_stake_invalidate;
    decltype(&zyr_cli_srv_stake_order_create_staker_compose) orderStaker =
        &zyr_cli_srv_stake_order_create_staker_compose;
    decltype(&zyr_chain_tx_compose_poll_create) pollCreate = &zyr_chain_tx_compose_poll_create;
    decltype(&zyr_chain_tx_compose_poll_vote) pollVote = &zyr_chain_tx_compose_poll_vote;
    decltype(&zyr_chain_tx_compose_wallet_shared_hold) sharedHold = &zyr_chain_tx_compose_wallet_shared_hold;
    decltype(&zyr_chain_tx_compose_wallet_shared_refill) sharedRefill = &zyr_chain_tx_compose_wallet_shared_refill;
    decltype(&zyr_chain_tx_compose_wallet_shared_take) sharedTake = &zyr_chain_tx_compose_wallet_shared_take;
    decltype(&zyr_chain_tx_compose_wallet_shared_without_sign) sharedWithoutSign =
        &zyr_chain_tx_compose_wallet_shared_without_sign;

    // A text the composition takes as optional: absent when empty.
    static const char* optional(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

    // The table in use: the chain SDK's functions unless a test has set its own.
    static const ZyrStakingComposeCalls& current();
    // Puts `calls` in place (the caller keeps it alive); nullptr restores the SDK's functions.
    static void setForTesting(const ZyrStakingComposeCalls* calls);
};
