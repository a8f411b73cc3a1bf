/*
 * Issuing side of the gossip channel: the recent-messages table keyed by payload hash, and the
 * per-channel payload callbacks (set at start-up, read without a lock afterwards).
 */
#include "sdk/net/zyr_gossip.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_stream.h"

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
    if (s_gossip_last_msgs.count(l_key)) {
        pthread_rwlock_unlock(&s_gossip_lock);
        log_it(ZYR_LOG_ERROR, "Hash %s already exist", s_hash_str(a_payload_hash).c_str());
        return;
    }
    try {
        gossip_record l_rec;
        struct timespec l_ts;
        clock_gettime(CLOCK_REALTIME, &l_ts);
        l_rec.issue_time_ns = (uint64_t)l_ts.tv_sec * 1000000000ULL + (uint64_t)l_ts.tv_nsec;
        l_rec.message.assign(sizeof(zyr_gossip_msg_t) + sizeof(zyr_stream_node_addr_t) + a_payload_size, 0);
        zyr_gossip_msg_t *l_msg = (zyr_gossip_msg_t *)l_rec.message.data();
        l_msg->version = ZYR_GOSSIP_VERSION;
        l_msg->payload_channel = (uint8_t)a_ch_id;
        l_msg->tracepath_size = sizeof(zyr_stream_node_addr_t);
        l_msg->payload_size = a_payload_size;
        l_msg->cluster_guuid = a_cluster->guuid;
        memcpy(l_msg->message_hash, a_payload_hash, ZYR_GOSSIP_HASH_SIZE);
        memcpy(l_msg->trace_n_payload, &g_node_addr.uint64, sizeof(uint64_t));
        memcpy(l_msg->trace_n_payload + sizeof(uint64_t), a_payload, a_payload_size);
        s_gossip_last_msgs.emplace(l_key, std::move(l_rec));
    } catch (const std::bad_alloc &) {
        pthread_rwlock_unlock(&s_gossip_lock);
        log_it(ZYR_LOG_CRITICAL, "Insufficient memory");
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
