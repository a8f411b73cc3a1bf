// The node's start opens the listener for its peers' links when its configuration's section
// "server" says so, signs the handshake answers with the node's own key, and its stop closes it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "chain/node/start/zyr_chain_node_start.h"
#include "sdk/core/zyr_config.h"
#include "sdk/net/zyr_client.h"
#include "sdk/net/zyr_client_pvt.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_server.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/support/zyr_test_time.h"

namespace {

using net_test::ConfigFolder;
using net_test::LogLines;

// Runs a whole node from a generated "node.cfg" and looks at its peer listener from outside, over
// loopback. The fixture writes and opens the configuration, returns the start's code, and undoes
// it all in TearDown. One test drives a real client through the handshake and then probes the port
// with a plain TCP connect; the other walks settings that must leave no listener. The
// configuration and node address are globals, so one node exists at a time.
bool s_server_can_connect(uint16_t a_port)
{
    int l_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in l_dst = {};
    l_dst.sin_family = AF_INET;
    l_dst.sin_port = htons(a_port);
    inet_pton(AF_INET, "127.0.0.1", &l_dst.sin_addr);
    bool l_ok = connect(l_fd, (sockaddr *)&l_dst, sizeof(l_dst)) == 0;
    close(l_fd);
    return l_ok;
}

struct NodeServer : ::testing::Test {
    ConfigFolder f;
    // The section text is appended to a fixed [general] part. EXPECT is used since ASSERT cannot
    // return from a non-void function.
    int start(const std::string &a_server)
    {
        f.write("node.cfg", "[general]\nauto_online=false\n" + a_server);
        EXPECT_EQ(zyr_config_init(f.path.c_str()), 0);
        g_config = zyr_config_open("node");
        return zyr_chain_node_start();
    }
    // Also runs after a test has stopped the node itself, and with g_config already null.
    void TearDown() override
    {
        zyr_chain_node_stop();
        zyr_config_close(g_config);
        g_config = nullptr;
    }
};

// Atomic because the test thread polls it while the client's callback raises it.
std::atomic<int> g_server_reached{0};
void s_server_reached(zyr_client_t *, void *) { g_server_reached++; }
void s_server_error(zyr_client_t *, bool) {}

TEST_F(NodeServer, ListensWhenEnabledAndAnswersSignedWithTheNodesKey)
{
    ASSERT_EQ(start("[server]\nenabled=true\nlisten-address=[127.0.0.1:0]\n"), 0);
    // Port 0 lets the system pick a free one; it is saved here because the query gives 0 after the
    // stop.
    const uint16_t l_port = zyr_stream_server_port(0);
    ASSERT_NE(l_port, 0);
    LogLines l_log;
    g_server_reached = 0;
    zyr_client_t *l_client = zyr_client_new(s_server_error, nullptr);
    zyr_stream_node_addr_t l_node = g_node_addr;
    // The unsafe setter must run on the client's own worker. The lambda captures nothing, so it
    // asks for the port again.
    zyr_worker_exec_callback_on(
        l_client->_internal->worker,
        [](void *a_arg) {
            zyr_client_t *c = (zyr_client_t *)a_arg;
            zyr_client_set_uplink_unsafe(c, &g_node_addr, "127.0.0.1", zyr_stream_server_port(0));
        },
        l_client);
    zyr_client_go_stage(l_client, ZYR_CLIENT_STAGE_ENC, s_server_reached);
    EXPECT_TRUE(zyr_test::wait_until([] { return g_server_reached == 1; }, std::chrono::seconds(5)));
    EXPECT_TRUE(l_log.has("Verified stream sign from node " + std::string(zyr_stream_node_addr_to_str_static_(l_node).s)));
    zyr_client_delete_mt(l_client);
    zyr_chain_node_stop();
    EXPECT_EQ(zyr_stream_server_port(0), 0);
    EXPECT_FALSE(s_server_can_connect(l_port));
}

TEST_F(NodeServer, DisabledOrUnusableSettings)
{
    // An absent or disabled section starts normally with 0; an enabled one with no address, or an
    // unresolvable name, gives -5.
    const struct {
        const char *server;
        int rc;
    } l_cases[] = {
        {"", 0},
        {"[server]\nenabled=false\nlisten-address=[127.0.0.1:0]\n", 0},
        {"[server]\nenabled=true\n", -5},
        {"[server]\nenabled=true\nlisten-address=[no.such.host.invalid:1]\n", -5},
    };
    for (const auto &c : l_cases) {
        EXPECT_EQ(start(c.server), c.rc) << c.server;
        EXPECT_EQ(zyr_stream_server_port(0), 0) << c.server;
        zyr_chain_node_stop();
        zyr_config_close(g_config);
        // Nulled so that TearDown does not close it twice.
        g_config = nullptr;
    }
}

}  // namespace
