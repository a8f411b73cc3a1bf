// What the network's own modules share about a network loaded from configuration: the private
// record behind net->_loaded, and the hooks between loading, states and synchronisation.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_lasting.h"

struct zyr_cluster;
struct zyr_global_db_cluster;

struct zyr_chain_net_host {
    std::string host;
    uint16_t port = 0;
};

// Argument of the synchronisation notifiers: made per session, closed when the session ends.
struct zyr_chain_net_sync_arg {
    std::atomic<zyr_chain_net_t *> net{nullptr};
    uint64_t session = 0;
    std::atomic<int> inflight{0};
    std::atomic<bool> closed{false};
};

// The network's synchronisation block. Counters, the session number, the rewind flag and the
// chain states are atomics; the request fields, link and current chain change under `lock`.
struct zyr_chain_net_sync {
    std::mutex lock;
    std::atomic<uint64_t> last_activity{0}, last_packet{0}, last_progress{0};  // seconds
    std::atomic<uint64_t> link_addr{0};
    std::atomic<zyr_chain_t *> chain{nullptr};
    std::atomic<uint64_t> cell_id{0};
    zyr_hash_fast_t req_hash = {};
    uint64_t req_num = 0;
    std::atomic<uint32_t> miss_count{0};
    std::atomic<uint8_t> rewind_active{0};
    std::atomic<bool> active{true};
    std::atomic<uint8_t> pending_ledger_load_end{0}, pending_wallet_cache_load{0};
    uint8_t send_retries = 0;
    std::atomic<uint64_t> session{0};
    zyr_chain_net_sync_arg *in_arg = nullptr, *out_arg = nullptr;
    uint64_t stream_addr = 0;  // the stream the notifiers are on
    std::atomic<uint64_t> send_failures{0}, stale_packets{0}, malformed_packets{0};
    bool strict_ids = false;
    // Per chain (in chain order): 0 idle, 1 in process, 2 error, -1 synced; and the atom count
    // the network reported for it.
    std::unique_ptr<std::atomic<int>[]> chain_state;
    // per chain, in chain order: the creation time of its newest block so far (its time)
    std::unique_ptr<std::atomic<uint64_t>[]> chain_time;
    std::unique_ptr<std::atomic<uint64_t>[]> network_atom_count;
    size_t chains_count = 0;
    // The driver's own (its periodic step; tried_links also under `lock`): links given up on in
    // this round of the session, when the current link last made progress (a chain's atom count
    // rose or a chain was synchronised) and the current chain's count then.
    std::vector<uint64_t> tried_links;
    uint64_t progress_time = 0, progress_atoms = 0;
    // The pace of the current link (the driver's own): at pace_time the current chain
    // (pace_chain) held pace_atoms (pace_time 0: a period begins at the next step); and the atoms
    // each link of this session delivered that a chain took, per "sync_timeout" in thousandths,
    // over its last full period (by node address).
    uint64_t pace_time = 0, pace_atoms = 0;
    // Since the last request sent: the current link's summary came.
    std::atomic<bool> summary_seen{false};
    zyr_chain_t *pace_chain = nullptr;
    std::vector<std::pair<uint64_t, uint64_t>> link_pace;
    // What the current chain had taken (its own atoms and its fork branches' blocks) at
    // pace_time: a branch that grows towards a switch is progress too.
    uint64_t pace_taken = 0;
    // Passes of an ONLINE network (the driver's own): a pass under way (follow_on), links
    // given up on in it (follow_moves), when the next one is due (follow_next, seconds), what the
    // chains had taken when it began (follow_taken), the permanent nodes linked at the last step
    // (follow_seen), the link the pass asks first (follow_prefer), and a peer that showed a
    // head this node lacks (follow_ask, any thread).
    bool follow_on = false;
    size_t follow_moves = 0;
    uint64_t follow_next = 0, follow_taken = 0, follow_prefer = 0;
    std::vector<uint64_t> follow_seen;
    std::atomic<uint64_t> follow_ask{0};
};

struct zyr_chain_net_loaded {
    zyr_chain_net_t net = {};  // first: a record pointer is a network pointer
    std::string name, ticker, prefix;
    std::vector<zyr_chain_t *> chains;
    std::vector<zyr_chain_net_host> permanent_hosts, seed_hosts;
    // The shared-database clusters behind net.mempool_clusters, net.validators_cluster and
    // net.nodes_cluster, the node list's and the node states', and the one for the network's
    // other groups, which stay on this node.
    std::vector<struct zyr_global_db_cluster *> mempool_clusters;
    // The node list and the node states, replicated over the network's links.
    struct zyr_global_db_cluster *node_list_cluster = nullptr, *node_states_cluster = nullptr;
    struct zyr_global_db_cluster *db_cluster = nullptr;
    struct zyr_cluster *links_cluster = nullptr;  // kept by the link manager for the network id
    bool links_cluster_owned = false;             // no link manager took it
    zyr_chain_net_sync sync;
    bool policy_added = false;
    // Network flags: ZYR_CHAIN_NET_FLAG_SYNC_FROM_ZERO, set by the "net" command's "-mode all".
    std::atomic<uint32_t> net_flags{0};
    // The PoA keys the network's chains name (net.poa_keys points into it); owned.
    std::vector<zyr_pkey_t *> poa_keys;
    // The link request could not be made (no usable seed host): told when it begins, then in a
    // counted line a minute, and once a link is up again.
    zyr_lasting link_request_failing;
};

// A blocks chain of the network answers its spent-output and taken-reward questions from the
// network's ledger (a chain made alone keeps its "no network" answers).
void zyr_chain_net_chain_attach_ledger(zyr_chain_net_t *net, zyr_chain_t *chain);
void zyr_chain_net_chain_detach_ledger(zyr_chain_t *chain);
// Keeps the driver's periodic step off the networks while one is deleted.
void zyr_chain_net_sync_lock(void);
void zyr_chain_net_sync_unlock(void);
// Ends the network's synchronisation (notifiers, timer) before it is deleted; safe when none runs.
void zyr_chain_net_sync_detach(zyr_chain_net_t *net);

// "-mode all" of the "net" command: synchronise from zero. No synchronisation step reads it
// yet: the driver always asks from the last atom a chain holds.
#define ZYR_CHAIN_NET_FLAG_SYNC_FROM_ZERO 0x100u

// The network flags of a loaded network (0 for a registered one).
inline uint32_t zyr_chain_net_get_flags(const zyr_chain_net_t *net)
{
    return net && net->_loaded ? ((const zyr_chain_net_loaded *)net->_loaded)->net_flags.load() : 0;
}

// The sync block of a loaded network, or NULL.
inline zyr_chain_net_sync *zyr_chain_net_sync_of(const zyr_chain_net_t *net)
{
    return net && net->_loaded ? &((zyr_chain_net_loaded *)net->_loaded)->sync : nullptr;
}
// Index of the chain in the network, or -1.
inline long zyr_chain_net_chain_index(const zyr_chain_net_t *net, const zyr_chain_t *chain)
{
    for (size_t i = 0; net && chain && i < net->chains_count; i++)
        if (net->chains[i] == chain)
            return (long)i;
    return -1;
}

// ---- states and control events ----
// One pass of the state machine; true when it asks for another.
bool zyr_chain_net_states_proc(zyr_chain_net_t *net);
// Queues a control event (kind 0 link up, 1 link lost with the links left, 2 connecting, 3 new
// synchronisation session); runs it on a processing thread.
void zyr_chain_net_control_event_emit(zyr_chain_net_t *net, uint32_t kind, int32_t value);
// Runs a control event at once on the caller's thread.
void zyr_chain_net_control_event_run(uint64_t net_id, uint32_t kind, int32_t value);
// Queues the heavy operations (ledger load end, wallet cache load) of the network to a
// processing thread; false when it could not be queued.
bool zyr_chain_net_heavy_ops_queue(zyr_chain_net_t *net, bool ledger_load_end, bool wallet_cache_load);
// Waits (at most timeout_ms) until no queued pass, control event or heavy operation holds a
// network; the network's end calls it once the network can no longer be found. True when none does.
bool zyr_chain_net_states_work_wait(int timeout_ms);
// Observer of every heavy operation that runs (tests); NULL: none.
extern void (*zyr_chain_net_heavy_ops_observer)(uint64_t net_id, bool ledger_load_end, bool wallet_cache_load);
// Adds the network's status keys (those of "NetInfo") to the object.
void zyr_chain_net_status_add_keys(struct json_object *o, zyr_chain_net_t *net, int version);
// Builds the "NetInfo" status notification text of the network for the reply-format version.
std::string zyr_chain_net_status_json(zyr_chain_net_t *net, int version);

// ---- synchronisation driver ----
// One step of the driver (the periodic timer calls it): picks the link and chain, sends the
// next request, moves SYNC_CHAINS to ONLINE when every chain is synchronised.
void zyr_chain_net_sync_step(zyr_chain_net_t *net);
// Sends one CHAIN_REQ on the current link, with the retry counting (tests call it directly).
void zyr_chain_net_sync_send_request(zyr_chain_net_t *net, zyr_chain_t *chain, uint64_t cell_id,
                                     const zyr_hash_fast_t *hash_from, uint64_t num_from, const char *purpose);
// Starts the driver's periodic step over every loaded network (once per process).
void zyr_chain_net_sync_timer_start(void);
// Ends the periodic step (at its next tick); a later start makes a new timer.
void zyr_chain_net_sync_timer_stop(void);
// The IN notifier's work for a packet of channel 'C' from node a_from, for the session the
// notifier was made for (tests call it directly).
void zyr_chain_net_sync_in_packet(zyr_chain_net_t *net, uint64_t session, uint64_t from, struct zyr_stream_ch *ch,
                                  uint8_t type, const void *data, size_t size);

// ---- what channel 'C' tells the network (through the hooks zyr_chain_net_register installs) ----
// An atom was added to the chain from another node: its datums go to the network's ledger.
void zyr_chain_net_atom_added(zyr_chain_t *chain, const void *atom, size_t atom_size, const zyr_hash_fast_t *hash);
// The datums of every atom the chain holds go to the network's ledger, oldest first (the
// loading step calls it once the chain's files are read).
void zyr_chain_net_chain_to_ledger(zyr_chain_net_t *net, zyr_chain_t *chain);
// Loads the chain's cells, each block's datums handed to the ledger as the block joins the main
// chain, so that the next block is judged by what those before it did (a delegation, a
// revocation); a chain with its own loading callback is handed on after it. The load's code.
int zyr_chain_net_chain_load(zyr_chain_net_t *net, zyr_chain_t *chain);
// The blocks layer's load notice for those loads (zyr_chain_cs_blocks_set_load_notify).
void zyr_chain_net_loaded_blocks(zyr_chain_t *chain, zyr_chain_block_cache_t *const *dropped, size_t dropped_count,
                                 zyr_chain_block_cache_t *const *taken, size_t taken_count);
// The blocks chain's switch notice (zyr_chain_cs_blocks_switch_notify_t): the replaced blocks'
// transactions leave the ledger and their anchors are undone, newest first; the branch's
// blocks but the last join it in order (the last comes as any added block); a transaction
// taken out that the branch does not carry goes back to the chain's mempool while the ledger
// would take it. Logged as a warning with the counts.
void zyr_chain_net_branch_switched(zyr_chain_t *chain, zyr_chain_block_cache_t *const *dropped, size_t dropped_count,
                                   zyr_chain_block_cache_t *const *taken, size_t taken_count);
// A responder reported the chain's atom count: the network's count of it rises to that, when
// the report comes from a_from, the peer the chain is being synchronised with now; false
// (nothing changed) for any other peer or time.
bool zyr_chain_net_network_atom_count_raise(zyr_chain_t *chain, uint64_t a_from, uint64_t count);
// A peer showed a head of the chain this node lacks: an ONLINE network's next synchronisation
// pass starts at once, from that peer when it is one of the network's permanent nodes.
void zyr_chain_net_sync_peer_ahead(zyr_chain_t *chain, uint64_t a_from);
// Seconds between an ONLINE network's synchronisation passes (default 10; at least 1).
void zyr_chain_net_sync_set_period(uint64_t seconds);
