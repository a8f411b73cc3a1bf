// The TESSAL consensus's own records: the consensus object and its configuration, the session
// with its round, validators, penalty and sync queue, the per-network session registry, the
// callbacks guarded by the in-flight counter and the round's records. Tests and the fuzz target
// reach them through this header; nothing outside the consensus does.
//
// Threads: a session's fields and tables belong to its processing thread, except `stopping` and
// `callbacks_in_flight` (atomics) and `timer_running` (atomic, changed under the registry's read
// lock by the public timer calls). The registry's list changes under its write lock.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_block_cache.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/io/zyr_events.h"

#define ZYR_TESSAL_LOG_TAG "zyr_chain_cs_tessal"

struct zyr_chain_net;
struct zyr_global_db_cluster;

enum {
    ZYR_CHAIN_TESSAL_STATE_START_SYNC = 0,
    ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE = 1,
    ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS = 2,
    ZYR_CHAIN_TESSAL_STATE_COLLECT_PRECOMMITS = 3,
    ZYR_CHAIN_TESSAL_STATE_VOTING = 4,
    ZYR_CHAIN_TESSAL_STATE_PREVIOUS = 5,
};

constexpr uint16_t c_tessal_kick_threshold = 3;   // misses in a row before a KICK vote
constexpr uint64_t c_tessal_timer_period_ms = 1000;
constexpr size_t c_tessal_round_messages_max = 16384;  // accepted messages one round keeps
constexpr size_t c_tessal_sync_queue_max = 4096;       // parked START_SYNC copies of a session
constexpr size_t c_tessal_peer_versions_max = 4096;    // peers whose version is remembered
constexpr uint64_t c_tessal_draws_max = 1ull << 24;    // discarded draws one choice may take
constexpr size_t c_tessal_signer_keys_max = 4096;      // public keys the signer key cache keeps
constexpr uint64_t c_tessal_sync_attempt_max = 65536;  // highest SYNC_ATTEMPT a block may carry

// Byte bounds of what the intake keeps for peers. A sender counts as a validator when its key is
// in the stake service's list (or the PoA list); every other key gets a small share, and all of
// them together one small pool, since keys cost nothing to make. When the whole bound is used, a
// validator's message makes room by dropping other keys' messages, oldest first (in the sync
// queue then the oldest of any sender); otherwise the new message is dropped. Each sender that
// meets a bound is warned about once. With every bound full a session holds at most
// c_tessal_round_bytes.total + c_tessal_sync_bytes.total + c_tessal_queued_bytes_max bytes of
// peer messages (224 MiB).
struct zyr_tessal_byte_limits {
    size_t total;            // everything the table keeps
    size_t validator_share;  // one validator's key
    size_t other_share;      // one other key
    size_t others_total;     // all other keys together
};
constexpr size_t c_tessal_mib = 1024 * 1024;
constexpr zyr_tessal_byte_limits c_tessal_round_bytes = {128 * c_tessal_mib, 32 * c_tessal_mib, 2 * c_tessal_mib,
                                                         8 * c_tessal_mib};
constexpr zyr_tessal_byte_limits c_tessal_sync_bytes = {32 * c_tessal_mib, 8 * c_tessal_mib, 2 * c_tessal_mib,
                                                        4 * c_tessal_mib};
// Peer copies queued for the processing thread and not yet taken in, shared out by the node
// that sent them (its stream's address, not a key a message names before its signature is
// checked): each node a delegated key names (or a PoA validator's) has a share of its own, the
// whole less the other nodes' pool split between them and at least c_tessal_queue_share_min;
// every other node at most c_tessal_queue_other_share of the c_tessal_queue_others_total they
// share. Loopback copies are neither counted nor dropped (this node's own sends bound them;
// counted, they took the peers' room). The other nodes' copies
// are queued behind the validators' (a lower priority), so their checks never delay a round.
constexpr size_t c_tessal_queued_bytes_max = 64 * c_tessal_mib;
constexpr size_t c_tessal_queue_others_total = 8 * c_tessal_mib;
constexpr size_t c_tessal_queue_other_share = 4 * c_tessal_mib + 64 * 1024;  // one largest message
constexpr size_t c_tessal_queue_share_min = 8 * c_tessal_mib;
// The queue's limits with that many validator nodes.
zyr_tessal_byte_limits zyr_chain_tessal_queue_limits(size_t validators);
constexpr size_t c_tessal_door_warned_max = 4096;  // nodes told about once at the intake's door
constexpr size_t c_tessal_bound_warned_max = 4096;  // senders remembered as warned

// What one table holds, in bytes, per sender (key: the 77-byte signing address).
struct zyr_tessal_byte_bounds {
    size_t total = 0, others = 0;
    std::unordered_map<std::string, size_t> per_sender;
    enum verdict { fits, sender_share, others_pool, whole };
    verdict check(const std::string &sender, size_t size, bool validator, const zyr_tessal_byte_limits &l) const;
    void add(const std::string &sender, size_t size, bool validator);
    void sub(const std::string &sender, size_t size, bool validator);
    void clear()
    {
        total = others = 0;
        per_sender.clear();
    }
};

// One parked START_SYNC copy, in arrival order over the whole sync queue.
struct zyr_tessal_parked_rec {
    std::string key;     // its sync-queue item
    std::string sender;  // 77-byte signing address
    size_t size;
    bool validator;
};

struct zyr_chain_tessal_validator {
    uint64_t node_addr = 0;
    zyr_chain_addr_t signing_addr = {};
    uint256_t weight = {};
    bool is_synced = false;
    bool is_chosen = false;
};
typedef zyr_chain_tessal_validator zyr_chain_tessal_validator_t;
using zyr_tessal_validators = std::vector<zyr_chain_tessal_validator_t>;

struct zyr_chain_tessal_message_item {
    zyr_hash_fast_t message_hash;
    std::vector<uint8_t> message;
    zyr_chain_addr_t signing_addr;
    bool unprocessed = false;
    bool from_validator = false;  // how the byte bounds counted it
};
typedef zyr_chain_tessal_message_item zyr_chain_tessal_message_item_t;

struct zyr_chain_tessal_penalty_item {
    zyr_chain_addr_t signing_addr;
    uint16_t miss_count = 0;
};
typedef zyr_chain_tessal_penalty_item zyr_chain_tessal_penalty_item_t;

struct zyr_chain_tessal_sync_item {
    zyr_hash_fast_t last_block_hash;
    std::vector<std::vector<uint8_t>> messages;  // in arrival order
};
typedef zyr_chain_tessal_sync_item zyr_chain_tessal_sync_item_t;

struct zyr_chain_tessal_peer_version {
    zyr_chain_addr_t signing_addr;
    uint16_t version;
};
typedef zyr_chain_tessal_peer_version zyr_chain_tessal_peer_version_t;

inline const char *zyr_tessal_net_name(const zyr_chain_t *c) { return c && c->net_name ? c->net_name : ""; }
inline const char *zyr_tessal_chain_name(const zyr_chain_t *c) { return c && c->name ? c->name : ""; }

// Hash-table keys over raw bytes.
struct zyr_tessal_bytes_hash {
    size_t operator()(const std::string &k) const noexcept { return std::hash<std::string>()(k); }
};
inline std::string zyr_tessal_key(const void *p, size_t n) { return std::string((const char *)p, n); }

// The round's accepted messages, in arrival order, with an index by message hash and one by
// (sender, candidate, kind) for the duplicate checks.
struct zyr_tessal_messages {
    std::vector<zyr_chain_tessal_message_item_t> items;
    std::unordered_set<std::string> by_hash;
    std::unordered_set<std::string> by_say;
    zyr_tessal_byte_bounds bytes;
    void clear()
    {
        items.clear();
        by_hash.clear();
        by_say.clear();
        bytes.clear();
    }
};

struct zyr_chain_tessal_round {
    uint64_t id = 0;
    uint64_t sync_attempt = 0;
    uint64_t ts_start = 0;
    uint64_t ts_prev_start = 0;
    zyr_hash_fast_t last_block_hash = {};
    zyr_hash_fast_t directive_hash = {};
    zyr_hash_fast_t attempt_candidate_hash = {};
    zyr_chain_addr_t attempt_submit_validator = {};
    zyr_tessal_validators all_validators;
    std::unordered_map<std::string, std::shared_ptr<void>> store;  // candidate records (the round code's)
    zyr_tessal_messages messages;
    std::shared_ptr<void> directive;                // directive record (the round code's)
    std::vector<uint16_t> excluded_list;            // [0] the count, then the indices
    zyr_tessal_validators validators;
    uint16_t votes_for_count = 0;
    uint16_t votes_against_count = 0;
    uint16_t validators_synced_count = 0;
    uint16_t validators_online_count = 0;
    bool directive_applied = false;
    bool sync_sent = false;
    uint8_t attempt_num = 0;
};
typedef zyr_chain_tessal_round zyr_chain_tessal_round_t;

// Signer key cache: public keys seen in block signatures with their hashes, most used first.
// One lock covers every lookup with its update; when full, the least used entry makes room.
struct zyr_tessal_signer_key {
    uint64_t use_count = 0;
    zyr_hash_fast_t pkey_hash = {};
    std::vector<uint8_t> pkey;
};
struct zyr_tessal_signer_key_cache {
    std::mutex lock;
    std::vector<zyr_tessal_signer_key> entries;  // descending use count
    size_t cap = c_tessal_signer_keys_max;
    uint64_t keys_hashed = 0;                    // misses since the cache was made
};

// Answers true when the block's custom metadata is acceptable.
typedef bool (*zyr_chain_tessal_metadata_check_t)(const zyr_chain_block_t *block, size_t block_size);

struct zyr_chain_tessal_config {
    zyr_enc_key_t *sign_key = nullptr;  // borrowed from the certificate registry
    zyr_hash_fast_t my_last_candidate_hash = {};
    bool poa_mode = false;
    uint16_t start_validators_min = 0;
    std::atomic<bool> debug{false};
    bool trace = false;
    bool emergency_mode = false;
    std::vector<zyr_chain_addr_t> emergency_validators;
    uint16_t new_round_delay = ZYR_CHAIN_TESSAL_DEFAULT_NEW_ROUND_DELAY;
    uint16_t round_start_sync_timeout = ZYR_CHAIN_TESSAL_DEFAULT_START_SYNC_TIMEOUT;
    uint16_t round_attempts_max = ZYR_CHAIN_TESSAL_DEFAULT_ATTEMPTS_MAX;
    uint16_t round_attempt_timeout = ZYR_CHAIN_TESSAL_DEFAULT_ATTEMPT_TIMEOUT;
    uint16_t empty_block_counter = 0;
    std::atomic<uint16_t> empty_block_every_times{0};
    zyr_tessal_validators poa_validators;
    zyr_chain_addr_t *fee_addr = nullptr;  // owned
    uint256_t minimum_fee = {};
    uint256_t collecting_level = {};
    zyr_pkey_t *sign_pkey = nullptr;  // owned
    uint16_t min_validators_count = 0;
    bool check_signs_structure = false;
    zyr_tessal_signer_key_cache signer_key_cache;  // filled by block verification
};
typedef zyr_chain_tessal_config zyr_chain_tessal_config_t;

struct zyr_chain_tessal_session;

struct zyr_chain_tessal {
    zyr_chain_t *chain = nullptr;
    zyr_chain_tessal_session *session = nullptr;  // owned; NULL until the creation step
    std::atomic<int> created_rc{0};                // the creation step's result
    // The creation step waits for what the network may still come to hold (the signing key's
    // delegation, its stake order): the session's timer tries it again while its network wants
    // links, and the rounds start once it succeeds.
    std::atomic<bool> created_waiting{false};
    uint64_t ts_last_directive = 0, ts_last_submit = 0, ts_last_block_accepted = 0;
    void *custom_metadata_source = nullptr;
    zyr_chain_tessal_metadata_check_t custom_metadata_check = nullptr;
    zyr_chain_tessal_config_t config;
};
typedef zyr_chain_tessal zyr_chain_tessal_t;

struct zyr_chain_tessal_session {
    zyr_proc_thread_t *proc_thread = nullptr;
    void *processing_candidate = nullptr;
    zyr_chain_t *chain = nullptr;
    zyr_chain_tessal_t *tessal = nullptr;
    uint64_t ts_round_sync_start = 0;
    uint64_t ts_stage_entry = 0;
    std::unordered_map<std::string, zyr_chain_tessal_sync_item_t> sync_queue;  // key: last block hash
    size_t sync_queue_messages = 0;  // copies parked in sync_queue (taking an item subtracts its own)
    std::unordered_map<std::string, zyr_chain_tessal_penalty_item_t> penalty;  // key: the 77 bytes
    // Made by the first creation try that passes the validator checks; the stake service's
    // thread reads it.
    std::atomic<zyr_global_db_cluster *> penalty_cluster{nullptr};
    zyr_chain_tessal_session *prev = nullptr, *next = nullptr;
    zyr_chain_tessal_round_t round;
    uint32_t attempt_timeout_factor = 0;
    uint64_t my_node_addr = 0;  // written atomically: the channel's delivery reads it on its thread
    uint8_t state = ZYR_CHAIN_TESSAL_STATE_START_SYNC;
    uint8_t old_state = ZYR_CHAIN_TESSAL_STATE_START_SYNC;
    std::atomic<bool> timer_running{false};
    bool round_fast_forward = false;
    // The START_SYNC fast-forward, bounded so that one key cannot restart every round at will.
    // Since the last round this node set up itself (on a new block or a time-out): the
    // validators (key: public-key hash) that led its round forward, each of which may do so once
    // in that span, and the latest sync attempt each validator announced ahead of this node's;
    // a round is led forward only when, with this node, enough of them for the minimum stand
    // ahead of it. Both are cleared by every such set-up; their keys are delegated ones, which the
    // START_SYNC intake checks first.
    std::unordered_set<std::string> fast_forward_by;
    std::unordered_map<std::string, uint64_t> sync_ahead;
    // The validators (key: public-key hash) sent this round's attempt because their START_SYNC
    // was behind it, once each a round; cleared by every round's set-up.
    std::unordered_set<std::string> told_behind;
    // When each listed validator (key: its key hash) last sent this node a START_SYNC, in
    // seconds of the clock: a round draws from the validators heard lately (and this node).
    std::unordered_map<std::string, uint64_t> heard;
    bool sync_failed = false;
    bool new_round_enqueued = false;
    bool sync_hash_ready = false;
    std::atomic<bool> stopping{false};
    std::atomic<int32_t> callbacks_in_flight{0};
    zyr_chain_tessal_session **notifier_arg = nullptr;  // the one-pointer holder
    uint8_t db_hash[16] = {};
    uint8_t db_hash_legacy[16] = {};
    std::vector<zyr_chain_tessal_peer_version_t> peer_versions;  // insertion order
    std::unordered_map<std::string, size_t> peer_index;          // key: the 77 bytes
    zyr_chain_addr_t my_signing_addr = {};
    std::atomic<bool> timer_armed{false};  // a state-timer tick is scheduled
    bool block_notifier_added = false;     // the chain's new-block notifier holds this session
    bool startsync_pending = false;        // this round's START_SYNC goes out at round.ts_start
    // The validators (signing addresses) this round's START_SYNC found no link to: the state tick
    // sends it again as their links come up. Cleared by every round's set-up, and once the round is
    // led forward (its attempt then no longer any round's of this node).
    std::vector<zyr_chain_addr_t> sync_unreached;
    // The session's first START_SYNC (a node just started, or back from a restart) starts its
    // time-out only once it reached enough validators for the minimum, so that links still
    // coming up do not send this node into its own back-off.
    bool links_awaited = true;
    // Byte bounds of the sync queue (reset whenever the queue is found empty) and of the copies
    // queued for the processing thread.
    zyr_tessal_byte_bounds sync_bytes;
    std::deque<zyr_tessal_parked_rec> sync_order;
    std::unordered_set<std::string> bound_warned;  // senders warned about a byte bound
    // The processing thread's queue by sending node (key: its 8-byte address), and the nodes
    // warned about a share or about keys that are no validator's: the channel's threads and the
    // processing thread, under queue_lock.
    std::mutex queue_lock;
    zyr_tessal_byte_bounds queued;
    std::unordered_set<uint64_t> queue_warned, door_warned;
    // The hashes (key: the message's fast hash) of the received copies waiting in the processing
    // thread's queue and of those parked in the sync queue: the same bytes again are dropped at
    // the door while one copy waits. Bounded by those queues' own bounds; under queue_lock.
    std::unordered_set<std::string> intake_hashes, sync_hashes;

    // The last ask for atoms of a head this node lacks: the peer, the head, the round; this
    // node's own head when it asked, and how many asks in a row found it unchanged (each such
    // ask starts further back, see zyr_chain_tessal_fetch_missing_head).
    uint64_t fetch_peer = 0;
    zyr_hash_fast_t fetch_head = {};
    uint64_t fetch_round = 0;
    zyr_hash_fast_t fetch_from = {};
    uint32_t fetch_unchanged = 0;
};
typedef zyr_chain_tessal_session zyr_chain_tessal_session_t;

// What a message copy from a peer or a loopback carries to the processing thread.
struct zyr_chain_tessal_queued_message {
    uint64_t sender;
    zyr_chain_tessal_session_t *session;
    bool received;         // from the channel: its arrival is logged on the processing thread
    bool validator_node;   // counted in a validator node's share of the queue
    bool hashed;           // its hash is in the session's intake_hashes
    zyr_hash_fast_t hash;  // of the bytes as they came
    uint64_t message_size;
    uint8_t message[];
};
typedef zyr_chain_tessal_queued_message zyr_chain_tessal_queued_message_t;

// ---- the network's session registry ----
struct zyr_chain_tessal_registry {
    std::shared_mutex lock;
    zyr_chain_tessal_session_t *head = nullptr, *tail = nullptr;
};

// Whether the chain's consensus type is "tessal" (false for NULL).
bool zyr_chain_tessal_type_is(zyr_chain_t *chain);
// The consensus object of a "tessal" chain (borrowed), or NULL.
zyr_chain_tessal_t *zyr_chain_tessal_of(zyr_chain_t *chain);
// Calls fn with the network's first session under the registry's read lock; false (fn not
// called) when the network has none.
template <class F> bool zyr_chain_tessal_with_first_session(uint64_t net_id, F &&fn);
// Ends the chain's session: stops new callbacks, waits (bounded) for the queued ones, unlinks it
// and frees it with its tables. Nothing when the chain has none.
void zyr_chain_tessal_session_delete(zyr_chain_tessal_t *tessal);
// Makes, links and registers an empty session for the chain (creation steps 3 to 5); NULL on
// failure with the result code in *rc.
zyr_chain_tessal_session_t *zyr_chain_tessal_session_new(zyr_chain_tessal_t *tessal, int *rc);
// The creation step once more for a session whose creation waits (created_waiting), on its
// processing thread (the state timer's tick runs it): its result goes to created_rc; the
// waiting ends with a result nothing mends, and a success schedules the first round.
void zyr_chain_tessal_created_again(zyr_chain_tessal_session_t *session);
// A validator's session (stake delegations) whose signing key is no longer delegated (a decree
// revoked it): its rounds stop, said once, and its creation waits again for a delegation, so
// that a later decree approving the key starts them again. True when the rounds stopped here.
// Processing thread (the state timer's tick).
bool zyr_chain_tessal_revoked_check(zyr_chain_tessal_session_t *session);

// ---- the state timer ----
// Starts the session's one-second timer unless a tick is already armed; false when it cannot
// start (the session stops or has no processing thread).
bool zyr_chain_tessal_timer_start(zyr_chain_tessal_session_t *session);
// Parts the session from its timer before the session is freed: waits for a tick in progress,
// then (bounded) for a tick still scheduled to run and end.
void zyr_chain_tessal_timer_detach(zyr_chain_tessal_session_t *session);

// ---- callbacks guarded by the in-flight counter ----
// Takes one in-flight slot unless the session stops: true when taken.
bool zyr_chain_tessal_callback_acquire(zyr_chain_tessal_session_t *session);
void zyr_chain_tessal_callback_release(zyr_chain_tessal_session_t *session);
// The log level admits debug lines and the session traces.
bool zyr_chain_tessal_trace(const zyr_chain_tessal_session_t *session);
bool zyr_chain_tessal_debug(const zyr_chain_tessal_session_t *session);

// ---- records ----
void zyr_chain_tessal_round_clear(zyr_chain_tessal_session_t *session);
// Validator record against an address: 0 when the key hashes are equal (the synced form also
// needs is_synced: 1 otherwise); -1 for empty arguments.
int zyr_chain_tessal_addr_compare(const zyr_chain_tessal_validator_t *validator, const zyr_chain_addr_t *addr);
int zyr_chain_tessal_addr_compare_synced(const zyr_chain_tessal_validator_t *validator, const zyr_chain_addr_t *addr);
// Adds one miss (capped at the kick threshold); the count now.
uint16_t zyr_chain_tessal_penalty_miss(zyr_chain_tessal_session_t *session, const zyr_chain_addr_t *addr);
// Queues the set-up of a new round unless one is already queued (new_round_enqueued); true when
// queued.
bool zyr_chain_tessal_new_round_schedule(zyr_chain_tessal_session_t *session);

// ---- template body ----
// Held shared while a registry found through its network is used, exclusively while one is
// made or freed or a session joins or leaves it.
std::shared_mutex &zyr_chain_tessal_registries_lock();
// The network's registry, or NULL; the caller holds zyr_chain_tessal_registries_lock().
zyr_chain_tessal_registry *zyr_chain_tessal_registry_of(uint64_t net_id);
template <class F> bool zyr_chain_tessal_with_first_session(uint64_t net_id, F &&fn)
{
    std::shared_lock g(zyr_chain_tessal_registries_lock());
    zyr_chain_tessal_registry *r = zyr_chain_tessal_registry_of(net_id);
    if (!r)
        return false;
    std::shared_lock l(r->lock);
    if (!r->head)
        return false;
    fn(r->head);
    return true;
}

