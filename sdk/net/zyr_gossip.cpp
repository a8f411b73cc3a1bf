/*
 * Gossip channel: the recent-messages table keyed by payload hash, issuing and announcing, the
 * receiving side on stream channel 'G', and the per-channel payload callbacks (set at start-up,
 * read without a lock afterwards).
 *
 * Table invariant: s_gossip_order holds exactly the table's keys, oldest first, so expiry and the
 * size bound drop from its front; s_payload_order the keys whose message bytes are still kept
 * (c_payload_keep_ms), oldest first.
 */
#include "sdk/net/zyr_gossip.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <array>
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_addr_group.h"
#include "sdk/net/zyr_answer_budget.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"

#define LOG_TAG "zyr_gossip"

int g_zyr_gossip_debug = 0;

namespace {

using hash_key_t = std::array<uint8_t, ZYR_GOSSIP_HASH_SIZE>;

// Bounds of what peers make this node hold and send (the limits page gives their costs).
constexpr size_t c_table_bytes = 32u << 20;        // kept messages of all holders together
constexpr uint64_t c_request_ttl_ms = 30000;       // an unanswered REQUEST is forgotten after this
constexpr size_t c_requests_per_peer = 1024;       // REQUESTs awaiting an answer from one peer
constexpr size_t c_requests_all = 65536;           // and from all peers
constexpr size_t c_announcers_max = 8;             // further announcers of an asked hash noted
// A kept message's bytes are kept this long, for the REQUESTs of the peers it was announced to:
// a peer asks its announcers in turn, the first and up to c_announcers_max further ones, each
// given c_request_ttl_ms, so this node may be asked that long after the others announced it
// (and a REQUEST's time more for the trim that moves on to the next). After it the table keeps
// its hash alone, to the end of ZYR_GOSSIP_MSG_TTL_S, so that the same message coming again is
// known.
constexpr uint64_t c_payload_keep_ms = c_request_ttl_ms * (c_announcers_max + 2);  // 5 minutes
constexpr size_t c_answer_per_peer = 16u << 20;    // DATA sent to one peer a period
constexpr size_t c_answer_all = 64u << 20;         // DATA sent to all peers a period
constexpr uint64_t c_answer_period_ms = 10000;
constexpr size_t c_answer_peers_max = 4096;

struct gossip_record {
    uint64_t issue_time_ns;  // monotonic: when it was issued or came
    uint64_t holder;  // the neighbour that brought it, 0 for this node's own
    std::vector<uint8_t> message;
    uint64_t origin = 0;  // the first address on its trace: the node that issued it
    std::set<uint64_t> served;  // peers already sent this message in answer
};

struct holder_account {
    std::deque<hash_key_t> keys;  // oldest first; a key already gone is skipped
    size_t bytes = 0;
};

struct gossip_channel {
    char id;
    zyr_gossip_callback_t callback;  // payload handed over, nothing kept
    zyr_gossip_hash_check_t check;   // with a receiver: the payload's hash is the message's
    zyr_gossip_receiver_t receiver;
};

struct pending_request {
    uint64_t peer;
    uint64_t since_ms;
    std::vector<uint64_t> next;  // further announcers, asked in turn when this one fails
};
using pending_slot = std::pair<uint64_t, hash_key_t>;  // (since, hash)
// A hash that an asked neighbour did not bring (silent, or a payload of another hash) is asked
// of the next announcer on record.
struct pending_retry {
    hash_key_t key;
    std::vector<uint64_t> next;
};

pthread_rwlock_t s_gossip_lock = PTHREAD_RWLOCK_INITIALIZER;
std::map<hash_key_t, gossip_record> s_gossip_last_msgs;
std::deque<hash_key_t> s_gossip_order;
std::deque<hash_key_t> s_payload_order;  // kept messages whose bytes are still kept, oldest first
std::map<uint64_t, holder_account> s_holders;
size_t s_table_bytes = 0;
std::vector<gossip_channel> s_gossip_callbacks_list;

// The REQUESTs this node sent and awaits, each hash asked of one peer at a time; every entry
// is in all three, so what they hold is bounded by the open REQUESTs.
std::mutex s_pending_lock;
std::map<hash_key_t, pending_request> s_pending;
std::set<pending_slot> s_pending_order;                    // oldest first
std::map<uint64_t, std::set<pending_slot>> s_pending_per_peer;  // each peer's, oldest first

zyr_answer_budget s_answers(c_answer_per_peer, c_answer_all, c_answer_period_ms, c_answer_peers_max);
// Requests past a peer's share, told in one line with their count at most once a second a peer.
zyr_counted_lines s_unanswered(c_answer_peers_max);
// Messages refused for a holder's share of the table, told the same way.
zyr_counted_lines s_unkept(c_answer_peers_max);

hash_key_t s_key(const void *a_hash) {
    hash_key_t l_key;
    memcpy(l_key.data(), a_hash, l_key.size());
    return l_key;
}

std::string s_hash_str(const void *a_hash) {
    char l_buf[3 + 2 * ZYR_GOSSIP_HASH_SIZE] = "0x";
    for (size_t i = 0; i < ZYR_GOSSIP_HASH_SIZE; i++)
        snprintf(l_buf + 2 + 2 * i, 3, "%02X", ((const uint8_t *)a_hash)[i]);
    return l_buf;
}

// The table's ages run on the monotonic reading: a wall clock set back would hold every kept
// message's bytes and hash for as long as it went back.
uint64_t s_now_ns() { return zyr_clock_mono_ns(); }

// Under the write lock: forgets one kept message and gives back its holder's bytes.
void s_table_erase(std::map<hash_key_t, gossip_record>::iterator a_it) {
    auto l_h = s_holders.find(a_it->second.holder);
    const size_t l_size = a_it->second.message.size();
    if (l_h != s_holders.end()) {
        if (!l_h->second.keys.empty() && l_h->second.keys.front() == a_it->first) l_h->second.keys.pop_front();
        l_h->second.bytes -= std::min(l_h->second.bytes, l_size);
        if (!l_h->second.bytes) s_holders.erase(l_h);
    }
    s_table_bytes -= std::min(s_table_bytes, l_size);
    s_gossip_last_msgs.erase(a_it);
}

// Under the write lock: the bytes of a kept message go (and from its holder's account), its
// hash stays.
void s_payload_shed(gossip_record &a_rec) {
    const size_t l_size = a_rec.message.size();
    auto l_h = s_holders.find(a_rec.holder);
    if (l_h != s_holders.end()) {
        l_h->second.bytes -= std::min(l_h->second.bytes, l_size);
        if (!l_h->second.bytes) s_holders.erase(l_h);
    }
    s_table_bytes -= std::min(s_table_bytes, l_size);
    std::vector<uint8_t>().swap(a_rec.message);
    std::set<uint64_t>().swap(a_rec.served);
}

// Under the write lock: forgets expired messages and keeps the table within its count; the
// bytes of messages kept past c_payload_keep_ms go.
void s_table_trim(uint64_t a_now) {
    const uint64_t l_keep = c_payload_keep_ms * 1000000ULL;
    size_t l_shed = 0;
    while (!s_payload_order.empty()) {
        auto l_it = s_gossip_last_msgs.find(s_payload_order.front());
        if (l_it != s_gossip_last_msgs.end() && l_it->second.issue_time_ns + l_keep >= a_now) break;
        if (l_it != s_gossip_last_msgs.end()) {
            l_shed += l_it->second.message.size();
            s_payload_shed(l_it->second);
        }
        s_payload_order.pop_front();
    }
#ifdef __GLIBC__
    if (l_shed >= (1u << 20)) (void)malloc_trim(0);
#endif
    const uint64_t l_ttl = (uint64_t)ZYR_GOSSIP_MSG_TTL_S * 1000000000ULL;
    while (!s_gossip_order.empty()) {
        auto l_it = s_gossip_last_msgs.find(s_gossip_order.front());
        bool l_expired = l_it == s_gossip_last_msgs.end() || l_it->second.issue_time_ns + l_ttl < a_now;
        if (!l_expired && s_gossip_last_msgs.size() < ZYR_GOSSIP_MSGS_MAX) break;
        if (l_it != s_gossip_last_msgs.end()) s_table_erase(l_it);
        s_gossip_order.pop_front();
    }
}

// Under the write lock: drops the oldest kept message of the holder; false when it has none.
bool s_holder_drop_oldest(holder_account &a_acc, uint64_t a_holder) {
    while (!a_acc.keys.empty()) {
        hash_key_t l_key = a_acc.keys.front();
        a_acc.keys.pop_front();
        auto l_it = s_gossip_last_msgs.find(l_key);
        // A message kept as its hash alone holds none of the bytes: its hash stays.
        if (l_it != s_gossip_last_msgs.end() && l_it->second.holder == a_holder && !l_it->second.message.empty()) {
            s_table_erase(l_it);  // may end the account
            return true;
        }
    }
    return false;
}

// Under the write lock: 1 kept, 0 already kept, -1 refused (the holder is past its share of a
// full table and another keeps more). A full table makes room from the holder keeping the most,
// oldest first, for a holder within its even share or for that holder itself. Throws
// std::bad_alloc.
int s_table_insert(const hash_key_t &a_key, std::vector<uint8_t> &&a_message, uint64_t a_holder) {
    uint64_t l_now = s_now_ns();
    s_table_trim(l_now);
    if (s_gossip_last_msgs.count(a_key)) return 0;
    const size_t l_size = a_message.size();
    if (l_size > c_table_bytes) return -1;
    while (s_table_bytes + l_size > c_table_bytes) {
        const size_t l_holders = s_holders.size() + (s_holders.count(a_holder) ? 0 : 1);
        const size_t l_share = c_table_bytes / l_holders;
        auto l_mine = s_holders.find(a_holder);
        const size_t l_mine_bytes = l_mine == s_holders.end() ? 0 : l_mine->second.bytes;
        auto l_most = std::max_element(s_holders.begin(), s_holders.end(),
                                       [](const auto &a, const auto &b) { return a.second.bytes < b.second.bytes; });
        // Past its share, a holder makes room from its own oldest only when it keeps the most.
        if (l_most == s_holders.end() || (l_mine_bytes + l_size > l_share && l_most->first != a_holder)) return -1;
        const uint64_t l_most_holder = l_most->first;
        if (!s_holder_drop_oldest(l_most->second, l_most_holder)) s_holders.erase(l_most_holder);
    }
    holder_account &l_acc = s_holders[a_holder];
    s_gossip_order.push_back(a_key);
    try {
        s_payload_order.push_back(a_key);
    } catch (...) {
        s_gossip_order.pop_back();
        if (!l_acc.bytes) s_holders.erase(a_holder);
        throw;
    }
    try {
        l_acc.keys.push_back(a_key);
        uint64_t l_origin = 0;
        if (l_size >= sizeof(zyr_gossip_msg_t) + sizeof(l_origin) &&
            ((const zyr_gossip_msg_t *)a_message.data())->tracepath_size >= sizeof(l_origin))
            memcpy(&l_origin, a_message.data() + sizeof(zyr_gossip_msg_t), sizeof(l_origin));
        s_gossip_last_msgs.emplace(a_key, gossip_record{l_now, a_holder, std::move(a_message), l_origin, {}});
    } catch (...) {
        s_gossip_order.pop_back();
        s_payload_order.pop_back();
        if (!l_acc.bytes) s_holders.erase(a_holder);
        throw;
    }
    l_acc.bytes += l_size;
    s_table_bytes += l_size;
    return 1;
}

// A neighbour whose link ended with no other link to it left: the messages it brought or
// issued are forgotten, so that what it sent costs nothing once it is gone (its payloads are
// the payload channel's now, and a peer still asking for one is answered by another announcer).
// Run on a processing thread, away from the locks the link's end is told under.
bool s_forget_left(void *a_arg) {
    const uint64_t l_node = *(const uint64_t *)a_arg;
    delete (uint64_t *)a_arg;
    zyr_stream_node_addr_t l_addr;
    l_addr.uint64 = l_node;
    if (!l_node || zyr_stream_find_by_addr(l_addr, nullptr)) return false;
    size_t l_freed = 0;
    pthread_rwlock_wrlock(&s_gossip_lock);
    for (auto it = s_gossip_last_msgs.begin(); it != s_gossip_last_msgs.end();) {
        auto l_next = std::next(it);
        if (it->second.holder == l_node || it->second.origin == l_node) {
            l_freed += it->second.message.size();
            s_table_erase(it);
        }
        it = l_next;
    }
    if (l_freed) {
        // The order keeps the keys still in the table only, in a fresh deque.
        std::deque<hash_key_t> l_order, l_payloads;
        for (const hash_key_t &k : s_gossip_order)
            if (s_gossip_last_msgs.count(k)) l_order.push_back(k);
        for (const hash_key_t &k : s_payload_order)
            if (s_gossip_last_msgs.count(k)) l_payloads.push_back(k);
        s_gossip_order.swap(l_order);
        s_payload_order.swap(l_payloads);
    }
    pthread_rwlock_unlock(&s_gossip_lock);
    if (l_freed) {
        log_it(ZYR_LOG_INFO, "Node %s left: %zu bytes of the gossip messages it brought or issued forgotten",
               zyr_stream_node_addr_to_str_static_(l_addr).s, l_freed);
#ifdef __GLIBC__
        (void)malloc_trim(0);
#endif
    }
    return false;
}
void s_forget_left_free(void *a_arg) { delete (uint64_t *)a_arg; }

void s_ch_deleted(zyr_stream_ch_t *a_ch, void *) {
    if (!a_ch || !a_ch->stream || !a_ch->stream->node.uint64) return;
    uint64_t *l_node = new (std::nothrow) uint64_t(a_ch->stream->node.uint64);
    if (l_node && zyr_proc_thread_callback_add_pri_free(nullptr, s_forget_left, l_node, ZYR_QUEUE_MSG_PRIORITY_NORMAL,
                                                        s_forget_left_free))
        delete l_node;
}

bool s_table_has(const hash_key_t &a_key) {
    pthread_rwlock_rdlock(&s_gossip_lock);
    bool l_has = s_gossip_last_msgs.count(a_key) > 0;
    pthread_rwlock_unlock(&s_gossip_lock);
    return l_has;
}

// Under s_pending_lock: forgets one open REQUEST.
void s_pending_erase(std::map<hash_key_t, pending_request>::iterator a_it) {
    const pending_slot l_slot{a_it->second.since_ms, a_it->first};
    s_pending_order.erase(l_slot);
    auto l_peer = s_pending_per_peer.find(a_it->second.peer);
    if (l_peer != s_pending_per_peer.end()) {
        l_peer->second.erase(l_slot);
        if (l_peer->second.empty()) s_pending_per_peer.erase(l_peer);
    }
    s_pending.erase(a_it);
}

// Under s_pending_lock: forgets REQUESTs that went unanswered too long; their hashes go to
// a_retry, to be asked of their next announcers.
void s_pending_trim(uint64_t a_now_ms, std::vector<pending_retry> *a_retry) {
    while (!s_pending_order.empty() && s_pending_order.begin()->first + c_request_ttl_ms <= a_now_ms) {
        auto l_it = s_pending.find(s_pending_order.begin()->second);
        if (l_it == s_pending.end()) {  // never so: every entry is in both
            s_pending_order.erase(s_pending_order.begin());
            continue;
        }
        if (!l_it->second.next.empty()) a_retry->push_back({l_it->first, std::move(l_it->second.next)});
        s_pending_erase(l_it);
    }
}

// Under s_pending_lock: whether one more REQUEST to the peer fits. A full total makes room for a
// peer within its even share (the total over the peers with REQUESTs open, itself counted) from
// the peer with the most open, its oldest first: a crowd of silent announcers never stops the
// others' hashes from being asked.
bool s_pending_room(uint64_t a_peer) {
    auto l_mine = s_pending_per_peer.find(a_peer);
    const size_t l_open = l_mine == s_pending_per_peer.end() ? 0 : l_mine->second.size();
    if (l_open >= c_requests_per_peer) return false;
    if (s_pending.size() < c_requests_all) return true;
    const size_t l_peers = s_pending_per_peer.size() + (l_mine == s_pending_per_peer.end() ? 1 : 0);
    if (l_open + 1 > c_requests_all / l_peers) return false;
    auto l_most = std::max_element(s_pending_per_peer.begin(), s_pending_per_peer.end(),
                                   [](const auto &a, const auto &b) { return a.second.size() < b.second.size(); });
    if (l_most == s_pending_per_peer.end() || l_most->first == a_peer) return false;
    auto l_old = s_pending.find(l_most->second.begin()->second);
    if (l_old == s_pending.end()) return false;
    s_pending_erase(l_old);
    return true;
}

// Under s_pending_lock: notes a REQUEST to the peer. Throws std::bad_alloc (nothing noted).
void s_pending_put(const hash_key_t &a_key, uint64_t a_peer, uint64_t a_now_ms, std::vector<uint64_t> &&a_next) {
    const pending_slot l_slot{a_now_ms, a_key};
    auto l_it = s_pending.emplace(a_key, pending_request{a_peer, a_now_ms, std::move(a_next)}).first;
    try {
        s_pending_order.insert(l_slot);
        s_pending_per_peer[a_peer].insert(l_slot);
    } catch (...) {
        s_pending_erase(l_it);
        throw;
    }
}

// Notes a REQUEST about to be sent to the peer; false when the hash is asked of someone already
// (the peer is then noted as a further announcer, up to c_announcers_max) or the peer has no
// room for one more (s_pending_room).
bool s_pending_add(const hash_key_t &a_key, uint64_t a_peer, std::vector<pending_retry> *a_retry) {
    std::lock_guard l(s_pending_lock);
    const uint64_t l_now = zyr_clock_mono_ms();
    s_pending_trim(l_now, a_retry);
    try {
        auto l_it = s_pending.find(a_key);
        if (l_it != s_pending.end()) {
            auto &l_next = l_it->second.next;
            if (l_it->second.peer != a_peer && l_next.size() < c_announcers_max &&
                std::find(l_next.begin(), l_next.end(), a_peer) == l_next.end())
                l_next.push_back(a_peer);
            return false;
        }
        if (!s_pending_room(a_peer)) return false;
        s_pending_put(a_key, a_peer, l_now, {});
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

// Takes the REQUEST back once its answer came, its further announcers to a_next; false when
// the hash was not asked of that peer.
bool s_pending_take(const hash_key_t &a_key, uint64_t a_peer, std::vector<uint64_t> *a_next,
                    std::vector<pending_retry> *a_retry) {
    std::lock_guard l(s_pending_lock);
    s_pending_trim(zyr_clock_mono_ms(), a_retry);
    auto l_it = s_pending.find(a_key);
    if (l_it == s_pending.end() || l_it->second.peer != a_peer) return false;
    *a_next = std::move(l_it->second.next);
    s_pending_erase(l_it);
    return true;
}

bool s_table_has(const hash_key_t &a_key);

// Asks the hash of its next announcer that has room and a link, the rest noted behind it; not
// when the hash is kept or asked already.
void s_ask_next(pending_retry &&a_retry) {
    std::vector<uint64_t> &l_next = a_retry.next;
    while (!l_next.empty() && !s_table_has(a_retry.key)) {
        const uint64_t l_peer = l_next.front();
        l_next.erase(l_next.begin());
        {
            std::lock_guard l(s_pending_lock);
            if (s_pending.count(a_retry.key)) return;
            if (!s_pending_room(l_peer)) continue;
            try {
                s_pending_put(a_retry.key, l_peer, zyr_clock_mono_ms(), std::move(l_next));
            } catch (const std::bad_alloc &) {
                return;
            }
            l_next.clear();
        }
        if (g_zyr_gossip_debug)
            log_it(ZYR_LOG_INFO, "OUT: GOSSIP_REQUEST packet for hash %s to the next announcer",
                   s_hash_str(a_retry.key.data()).c_str());
        zyr_stream_node_addr_t l_addr;
        l_addr.uint64 = l_peer;
        if (!zyr_stream_ch_pkt_send_by_addr(l_addr, ZYR_GOSSIP_CH_ID, ZYR_GOSSIP_PKT_REQUEST, a_retry.key.data(),
                                            ZYR_GOSSIP_HASH_SIZE))
            return;
        // No link to it: the one after it is asked.
        std::lock_guard l(s_pending_lock);
        auto l_it = s_pending.find(a_retry.key);
        if (l_it == s_pending.end() || l_it->second.peer != l_peer) return;
        l_next = std::move(l_it->second.next);
        s_pending_erase(l_it);
    }
}

void s_ask_next_all(std::vector<pending_retry> &a_retry) {
    for (pending_retry &r : a_retry) s_ask_next(std::move(r));
    a_retry.clear();
}

const gossip_channel *s_channel_find(char a_ch_id) {
    for (auto &l_ch : s_gossip_callbacks_list)
        if (l_ch.id == a_ch_id) return &l_ch;
    return nullptr;
}

int s_channel_add(const gossip_channel &a_ch) {
    if (s_channel_find(a_ch.id)) {
        log_it(ZYR_LOG_ERROR, "Channel '%c' already set gossip callback. Alone callback per channel is allowed",
               a_ch.id);
        return -1;
    }
    try {
        s_gossip_callbacks_list.push_back(a_ch);
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_CRITICAL, "Not enough memory");
        return -2;
    }
    log_it(ZYR_LOG_INFO, "Successfully added gossip callback for channel '%c'", a_ch.id);
    return 0;
}

}  // namespace

extern "C" void zyr_gossip_msg_issue(zyr_cluster_t *a_cluster, char a_ch_id, const void *a_payload,
                                     size_t a_payload_size, const void *a_payload_hash) {
    zyr_return_if_fail(a_cluster && a_payload && a_payload_size && a_payload_hash);
    if (!zyr_cluster_members_count(a_cluster)) return;
    if (a_payload_size > SIZE_MAX - sizeof(zyr_gossip_msg_t) - sizeof(zyr_stream_node_addr_t)) {
        zyr_log_sanity();
        return;
    }
    hash_key_t l_key = s_key(a_payload_hash);
    pthread_rwlock_wrlock(&s_gossip_lock);
    bool l_added = false;
    try {
        std::vector<uint8_t> l_message(sizeof(zyr_gossip_msg_t) + sizeof(zyr_stream_node_addr_t) + a_payload_size, 0);
        zyr_gossip_msg_t *l_msg = (zyr_gossip_msg_t *)l_message.data();
        l_msg->version = ZYR_GOSSIP_VERSION;
        l_msg->payload_channel = (uint8_t)a_ch_id;
        l_msg->tracepath_size = sizeof(zyr_stream_node_addr_t);
        l_msg->payload_size = a_payload_size;
        l_msg->cluster_guuid = a_cluster->guuid;
        memcpy(l_msg->message_hash, a_payload_hash, ZYR_GOSSIP_HASH_SIZE);
        memcpy(l_msg->trace_n_payload, &g_node_addr.uint64, sizeof(uint64_t));
        memcpy(l_msg->trace_n_payload + sizeof(uint64_t), a_payload, a_payload_size);
        l_added = s_table_insert(l_key, std::move(l_message), 0) > 0;
    } catch (const std::bad_alloc &) {
        pthread_rwlock_unlock(&s_gossip_lock);
        log_it(ZYR_LOG_CRITICAL, "Insufficient memory");
        return;
    }
    if (!l_added) {
        pthread_rwlock_unlock(&s_gossip_lock);
        log_it(ZYR_LOG_ERROR, "Hash %s already exist", s_hash_str(a_payload_hash).c_str());
        return;
    }
    pthread_rwlock_unlock(&s_gossip_lock);
    if (g_zyr_gossip_debug)
        log_it(ZYR_LOG_INFO, "OUT: GOSSIP_HASH packet for hash %s", s_hash_str(a_payload_hash).c_str());
    zyr_stream_node_addr_t l_self = g_node_addr;
    zyr_cluster_broadcast(a_cluster, ZYR_GOSSIP_CH_ID, ZYR_GOSSIP_PKT_HASH, a_payload_hash, ZYR_GOSSIP_HASH_SIZE,
                          &l_self, 1);
}

extern "C" zyr_gossip_msg_t *zyr_gossip_msg_find(const void *a_hash, size_t *a_size) {
    zyr_return_val_if_fail(a_hash, nullptr);
    zyr_gossip_msg_t *l_ret = nullptr;
    pthread_rwlock_rdlock(&s_gossip_lock);
    auto l_it = s_gossip_last_msgs.find(s_key(a_hash));
    if (l_it != s_gossip_last_msgs.end() && !l_it->second.message.empty() &&
        (l_ret = (zyr_gossip_msg_t *)malloc(l_it->second.message.size()))) {
        memcpy(l_ret, l_it->second.message.data(), l_it->second.message.size());
        if (a_size) *a_size = l_it->second.message.size();
    }
    pthread_rwlock_unlock(&s_gossip_lock);
    return l_ret;
}

extern "C" int zyr_stream_ch_gossip_callback_add(char a_ch_id, zyr_gossip_callback_t a_callback) {
    return s_channel_add({a_ch_id, a_callback, nullptr, nullptr});
}

extern "C" int zyr_stream_ch_gossip_receiver_add(char a_ch_id, zyr_gossip_hash_check_t a_check,
                                                 zyr_gossip_receiver_t a_receiver) {
    zyr_return_val_if_fail(a_check && a_receiver, -1);
    return s_channel_add({a_ch_id, nullptr, a_check, a_receiver});
}

extern "C" zyr_gossip_callback_t zyr_gossip_callback_find(char a_ch_id) {
    const gossip_channel *l_ch = s_channel_find(a_ch_id);
    return l_ch ? l_ch->callback : nullptr;
}

extern "C" zyr_gossip_receiver_t zyr_gossip_receiver_find(char a_ch_id) {
    const gossip_channel *l_ch = s_channel_find(a_ch_id);
    return l_ch ? l_ch->receiver : nullptr;
}

namespace {

const char *s_pkt_name(uint8_t a_type) { return a_type == ZYR_GOSSIP_PKT_HASH ? "GOSSIP_HASH" : "GOSSIP_REQUEST"; }

// Checks a received message; its size is the channel packet's data size.
bool s_msg_check(const zyr_gossip_msg_t *a_msg, uint32_t a_size) {
    if (a_size < sizeof(zyr_gossip_msg_t)) {
        log_it(ZYR_LOG_WARNING, "Incorrect gossip message data size %u, must be at least %zu", a_size,
               sizeof(zyr_gossip_msg_t));
        return false;
    }
    if (a_msg->version != ZYR_GOSSIP_VERSION) {
        log_it(ZYR_LOG_WARNING, "Incorrect gossip protocol version %hhu, current version is %u", a_msg->version,
               (unsigned)ZYR_GOSSIP_VERSION);
        return false;
    }
    if (a_msg->tracepath_size % sizeof(zyr_stream_node_addr_t)) {
        log_it(ZYR_LOG_WARNING, "Unaligned gossip message tracepath size %u", a_msg->tracepath_size);
        return false;
    }
    if (!a_msg->payload_size) {
        log_it(ZYR_LOG_WARNING, "Zero size of gossip message payload");
        return false;
    }
    // Summed in 64 bits from 32-bit parts and a payload size checked against the packet first, so
    // no sum wraps around.
    uint64_t l_expected = a_msg->payload_size > a_size
                              ? UINT64_MAX
                              : (uint64_t)sizeof(zyr_gossip_msg_t) + a_msg->tracepath_size + a_msg->payload_size;
    if (l_expected != a_size) {
        log_it(ZYR_LOG_WARNING, "Incorrect gossip message data size %u, expected %llu", a_size,
               (unsigned long long)l_expected);
        return false;
    }
    return true;
}

// The cluster of a message and whether the node is a member of it (logged when not).
zyr_cluster_t *s_cluster_of(const zyr_gossip_msg_t *a_msg, zyr_stream_node_addr_t a_node) {
    const zyr_guuid_t l_guuid = a_msg->cluster_guuid;
    zyr_cluster_t *l_cluster = zyr_cluster_find(&l_guuid);
    if (!l_cluster) {
        log_it(ZYR_LOG_WARNING, "Can't find cluster with ID %s for gossip message broadcasting",
               zyr_guuid_to_hex_str_(a_msg->cluster_guuid).s);
        return nullptr;
    }
    if (zyr_cluster_member_find_role(l_cluster, &a_node) < 0) {
        log_it(ZYR_LOG_WARNING, "Node with addr %s isn't a member of cluster %s",
               zyr_stream_node_addr_to_str_static_(a_node).s, zyr_guuid_to_hex_str_(a_msg->cluster_guuid).s);
        return nullptr;
    }
    return l_cluster;
}

// A received message is checked (layout, asked of this neighbour, cluster and membership, the
// payload against its hash) before its channel sees it; it is kept and passed on only once the
// channel has accepted the payload (zyr_gossip_msg_keep).
void s_data_in(zyr_stream_ch_t *a_ch, const zyr_gossip_msg_t *a_msg, uint32_t a_size) {
    zyr_stream_node_addr_t l_sender = a_ch->stream->node;
    // The REQUEST is answered, well or badly, once the hash can be read: a bad answer has the
    // next announcer asked.
    std::vector<pending_retry> l_retry;
    pending_retry l_bad;
    if (a_size >= sizeof(zyr_gossip_msg_t)) {
        l_bad.key = s_key(a_msg->message_hash);
        const bool l_asked = s_pending_take(l_bad.key, l_sender.uint64, &l_bad.next, &l_retry);
        s_ask_next_all(l_retry);
        if (!l_asked) {
            log_it(ZYR_LOG_WARNING, "Gossip message for hash %s from %s was not asked for, dropped",
                   s_hash_str(a_msg->message_hash).c_str(), zyr_stream_node_addr_to_str_static_(l_sender).s);
            return;
        }
    }
    // Every return below but the one that keeps the message leaves the hash to the next announcer.
    struct ask_next_on_return {
        pending_retry *bad;
        ~ask_next_on_return() {
            if (bad) s_ask_next(std::move(*bad));
        }
    } l_on_return{&l_bad};
    if (!s_msg_check(a_msg, a_size)) return;
    const std::string l_hash = s_hash_str(a_msg->message_hash);
    if (g_zyr_gossip_debug) log_it(ZYR_LOG_INFO, "IN: GOSSIP_DATA packet for hash %s", l_hash.c_str());
    const hash_key_t l_key = s_key(a_msg->message_hash);
    if (!s_cluster_of(a_msg, l_sender)) return;
    const gossip_channel *l_ch = s_channel_find((char)a_msg->payload_channel);
    if (!l_ch) {
        log_it(ZYR_LOG_WARNING, "Can't find channel callback for channel '%c' to gossip message apply",
               (char)a_msg->payload_channel);
        return;
    }
    const uint8_t *l_payload = a_msg->trace_n_payload + a_msg->tracepath_size;
    if (!l_ch->receiver) {
        // A channel that cannot check a payload against its hash gets it, but it is not kept
        // or passed on.
        l_on_return.bad = nullptr;
        l_ch->callback(l_payload, a_msg->payload_size, l_sender);
        return;
    }
    if (s_table_has(l_key)) return;  // another neighbour brought it first
    if (!l_ch->check(l_payload, a_msg->payload_size, a_msg->message_hash)) {
        log_it(ZYR_LOG_WARNING, "Gossip message for hash %s from %s does not carry the payload of that hash, dropped",
               l_hash.c_str(), zyr_stream_node_addr_to_str_static_(l_sender).s);
        return;
    }
    l_on_return.bad = nullptr;  // the payload of that hash: no other announcer brings another
    // Handed over with this node's address at the end of the trace.
    std::vector<uint8_t> l_message;
    try {
        l_message.resize((size_t)a_size + sizeof(zyr_stream_node_addr_t));
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_CRITICAL, "Insufficient memory");
        return;
    }
    const size_t l_head = sizeof(zyr_gossip_msg_t) + a_msg->tracepath_size;
    memcpy(l_message.data(), a_msg, l_head);
    memcpy(l_message.data() + l_head, &g_node_addr.uint64, sizeof(uint64_t));
    memcpy(l_message.data() + l_head + sizeof(uint64_t), l_payload, a_msg->payload_size);
    ((zyr_gossip_msg_t *)l_message.data())->tracepath_size += sizeof(zyr_stream_node_addr_t);
    char l_group[ZYR_ADDR_GROUP_SIZE];
    zyr_stream_link_group(a_ch->stream, l_group);
    l_ch->receiver((const zyr_gossip_msg_t *)l_message.data(), l_message.size(), l_sender, l_group);
}

// Answers a REQUEST: only for a kept message this node announced to that peer (a member of its
// cluster off its trace), once per peer, within the answer budget.
bool s_request_in(zyr_stream_ch_t *a_ch, const void *a_hash) {
    const std::string l_hash = s_hash_str(a_hash);
    const zyr_stream_node_addr_t l_peer = a_ch->stream->node;
    std::vector<uint8_t> l_msg;
    pthread_rwlock_wrlock(&s_gossip_lock);
    auto l_it = s_gossip_last_msgs.find(s_key(a_hash));
    // A message whose bytes went (its hash kept alone) is no longer there to answer with.
    const bool l_found = l_it != s_gossip_last_msgs.end() && !l_it->second.message.empty();
    bool l_offered = false, l_served = false;
    if (l_found) {
        const zyr_gossip_msg_t *m = (const zyr_gossip_msg_t *)l_it->second.message.data();
        const zyr_guuid_t l_guuid = m->cluster_guuid;
        zyr_cluster_t *l_cluster = zyr_cluster_find(&l_guuid);
        l_offered = l_cluster && zyr_cluster_member_find_role(l_cluster, &l_peer) >= 0;
        for (uint32_t i = 0; l_offered && i < m->tracepath_size / sizeof(uint64_t); i++) {
            uint64_t l_on;
            memcpy(&l_on, m->trace_n_payload + i * sizeof(uint64_t), sizeof(l_on));
            l_offered = l_on != l_peer.uint64;
        }
        l_served = l_it->second.served.count(l_peer.uint64) > 0;
        if (l_offered && !l_served && s_answers.spend(l_peer.uint64, l_it->second.message.size())) {
            try {
                l_it->second.served.insert(l_peer.uint64);
                l_msg = l_it->second.message;
            } catch (const std::bad_alloc &) {
                l_msg.clear();
            }
        }
    }
    pthread_rwlock_unlock(&s_gossip_lock);
    if (!l_found || !l_offered) {
        log_it(ZYR_LOG_WARNING, "Packet for hash %s is derelict", l_hash.c_str());
        return false;
    }
    if (l_served) return true;  // sent already
    if (l_msg.empty()) {
        if (const size_t l_count = s_unanswered.count(l_peer.uint64, std::string()))
            log_it(ZYR_LOG_WARNING, "Node %s asked for more than its share of gossip answers, %zu not sent",
                   zyr_stream_node_addr_to_str_static_(l_peer).s, l_count);
        return true;
    }
    if (g_zyr_gossip_debug) log_it(ZYR_LOG_INFO, "OUT: GOSSIP_DATA packet for hash %s", l_hash.c_str());
    zyr_stream_ch_pkt_write_unsafe(a_ch, ZYR_GOSSIP_PKT_DATA, l_msg.data(), l_msg.size());
    return true;
}

bool s_packet_in(zyr_stream_ch_t *a_ch, void *a_arg) {
    zyr_stream_ch_pkt_t *l_pkt = (zyr_stream_ch_pkt_t *)a_arg;
    if (!a_ch || !a_ch->stream || !l_pkt) return false;
    const uint32_t l_size = l_pkt->hdr.data_size;
    switch (l_pkt->hdr.type) {
    case ZYR_GOSSIP_PKT_HASH:
    case ZYR_GOSSIP_PKT_REQUEST: {
        if (l_size != ZYR_GOSSIP_HASH_SIZE) {
            log_it(ZYR_LOG_WARNING, "Incorrect gossip message data size %u, expected %zu", l_size,
                   (size_t)ZYR_GOSSIP_HASH_SIZE);
            return false;
        }
        const std::string l_hash = s_hash_str(l_pkt->data);
        if (g_zyr_gossip_debug)
            log_it(ZYR_LOG_INFO, "IN: %s packet for hash %s", s_pkt_name(l_pkt->hdr.type), l_hash.c_str());
        if (l_pkt->hdr.type == ZYR_GOSSIP_PKT_HASH) {
            if (s_table_has(s_key(l_pkt->data))) return true;  // already here
            std::vector<pending_retry> l_retry;
            const bool l_ask = s_pending_add(s_key(l_pkt->data), a_ch->stream->node.uint64, &l_retry);
            s_ask_next_all(l_retry);
            if (!l_ask) return true;  // asked of another (this one noted after it), or no room
            if (g_zyr_gossip_debug) log_it(ZYR_LOG_INFO, "OUT: GOSSIP_REQUEST packet for hash %s", l_hash.c_str());
            zyr_stream_ch_pkt_write_unsafe(a_ch, ZYR_GOSSIP_PKT_REQUEST, l_pkt->data, ZYR_GOSSIP_HASH_SIZE);
            return true;
        }
        return s_request_in(a_ch, l_pkt->data);
    }
    case ZYR_GOSSIP_PKT_DATA:
        s_data_in(a_ch, (const zyr_gossip_msg_t *)l_pkt->data, l_size);
        return true;
    default:
        log_it(ZYR_LOG_WARNING, "Unknown gossip packet type %hhu", l_pkt->hdr.type);
        return false;
    }
}

}  // namespace

extern "C" int zyr_gossip_msg_keep(const zyr_gossip_msg_t *a_msg, size_t a_size, zyr_stream_node_addr_t a_sender) {
    zyr_return_val_if_fail(a_msg && a_size <= UINT32_MAX, -1);
    if (!s_msg_check(a_msg, (uint32_t)a_size)) return -1;
    zyr_cluster_t *l_cluster = s_cluster_of(a_msg, a_sender);
    if (!l_cluster) return -1;
    const std::string l_hash = s_hash_str(a_msg->message_hash);
    int l_rc;
    pthread_rwlock_wrlock(&s_gossip_lock);
    try {
        l_rc = s_table_insert(s_key(a_msg->message_hash),
                              std::vector<uint8_t>((const uint8_t *)a_msg, (const uint8_t *)a_msg + a_size),
                              a_sender.uint64);
    } catch (const std::bad_alloc &) {
        l_rc = -2;
    }
    pthread_rwlock_unlock(&s_gossip_lock);
    if (l_rc == -2) {
        log_it(ZYR_LOG_CRITICAL, "Insufficient memory");
        return -1;
    }
    if (l_rc < 0) {
        if (const size_t l_count = s_unkept.count(a_sender.uint64, std::string()))
            log_it(ZYR_LOG_WARNING, "Node %s keeps more than its share of gossip messages, %zu not passed on",
                   zyr_stream_node_addr_to_str_static_(a_sender).s, l_count);
        return -1;
    }
    if (!l_rc) return 0;  // another neighbour brought it first
    if (!zyr_cluster_members_count(l_cluster)) {
        log_it(ZYR_LOG_WARNING, "Cluster %s has no active members", zyr_guuid_to_hex_str_(a_msg->cluster_guuid).s);
        return 1;
    }
    const size_t l_trace_count = a_msg->tracepath_size / sizeof(zyr_stream_node_addr_t);
    std::vector<zyr_stream_node_addr_t> l_trace(l_trace_count);
    memcpy(l_trace.data(), a_msg->trace_n_payload, a_msg->tracepath_size);
    if (g_zyr_gossip_debug) log_it(ZYR_LOG_INFO, "OUT: GOSSIP_HASH broadcast for hash %s", l_hash.c_str());
    zyr_cluster_broadcast(l_cluster, ZYR_GOSSIP_CH_ID, ZYR_GOSSIP_PKT_HASH, a_msg->message_hash, ZYR_GOSSIP_HASH_SIZE,
                          l_trace.data(), l_trace.size());
    return 1;
}

extern "C" size_t zyr_gossip_requests_open_internal(void) {
    std::vector<pending_retry> l_retry;
    size_t l_open;
    {
        std::lock_guard l(s_pending_lock);
        s_pending_trim(zyr_clock_mono_ms(), &l_retry);
        l_open = s_pending_order.size();
    }
    s_ask_next_all(l_retry);
    return l_open;
}

extern "C" size_t zyr_gossip_table_bytes(void) {
    pthread_rwlock_rdlock(&s_gossip_lock);
    size_t l_bytes = s_table_bytes;
    pthread_rwlock_unlock(&s_gossip_lock);
    return l_bytes;
}

extern "C" int zyr_stream_ch_gossip_init(void) {
    g_zyr_gossip_debug = zyr_config_get_item_bool_default(g_config, "gossip", "debug_more", false);
    zyr_stream_ch_proc_add(ZYR_GOSSIP_CH_ID, nullptr, s_ch_deleted, s_packet_in, nullptr);
    log_it(ZYR_LOG_NOTICE, "GOSSIP epidemic protocol channel initialized");
    return 0;
}
