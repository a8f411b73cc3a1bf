// Two test node processes joined by a loopback link, one of them speaking channel 'C' as an older
// (version 1) peer does, through the test: node a holds a chain of 110 blocks; the peer asks for
// a's list, pushes the two blocks that follow it, then lists what it holds, and a pushes the 50
// blocks not on that list (over 128 KiB, so a's sending pauses until its socket has written
// them), in order, and ends the exchange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/node/base/zyr_chain_ch_pkt.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

using namespace seeded_chain;

std::string hash_text(const zyr_hash_fast_t &h)
{
    char t[ZYR_HASH_FAST_STR_SIZE] = "";
    zyr_chain_hash_fast_to_hex_str(&h, t);
    return t;
}

zyr_hash_fast_t hash_of(const std::vector<uint8_t> &a_data)
{
    zyr_hash_fast_t h;
    zyr_hash_fast(a_data.data(), a_data.size(), &h);
    return h;
}

// The update elements of these blocks, as the hexadecimal payload of one packet.
std::string elements(const std::vector<std::vector<uint8_t>> &a_blocks)
{
    std::string t;
    for (const auto &b : a_blocks) {
        zyr_chain_ch_update_element_t e = {};
        e.hash = hash_of(b);
        e.size = (uint32_t)b.size();
        t += hex(&e, sizeof(e));
    }
    return t;
}

// The hashes an update packet lists, as hash texts.
std::vector<std::string> listed(const std::string &a_payload_hex)
{
    std::vector<std::string> out;
    const size_t step = 2 * sizeof(zyr_chain_ch_update_element_t);
    for (size_t i = 0; i + step <= a_payload_hex.size(); i += step) {
        std::string t = "0x";
        for (char c : a_payload_hex.substr(i, 64))
            t += (char)toupper((unsigned char)c);
        out.push_back(t);
    }
    return out;
}

// The legacy types and errors (a's own current-protocol requests are left out).
bool legacy_type(int t) { return t < ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS || t == ZYR_CHAIN_CH_PKT_TYPE_ERROR; }

TEST(ChainSyncLegacy, AnOlderPeerIsServedTheLegacyExchangeBothWays)
{
    const chain_datums datums = make_datums(112);
    const std::vector<std::vector<uint8_t>> blocks = make_blocks(datums);
    ASSERT_EQ(blocks.size(), 112u);
    const std::vector<std::vector<uint8_t>> held(blocks.begin(), blocks.begin() + 110);

    ZyrTestNodes nodes;
    size_t a = nodes.add("a"), peer = nodes.add("peer");
    nodes.addNetwork(a, "Dunmoor", c_dunmoor, "ZORB", {"main"}, "permanent_nodes_addrs=[" + nodes.addrText(peer) + "]\n");
    nodes.addNetwork(peer, "Dunmoor", c_dunmoor, "ZORB", {"main"}, "permanent_nodes_addrs=[" + nodes.addrText(a) + "]\n");
    for (size_t i : {a, peer})
        write_chain_cfg(nodes.folder(i), "main", 1, genesis_text(blocks[0]));
    std::ofstream(nodes.folder(a) + "/node.cfg", std::ios::app) << "[chain]\nsync_timeout=20\ndebug_legacy=true\n";
    write_cell(nodes.folder(a), "main", 1, held);
    ASSERT_FALSE(HasFatalFailure());
    nodes.peer(a, peer);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    const std::string chain_info = R"({"op":"chain_info","net":"Dunmoor","chain":"main"})";
    ASSERT_EQ(nodes.command(a, chain_info).num("atoms"), 110);
    ASSERT_TRUE(nodes.command(peer, R"({"op":"chain_ch_capture"})").ok());
    // The peer's network is up too: a's announcement counts the link in the network, whose
    // links alone a serves.
    ASSERT_TRUE(nodes.command(peer, R"({"op":"net_state","net":"Dunmoor","state":"ONLINE"})").ok());
    ASSERT_TRUE(nodes.command(a, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    // a takes a peer's blocks only from a member of the network's live links: wait until the
    // link has joined there (on a loaded machine that came after the first pushes, which a
    // refused as "isn't a member").
    ASSERT_TRUE(nodes.waitFor(a, R"({"op":"net_links","net":"Dunmoor"})", [&](const ZyrTestNodeReply &r) {
        return r.list("links") == std::vector<std::string>{nodes.addrText(peer)};
    }, 10000));

    const std::string to_a = "\"net\":\"Dunmoor\",\"chain\":\"main\",\"addr\":\"" + nodes.addrText(a) + "\"";
    auto send = [&](int type, const std::string &payload = "") {
        return nodes.command(peer, "{\"op\":\"chain_ch_send\"," + to_a + ",\"type\":" + std::to_string(type) +
                                       ",\"payload\":\"" + payload + "\"}")
            .ok();
    };
    // The version 1 packets a sent since the last call, once one of type `until` is among them.
    auto received = [&](int until) {
        std::vector<ZyrTestNodeReply> got;
        EXPECT_TRUE(nodes.waitFor(peer, R"({"op":"chain_ch_received"})", [&](const ZyrTestNodeReply &r) {
            for (const ZyrTestNodeReply &p : r.objects("packets"))
                if (p.num("type") == until)
                    return true;
            return false;
        }, 15000)) << "no packet of type " << until;
        for (const ZyrTestNodeReply &p : nodes.command(peer, R"({"op":"chain_ch_received","clear":true})").objects("packets"))
            if (legacy_type((int)p.num("type")))
                got.push_back(p);
        return got;
    };
    const std::string record = std::string(16, '0') + std::string(160, '0');  // 88 zero bytes
    const std::string own_addr = std::string(16, '0');

    // 1. a lists its chain: 100 hashes, then 10, then the end. The link may still be coming up:
    // a send without it sends nothing ("no link to node"), so the first one is tried again.
    ASSERT_TRUE(nodes.waitFor(peer,
                              "{\"op\":\"chain_ch_send\"," + to_a + ",\"type\":" +
                                  std::to_string(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ) + ",\"payload\":\"\"}",
                              [](const ZyrTestNodeReply &r) { return r.ok(); }, 10000));
    std::vector<ZyrTestNodeReply> got = received(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].num("type"), ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START);
    std::vector<std::string> list_a = listed(got[1].str("payload")), tail = listed(got[2].str("payload"));
    EXPECT_EQ(list_a.size(), 100u);
    EXPECT_EQ(tail.size(), 10u);
    list_a.insert(list_a.end(), tail.begin(), tail.end());
    std::vector<std::string> expect;
    for (const auto &b : held)
        expect.push_back(hash_text(hash_of(b)));
    EXPECT_EQ(list_a, expect);
    EXPECT_EQ(got[3].num("size"), 88);
    for (const ZyrTestNodeReply &p : got)
        EXPECT_EQ(p.num("version"), 1);

    // 2. The peer pushes the two blocks a lacks; a takes them and asks for the peer's list.
    ASSERT_TRUE(send(ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN, own_addr));
    for (size_t i : {110, 111})
        ASSERT_TRUE(send(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD, hex(blocks[i].data(), blocks[i].size())));
    ASSERT_TRUE(nodes.waitFor(a, chain_info, [](const ZyrTestNodeReply &r) { return r.num("atoms") == 112; }, 10000));
    EXPECT_EQ(nodes.command(a, chain_info).str("last_hash"), hash_text(hash_of(blocks[111])));
    ASSERT_TRUE(send(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS, record));
    got = received(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].num("size"), 88);

    // 3. The peer lists the first 60 blocks and the two it pushed; a pushes the other 50.
    std::vector<std::vector<uint8_t>> peer_has(blocks.begin(), blocks.begin() + 60);
    peer_has.push_back(blocks[110]);
    peer_has.push_back(blocks[111]);
    ASSERT_TRUE(send(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START));
    ASSERT_TRUE(send(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, elements(peer_has)));
    ASSERT_TRUE(send(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END, record));
    got = received(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.front().num("type"), ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN);
    EXPECT_EQ(got.back().num("type"), ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS);
    std::vector<std::string> pushed;
    uint64_t bytes = 0;
    for (const ZyrTestNodeReply &p : got)
        if (p.num("type") == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD) {
            pushed.push_back(p.str("hash"));
            bytes += (uint64_t)p.num("size");
        }
    expect.assign(list_a.begin() + 60, list_a.end());
    EXPECT_EQ(pushed, expect);
    EXPECT_GT(bytes, 131072u);
    bool paused = false;  // and went on once a's socket had written what was queued
    for (const std::string &l : nodes.command(a, R"({"op":"log","lines":400})").list("lines"))
        paused |= l.find("Legacy sync paused with") != std::string::npos;
    EXPECT_TRUE(paused);

    // The exchange is over: a serves the next request from the start.
    ASSERT_TRUE(send(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ));
    got = received(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END);
    EXPECT_EQ(got.front().num("type"), ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START);

    EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
    EXPECT_TRUE(nodes.stop(peer)) << nodes.statusText(peer);
}

}  // namespace
