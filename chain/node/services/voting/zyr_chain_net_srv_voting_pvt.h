/*
 * Inside the voting service: the poll registry and the ledger-facing checks, shared by the
 * service's files, its tests and its fuzz target.
 *
 * The registry holds one record per poll the ledgers of this process accepted, in the order
 * they were added. Records are shared: a lookup hands out a reference that keeps the record
 * alive after the removal callback took it out of the table, so a reader never sees a freed
 * record. The record keeps its own copy of the creation transaction, whose texts (question,
 * options) it points into by offset.
 *
 * Locks: the table's lock guards the table only; each record's lock guards what changes after
 * creation (votes, backing outputs, status, cancel hash). The two are never held together.
 * Everything else of a record is fixed once it is in the table.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"

#define ZYR_VOTING_LOG_TAG "chain_net_voting"
#define ZYR_VOTING_SRV_UID 6

enum zyr_voting_status { ZYR_VOTING_ACTIVE = 0, ZYR_VOTING_EXPIRED = 1, ZYR_VOTING_CANCELLED = 2, ZYR_VOTING_COMPLETED = 3 };

struct zyr_voting_option_t {
    uint64_t offset, length; // into the record's transaction copy
};

struct zyr_voting_vote_t {
    zyr_hash_fast_t vote_hash;
    zyr_hash_fast_t pkey_hash;
    uint64_t answer_idx;
    uint256_t weight;
};

struct zyr_voting_cond_use_t {
    zyr_hash_fast_t tx_hash;
    uint32_t out_idx;
    zyr_hash_fast_t pkey_hash;
};

// What changes of a poll after creation; read as a copy under the record's lock.
struct zyr_voting_poll_state_t {
    uint32_t status = ZYR_VOTING_ACTIVE;
    zyr_hash_fast_t cancel_tx_hash = {};
    std::vector<zyr_voting_vote_t> votes; // oldest first, one per voter
    std::vector<zyr_voting_cond_use_t> cond_uses;
};

struct zyr_voting_poll_t {
    zyr_hash_fast_t hash = {};
    std::vector<uint8_t> tx_bytes; // the creation transaction
    uint64_t question_offset = 0, question_length = 0;
    std::vector<zyr_voting_option_t> options;
    uint64_t expire = 0, max_votes = 0;
    bool delegated_key_required = false, vote_changing_allowed = false;
    char token[10] = {};
    uint64_t net_id = 0;

    mutable std::mutex lock;
    zyr_voting_poll_state_t state; // under lock

    const zyr_chain_datum_tx_t *tx() const
    {
        return tx_bytes.empty() ? nullptr : (const zyr_chain_datum_tx_t *)tx_bytes.data();
    }
    std::string text(uint64_t offset, uint64_t length) const
    {
        return offset + length <= tx_bytes.size() ? std::string((const char *)tx_bytes.data() + offset, length)
                                                  : std::string();
    }
    std::string question() const { return text(question_offset, question_length); }
    zyr_voting_poll_state_t snapshot() const
    {
        std::lock_guard l(lock);
        return state;
    }
};

using zyr_voting_poll_ref = std::shared_ptr<zyr_voting_poll_t>;

namespace zyr_voting {

// The poll of that hash; with net_id non-zero, a poll of another network is not found; with
// 0, the earliest added of any network.
zyr_voting_poll_ref find(const zyr_hash_fast_t &hash, uint64_t net_id);
// Every poll in the order added.
std::vector<zyr_voting_poll_ref> all();
void insert(zyr_voting_poll_ref poll);
// Takes the poll out of the table (the network's own record of the hash when there is one,
// else any); its readers keep their references.
zyr_voting_poll_ref erase(const zyr_hash_fast_t &hash, uint64_t net_id);
// Empties the registry (tests and the service's shutdown).
void clear();

// "0x" and 64 upper-case hexadecimal digits.
std::string hex(const zyr_hash_fast_t &hash);
// Whether the key hash belongs to a delegated validator of the network.
bool key_is_delegated(uint64_t net_id, const zyr_hash_fast_t &pkey_hash);

} // namespace zyr_voting

extern "C" {

/* The ledger's checks of a poll creation (item 0x90) and of a vote or cancellation (0x91):
 * 0 to accept; with apply the registry records what the transaction does. */
int zyr_voting_poll_check(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, const zyr_hash_fast_t *tx_hash, bool apply);
int zyr_voting_vote_check(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, const zyr_hash_fast_t *tx_hash, bool apply);
/* 1 when the conditional output backs a vote of another voter in the poll, 0 when not, -1
 * when the poll is not registered for the network. pkey_hash: the spender of a changed vote
 * or NULL. */
int zyr_voting_coin_check_cond_out(zyr_chain_net_t *net, const zyr_hash_fast_t *poll_hash,
                                   const zyr_hash_fast_t *tx_hash, int out_idx, const zyr_hash_fast_t *pkey_hash);
/* 0 when the coin may back a vote in the poll, 1 when it is (or descends from) an accepted
 * vote's coin, -1 poll unknown, -2 poll transaction not in the ledger, -3 coin transaction not
 * in the ledger. */
int zyr_voting_coin_check_spent(zyr_chain_net_t *net, const zyr_hash_fast_t *poll_hash,
                                const zyr_hash_fast_t *tx_hash, int out_idx, const zyr_hash_fast_t *pkey_hash);
/* The callbacks the service registers with the ledger. */
int zyr_voting_verify_callback(zyr_ledger_t *ledger, uint8_t item_type, zyr_chain_datum_tx_t *tx,
                               const zyr_hash_fast_t *tx_hash, bool apply);
/* 1 done or nothing to do, 0 the poll or the vote item is missing. */
int zyr_voting_delete(zyr_ledger_t *ledger, uint8_t item_type, zyr_chain_datum_tx_t *tx);
void zyr_voting_delete_callback(zyr_ledger_t *ledger, uint8_t item_type, zyr_chain_datum_tx_t *tx);
bool zyr_voting_tag_check(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, zyr_chain_datum_tx_item_groups_t *groups,
                          int *action);
}
