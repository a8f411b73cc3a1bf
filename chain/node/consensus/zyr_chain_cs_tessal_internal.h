// The steps the TESSAL consensus's files call across each other besides the session's records,
// the messages and the validators' list: block verification, the round's entry points,
// directives, fee and reward collection and the fetch of a head this node lacks.
#pragma once

#include <string>
#include <vector>

#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

// ---- block verification ----
// The blocks layer's check of a block before it is added: 0 accepted; -1 fewer distinct
// signatures than the minimum; -2 none; -3 own candidate below version 2; -4 too few
// authorised valid signatures; -5 own candidate refused by its metadata check, or too few
// authorised signatures before a restricted signer; -6 no block or shorter than its header.
int zyr_chain_tessal_block_verify(zyr_chain_cs_blocks_t *blocks, const zyr_chain_block_t *block,
                                  const zyr_hash_fast_t *block_hash, size_t block_size);
// The signer's key hash through the signer key cache (a signature carrying only the hash gives
// it); false when the signature names no key.
bool zyr_chain_tessal_signer_hash(zyr_chain_tessal_config_t *config, const zyr_sign_t *sign, zyr_hash_fast_t *out);
// Order of two serialized signatures in a final block: bytewise over the shorter length, then
// the shorter first. An empty element compares equal.
struct zyr_tessal_sign_bytes {
    const uint8_t *data;
    size_t size;
};
int zyr_chain_tessal_signs_sort(const zyr_tessal_sign_bytes &a, const zyr_tessal_sign_bytes &b);

// ---- rounds (the processing thread) ----
// A candidate of the round's store, keyed by its hash.
struct zyr_chain_tessal_store_item {
    zyr_hash_fast_t candidate_hash = {};
    zyr_hash_fast_t final_hash = {};              // blank until the final block is assembled
    std::vector<uint8_t> candidate;               // the block; the final block once assembled
    std::vector<std::vector<uint8_t>> signs;      // COMMIT_SIGN signature records
    uint16_t approve_count = 0, reject_count = 0, precommit_count = 0;
    bool rejected = false, approved = false, precommitted = false;
};
typedef zyr_chain_tessal_store_item zyr_chain_tessal_store_item_t;
zyr_chain_tessal_store_item_t *zyr_chain_tessal_store_find(zyr_chain_tessal_session_t *session,
                                                           const zyr_hash_fast_t *candidate_hash);
// The handler by message type that zyr_chain_cs_tessal_init installs.
zyr_chain_tessal_type_handler_t zyr_chain_tessal_default_type_handler();
void zyr_chain_tessal_round_new(zyr_chain_tessal_session_t *session);
// Seconds until START_SYNC goes out in a new round (started: the round was already under way).
uint32_t zyr_chain_tessal_start_sync_delay(const zyr_chain_tessal_session_t *session, bool started);
void zyr_chain_tessal_send_startsync(zyr_chain_tessal_session_t *session, const zyr_chain_addr_t *skip);
uint64_t zyr_chain_tessal_calc_round_id(zyr_chain_tessal_session_t *session);
void zyr_chain_tessal_attempt_new(zyr_chain_tessal_session_t *session);
// Changes the state with its entry action; now becomes ts_stage_entry.
void zyr_chain_tessal_state_change(zyr_chain_tessal_session_t *session, uint8_t state, uint64_t now);
// One tick of the state timer.
void zyr_chain_tessal_proc_state(zyr_chain_tessal_session_t *session, uint64_t now);
void zyr_chain_tessal_candidate_verify(zyr_chain_tessal_session_t *session, const uint8_t *block, size_t size,
                                       const zyr_hash_fast_t *candidate_hash);
void zyr_chain_tessal_candidate_precommit(zyr_chain_tessal_session_t *session, const uint8_t *message, size_t size);
void zyr_chain_tessal_validator_mark_online(zyr_chain_tessal_session_t *session, const zyr_chain_addr_t *addr);
// Registers the session's new-block notifier on its chain (once per session).
void zyr_chain_tessal_new_block_notifier_add(zyr_chain_tessal_session_t *session);
// The chain has a new block: a new round when its head is no longer the round's.
void zyr_chain_tessal_on_new_block(zyr_chain_tessal_session_t *session, uint64_t cell_id,
                                   const zyr_hash_fast_t *block_hash);
// The chain's datums handed over by the mempool processing go into the block being assembled.
size_t zyr_chain_tessal_add_datums(zyr_chain_t *chain, zyr_chain_datum_t **datums, size_t count);

// ---- directives ----
constexpr uint8_t ZYR_CHAIN_TESSAL_DIRECTIVE_KICK = 0x10;
constexpr uint8_t ZYR_CHAIN_TESSAL_DIRECTIVE_LIFT = 0x11;
// The 99-byte KICK or LIFT record naming the address.
std::vector<uint8_t> zyr_chain_tessal_directive_make(uint8_t type, const zyr_chain_addr_t *addr);
// The submitter's directive from its miss counts; true when one was sent.
bool zyr_chain_tessal_directive_step(zyr_chain_tessal_session_t *session);
// A received directive: voted on and the state set to VOTING, or ignored with a log line.
void zyr_chain_tessal_directive_process(zyr_chain_tessal_session_t *session, const uint8_t *directive, size_t size,
                                        const zyr_hash_fast_t *hash);
void zyr_chain_tessal_directive_apply(const std::vector<uint8_t> *directive, const zyr_hash_fast_t *hash);

// ---- fee and reward autocollection ----
struct zyr_chain_tessal_block_collect {
    uint256_t collecting_level = {};
    uint256_t minimum_fee = {};
    zyr_chain_t *chain = nullptr;
    zyr_enc_key_t *sign_key = nullptr;
    zyr_pkey_t *sign_pkey = nullptr;
    zyr_chain_addr_t *collect_addr = nullptr;
    uint64_t cell_id = 0;
};
typedef zyr_chain_tessal_block_collect zyr_chain_tessal_block_collect_t;
// The session's collect context; false (nothing noted) without a fee address.
bool zyr_chain_tessal_collect_context(zyr_chain_tessal_session_t *session, uint64_t cell_id,
                                      zyr_chain_tessal_block_collect_t *out);
// Notes the block's fees (kind 0 or 1) and reward (kind 0 or 2) for collection.
void zyr_chain_tessal_add_block_collect(const zyr_chain_block_cache_t *entry,
                                        const zyr_chain_tessal_block_collect_t *ctx, int kind);
// After a record was written to the group ("local.<net>.fees" or "local.<net>.rewards"): with
// ten records or more whose sum reaches the collecting level, the collect transaction, and the
// list is emptied.
void zyr_chain_tessal_collect_check(const zyr_chain_tessal_block_collect_t *ctx, const char *group);

// ---- a head this node lacks ----
// A peer's START_SYNC names a_head, a block this chain does not hold: the atoms after this
// chain's last are asked from that peer over channel 'C' (once a round per peer and head, and
// only when zyr_chain_tessal_fetch_peer_chosen), so that the block arrives and the next round
// starts on it. True when a request went out.
bool zyr_chain_tessal_fetch_missing_head(zyr_chain_tessal_session_t *session, uint64_t peer,
                                         const zyr_hash_fast_t *head);
// Whether this node would ask the peer for atoms for its own reasons: a validator of the round
// (its node address in the round's lists), a permanent node of the network or a node of its
// cluster.
bool zyr_chain_tessal_fetch_peer_chosen(const zyr_chain_tessal_session_t *session, uint64_t peer);
