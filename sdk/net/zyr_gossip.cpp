/*
 * Gossip channel: the recent-messages table keyed by payload hash, issuing and announcing, the
 * receiving side on stream channel 'G', and the per-channel payload callbacks (set at start-up,
 * read without a lock afterwards).
 *
 * Table invariant: s_gossip_order holds exactly the table's keys, oldest first, so expiry and the
 * size bound drop from its front.
 */
#include "sdk/net/zyr_gossip.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"

#define LOG_TAG "zyr_gossip"

int g_zyr_gossip_debug = 0;

namespace {

using hash_key_t = std::array<uint8_t, ZYR_GOSSIP_HASH_SIZE>;

struct gossip_record {
    uint64_t issue_time_ns;
    std::vector<uint8_t> message;
};

pthread_rwlock_t s_gossip_lock = PTHREAD_RWLOCK_INITIALIZER;
std::map<hash_key_t, gossip_record> s_gossip_last_msgs;
std::deque<hash_key_t> s_gossip_order;
std::vector<std::pair<char, zyr_gossip_callback_t>> s_gossip_callbacks_list;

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

uint64_t s_now_ns() { return zyr_clock_wall_ns(); }

// Under the write lock: forgets expired messages and keeps the table within its bound.
void s_table_trim(uint64_t a_now) {
    const uint64_t l_ttl = (uint64_t)ZYR_GOSSIP_MSG_TTL_S * 1000000000ULL;
    while (!s_gossip_order.empty()) {
        auto l_it = s_gossip_last_msgs.find(s_gossip_order.front());
        bool l_expired = l_it == s_gossip_last_msgs.end() || l_it->second.issue_time_ns + l_ttl < a_now;
        if (!l_expired && s_gossip_last_msgs.size() < ZYR_GOSSIP_MSGS_MAX) break;
        if (l_it != s_gossip_last_msgs.end()) s_gossip_last_msgs.erase(l_it);
        s_gossip_order.pop_front();
    }
}

// Under the write lock: false when the hash is already kept. Throws std::bad_alloc.
bool s_table_insert(const hash_key_t &a_key, std::vector<uint8_t> &&a_message) {
    uint64_t l_now = s_now_ns();
    s_table_trim(l_now);
    if (s_gossip_last_msgs.count(a_key)) return false;
    s_gossip_order.push_back(a_key);
    try {
        s_gossip_last_msgs.emplace(a_key, gossip_record{l_now, std::move(a_message)});
    } catch (...) {
        s_gossip_order.pop_back();
        throw;
    }
    return true;
}

bool s_table_has(const hash_key_t &a_key) {
    pthread_rwlock_rdlock(&s_gossip_lock);
    bool l_has = s_gossip_last_msgs.count(a_key) > 0;
    pthread_rwlock_unlock(&s_gossip_lock);
    return l_has;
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
        l_added = s_table_insert(l_key, std::move(l_message));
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
    if (l_it != s_gossip_last_msgs.end() && (l_ret = (zyr_gossip_msg_t *)malloc(l_it->second.message.size()))) {
        memcpy(l_ret, l_it->second.message.data(), l_it->second.message.size());
        if (a_size) *a_size = l_it->second.message.size();
    }
    pthread_rwlock_unlock(&s_gossip_lock);
    return l_ret;
}

extern "C" int zyr_stream_ch_gossip_callback_add(char a_ch_id, zyr_gossip_callback_t a_callback) {
    if (zyr_gossip_callback_find(a_ch_id)) {
        log_it(ZYR_LOG_ERROR, "Channel '%c' already set gossip callback. Alone callback per channel is allowed",
               a_ch_id);
        return -1;
    }
    try {
        s_gossip_callbacks_list.emplace_back(a_ch_id, a_callback);
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_CRITICAL, "Not enough memory");
        return -2;
    }
    log_it(ZYR_LOG_INFO, "Successfully added gossip callback for channel '%c'", a_ch_id);
    return 0;
}

extern "C" zyr_gossip_callback_t zyr_gossip_callback_find(char a_ch_id) {
    for (auto &l_pair : s_gossip_callbacks_list)
        if (l_pair.first == a_ch_id) return l_pair.second;
    return nullptr;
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

void s_data_in(zyr_stream_ch_t *a_ch, const zyr_gossip_msg_t *a_msg, uint32_t a_size) {
    if (!s_msg_check(a_msg, a_size)) return;
    const std::string l_hash = s_hash_str(a_msg->message_hash);
    if (g_zyr_gossip_debug) log_it(ZYR_LOG_INFO, "IN: GOSSIP_DATA packet for hash %s", l_hash.c_str());
    zyr_stream_node_addr_t l_sender = a_ch->stream->node;
    const zyr_guuid_t l_guuid = a_msg->cluster_guuid;
    zyr_cluster_t *l_cluster = zyr_cluster_find(&l_guuid);
    if (!l_cluster) {
        log_it(ZYR_LOG_WARNING, "Can't find cluster with ID %s for gossip message broadcasting",
               zyr_guuid_to_hex_str_(a_msg->cluster_guuid).s);
        return;
    }
    if (zyr_cluster_member_find_role(l_cluster, &l_sender) < 0) {
        log_it(ZYR_LOG_WARNING, "Node with addr %s isn't a member of cluster %s",
               zyr_stream_node_addr_to_str_static_(l_sender).s, zyr_guuid_to_hex_str_(a_msg->cluster_guuid).s);
        return;
    }
    zyr_gossip_callback_t l_callback = zyr_gossip_callback_find((char)a_msg->payload_channel);
    if (!l_callback) {
        log_it(ZYR_LOG_WARNING, "Can't find channel callback for channel '%c' to gossip message apply",
               (char)a_msg->payload_channel);
        return;
    }
    // Kept with this node's address at the end of the trace.
    const size_t l_trace_count = a_msg->tracepath_size / sizeof(zyr_stream_node_addr_t);
    std::vector<zyr_stream_node_addr_t> l_trace(l_trace_count + 1);
    memcpy(l_trace.data(), a_msg->trace_n_payload, a_msg->tracepath_size);
    l_trace[l_trace_count] = g_node_addr;
    const uint8_t *l_payload = a_msg->trace_n_payload + a_msg->tracepath_size;
    std::vector<uint8_t> l_payload_copy;
    pthread_rwlock_wrlock(&s_gossip_lock);
    bool l_added = false;
    try {
        std::vector<uint8_t> l_message((size_t)a_size + sizeof(zyr_stream_node_addr_t));
        memcpy(l_message.data(), a_msg, sizeof(zyr_gossip_msg_t) + a_msg->tracepath_size);
        memcpy(l_message.data() + sizeof(zyr_gossip_msg_t) + a_msg->tracepath_size, &g_node_addr.uint64,
               sizeof(uint64_t));
        memcpy(l_message.data() + sizeof(zyr_gossip_msg_t) + a_msg->tracepath_size + sizeof(uint64_t), l_payload,
               a_msg->payload_size);
        ((zyr_gossip_msg_t *)l_message.data())->tracepath_size += sizeof(zyr_stream_node_addr_t);
        l_payload_copy.assign(l_payload, l_payload + a_msg->payload_size);
        l_added = s_table_insert(s_key(a_msg->message_hash), std::move(l_message));
    } catch (const std::bad_alloc &) {
        pthread_rwlock_unlock(&s_gossip_lock);
        log_it(ZYR_LOG_CRITICAL, "Insufficient memory");
        return;
    }
    pthread_rwlock_unlock(&s_gossip_lock);
    if (!l_added) return;  // another neighbour brought it first
    if (!zyr_cluster_members_count(l_cluster)) {
        log_it(ZYR_LOG_WARNING, "Cluster %s has no active members", zyr_guuid_to_hex_str_(a_msg->cluster_guuid).s);
    } else {
        if (g_zyr_gossip_debug) log_it(ZYR_LOG_INFO, "OUT: GOSSIP_HASH broadcast for hash %s", l_hash.c_str());
        zyr_cluster_broadcast(l_cluster, ZYR_GOSSIP_CH_ID, ZYR_GOSSIP_PKT_HASH, a_msg->message_hash,
                              ZYR_GOSSIP_HASH_SIZE, l_trace.data(), l_trace.size());
    }
    l_callback(l_payload_copy.data(), l_payload_copy.size(), l_sender);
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
            if (g_zyr_gossip_debug) log_it(ZYR_LOG_INFO, "OUT: GOSSIP_REQUEST packet for hash %s", l_hash.c_str());
            zyr_stream_ch_pkt_write_unsafe(a_ch, ZYR_GOSSIP_PKT_REQUEST, l_pkt->data, ZYR_GOSSIP_HASH_SIZE);
            return true;
        }
        size_t l_msg_size = 0;
        zyr_gossip_msg_t *l_msg = zyr_gossip_msg_find(l_pkt->data, &l_msg_size);
        if (!l_msg) {
            log_it(ZYR_LOG_WARNING, "Packet for hash %s is derelict", l_hash.c_str());
            return false;
        }
        if (g_zyr_gossip_debug) log_it(ZYR_LOG_INFO, "OUT: GOSSIP_DATA packet for hash %s", l_hash.c_str());
        zyr_stream_ch_pkt_write_unsafe(a_ch, ZYR_GOSSIP_PKT_DATA, l_msg, l_msg_size);
        free(l_msg);
        return true;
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

extern "C" int zyr_stream_ch_gossip_init(void) {
    g_zyr_gossip_debug = zyr_config_get_item_bool_default(g_config, "gossip", "debug_more", false);
    zyr_stream_ch_proc_add(ZYR_GOSSIP_CH_ID, nullptr, nullptr, s_packet_in, nullptr);
    log_it(ZYR_LOG_NOTICE, "GOSSIP epidemic protocol channel initialized");
    return 0;
}
