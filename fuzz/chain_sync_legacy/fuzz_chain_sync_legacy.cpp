// Arbitrary bytes as legacy (version 1) channel 'C' packets against the channel's dispatcher,
// over a loaded network that is up, so the requests reach their network, chain and cluster
// checks.
//
// Input: byte 0 picks the legacy packet type, byte 1 bit 0 the network id (0: the loaded
// network, 1: one that is not loaded), bit 1 the chain id (0: its chain, 1: none), the rest
// the payload. Every packet the channel would send is dropped by a hook.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/sync/zyr_chain_ch.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"

namespace {

constexpr uint64_t c_net = 0xD0E1;
const uint8_t c_types[] = {
    ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD,          ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS,
    ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ,  ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_REQ,
    ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB,          ZYR_CHAIN_CH_PKT_TYPE_SYNCED_GLOBAL_DB,
    ZYR_CHAIN_CH_PKT_TYPE_CHAINS_NO_FREEZE,   ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB_NO_FREEZE,
    ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN,        ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB,
    ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_START,
    ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS,      ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB,
    ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END,  ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END,
};

zyr_chain_net_t *s_net;  // kept for the process, as a node keeps its networks
zyr_stream_t s_stream;
zyr_stream_ch_t s_ch;

int s_drop(uint64_t, uint8_t, const void *, size_t) { return 0; }

bool s_setup()
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    char tmpl[] = "/tmp/zyr_fuzz_legacy_XXXXXX";
    if (!mkdtemp(tmpl))
        return false;
    std::string dir = tmpl;
    std::filesystem::create_directories(dir + "/network/Dunmoor");
    std::ofstream(dir + "/network/Dunmoor.cfg") << "[general]\nid=0xD0E1\nnode-role=full\nnative_ticker=ZORB\n";
    std::ofstream(dir + "/network/Dunmoor/main.cfg")
        << "[chain]\nid=1\nname=main\nconsensus=none\ndatum_types=[transaction]\n";
    zyr_chain_cs_blocks_type_register();
    zyr_chain_cs_add("none", zyr_chain_cs_blocks_init);
    static zyr_link_manager_callbacks_t s_cb = {};
    s_cb.fill_net_info = [](zyr_link_t *) { return false; };
    s_cb.link_request = [](uint64_t) {};
    if (zyr_config_init(dir.c_str()) != 0 || zyr_events_init(1, 0) != 0 || zyr_events_start() != 0 ||
        zyr_link_manager_init(&s_cb) != 0 || zyr_chain_net_init() != 0)
        return false;
    s_net = zyr_chain_net_by_name("Dunmoor");
    if (!s_net || zyr_chain_net_load(s_net) != 0)
        return false;
    std::filesystem::remove_all(dir);
    zyr_link_manager_set_net_condition(c_net, true);
    zyr_chain_ch_set_send_hook(s_drop);
    atexit([] {
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
    });
    s_stream.node.uint64 = 0xAAAA000000000001ull;
    s_ch.stream = &s_stream;
    zyr_chain_ch_channel_new(&s_ch);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_ok = s_setup();
    if (!s_ok)
        abort();
    if (size < 2)
        return 0;
    const size_t payload = size - 2;
    zyr_chain_ch_pkt_hdr_t h = {};
    h.version = 1;
    h.net_id = (data[1] & 1) ? 0x5150 : c_net;
    h.chain_id = (data[1] & 2) ? 7 : 1;
    // An exact-size heap copy, so a read past the packet is caught.
    size_t total = sizeof(zyr_stream_ch_pkt_hdr_t) + 32 + payload;
    auto *sp = (zyr_stream_ch_pkt_t *)malloc(total);
    memset(sp, 0, sizeof(zyr_stream_ch_pkt_hdr_t));
    sp->hdr.id = 'C';
    sp->hdr.type = c_types[data[0] % sizeof(c_types)];
    sp->hdr.data_size = (uint32_t)(32 + payload);
    memcpy(sp->data, &h, 32);
    if (payload)
        memcpy(sp->data + 32, data + 2, payload);
    (void)zyr_chain_ch_packet_in(&s_ch, sp);
    free(sp);
    return 0;
}
