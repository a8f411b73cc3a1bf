// Channel 'N': the size checks of the head, the errors for absent and offline networks and for
// refused sessions, PING and ANNOUNCE answers, the readiness answer of a node without a TESSAL
// chain with its flags (the updater probe answered by the test), and the per-peer pause and
// the probe's reuse.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/sync/zyr_stream_ch_chain_net.h"
#include "sdk/core/zyr_config.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/chain/node/node_test_support.h"
#include "tests/support/zyr_test_packed.h"

namespace {

// Must equal the id in the Dunmoor config text written by SetUp. A packet with any other id, such
// as 0x77 below, finds no network in the tests that load Dunmoor alone.
constexpr uint64_t c_net = 0xD0E1;
constexpr uint64_t c_peer = 0xAAAA000000000001ull;

// One packet the channel tried to send, copied out in s_capture so that it stays readable after
// the sender's buffer is gone.
struct sent_rec {
    uint8_t type;
    zyr_stream_ch_chain_net_pkt_hdr_t hdr;
    std::vector<uint8_t> payload;
    // Keeps the terminating zero of an error string, which is why the expected texts below append
    // '\0' before comparing.
    std::string text() const { return std::string(payload.begin(), payload.end()); }
};
std::mutex s_lock;
std::vector<sent_rec> s_sent;
// Stands in for the real send and returns the full size, so the channel sees a complete write.
size_t s_capture(zyr_stream_ch_t *, uint8_t a_type, const void *a_data, size_t a_size)
{
    sent_rec r;
    r.type = a_type;
    memcpy(&r.hdr, a_data, sizeof(r.hdr));
    // Everything after the head is payload, so a_size must be at least the head's 12 bytes. A
    // 51-byte readiness answer, for example, leaves 39 bytes here.
    r.payload.assign((const uint8_t *)a_data + sizeof(r.hdr), (const uint8_t *)a_data + a_size);
    std::lock_guard g(s_lock);
    s_sent.push_back(r);
    return a_size;
}

// The updater probe's answers by command, and how often it ran.
int s_service_status = 768, s_timer_status = 0, s_probe_runs = 0;
// Replaces running a shell command. The counter goes up once per command, so one probe that asks
// about both the service and the timer adds more than one.
int s_runner(const char *a_cmd)
{
    s_probe_runs++;
    // Only the text ".timer" tells the two questions apart; every other command gets the service
    // status.
    return strstr(a_cmd, ".timer") ? s_timer_status : s_service_status;
}

std::vector<uint8_t> s_acl;
const uint8_t *s_acl_of(zyr_stream_ch_t *, size_t *a_count)
{
    *a_count = s_acl.size();
    // The storage stays with s_acl, so the pointer holds only until a test assigns a new list.
    return s_acl.data();
}

struct notified {
    uint8_t type;
    size_t size;
};
std::vector<notified> s_notified;

// Runs the channel's packet handler without a network: in() builds a raw packet and hands it to
// the handler, replies land in s_sent through the send hook, and messages the channel passes on
// land in s_notified. The hooks are plain functions, so this state is static and SetUp has to
// clear it, while the log, stream and channel are new for each test.
class ChainNetChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        net_test::QuietRuntime().start();
        folder.net("Dunmoor", "id=0xD0E1\nnode-role=full\nnative_ticker=ZORB\n");
        folder.chain("Dunmoor", "main", 1);
        // The config files must be written before this, since the network is looked up by name
        // right after it.
        ASSERT_EQ(folder.start(), 0);
        net = zyr_chain_net_by_name("Dunmoor");
        ASSERT_NE(net, nullptr);
        ASSERT_EQ(zyr_chain_net_load(net), 0);
        // Set directly, because an offline network would answer every request with
        // ERROR_NET_IS_OFFLINE.
        zyr_chain_net_set_state(net, NET_STATE_ONLINE);
        s_sent.clear();
        s_notified.clear();
        s_acl.clear();
        s_probe_runs = 0;
        s_service_status = 768;
        s_timer_status = 0;
        zyr_stream_ch_chain_net_set_send_hook(s_capture);
        zyr_stream_ch_chain_net_set_cmd_runner(s_runner);
        // The per-peer pause and the remembered probe result live outside the fixture. Without the
        // reset, a readiness request from c_peer in an earlier test could silence this one.
        zyr_stream_ch_chain_net_reset_limits();
        stream.node.uint64 = c_peer;
        stream.authorized = true;
        ch.stream = &stream;
        zyr_stream_ch_chain_net_channel_new(&ch);
        ASSERT_NE(ch._inheritor, nullptr);
        auto *rec = (zyr_stream_ch_chain_net_t *)ch._inheritor;
        // A lambda converts to a C callback only if it captures nothing, hence the static
        // s_notified.
        rec->notify_callback = [](zyr_stream_ch_chain_net_t *, uint8_t a_type, const zyr_stream_ch_chain_net_pkt_t *,
                                  size_t a_size, void *) { s_notified.push_back({a_type, a_size}); };
    }
    void TearDown() override
    {
        zyr_stream_ch_chain_net_channel_delete(&ch);
        // The hooks are process-wide, so they are removed before the next fixture is built.
        zyr_stream_ch_chain_net_set_send_hook(nullptr);
        zyr_stream_ch_chain_net_set_cmd_runner(nullptr);
        zyr_stream_ch_chain_net_set_acl_source(nullptr);
        zyr_link_manager_deinit();
        zyr_chain_net_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
    }
    // A stream packet of that type carrying the chain-net head (data_size as given, or the
    // payload's) and the payload.
    bool in(uint8_t a_type, const std::vector<uint8_t> &a_payload, uint64_t a_net = c_net, int a_data_size = -1,
            size_t a_cut = 0)
    {
        // A negative a_data_size states the true payload size. Any other value is written as
        // given, so the head can announce bytes that are not there: 4 with an empty payload claims
        // 16 bytes while 12 arrive.
        zyr_stream_ch_chain_net_pkt_hdr_t h = {1, 0, (uint16_t)(a_data_size < 0 ? a_payload.size() : a_data_size), a_net};
        std::vector<uint8_t> body(sizeof(h));
        memcpy(body.data(), &h, sizeof(h));
        body.insert(body.end(), a_payload.begin(), a_payload.end());
        // Cuts from the end of head plus payload, so with no payload it eats into the head itself.
        // a_cut must not exceed the body size, or the subtraction wraps.
        body.resize(body.size() - a_cut);
        std::vector<uint8_t> raw(sizeof(zyr_stream_ch_pkt_hdr_t) + body.size());
        auto *p = (zyr_stream_ch_pkt_t *)raw.data();
        p->hdr.id = 'N';
        p->hdr.type = a_type;
        // The outer size always tells the truth about the body; only the inner head can disagree
        // with it.
        p->hdr.data_size = (uint32_t)body.size();
        memcpy(p->data, body.data(), body.size());
        return zyr_stream_ch_chain_net_packet_in(&ch, p);
    }
    // A fixed pattern, so runs are repeatable. The cast keeps the low 8 bits: index 36 gives 253,
    // index 37 gives 260 and is stored as 4.
    std::vector<uint8_t> challenge(size_t n = ZYR_CHAIN_NET_VALIDATOR_CHALLENGE_SIZE)
    {
        std::vector<uint8_t> c(n);
        for (size_t i = 0; i < n; i++)
            c[i] = (uint8_t)(i * 7 + 1);
        return c;
    }

    net_test::LogLines log;
    net_test::ConfigFolder folder;
    zyr_chain_net_t *net = nullptr;
    zyr_stream_t stream = {};
    zyr_stream_ch_t ch = {};
};

TEST_F(ChainNetChannelTest, HeadSizesAreCheckedBeforeAnythingIsRead)
{
    // 12 bytes whose head announces 4 more.
    EXPECT_FALSE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PING, {}, c_net, 4));
    EXPECT_TRUE(log.has("Too small stream channel N packet size 12 (expected at least 16)"));
    // Less than a head.
    EXPECT_FALSE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PING, {}, c_net, 0, 5));
    EXPECT_TRUE(log.has("Too small stream channel N packet size 7 (header size 12)"));
    // A malformed packet gets no ERROR reply and never reaches the callback, unlike the refused
    // networks in the next test.
    EXPECT_TRUE(s_sent.empty());
    EXPECT_TRUE(s_notified.empty());
}

TEST_F(ChainNetChannelTest, RefusedNetworksAreAnsweredWithTheirError)
{
    struct {
        const char *what;
        uint64_t net;
        int state;
        std::vector<uint8_t> acl;
        const char *error;
    } cases[] = {
        {"absent", 0x77, NET_STATE_ONLINE, {}, "ERROR_NET_INVALID_ID"},
        {"offline", c_net, NET_STATE_OFFLINE, {}, "ERROR_NET_IS_OFFLINE"},
        {"refused by the access list", c_net, NET_STATE_ONLINE, {0}, "ERROR_NET_NOT_AUTHORIZED"},
    };
    for (auto &c : cases) {
        s_sent.clear();
        zyr_chain_net_set_state(net, c.state);
        s_acl = c.acl;
        // An empty list removes the source altogether, so the first two cases fail on the network
        // itself and not on access.
        zyr_stream_ch_chain_net_set_acl_source(c.acl.empty() ? nullptr : s_acl_of);
        EXPECT_FALSE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PING, {}, c.net)) << c.what;
        ASSERT_EQ(s_sent.size(), 1u) << c.what;
        EXPECT_EQ(s_sent[0].type, ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ERROR) << c.what;
        // The reply repeats the id that was asked for, even 0x77. EXPECT_EQ binds references,
        // which a 64-bit field at offset 4 of a 12-byte head does not suit, so the value is taken
        // out first.
        EXPECT_EQ(zyr_test::value_of(s_sent[0].hdr.net_id), c.net) << c.what;
        EXPECT_EQ(s_sent[0].text(), std::string(c.error) + '\0') << c.what;
    }
    EXPECT_TRUE(s_notified.empty());
    // Allowed by the list and online: PONG, and the message goes on.
    s_sent.clear();
    // The source is still s_acl_of from the last case; only the byte changes, from 0 (refused) to
    // 1 (allowed).
    s_acl = {1};
    zyr_chain_net_set_state(net, NET_STATE_ONLINE);
    EXPECT_TRUE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PING, {}));
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0].type, ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PONG);
    EXPECT_TRUE(s_sent[0].payload.empty());
    EXPECT_TRUE(ch.ready_to_write);
    ASSERT_EQ(s_notified.size(), 1u);
    EXPECT_EQ(s_notified[0].type, ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PING);
}

TEST_F(ChainNetChannelTest, ErrorsAreLoggedAndAnnouncementsAnswered)
{
    const char text[] = "ERROR_NET_IS_OFFLINE";
    // Leaves off the terminating zero: 20 bytes are sent instead of 21, and the text must then not
    // be logged as the peer's error.
    EXPECT_FALSE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ERROR, std::vector<uint8_t>(text, text + sizeof(text) - 1)));
    EXPECT_TRUE(log.has("Invalid error string format with no trailing zero"));
    EXPECT_FALSE(log.has("got error on other side"));
    EXPECT_FALSE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ERROR, std::vector<uint8_t>(text, text + sizeof(text))));
    EXPECT_TRUE(log.has("Stream channel N for network communication got error on other side: ERROR_NET_IS_OFFLINE"));
    // An ERROR is never answered, which keeps two peers from sending errors back and forth.
    EXPECT_TRUE(s_sent.empty());

    EXPECT_TRUE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE, {}));
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0].type, ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE_ACK);
    EXPECT_TRUE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE_ACK, {}));
    // Still the one reply to ANNOUNCE: an ACK is accepted but not answered in turn.
    EXPECT_EQ(s_sent.size(), 1u);

    stream.authorized = false;
    s_sent.clear();
    // The handler returns true here although the reply is an error, unlike the refused networks
    // above, where it returns false.
    EXPECT_TRUE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE, {}));
    EXPECT_TRUE(log.has("Trying to announce net from not authorized stream"));
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0].text(), std::string("ERROR_STREAM_NOT_AUTHORIZED") + '\0');

    EXPECT_FALSE(in(0x77, {}));
    EXPECT_TRUE(log.has("Unknown paket type 119"));
}

TEST_F(ChainNetChannelTest, ReadinessWithoutTessalChainIsAnUnsignedRecord)
{
    EXPECT_FALSE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY_REQUEST, challenge(1023)));
    EXPECT_TRUE(log.has("Invalid VALIDATOR_READY_REQUEST size 1023, expected 1024"));
    EXPECT_TRUE(s_sent.empty());

    net->mempool_autoproc = true;
    // Same peer and no reset in between, so the wrongly sized request above must not have started
    // the peer's pause.
    EXPECT_TRUE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY_REQUEST, challenge()));
    ASSERT_EQ(s_sent.size(), 1u);
    const sent_rec &r = s_sent[0];
    EXPECT_EQ(r.type, ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY);
    EXPECT_EQ(r.hdr.version, 1);
    EXPECT_EQ(zyr_test::value_of(r.hdr.data_size), 39);
    ASSERT_EQ(r.payload.size(), 39u);
    auto *ready = (const zyr_chain_net_validator_ready_t *)r.payload.data();
    EXPECT_STREQ(ready->version, "4.7-70");
    EXPECT_EQ(zyr_test::value_of(ready->sign_size), 0u);
    // An exact match, so the AUTO_ONLINE flag must be clear. AUTO_PROC comes from mempool_autoproc
    // above, AUTO_UPDATE from the 768/0 statuses of SetUp.
    EXPECT_EQ(ready->flags, ZYR_CHAIN_NET_VALIDATOR_FLAG_AUTO_PROC | ZYR_CHAIN_NET_VALIDATOR_FLAG_AUTO_UPDATE);
    EXPECT_EQ(ready->reserved[0] | ready->reserved[1], 0);
}

TEST_F(ChainNetChannelTest, UpdaterFlagFollowsBothProbesAndIsReused)
{
    struct {
        int service, timer;
        // Of these four pairs only 768 for the service with 0 for the timer sets the flag; a
        // runner result of -1 for both leaves it clear.
        bool flag;
    } cases[] = {{768, 0, true}, {0, 0, false}, {768, 768, false}, {-1, -1, false}};
    for (auto &c : cases) {
        // Needed in each round: the peer is the same, so its pause would block the request, and
        // the earlier probe result would hide the new statuses.
        zyr_stream_ch_chain_net_reset_limits();
        s_sent.clear();
        s_service_status = c.service;
        s_timer_status = c.timer;
        ASSERT_TRUE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY_REQUEST, challenge()));
        ASSERT_EQ(s_sent.size(), 1u);
        uint8_t flags = ((const zyr_chain_net_validator_ready_t *)s_sent[0].payload.data())->flags;
        EXPECT_EQ((flags & ZYR_CHAIN_NET_VALIDATOR_FLAG_AUTO_UPDATE) != 0, c.flag) << c.service << "/" << c.timer;
        // The other two known flags may take either value here, but no bit outside the three may
        // be set.
        EXPECT_EQ(flags & ~(ZYR_CHAIN_NET_VALIDATOR_FLAG_AUTO_PROC | ZYR_CHAIN_NET_VALIDATOR_FLAG_AUTO_ONLINE |
                            ZYR_CHAIN_NET_VALIDATOR_FLAG_AUTO_UPDATE),
                  0);
    }
    // Another peer within the minute: answered, the probe not run again.
    zyr_stream_ch_chain_net_reset_limits();
    s_service_status = 768;
    s_timer_status = 0;
    ASSERT_TRUE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY_REQUEST, challenge()));
    // Read after the first request, which had to run the probe again because of the reset.
    int runs = s_probe_runs;
    // The first peer is now in its pause, so only a different address can show that the probe
    // result is shared between peers.
    stream.node.uint64 = c_peer + 1;
    s_sent.clear();
    ASSERT_TRUE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY_REQUEST, challenge()));
    EXPECT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_probe_runs, runs);
}

TEST_F(ChainNetChannelTest, APeerIsAnsweredOnceInItsPause)
{
    ASSERT_TRUE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY_REQUEST, challenge()));
    EXPECT_FALSE(in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY_REQUEST, challenge()));
    EXPECT_EQ(s_sent.size(), 1u);
    EXPECT_TRUE(log.has("asked for validator readiness again within 10 s"));
}

}  // namespace

namespace {

// The access list the network layer installs: a "ca" network answers only a peer whose node
// address is that of a key it lists; another network answers everyone.
TEST_F(ChainNetChannelTest, ACaNetworkAnswersOnlyItsListedKeys)
{
    // One hash serves both sides: its hex text goes into the accept list, and the node address
    // derived from it makes the matching peer in the last case.
    const zyr_hash_fast_t l_hash = node_test::seeded_key_hash("pravon.node", "pravon");
    const std::string l_text = node_test::hex(l_hash);
    constexpr uint64_t c_ca_net = 0xD0E2;
    folder.net("Pravon", std::string("id=0xD0E2\nnode-role=full\nnative_ticker=VEX\n[auth]\ntype=ca\n") +
                             "acl_accept_ca_list=[" + l_text + "]\n");
    folder.chain("Pravon", "main", 1);
    // SetUp has already started the folder, so this network is loaded separately; Dunmoor stays
    // loaded as the open one.
    ASSERT_EQ(zyr_chain_net_load_config("Pravon"), 0);
    zyr_chain_net_t *l_ca = zyr_chain_net_by_name("Pravon");
    ASSERT_NE(l_ca, nullptr);
    ASSERT_EQ(zyr_chain_net_load(l_ca), 0);
    zyr_chain_net_set_state(l_ca, NET_STATE_ONLINE);
    // The first two cases use the same peer, so the differing answers come from the network. The
    // first and third use the same network, so there the peer decides.
    struct {
        const char *who;
        uint64_t node, net;
        uint8_t answer;
    } cases[] = {
        {"an unlisted peer, ca network", c_peer, c_ca_net, ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ERROR},
        {"an unlisted peer, open network", c_peer, c_net, ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PONG},
        {"the listed key's node, ca network", zyr_stream_node_addr_from_pkey_hash(&l_hash).uint64, c_ca_net,
         ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PONG},
    };
    for (auto &c : cases) {
        s_sent.clear();
        zyr_stream_ch_chain_net_reset_limits();
        stream.node.uint64 = c.node;
        (void)in(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PING, {}, c.net);
        ASSERT_EQ(s_sent.size(), 1u) << c.who;
        EXPECT_EQ(s_sent[0].type, c.answer) << c.who;
        if (c.answer == ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ERROR)
            EXPECT_EQ(s_sent[0].text(), std::string("ERROR_NET_NOT_AUTHORIZED") + '\0') << c.who;
    }
}

}  // namespace
