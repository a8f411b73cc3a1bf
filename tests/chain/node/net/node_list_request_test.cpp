// Node list requests to the authorised nodes, answered by fake nodes over HTTP: nobody to ask,
// a node without record skipped, a refusal then an acceptance, a removal, and the same-host
// check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chain/node/net/zyr_chain_net_node_list.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/fakenode/fakenode_std.h"
#include "tests/sdk/net/global_db/gdb_test_support.h"
#include "tests/support/zyr_test_packed.h"

namespace {

// Starts a one-chain network from a written configuration, stores node records that point at
// loopback fakes, and checks which node a request reaches and what code comes back. The fixture
// brings up the database, threads and link manager before a test loads its network, and takes the
// networks down before the threads. The fakes serve a one-byte body under the exact request path,
// so the returned code and the request counts together show where the walk over the nodes stopped.
constexpr uint64_t c_me = 0x1111222233334444ull;
constexpr uint64_t c_auth1 = 0xAAAA000000000001ull, c_auth2 = 0xAAAA000000000002ull;

std::vector<uint8_t> info_bytes(uint64_t a_addr, const std::string &a_host, uint16_t a_port)
{
    std::vector<uint8_t> v(84 + a_host.size(), 0);
    memcpy(v.data(), &a_addr, 8);
    memcpy(v.data() + 80, &a_port, 2);
    v[82] = (uint8_t)a_host.size();
    memcpy(v.data() + 83, a_host.data(), a_host.size());
    return v;
}

// The fakes file their answers under this exact text, so the decimal address and the field order
// must match what the request sends.
std::string path(char a_method, uint16_t a_port)
{
    return "/nodelist_add/node_list_hash?version=1,method=" + std::string(1, a_method) +
           ",addr=" + std::to_string(c_me) + ",port=" + std::to_string(a_port) + ",net=Dunmoor";
}

class NodeListRequestTest : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        GdbFixture::SetUp();
        net_test::QuietRuntime().start();
        m_old = g_node_addr;
        g_node_addr.uint64 = c_me;
        zyr_chain_net_node_list_set_wait_slice(2000);
    }
    void TearDown() override
    {
        zyr_chain_net_node_list_set_wait_slice(0);
        zyr_link_manager_deinit();
        // The folder member calls this again when the fixture is destroyed, but by then the
        // threads are gone, so the networks have to be deleted here.
        zyr_chain_net_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
        g_node_addr = m_old;
        GdbFixture::TearDown();
    }
    zyr_chain_net_t *start(const std::string &a_general)
    {
        folder.net("Dunmoor", "id=0xD0E1\nnode-role=full\nnative_ticker=ZORB\n" + a_general);
        folder.chain("Dunmoor", "main", 1);
        EXPECT_EQ(folder.start(), 0);
        zyr_chain_net_t *net = zyr_chain_net_by_name("Dunmoor");
        EXPECT_TRUE(net && zyr_chain_net_load(net) == 0);
        return net;
    }
    void record(zyr_chain_net_t *a_net, uint64_t a_addr, uint16_t a_port)
    {
        std::vector<uint8_t> r = info_bytes(a_addr, "127.0.0.1", a_port);
        ASSERT_EQ(zyr_chain_node_info_save(a_net, (const zyr_chain_node_info_record_t *)r.data()), 0);
    }

    net_test::LogLines log;
    net_test::ConfigFolder folder;
    zyr_stream_node_addr_t m_old = {};
};

TEST_F(NodeListRequestTest, NobodyToAskIsNoServer)
{
    zyr_chain_net_t *net = start("");
    ASSERT_NE(net, nullptr);
    EXPECT_FALSE(zyr_chain_net_is_my_node_authorized(net));
    // With no authorised nodes configured the result is 2, distinct from the -1 for a null
    // network.
    EXPECT_EQ(zyr_chain_net_node_list_request(net, 8079, true, 'a'), 2);
    EXPECT_EQ(zyr_chain_net_node_list_request(nullptr, 8079, true, 'a'), -1);
}

TEST_F(NodeListRequestTest, AuthorisedNodesAreAskedInTurn)
{
    ZyrFakeNodeStd refusing, accepting;
    ASSERT_TRUE(refusing.ok() && accepting.ok());
    zyr_chain_net_t *net = start("permanent_nodes_addrs=[AAAA::0000::0000::0001,AAAA::0000::0000::0002,"
                                 "AAAA::0000::0000::0003]\n");
    ASSERT_NE(net, nullptr);
    size_t count = 0;
    zyr_stream_node_addr_t *auth = zyr_chain_net_get_authorized_nodes(net, &count);
    EXPECT_EQ(count, 3u);
    free(auth);
    // The first has no record and is skipped; the second refuses, the third accepts.
    record(net, c_auth2, refusing.port());
    zyr_stream_node_addr_t third = {0xAAAA000000000003ull};
    record(net, third.uint64, accepting.port());
    (void)c_auth1;
    // The body's single byte is the answer code: 3 moves the request on to the next node, 1 ends
    // it and becomes the return value.
    refusing.file(path('a', 8079), std::string(1, '\x03'));
    accepting.file(path('a', 8079), std::string(1, '\x01'));
    EXPECT_EQ(zyr_chain_net_node_list_request(net, 8079, true, 'a'), 1);
    EXPECT_TRUE(log.has("Didn't add your addres node to node list"));
    EXPECT_EQ(refusing.requestCount(), 1u);
    EXPECT_EQ(accepting.requestCount(), 1u);

    // A removal answered 8 by the first it reaches stops there.
    refusing.file(path('r', 0), std::string(1, '\x08'));
    // Unlike 3, code 8 is final: the refusing fake's count goes from 1 to 2 while the accepting
    // one stays at 1.
    EXPECT_EQ(zyr_chain_net_node_list_request(net, 0, true, 'r'), 8);
    EXPECT_EQ(refusing.requestCount(), 2u);
    EXPECT_EQ(accepting.requestCount(), 1u);
}

TEST_F(NodeListRequestTest, SameHostIsFoundUnderAnotherAddress)
{
    zyr_chain_net_t *net = start("");
    ASSERT_NE(net, nullptr);
    record(net, c_auth1, 8079);
    // Address and port both differ from the stored record, so only the host can make the match.
    std::vector<uint8_t> mine = info_bytes(c_me, "127.0.0.1", 9000);
    zyr_chain_node_info_record_t *found = zyr_chain_node_list_ip_check((const zyr_chain_node_info_record_t *)mine.data(), net);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(zyr_test::value_of(found->node_addr), c_auth1);
    free(found);
    std::vector<uint8_t> other = info_bytes(c_me, "127.0.0.2", 9000);
    EXPECT_EQ(zyr_chain_node_list_ip_check((const zyr_chain_node_info_record_t *)other.data(), net), nullptr);
}

}  // namespace
