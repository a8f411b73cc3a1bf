// The TESSAL consensus's own records and the steps its sources share: the consensus object and
// its configuration, the session with its round, validators, penalty and sync queue, the
// per-network session registry, message sending and intake, peer versions and the validator
// draw. Tests and the fuzz target reach the steps through this header; nothing else does.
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
    int created_rc = 0;                            // the creation step's result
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
    zyr_global_db_cluster *penalty_cluster = nullptr;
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
    bool startsync_pending = false;        // this round's START_SYNC goes out at round.ts_start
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

    // The last ask for atoms of a head this node lacks: the peer, the head, the round.
    uint64_t fetch_peer = 0;
    zyr_hash_fast_t fetch_head = {};
    uint64_t fetch_round = 0;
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

// ---- messages ----
void zyr_chain_tessal_message_send(zyr_chain_tessal_session_t *session, uint8_t type,
                                   const zyr_hash_fast_t *candidate_hash, const void *data, size_t data_size,
                                   const zyr_tessal_validators &validators);
void zyr_chain_tessal_message_send_single(zyr_chain_tessal_session_t *session,
                                          const zyr_chain_tessal_validator_t *validator, uint8_t type,
                                          uint16_t version, const zyr_hash_fast_t *candidate_hash, const void *data,
                                          size_t data_size);
// The duplicate key of a stored message: sender, candidate and kind of say.
std::string zyr_chain_tessal_say_key(const uint8_t *message, size_t message_size, const zyr_chain_addr_t *signing_addr);
// False when the message was not stored (a bound or memory).
bool zyr_chain_tessal_message_chain_add(zyr_chain_tessal_session_t *session, const uint8_t *message,
                                        size_t message_size, const zyr_hash_fast_t *message_hash,
                                        const zyr_chain_addr_t *signing_addr);
// The network's packet sender, replaceable by tests (NULL restores zyr_stream_ch_pkt_send_by_addr).
typedef int (*zyr_chain_tessal_pkt_send_t)(uint64_t node_addr, uint8_t ch_id, uint8_t type, const void *data,
                                           size_t size);
void zyr_chain_tessal_set_pkt_send(zyr_chain_tessal_pkt_send_t send);

// ---- intake ----
// After intake the message goes to the handler by type; the next part sets it (NULL: none).
typedef void (*zyr_chain_tessal_type_handler_t)(zyr_chain_tessal_session_t *session, const uint8_t *message,
                                                size_t message_size, const zyr_hash_fast_t *message_hash,
                                                const zyr_chain_addr_t *signing_addr, uint16_t previous_version);
void zyr_chain_tessal_set_type_handler(zyr_chain_tessal_type_handler_t handler);
void zyr_chain_tessal_session_packet_in(zyr_chain_tessal_session_t *session, const uint64_t *sender,
                                        uint8_t *message, size_t message_size);
bool zyr_chain_tessal_process_incoming_message(void *item);
void zyr_chain_tessal_sync_queue_add(zyr_chain_tessal_session_t *session, const uint8_t *message,
                                     size_t message_size);
// ---- intake byte bounds (processing thread, except the queue pair) ----
// Whether the sender is a validator for the bounds.
bool zyr_chain_tessal_bounds_is_validator(const zyr_chain_tessal_session_t *session, const zyr_chain_addr_t *addr);
// Room in the round's table for a message of the sender: true when it may be stored (other
// keys' messages may have been dropped for it); false, with the sender warned once, when not.
bool zyr_chain_tessal_bounds_round_room(zyr_chain_tessal_session_t *session, const zyr_chain_addr_t *addr,
                                        size_t size, bool validator);
// The same for a copy parked under key; records it when true.
bool zyr_chain_tessal_bounds_sync_park(zyr_chain_tessal_session_t *session, const std::string &key,
                                       const zyr_chain_addr_t *addr, size_t size);
// The same bytes once: a received copy whose hash is neither waiting in the processing
// thread's queue nor parked in the sync queue is recorded as waiting (true); another copy is
// refused (false). Released when the copy has been processed. Any thread.
bool zyr_chain_tessal_intake_hash_take(zyr_chain_tessal_session_t *session, const zyr_hash_fast_t *hash);
void zyr_chain_tessal_intake_hash_release(zyr_chain_tessal_session_t *session, const zyr_hash_fast_t *hash);
// A copy parked in the sync queue (false when the same bytes are parked already); all of them
// when the sync queue is emptied.
bool zyr_chain_tessal_sync_hash_add(zyr_chain_tessal_session_t *session, const zyr_hash_fast_t *hash);
void zyr_chain_tessal_sync_hashes_clear(zyr_chain_tessal_session_t *session);
// Whether the node at that address signs for a validator: a delegated key of the network names
// it (or, in PoA mode, a PoA validator's record). Any thread.
bool zyr_chain_tessal_bounds_validator_node(const zyr_chain_tessal_session_t *session, uint64_t node_addr,
                                            size_t *validators_out = nullptr);
// A copy from node `sender` for the processing thread: true when it may be queued (counted in
// the sender's share; *validator_node says which kind of share, the release needs it); loopback
// copies always may, uncounted. A sender that meets its bound is warned about once (again after its share
// has drained). The release subtracts the copy once the thread has taken it in. Any thread.
bool zyr_chain_tessal_bounds_queue_take(zyr_chain_tessal_session_t *session, uint64_t sender, bool loopback,
                                        size_t size, bool *validator_node);
void zyr_chain_tessal_bounds_queue_release(zyr_chain_tessal_session_t *session, uint64_t sender, size_t size,
                                           bool validator_node);
// The intake's door, before a received message is queued (its signature is not checked yet):
// true when the key its signature record names is a validator's (a PoA validator's, or
// delegated in the stake registry, active or not). Any thread.
bool zyr_chain_tessal_bounds_door(const zyr_chain_tessal_session_t *session, const uint8_t *message, size_t size,
                                  zyr_chain_addr_t *key_out);
// Channel 'E': checks a received packet and queues it to its session; true when queued.
bool zyr_chain_tessal_packet_deliver(uint64_t sender, uint8_t type, const void *data, size_t size);

// ---- peer versions ----
// 0 when the cache has no entry for the address (all 77 bytes).
uint16_t zyr_chain_tessal_peer_version_get(const zyr_chain_tessal_session_t *session,
                                           const zyr_chain_addr_t *signing_addr);
void zyr_chain_tessal_peer_version_set(zyr_chain_tessal_session_t *session, const zyr_chain_addr_t *signing_addr,
                                       uint16_t version);
uint16_t zyr_chain_tessal_peer_version_resolve(zyr_chain_tessal_session_t *session,
                                               const zyr_chain_tessal_validator_t *validator, uint16_t fallback);
void zyr_chain_tessal_peer_versions_cleanup(zyr_chain_tessal_session_t *session,
                                            const zyr_tessal_validators &validators);

// ---- validators ----
// Flat copies of the network's stake items in the registry's order (only active ones when asked).
std::vector<zyr_chain_net_srv_stake_item_t> zyr_chain_tessal_stake_items(uint64_t net_id, bool only_active);
// The round's validators drawn by weight (a copy of the PoA list in PoA mode); empty on failure.
// out_excluded, when given, receives the excluded-validators list of the active-only listing.
zyr_tessal_validators zyr_chain_tessal_get_validators_list(zyr_chain_tessal_t *tessal, const zyr_hash_fast_t *seed,
                                                           uint64_t skip, const uint16_t *excluded,
                                                           uint16_t excluded_count,
                                                           std::vector<uint16_t> *out_excluded = nullptr);
zyr_chain_tessal_validator_t zyr_chain_tessal_validator_form(const zyr_chain_net_srv_stake_item_t *item);
void zyr_chain_tessal_db_calc_sync_hash(zyr_chain_tessal_session_t *session);
// The public key of a signature that carries only its key's hash, from the network's stake
// registry (borrowed from it); NULL for a signature with its whole key or an unknown hash.
zyr_pkey_t *zyr_chain_tessal_get_pkey(const zyr_sign_t *sign, uint64_t net_id);
// The canonical penalty payload: version 1, network and chain ids, then the distinct keys in
// byte order, each with a zero byte; empty when memory runs out.
std::vector<uint8_t> zyr_chain_tessal_penalty_payload(uint64_t net_id, uint64_t chain_id, std::vector<std::string> keys);
// "tessal.<net>.penalty".
std::string zyr_chain_tessal_penalty_group(const zyr_chain_t *chain);

// ---- block verification ----
// The blocks layer's check of a block before it is added: 0 accepted; -1 fewer distinct
// signatures than the minimum; -2 none; -3 own candidate below version 2; -4 too few
// authorised valid signatures; -5 own candidate refused by its metadata check, or too few
// authorised signatures before a restricted signer; -6 no block or shorter than its header.
int zyr_chain_tessal_block_verify(zyr_chain_cs_blocks_t *blocks, const zyr_chain_block_t *block,
                                  const zyr_hash_fast_t *block_hash, size_t block_size);
// Whether the signer may sign (submitter false) or submit the block, by the validator list its
// metadata reproduces.
bool zyr_chain_tessal_check_signing_rights(zyr_chain_tessal_t *tessal, const zyr_chain_block_t *block,
                                           size_t block_size, const zyr_chain_addr_t *signer, bool submitter);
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
// Penalty keys in byte order.
int zyr_chain_tessal_penalty_key_compare(const std::string &a, const std::string &b);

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
