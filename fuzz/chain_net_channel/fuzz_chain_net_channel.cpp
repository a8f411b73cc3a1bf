// Arbitrary bytes as channel 'N' packets against the channel's handler, over one registered
// network that is online.
//
// Input: byte 0 is the packet type, byte 1 bit 0 whether the stream is authorised, the rest the
// stream packet's data (the chain-net head and payload). Every packet the channel would send is
// dropped by a hook; the updater probe runs no command.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/sync/zyr_stream_ch_chain_net.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_stream.h"

namespace {

zyr_chain_net_t s_net = {};
zyr_stream_t s_stream = {};
zyr_stream_ch_t s_ch = {};

size_t s_drop(zyr_stream_ch_t *, uint8_t, const void *, size_t a_size) { return a_size; }
int s_no_command(const char *) { return -1; }

bool s_setup()
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    s_net.id = 0xD0E1;
    s_net.name = "Dunmoor";
    s_net.native_ticker = "ZORB";
    if (zyr_chain_net_register(&s_net) != 0)
        abort();
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(0xD0E1);
    zyr_chain_net_set_state(l_net, NET_STATE_ONLINE);
    zyr_stream_ch_chain_net_set_send_hook(s_drop);
    zyr_stream_ch_chain_net_set_cmd_runner(s_no_command);
    s_stream.node.uint64 = 0xAAAA000000000001ull;
    s_ch.stream = &s_stream;
    zyr_stream_ch_chain_net_channel_new(&s_ch);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_ready = s_setup();
    (void)s_ready;
    if (size < 2)
        return 0;
    s_stream.authorized = data[1] & 1;
    zyr_stream_ch_chain_net_reset_limits();
    // The stream packet exactly as long as its data, so a read past it is seen.
    std::vector<uint8_t> l_raw(sizeof(zyr_stream_ch_pkt_hdr_t) + size - 2);
    auto *l_pkt = (zyr_stream_ch_pkt_t *)l_raw.data();
    l_pkt->hdr.id = 'N';
    l_pkt->hdr.type = data[0];
    l_pkt->hdr.data_size = (uint32_t)(size - 2);
    memcpy(l_pkt->data, data + 2, size - 2);
    (void)zyr_stream_ch_chain_net_packet_in(&s_ch, l_pkt);
    return 0;
}
