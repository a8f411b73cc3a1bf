// Arbitrary bytes as channel 'C' packets against the channel's dispatcher and the
// synchronisation driver's packet handling, over a network with a small chain of blocks.
//
// Input: byte 0 picks the receiver (even: the channel, odd: the driver's IN notifier), byte 1 the
// packet type, byte 2 the header version, byte 3 the header's data_size rule (0: right, else the
// byte itself), the rest the payload. Every packet the channel would send is dropped by a hook.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/sync/zyr_chain_ch.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"

namespace {

constexpr uint64_t c_net = 0xD0E1;
constexpr uint64_t c_peer = 0xAAAA000000000001ull;

zyr_chain_net_t *s_net;
zyr_chain_t *s_chain;
zyr_stream_t s_stream;
zyr_stream_ch_t s_ch;
std::vector<zyr_hash_fast_t> s_hashes;

int s_drop(uint64_t, uint8_t, const void *, size_t) { return 0; }

// Waits (at most a second) until the processing threads have taken every step this input
// queued, so work does not pile up over millions of inputs and nothing is left queued at exit.
void s_drain()
{
    const auto l_end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (uint32_t i = 0;; i++) {
        zyr_proc_thread_t *t = zyr_proc_thread_get(i);
        if (!t)
            break;
        while (__atomic_load_n(&t->queue_size, __ATOMIC_RELAXED) > 0 && std::chrono::steady_clock::now() < l_end)
            std::this_thread::yield();
    }
}

bool s_setup()
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    char tmpl[] = "/tmp/zyr_fuzz_sync_XXXXXX";
    if (!mkdtemp(tmpl))
        return false;
    std::string dir = tmpl;
    std::filesystem::create_directories(dir + "/network/Dunmoor");
    std::ofstream(dir + "/network/Dunmoor.cfg")
        << "[general]\nid=0xD0E1\nnode-role=full\nnative_ticker=ZORB\npermanent_nodes_addrs=[AAAA::0000::0000::0001]\n";
    std::ofstream(dir + "/network/Dunmoor/main.cfg")
        << "[chain]\nid=1\nname=main\nconsensus=none\ndatum_types=[transaction]\n";
    zyr_chain_cs_blocks_type_register();
    zyr_chain_cs_add("none", zyr_chain_cs_blocks_init);
    zyr_chain_cs_blocks_set_flags(true, false);
    // Processing threads and the link manager, so that a request finds the network up and the
    // responder's exchange runs.
    static zyr_link_manager_callbacks_t s_cb = {};
    s_cb.fill_net_info = [](zyr_link_t *) { return false; };
    s_cb.link_request = [](uint64_t) {};
    if (zyr_config_init(dir.c_str()) != 0 || zyr_events_init(1, 0) != 0 || zyr_events_start() != 0 || zyr_link_manager_init(&s_cb) != 0 ||
        zyr_chain_net_init() != 0)
        return false;
    s_net = zyr_chain_net_by_name("Dunmoor");
    if (!s_net || zyr_chain_net_load(s_net) != 0)
        return false;
    std::filesystem::remove_all(dir);
    zyr_link_manager_set_net_condition(c_net, true);
    s_chain = s_net->chains[0];
    for (int i = 0; i < 8; i++) {
        size_t size = 0;
        zyr_chain_block_t *b = zyr_chain_block_new(s_hashes.empty() ? nullptr : &s_hashes.back(), &size);
        zyr_hash_fast_t h;
        zyr_hash_fast(b, size, &h);
        s_chain->cb.callback_atom_add(s_chain, b, size, &h, true);
        free(b);
        s_hashes.push_back(h);
    }
    zyr_chain_ch_set_send_hook(s_drop);
    // The processing threads stop before the registries they read are destroyed at exit (a
    // node stops them first too); registered after those registries were made, so it runs
    // before their destructors.
    atexit([] {
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
    });
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(s_net);
    s->link_addr = c_peer;
    s->chain = s_chain;
    s_stream.node.uint64 = c_peer;
    s_ch.stream = &s_stream;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_ok = s_setup();
    if (!s_ok)
        abort();
    if (size < 4)
        return 0;
    const uint8_t *payload = data + 4;
    size_t payload_size = size - 4;
    zyr_chain_ch_pkt_hdr_t h = {};
    h.version = data[2];
    h.data_size = data[3] ? data[3] : (uint32_t)payload_size;
    h.net_id = c_net;
    h.chain_id = (data[0] & 2) ? 7 : 1;
    // An exact-size heap copy, so a read past the packet is caught.
    if (!(data[0] & 1)) {
        size_t total = sizeof(zyr_stream_ch_pkt_hdr_t) + 32 + payload_size;
        auto *sp = (zyr_stream_ch_pkt_t *)malloc(total);
        memset(sp, 0, sizeof(zyr_stream_ch_pkt_hdr_t));
        sp->hdr.id = 'C';
        sp->hdr.type = data[1];
        sp->hdr.data_size = (uint32_t)(32 + payload_size);
        memcpy(sp->data, &h, 32);
        if (payload_size)
            memcpy(sp->data + 32, payload, payload_size);
        zyr_chain_ch_channel_new(&s_ch);
        (void)zyr_chain_ch_packet_in(&s_ch, sp);
        zyr_chain_ch_timer_tick(&s_ch);
        zyr_chain_ch_channel_delete(&s_ch);
        free(sp);
    } else {
        size_t total = payload_size < 32 ? payload_size : 32 + (payload_size - 32);
        uint8_t *p = (uint8_t *)malloc(total ? total : 1);
        if (total >= 32) {
            memcpy(p, &h, 32);
            memcpy(p + 32, payload + 32, payload_size - 32);
        } else if (total) {
            memcpy(p, payload, total);
        }
        zyr_chain_net_sync *s = zyr_chain_net_sync_of(s_net);
        s->chain_state[0] = 1;
        s->rewind_active = 0;
        zyr_chain_net_sync_in_packet(s_net, s->session, (data[0] & 4) ? 0x99 : c_peer, nullptr, data[1],
                                     total ? p : nullptr, total);
        free(p);
    }
    s_drain();
    return 0;
}
