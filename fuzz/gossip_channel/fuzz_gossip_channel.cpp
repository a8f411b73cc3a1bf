// Arbitrary bytes as channel 'G' packets of a member against the gossip channel's reader (hash,
// request, data), with a payload channel 'X' whose check takes payloads that begin with the
// message hash's first byte and whose receiver keeps what it gets. Before a DATA packet long
// enough to name a hash, that hash is announced, so the data is an answer the node asked for.
//
// Input: byte 0 is the packet type, the rest the packet's data.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_gossip.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"

namespace {

zyr_stream_t s_stream = {};
zyr_stream_ch_t s_ch = {};
const zyr_stream_ch_proc_t *s_proc = nullptr;
zyr_cluster_t *s_clusters[2];  // held for the run

bool s_check(const void *a_payload, size_t a_size, const uint8_t *a_hash) {
    return a_size && *(const uint8_t *)a_payload == a_hash[0];
}

void s_receive(const zyr_gossip_msg_t *a_msg, size_t a_size, zyr_stream_node_addr_t a_sender, const char *) {
    (void)zyr_gossip_msg_keep(a_msg, a_size, a_sender);
}

bool s_setup() {
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    zyr_stream_ch_gossip_init();
    if (zyr_stream_ch_gossip_receiver_add('X', s_check, s_receive)) abort();
    // The cluster of GUUID {0, 0} (the zeroed one of short inputs) and of {1, 1}.
    for (uint64_t i = 0; i < 2; i++) {
        zyr_guuid_t l_id = {i, i};
        zyr_cluster_t *c = s_clusters[i] = zyr_cluster_new(nullptr, &l_id, 3);
        zyr_stream_node_addr_t l_member = {0xAAAA000000000003ull}, l_other = {0xBBBB};
        if (!c) abort();
        zyr_cluster_member_add(c, &l_member, 0, nullptr);
        zyr_cluster_member_add(c, &l_other, 0, nullptr);
    }
    s_stream.node.uint64 = 0xAAAA000000000003ull;
    s_ch.stream = &s_stream;
    s_proc = zyr_stream_ch_proc_find(ZYR_GOSSIP_CH_ID);
    if (!s_proc) abort();
    return true;
}

void s_in(uint8_t a_type, const uint8_t *a_data, size_t a_size) {
    std::vector<uint8_t> l_raw(sizeof(zyr_stream_ch_pkt_hdr_t) + a_size);
    auto *l_pkt = (zyr_stream_ch_pkt_t *)l_raw.data();
    l_pkt->hdr.id = ZYR_GOSSIP_CH_ID;
    l_pkt->hdr.type = a_type;
    l_pkt->hdr.data_size = (uint32_t)a_size;
    if (a_size) memcpy(l_pkt->data, a_data, a_size);
    (void)s_proc->packet_in_callback(&s_ch, l_pkt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool s_ready = s_setup();
    (void)s_ready;
    if (!size) return 0;
    if (data[0] == ZYR_GOSSIP_PKT_DATA && size - 1 >= sizeof(zyr_gossip_msg_t))
        s_in(ZYR_GOSSIP_PKT_HASH, data + 1 + offsetof(zyr_gossip_msg_t, message_hash), ZYR_GOSSIP_HASH_SIZE);
    s_in(data[0], data + 1, size - 1);
    return 0;
}
