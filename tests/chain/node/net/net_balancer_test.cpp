// The balancer: local candidates first, the rest asked of a seed balancer (a fake node) over
// HTTP, the reply's size checks, the cooling after a failed request, the BalancerRequest
// notifications and the printed list.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "chain/node/net/zyr_chain_net_balancer.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/net/zyr_chain_node.h"
#include "sdk/core/zyr_base64.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/fakenode/fakenode_std.h"
#include "tests/sdk/net/global_db/gdb_test_support.h"

namespace {

constexpr uint64_t c_me = 0x1111222233334444ull;
size_t s_needed = 3;
std::mutex s_lock;
std::vector<std::string> s_events;

void s_notify(const char *a_text)
{
    // Notices of other kinds are dropped here, so the counts in the tests are of balancer notices
    // alone.
    if (strstr(a_text, "BalancerRequest")) {
        std::lock_guard g(s_lock);
        s_events.push_back(a_text);
    }
}

std::vector<std::string> events()
{
    // The copy is made under the lock, so a caller can loop over it while further notices are
    // being added.
    std::lock_guard g(s_lock);
    return s_events;
}

std::vector<uint8_t> reply_bytes(uint64_t a_count, size_t a_links, uint64_t a_first = 0xCCCC000000000001ull)
{
    // Layout: an 8-byte count, then the link records back to back. a_count is written as given,
    // independent of a_links, so a reply can claim more or fewer links than it carries. Two links
    // make 540 bytes, so a record takes 266 and a reply of one link 274.
    std::vector<uint8_t> v(8 + ZYR_BALANCER_LINK_SIZE * a_links, 0);
    memcpy(v.data(), &a_count, 8);
    for (size_t i = 0; i < a_links; i++) {
        zyr_balancer_link_t l = {};
        l.node_addr = a_first + i;
        snprintf(l.host, sizeof(l.host), "10.9.0.%zu", i + 1);  // the link manager refuses loopback hosts
        l.port = 8079;
        memcpy(v.data() + 8 + ZYR_BALANCER_LINK_SIZE * i, &l, sizeof(l));
    }
    return v;
}

class NetBalancerTest : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        GdbFixture::SetUp();
        net_test::QuietRuntime().start();
        m_old = g_node_addr;
        g_node_addr.uint64 = c_me;
        // The tests share one process: a cooling left by one of them would make the next one's
        // request be turned away.
        zyr_chain_net_balancer_reset();
        zyr_chain_net_balancer_set_needed_source([](uint64_t) { return s_needed; });
        zyr_notify_server_set_user_callback(s_notify);
        s_events.clear();
        // The key is the same text that path() puts into the URL; changing one without the other
        // makes the seed miss the request.
        folder.write("node.cfg", "[balancer]\npath_key=k3y0f7h3b4l4nc3r01\n");
        folder.net("Dunmoor", "id=0xD0E1\nnode-role=full\nnative_ticker=ZORB\n");
        folder.chain("Dunmoor", "main", 1);
        ASSERT_EQ(folder.start(), 0);
        g_config = zyr_config_open("node");
        ASSERT_NE(g_config, nullptr);
        net = zyr_chain_net_by_name("Dunmoor");
        ASSERT_NE(net, nullptr);
        ASSERT_EQ(zyr_chain_net_load(net), 0);
    }
    void TearDown() override
    {
        // The hooks go first, so that nothing calls into the test while the layers below are taken
        // down. TearDown also runs after a failed ASSERT in SetUp.
        zyr_notify_server_set_user_callback(nullptr);
        zyr_chain_net_balancer_set_needed_source(nullptr);
        zyr_link_manager_deinit();
        zyr_chain_net_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
        zyr_config_close(g_config);
        g_config = nullptr;
        g_node_addr = m_old;
        GdbFixture::TearDown();
    }
    void candidates(size_t n)
    {
        for (size_t i = 0; i < n; i++) {
            uint64_t a = 0xAAAA000000000001ull + i;
            std::string host = "10.0.0." + std::to_string(i + 1);
            std::vector<uint8_t> v(84 + host.size(), 0);
            memcpy(v.data(), &a, 8);
            uint16_t port = 8079;
            memcpy(v.data() + 80, &port, 2);
            v[82] = (uint8_t)host.size();
            memcpy(v.data() + 83, host.data(), host.size());
            ASSERT_EQ(zyr_chain_node_info_save(net, (const zyr_chain_node_info_record_t *)v.data()), 0);
        }
    }
    zyr_balancer_request_info_t *request(uint16_t a_port)
    {
        // The request is handed over to zyr_chain_net_balancer_request; the tests neither free it
        // nor use it twice.
        auto *r = (zyr_balancer_request_info_t *)calloc(1, sizeof(zyr_balancer_request_info_t));
        if (a_port)
            snprintf(r->host, sizeof(r->host), "127.0.0.1");
        r->port = a_port;
        r->net = net;
        return r;
    }
    // The path the request asks for when nothing but this node is ignored.
    std::string path(size_t a_needlink)
    {
        // The ignored list is a count followed by that many addresses: here 1 and this node's own,
        // 16 bytes before the base64 encoding.
        uint64_t words[2] = {1, c_me};
        char b64[64] = {};
        zyr_enc_base64_encode(words, sizeof(words), b64, ZYR_ENC_DATA_BASE64);
        return "/balancer/k3y0f7h3b4l4nc3r01?version=2,method=r,needlink=" + std::to_string(a_needlink) +
               ",net=Dunmoor,ignored=" + b64;
    }
    bool wait_events(size_t n)
    {
        // Polls for at most 300 times 10 ms, about 3 s, and leaves early once n notices are there.
        for (int i = 0; i < 300 && events().size() < n; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return events().size() >= n;
    }
    bool wait_log(const std::string &a_text)
    {
        for (int i = 0; i < 300 && !log.has(a_text); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return log.has(a_text);
    }

    net_test::LogLines log;
    net_test::ConfigFolder folder;
    zyr_chain_net_t *net = nullptr;
    zyr_stream_node_addr_t m_old = {};
};

TEST_F(NetBalancerTest, ReplySizes)
{
    struct {
        const char *what;
        std::vector<uint8_t> bytes;
        uint16_t required;
        long links;
    } cases[] = {
        {"one link", reply_bytes(1, 1), 1, 1},
        {"273 bytes", std::vector<uint8_t>(273, 0), 1, -1},
        {"three links for two required", reply_bytes(3, 3), 2, -1},
        {"a count past the end", reply_bytes(2, 1), 2, -1},
        {"a count of zero", reply_bytes(0, 1), 2, -1},
        {"two of two", reply_bytes(2, 2), 2, 2},
    };
    // The size is held against the links required, and the count against the bytes present: 273 is
    // one byte short of a single link, three links exceed the 540 bytes two may take, and a count
    // of 2 over one record is refused. Fewer links than required would still be accepted, as the
    // seed test shows with one for two.
    for (auto &c : cases)
        EXPECT_EQ(zyr_chain_net_balancer_reply_check(c.bytes.data(), c.bytes.size(), c.required), c.links) << c.what;
}

TEST_F(NetBalancerTest, EnoughLocalCandidatesAskNobody)
{
    ZyrFakeNodeStd seed;
    ASSERT_TRUE(seed.ok());
    candidates(5);
    zyr_chain_net_balancer_request(request(seed.port()));
    // No waiting is needed: notices for local candidates are out before the request call returns.
    // Of the five candidates three are used, as s_needed says.
    EXPECT_EQ(events().size(), 3u);
    for (const std::string &e : events()) {
        EXPECT_NE(e.find("\"networkName\":\"Dunmoor\""), std::string::npos) << e;
        EXPECT_NE(e.find("\"hostAddress\":\"localhost\""), std::string::npos) << e;
    }
    EXPECT_EQ(seed.requestCount(), 0u);
}

TEST_F(NetBalancerTest, TheRestIsAskedOfTheSeedAndAFailureCools)
{
    ZyrFakeNodeStd seed;
    ASSERT_TRUE(seed.ok());
    candidates(1);
    std::vector<uint8_t> body = reply_bytes(1, 1);
    // Three links are needed and one candidate is local, so the balancer must ask for needlink=2;
    // the body with a single link is filed under that path.
    seed.file(path(2), std::string(body.begin(), body.end()));
    zyr_chain_net_balancer_request(request(seed.port()));
    ASSERT_TRUE(wait_events(2)) << events().size();
    // The local candidate is announced first, so index 1 is the notice for the seed, known by its
    // port.
    EXPECT_NE(events()[1].find("\"hostPort\":" + std::to_string(seed.port())), std::string::npos) << events()[1];
    EXPECT_EQ(seed.requestCount(), 1u);
    ASSERT_TRUE(wait_log("Valid balancer response from 127.0.0.1"));

    // After a success the next request goes out; a reply of a wrong size is refused and cools
    // the network down.
    seed.file(path(2), std::string(273, '\0'));
    zyr_chain_net_balancer_request(request(seed.port()));
    ASSERT_TRUE(wait_log("Invalid balancer response size 273 (expected 540) in net Dunmoor"));
    // The seed's counter is polled on its own, since the log line and the count come from
    // different sides of the exchange.
    for (int i = 0; i < 300 && seed.requestCount() < 2; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(seed.requestCount(), 2u);
    // Neither signal waited for above tells that the cooling has begun, hence a short pause before
    // the third request.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    zyr_chain_net_balancer_request(request(seed.port()));
    EXPECT_TRUE(log.has("Who understands life, he is in no hurry. Dear Dunmoor, please wait few seconds"));
    EXPECT_EQ(seed.requestCount(), 2u);
}

TEST_F(NetBalancerTest, PrintedListMarksWhatAnHttpReplyCarries)
{
    candidates(8);
    char *text = zyr_chain_net_balancer_get_node_str(net);
    ASSERT_NE(text, nullptr);
    std::string t = text;
    free(text);
    EXPECT_EQ(t.find("Balancer link list for total 8 records:\n"), 0u) << t;
    size_t rows = 0, pos = 0;
    while ((pos = t.find("\t|\t10.0.0.", pos)) != std::string::npos) {
        // Stepping one character past the match keeps find from returning the same row for ever.
        rows++;
        pos++;
    }
    EXPECT_EQ(rows, 8u);
    size_t mark = t.find("--Not send in http balancer response");
    ASSERT_NE(mark, std::string::npos);
    size_t before = 0;
    // Counts the rows printed ahead of the mark: with 8 candidates 6 stand before it and 2 after.
    for (pos = t.find("\t|\t10.0.0."); pos != std::string::npos && pos < mark; pos = t.find("\t|\t10.0.0.", pos + 1))
        before++;
    EXPECT_EQ(before, 6u);
}

}  // namespace
