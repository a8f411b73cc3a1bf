// Stream channel 'N'; see zyr_stream_ch_chain_net.h.
//
// Everything from the other side is read within the length the stream packet arrived with: the
// 12-byte head first, then the payload as long as the head says and no longer.
#include "chain/node/sync/zyr_stream_ch_chain_net.h"

#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "chain/common/zyr_chain.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/services/order/zyr_chain_net_srv_order.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"

#define LOG_TAG "zyr_stream_ch_chain_net"

static_assert(sizeof(zyr_stream_ch_chain_net_pkt_hdr_t) == ZYR_STREAM_CH_CHAIN_NET_PKT_HDR_SIZE, "head of 12 bytes");
static_assert(sizeof(zyr_chain_net_validator_ready_t) == ZYR_CHAIN_NET_VALIDATOR_READY_HEAD_SIZE, "record of 39");

namespace {

constexpr uint64_t c_stake_srv_uid = 0x13;
constexpr char c_err_invalid_id[] = "ERROR_NET_INVALID_ID";
constexpr char c_err_not_authorized[] = "ERROR_NET_NOT_AUTHORIZED";
constexpr char c_err_offline[] = "ERROR_NET_IS_OFFLINE";
constexpr char c_err_stream_not_authorized[] = "ERROR_STREAM_NOT_AUTHORIZED";

std::atomic<zyr_chain_net_cmd_runner_t> s_runner{nullptr};
std::atomic<zyr_chain_net_acl_of_t> s_acl_source{nullptr};
std::atomic<zyr_stream_ch_chain_net_send_hook_t> s_send_hook{nullptr};

// The last answered readiness request per peer, and the cached updater probe.
std::mutex s_limits_lock;
std::map<uint64_t, std::chrono::steady_clock::time_point> s_last_ready;
bool s_probe_known = false;
bool s_probe_value = false;
std::chrono::steady_clock::time_point s_probe_time;
// The one clock's monotonic reading, in the type of the times above.
std::chrono::steady_clock::time_point s_mono_now()
{
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(zyr_clock_mono_ns())));
}

// Open channels by their stream's node address, newest last.
std::mutex s_open_lock;
std::vector<zyr_stream_ch_t *> s_open;

int s_default_runner(const char *a_command)
{
#ifdef __linux__
    return system(a_command);
#else
    (void)a_command;
    return -1;
#endif
}

// The automatic updater is installed when its service exits with status 3 (not running)
// and its timer is active.
bool s_updater_installed()
{
    auto l_now = s_mono_now();
    std::lock_guard l_guard(s_limits_lock);
    if (s_probe_known && l_now - s_probe_time < std::chrono::seconds(ZYR_CHAIN_NET_UPDATER_PROBE_CACHE_S))
        return s_probe_value;
    zyr_chain_net_cmd_runner_t l_run = s_runner.load();
    if (!l_run)
        l_run = s_default_runner;
    s_probe_value = l_run("systemctl status vorteline-updater.service") == 768 &&
                    l_run("systemctl status vorteline-updater.timer") == 0;
    s_probe_known = true;
    s_probe_time = l_now;
    return s_probe_value;
}

// True when the peer may be answered now (and records it).
bool s_ready_allowed(uint64_t a_peer)
{
    auto l_now = s_mono_now();
    std::lock_guard l_guard(s_limits_lock);
    auto l_it = s_last_ready.find(a_peer);
    if (l_it != s_last_ready.end() && l_now - l_it->second < std::chrono::seconds(ZYR_CHAIN_NET_READY_PEER_PAUSE_S))
        return false;
    s_last_ready[a_peer] = l_now;
    return true;
}

size_t s_send(zyr_stream_ch_t *a_ch, uint64_t a_net_id, uint8_t a_type, const void *a_data, size_t a_size)
{
    return zyr_stream_ch_chain_net_pkt_write(a_ch, a_type, a_net_id, a_data, a_size);
}

void s_send_error(zyr_stream_ch_t *a_ch, uint64_t a_net_id, const char *a_text, size_t a_size)
{
    (void)s_send(a_ch, a_net_id, ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ERROR, a_text, a_size);
}

bool s_stream_authorized(zyr_stream_ch_t *a_ch) { return a_ch->stream && a_ch->stream->authorized; }

zyr_stream_node_addr_t s_peer(zyr_stream_ch_t *a_ch)
{
    zyr_stream_node_addr_t l_addr = {};
    if (a_ch->stream)
        l_addr = a_ch->stream->node;
    return l_addr;
}

// Flag 0x02: one of the network's stake orders carries this node's address and was signed by
// the key that made l_sign.
bool s_own_order(zyr_chain_net_t *a_net, const zyr_sign_t *a_sign)
{
    zyr_list_t *l_orders = nullptr;
    size_t l_count = 0;
    if (zyr_chain_net_srv_order_find_all_by(a_net, 0, c_stake_srv_uid, 0, nullptr, uint256_0, uint256_0, &l_orders,
                                            &l_count))
        return false;
    bool l_found = false;
    for (zyr_list_t *it = l_orders; it && !l_found; it = it->next) {
        auto *l_order = (const zyr_chain_net_srv_order_t *)it->data;
        if (l_order->node_addr != g_node_addr.uint64)
            continue;
        size_t l_size = zyr_chain_net_srv_order_get_size(l_order, SIZE_MAX);
        size_t l_sign_at = sizeof(zyr_chain_net_srv_order_t) + l_order->ext_size;
        if (!l_size || l_size < l_sign_at + sizeof(zyr_sign_header_t))
            continue;
        l_found = zyr_sign_compare_pkeys((const zyr_sign_t *)((const uint8_t *)l_order + l_sign_at), a_sign);
    }
    zyr_list_free_full(l_orders, free);
    return l_found;
}

// Answers a readiness request with the signed record. False when nothing was sent for want of
// memory.
bool s_answer_ready(zyr_stream_ch_t *a_ch, uint64_t a_net_id, const uint8_t *a_challenge)
{
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(a_net_id);
    if (!l_net) {
        s_send_error(a_ch, a_net_id, c_err_invalid_id, sizeof(c_err_invalid_id));
        zyr_stream_ch_set_ready_to_write_unsafe(a_ch, true);
        log_it(ZYR_LOG_ERROR, "Invalid net id in packet");
        return true;
    }
    uint8_t l_flags = 0;
    zyr_sign_t *l_sign = nullptr;
    for (size_t i = 0; i < l_net->chains_count; i++) {
        zyr_chain_t *l_chain = l_net->chains[i];
        const char *l_cs = zyr_chain_get_cs_type(l_chain);
        zyr_enc_key_t *l_key = l_cs && !strcmp(l_cs, "tessal") ? zyr_chain_tessal_get_sign_key(l_chain) : nullptr;
        if (!l_key)
            continue;
        l_sign = zyr_sign_create_with_hash_type(l_key, a_challenge, ZYR_CHAIN_NET_VALIDATOR_CHALLENGE_SIZE,
                                                ZYR_SIGN_HASH_TYPE_DEFAULT);
        l_flags = l_sign ? ZYR_CHAIN_NET_VALIDATOR_FLAG_HAS_KEY | ZYR_CHAIN_NET_VALIDATOR_FLAG_SIGNED
                         : ZYR_CHAIN_NET_VALIDATOR_FLAG_HAS_KEY;
        break;
    }
    uint64_t l_sign_size = l_sign ? zyr_sign_get_size(l_sign) : 0;
    if (l_sign_size > UINT16_MAX - ZYR_STREAM_CH_CHAIN_NET_PKT_HDR_SIZE - ZYR_CHAIN_NET_VALIDATOR_READY_HEAD_SIZE) {
        zyr_log_alloc_error();
        free(l_sign);
        return false;
    }
    std::vector<uint8_t> l_record;
    try {
        l_record.assign(ZYR_CHAIN_NET_VALIDATOR_READY_HEAD_SIZE + l_sign_size, 0);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        free(l_sign);
        return false;
    }
    auto *l_ready = (zyr_chain_net_validator_ready_t *)l_record.data();
    strncpy(l_ready->version, ZYR_CHAIN_NET_NODE_VERSION, sizeof(l_ready->version) - 1);
    l_ready->sign_size = (uint32_t)l_sign_size;
    if (l_sign)
        memcpy(l_ready->sign, l_sign, l_sign_size);
    if (l_net->mempool_autoproc)
        l_flags |= ZYR_CHAIN_NET_VALIDATOR_FLAG_AUTO_PROC;
    if (l_sign && s_own_order(l_net, l_sign))
        l_flags |= ZYR_CHAIN_NET_VALIDATOR_FLAG_ORDER;
    if (zyr_config_get_item_bool_default(g_config, "general", "auto_online", false))
        l_flags |= ZYR_CHAIN_NET_VALIDATOR_FLAG_AUTO_ONLINE;
    if (s_updater_installed())
        l_flags |= ZYR_CHAIN_NET_VALIDATOR_FLAG_AUTO_UPDATE;
    l_ready->flags = l_flags;
    (void)s_send(a_ch, a_net_id, ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY, l_record.data(),
                 l_record.size());
    zyr_stream_ch_set_ready_to_write_unsafe(a_ch, true);
    free(l_sign);
    return true;
}

// The default notify callback hands readiness answers to a validator check waiting on the
// channel.
void s_notify_stake_check(zyr_stream_ch_chain_net_t *a_net_ch, uint8_t a_type, const zyr_stream_ch_chain_net_pkt_t *a_pkt,
                          size_t a_data_size, void *)
{
    if (a_type == ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY)
        (void)zyr_chain_net_srv_stake_chain_net_packet_in(a_net_ch->ch, a_type, a_pkt,
                                                          ZYR_STREAM_CH_CHAIN_NET_PKT_HDR_SIZE + a_data_size);
}

void s_ch_new(zyr_stream_ch_t *a_ch, void *) { zyr_stream_ch_chain_net_channel_new(a_ch); }
void s_ch_delete(zyr_stream_ch_t *a_ch, void *) { zyr_stream_ch_chain_net_channel_delete(a_ch); }
bool s_ch_packet_in(zyr_stream_ch_t *a_ch, void *a_arg)
{
    return zyr_stream_ch_chain_net_packet_in(a_ch, (zyr_stream_ch_pkt_t *)a_arg);
}

}  // namespace

extern "C" size_t zyr_stream_ch_chain_net_pkt_write(zyr_stream_ch_t *ch, uint8_t type, uint64_t net_id,
                                                    const void *data, size_t data_size)
{
    if (data_size > UINT16_MAX) {
        log_it(ZYR_LOG_CRITICAL, "Chain-net payload of %zu bytes does not fit its packet", data_size);
        abort();
    }
    std::vector<uint8_t> l_pkt(ZYR_STREAM_CH_CHAIN_NET_PKT_HDR_SIZE + data_size, 0);
    zyr_stream_ch_chain_net_pkt_hdr_t l_hdr = {ZYR_STREAM_CH_CHAIN_NET_PKT_VERSION, 0, (uint16_t)data_size, net_id};
    memcpy(l_pkt.data(), &l_hdr, sizeof(l_hdr));
    if (data_size)
        memcpy(l_pkt.data() + sizeof(l_hdr), data, data_size);
    if (zyr_stream_ch_chain_net_send_hook_t l_hook = s_send_hook.load())
        return l_hook(ch, type, l_pkt.data(), l_pkt.size());
    return ch ? zyr_stream_ch_pkt_write_unsafe(ch, type, l_pkt.data(), l_pkt.size()) : 0;
}

extern "C" int zyr_stream_ch_chain_net_init(void)
{
    log_it(ZYR_LOG_NOTICE, "Chain network channel initialized");
    zyr_stream_ch_proc_add(ZYR_STREAM_CH_CHAIN_NET_ID, s_ch_new, s_ch_delete, s_ch_packet_in, nullptr);
    return 0;
}

extern "C" void zyr_stream_ch_chain_net_channel_new(zyr_stream_ch_t *ch)
{
    if (!ch)
        return;
    auto *l_rec = new (std::nothrow) zyr_stream_ch_chain_net_t{s_notify_stake_check, ch, nullptr};
    if (!l_rec)
        zyr_log_alloc_error();
    ch->_inheritor = l_rec;
    if (l_rec && ch->stream) {
        std::lock_guard l_guard(s_open_lock);
        try {
            s_open.push_back(ch);
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
        }
    }
}

extern "C" void zyr_stream_ch_chain_net_channel_delete(zyr_stream_ch_t *ch)
{
    if (!ch)
        return;
    {
        std::lock_guard l_guard(s_open_lock);
        s_open.erase(std::remove(s_open.begin(), s_open.end(), ch), s_open.end());
    }
    delete (zyr_stream_ch_chain_net_t *)ch->_inheritor;
    ch->_inheritor = nullptr;
}

extern "C" zyr_stream_ch_t *zyr_stream_ch_chain_net_find_by_addr(uint64_t node_addr)
{
    std::lock_guard l_guard(s_open_lock);
    for (auto it = s_open.rbegin(); it != s_open.rend(); ++it)
        if ((*it)->stream && (*it)->stream->node.uint64 == node_addr)
            return *it;
    return nullptr;
}

extern "C" bool zyr_stream_ch_chain_net_packet_in(zyr_stream_ch_t *ch, zyr_stream_ch_pkt_t *pkt)
{
    auto *l_rec = ch ? (zyr_stream_ch_chain_net_t *)ch->_inheritor : nullptr;
    if (!l_rec || !pkt)
        return true;
    uint8_t l_type = pkt->hdr.type;
    uint32_t l_size = pkt->hdr.data_size;
    if (l_type == ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_TEST) {
        if (zyr_log_level_get() <= ZYR_LOG_ATTENTION) {
            zyr_hash_fast_t l_hash = {};
            (void)zyr_hash_fast(pkt->data, l_size, &l_hash);
            char l_text[ZYR_HASH_FAST_STR_SIZE];
            zyr_chain_hash_fast_to_hex_str(&l_hash, l_text);
            log_it(ZYR_LOG_ATTENTION, "Receive test data packet with hash %s", l_text);
        }
        return false;
    }
    if (l_size < ZYR_STREAM_CH_CHAIN_NET_PKT_HDR_SIZE) {
        log_it(ZYR_LOG_WARNING, "Too small stream channel N packet size %u (header size %zu)", l_size,
               (size_t)ZYR_STREAM_CH_CHAIN_NET_PKT_HDR_SIZE);
        return false;
    }
    zyr_stream_ch_chain_net_pkt_hdr_t l_hdr;
    memcpy(&l_hdr, pkt->data, sizeof(l_hdr));
    size_t l_payload = l_hdr.data_size;
    if (l_size < l_payload + ZYR_STREAM_CH_CHAIN_NET_PKT_HDR_SIZE) {
        log_it(ZYR_LOG_WARNING, "Too small stream channel N packet size %u (expected at least %zu)", l_size,
               l_payload + ZYR_STREAM_CH_CHAIN_NET_PKT_HDR_SIZE);
        return false;
    }
    const uint8_t *l_data = pkt->data + ZYR_STREAM_CH_CHAIN_NET_PKT_HDR_SIZE;
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(l_hdr.net_id);
    if (!l_net) {
        log_it(ZYR_LOG_ERROR, "Invalid net id 0x%016llx in stream channel N packet", (unsigned long long)l_hdr.net_id);
        s_send_error(ch, l_hdr.net_id, c_err_invalid_id, sizeof(c_err_invalid_id));
        return false;
    }
    zyr_stream_node_addr_t l_peer = s_peer(ch);
    if (l_type == ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ERROR) {
        if (l_payload && !l_data[l_payload - 1]) {
            log_it(ZYR_LOG_WARNING, "Stream channel N for network communication got error on other side: %s",
                   (const char *)l_data);
            if (s_stream_authorized(ch))
                zyr_link_manager_accounting_link_in_net(l_net->id, &l_peer, false);
        } else
            log_it(ZYR_LOG_WARNING, "Invalid error string format with no trailing zero");
        return false;
    }
    if (zyr_chain_net_acl_of_t l_source = s_acl_source.load()) {
        size_t l_count = 0;
        const uint8_t *l_acl = l_source(ch, &l_count);
        int32_t l_idx = zyr_chain_net_get_acl_idx(l_net);
        if (l_acl && (l_idx < 0 || (size_t)l_idx >= l_count || !l_acl[l_idx])) {
            log_it(ZYR_LOG_WARNING, "Unauthorized request attempt to network %s", l_net->name);
            s_send_error(ch, l_net->id, c_err_not_authorized, sizeof(c_err_not_authorized));
            return false;
        }
    }
    if (zyr_chain_net_get_state(l_net) == NET_STATE_OFFLINE) {
        s_send_error(ch, l_net->id, c_err_offline, sizeof(c_err_offline));
        return false;
    }
    switch (l_type) {
    case ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PING:
        (void)s_send(ch, l_net->id, ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PONG, nullptr, 0);
        zyr_stream_ch_set_ready_to_write_unsafe(ch, true);
        break;
    case ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PONG:
        zyr_stream_ch_set_ready_to_write_unsafe(ch, false);
        break;
    case ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY_REQUEST:
        if (l_payload != ZYR_CHAIN_NET_VALIDATOR_CHALLENGE_SIZE) {
            log_it(ZYR_LOG_WARNING, "Invalid VALIDATOR_READY_REQUEST size %hu, expected %u", (unsigned short)l_payload,
                   (unsigned)ZYR_CHAIN_NET_VALIDATOR_CHALLENGE_SIZE);
            return false;
        }
        log_it(ZYR_LOG_INFO, "Get CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY_REQUEST");
        if (!s_ready_allowed(l_peer.uint64)) {
            log_it(ZYR_LOG_WARNING, "Node %s asked for validator readiness again within %d s, not answered",
                   zyr_stream_node_addr_to_str_static_(l_peer).s, ZYR_CHAIN_NET_READY_PEER_PAUSE_S);
            return false;
        }
        if (!s_answer_ready(ch, l_net->id, l_data))
            return false;
        break;
    case ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY:
        log_it(ZYR_LOG_INFO, "Get CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY");
        zyr_stream_ch_set_ready_to_write_unsafe(ch, false);
        break;
    case ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE:
    case ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE_ACK:
        if (!s_stream_authorized(ch)) {
            log_it(ZYR_LOG_WARNING, "Trying to announce net from not authorized stream");
            s_send_error(ch, l_net->id, c_err_stream_not_authorized, sizeof(c_err_stream_not_authorized));
            break;
        }
        zyr_link_manager_accounting_link_in_net(l_net->id, &l_peer, true);
        if (l_type == ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE)
            (void)s_send(ch, l_net->id, ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE_ACK, nullptr, 0);
        break;
    default:
        log_it(ZYR_LOG_ERROR, "Unknown paket type %hhu", l_type);
        return false;
    }
    if (l_rec->notify_callback)
        l_rec->notify_callback(l_rec, l_type, (const zyr_stream_ch_chain_net_pkt_t *)pkt->data, l_payload,
                               l_rec->notify_arg);
    return true;
}

extern "C" void zyr_stream_ch_chain_net_set_cmd_runner(zyr_chain_net_cmd_runner_t runner) { s_runner = runner; }
extern "C" void zyr_stream_ch_chain_net_set_acl_source(zyr_chain_net_acl_of_t source) { s_acl_source = source; }
extern "C" void zyr_stream_ch_chain_net_set_send_hook(zyr_stream_ch_chain_net_send_hook_t hook) { s_send_hook = hook; }
extern "C" void zyr_stream_ch_chain_net_reset_limits(void)
{
    std::lock_guard l_guard(s_limits_lock);
    s_last_ready.clear();
    s_probe_known = false;
}
