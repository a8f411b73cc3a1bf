// Legacy (version 1) packets on channel 'C': their payload sizes, the requests refused as the
// legacy exchange refuses them, and the packets of an exchange that is not running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chain/node/sync/sync_test_support.h"

namespace {

using namespace sync_test;

class ChainChLegacyTest : public SyncFixture {
protected:
    // The text of the one ERROR packet sent since the last call, or "" when none.
    std::string error_sent()
    {
        std::vector<sent_pkt> s = taken();
        for (const sent_pkt &p : s)
            if (p.type == ZYR_CHAIN_CH_PKT_TYPE_ERROR)
                return std::string(p.payload.begin(), p.payload.end() - 1);
        return "";
    }
    // A version 1 packet for another network id.
    bool feed_net(uint8_t a_type, const std::vector<uint8_t> &a_payload, uint64_t a_net)
    {
        std::vector<uint8_t> buf(sizeof(zyr_stream_ch_pkt_hdr_t) + 32 + a_payload.size());
        auto *sp = (zyr_stream_ch_pkt_t *)buf.data();
        sp->hdr.id = 'C';
        sp->hdr.type = a_type;
        sp->hdr.data_size = (uint32_t)(32 + a_payload.size());
        zyr_chain_ch_pkt_hdr_t h = {};
        h.version = 1;
        h.net_id = a_net;
        memcpy(sp->data, &h, 32);
        memcpy(sp->data + 32, a_payload.data(), a_payload.size());
        return zyr_chain_ch_packet_in(&ch, sp);
    }
    net_test::LogLines log;
};

TEST_F(ChainChLegacyTest, PayloadSizesAreThoseOfTheLegacyPackets)
{
    std::vector<uint8_t> four(4), eight(8), record(88), elements(72), odd(40);
    struct {
        uint8_t type;
        const std::vector<uint8_t> *payload;
        bool ok;
    } cases[] = {
        {ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ, &four, false},
        {ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB, &four, false},
        {ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN, &record, false},
        {ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, &odd, false},
        {ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END, &eight, false},
        {ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB, &odd, false},  // its data size field says 0, not 20 less
        {ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB, &eight, true},
        {ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, &elements, true},
        {ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END, &record, true},
    };
    for (auto &c : cases) {
        log.clear();
        (void)taken();
        bool r = feed(c.type, c.payload->data(), c.payload->size(), 1);
        std::string err = error_sent();
        if (c.ok) {
            EXPECT_TRUE(r) << (int)c.type;
            EXPECT_NE(err, "INVALID_LEGACY_PACKET_SIZE") << (int)c.type;
        } else {
            EXPECT_FALSE(r) << (int)c.type;
            EXPECT_EQ(err, "INVALID_LEGACY_PACKET_SIZE") << (int)c.type;
            EXPECT_TRUE(log.has("Incorrect data size " + std::to_string(c.payload->size()) + " in packet "))
                << (int)c.type;
        }
    }
}

TEST_F(ChainChLegacyTest, RequestsAndPacketsOutOfAnExchange)
{
    std::vector<uint8_t> record(88), eight(8), elements(36);
    // No cluster named by the network id: the database request names no network.
    EXPECT_TRUE(feed_net(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_REQ, record, 0x5150));
    EXPECT_EQ(error_sent(), "INVALID_NET_ID");
    EXPECT_TRUE(log.has("Net id 0x0000000000005150 not found"));
    // A chain request for a chain the network lacks.
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ, nullptr, 0, 1, 77));
    EXPECT_EQ(error_sent(), "CHAIN_NOT_FOUND");
    zyr_link_manager_set_net_condition(c_net, false);
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ, nullptr, 0, 1));
    EXPECT_EQ(error_sent(), "NET_IS_OFFLINE");
    zyr_link_manager_set_net_condition(c_net, true);
    // Packets of an exchange that is not running.
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN, eight.data(), eight.size(), 1));
    EXPECT_EQ(error_sent(), "INCORRECT_SYNC_SEQUENCE");
    EXPECT_TRUE(log.has("Can't process FIRST_CHAIN packet cause synchronization sequence violation"));
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, elements.data(), elements.size(), 1));
    EXPECT_EQ(error_sent(), "");  // only logged
    EXPECT_TRUE(log.has("Can't process UPDATE_CHAINS packet cause synchronization sequence violation"));
}

}  // namespace
