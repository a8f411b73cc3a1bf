// Node client states and the wait on them.
#include <gtest/gtest.h>

#include "chain/wallet/zyr_chain_node_client.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/reactor_test.h"
#include "tests/support/zyr_test_time.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Checks the node client's states, the results of waiting on them and what connecting refuses or
// reports. The first test moves the state by hand with set_state, partly from a second thread,
// while the others go through the connect calls. info_of() lays out the node record in a byte
// vector with room for the host text and its terminator; as_info() only casts it, so the vector
// must outlive the pointer. Log lines are gathered under a lock, because the client may log from
// another thread while the test searches them.
std::vector<uint8_t> info_of(const char *host, uint16_t port, uint64_t addr = 0x0001000200030004ull)
{
    std::vector<uint8_t> buf(sizeof(zyr_chain_node_info_t) + strlen(host) + 1);
    auto *info = (zyr_chain_node_info_t *)buf.data();
    info->node_addr = addr;
    info->ext_port = port;
    info->ext_host_len = (uint8_t)strlen(host);
    memcpy(info->ext_host, host, strlen(host) + 1);
    return buf;
}

const zyr_chain_node_info_t *as_info(const std::vector<uint8_t> &b) { return (const zyr_chain_node_info_t *)b.data(); }

int s_deleted = 0;
// Adds the number behind arg instead of a plain 1, so the count also proves that the argument
// given at creation reached the callback.
void on_delete(zyr_chain_node_client_t *, void *arg) { s_deleted += *(int *)arg; }

TEST(NodeClient, WaitFollowsTheStates)
{
    auto info = info_of("127.0.0.1", 8079);
    zyr_chain_node_client_t *c = zyr_chain_node_client_create(nullptr, as_info(info), nullptr, nullptr);
    ASSERT_TRUE(c);
    EXPECT_EQ(zyr_chain_node_client_get_state(c), ZYR_NODE_CLIENT_STATE_DISCONNECTED);
    // A state already reached gives 0 even with no time to wait.
    EXPECT_EQ(zyr_chain_node_client_wait(c, ZYR_NODE_CLIENT_STATE_DISCONNECTED, 0), 0);

    // CHECKED while DISCONNECTED can never come by waiting: -2 at once.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(zyr_chain_node_client_wait(c, ZYR_NODE_CLIENT_STATE_CHECKED, 5000), -2);
    // Far below the 5000 ms allowed, so the result cannot have come from waiting the time out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, zyr_test::scaled(std::chrono::milliseconds(500)));
    // Below a second the deadline is now: a time-out at once.
    EXPECT_EQ(zyr_chain_node_client_wait(c, ZYR_NODE_CLIENT_STATE_CONNECTED, 999), -1);
    EXPECT_EQ(zyr_chain_node_client_wait(nullptr, 0, 0), -3);

    // CONNECT stays CONNECT across a signal; CONNECTED then ends the wait.
    zyr_chain_node_client_set_state(c, ZYR_NODE_CLIENT_STATE_CONNECT);
    // The signal at about 50 ms repeats the same state and must not end the wait; the one at about
    // 100 ms brings the awaited state.
    std::thread t([c] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        zyr_chain_node_client_set_state(c, ZYR_NODE_CLIENT_STATE_CONNECT);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        zyr_chain_node_client_set_state(c, ZYR_NODE_CLIENT_STATE_CONNECTED);
    });
    EXPECT_EQ(zyr_chain_node_client_wait(c, ZYR_NODE_CLIENT_STATE_CONNECTED, 5000), 0);
    t.join();

    // A failed last attempt (DISCONNECTED) ends a wait for CONNECTED with -2 as soon as it is signalled.
    zyr_chain_node_client_set_state(c, ZYR_NODE_CLIENT_STATE_CONNECT);
    std::thread t2([c] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        zyr_chain_node_client_set_state(c, ZYR_NODE_CLIENT_STATE_DISCONNECTED);
    });
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(zyr_chain_node_client_wait(c, ZYR_NODE_CLIENT_STATE_CONNECTED, 5000), -2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, zyr_test::scaled(std::chrono::seconds(2)));
    t2.join();
    // Both helper threads are joined by now, so nothing else touches the client when it is closed.
    EXPECT_EQ(zyr_chain_node_client_close_mt(c), 0);
}

TEST(NodeClient, ConnectRefusesUndefinedAddresses)
{
    int one = 1;
    zyr_chain_node_client_callbacks_t cb = {};
    cb.delete_cb = on_delete;
    struct row {
        const char *host;
        uint16_t port;
    } rows[] = {{"::", 8079}, {"", 8079}, {"127.0.0.1", 0}};
    for (const row &r : rows) {
        auto info = info_of(r.host, r.port);
        zyr_chain_node_client_t *c = zyr_chain_node_client_create(nullptr, as_info(info), &cb, &one);
        ASSERT_TRUE(c);
        EXPECT_FALSE(zyr_chain_node_client_connect(c, "NR")) << r.host;
        // Zeroed right before the close, so the 1 below comes from this close and not from the
        // create-and-connect call of the row before.
        s_deleted = 0;
        zyr_chain_node_client_close_unsafe(c);
        EXPECT_EQ(s_deleted, 1);
        // Creating and connecting in one call reports the same refusal as a null client.
        EXPECT_EQ(zyr_chain_node_client_create_n_connect(nullptr, as_info(info), "NR", &cb, &one), nullptr);
    }
    EXPECT_EQ(zyr_chain_node_client_create(nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_STREQ(zyr_chain_node_client_state_to_str(130), "CHECKED");
    // A number that is no state gives a fixed text instead of null.
    EXPECT_STREQ(zyr_chain_node_client_state_to_str(140), "(Undefined node client state)");
}

std::mutex s_log_lock;
std::vector<std::string> s_log;
int s_log_cb(zyr_log_level, const char *a_line, size_t a_len)
{
    std::lock_guard g(s_log_lock);
    s_log.emplace_back(a_line, a_len);
    return 0;
}
bool s_logged(const std::string &a_part)
{
    std::lock_guard g(s_log_lock);
    for (const std::string &l : s_log)
        if (l.find(a_part) != std::string::npos)
            return true;
    return false;
}

// The certificate a network names is handed to the encrypted client when it connects (here
// a name no certificate has, which the client reports); without a network, none is asked for.
TEST(NodeClient, ConnectGivesTheNetworksAuthenticationCertificate)
{
    zyr_test::reactor_scope reactor;
    ASSERT_TRUE(reactor.ok);
    zyr_log_print_callback_t l_prev = zyr_log_set_print_callback(s_log_cb);
    // Only its address matters, as the network's handle. It is static so that the lambda can name
    // it without a capture and still convert to a plain function pointer.
    static int s_net;
    zyr_chain_node_client_set_auth_cert_source(
        [](void *a_net) -> const char * { return a_net == &s_net ? "dunmoor-auth-absent" : nullptr; });
    auto info = info_of("127.0.0.1", 9);
    // The null network has to come first: s_log is not emptied between the rounds, so the line
    // logged for s_net would make the check for its absence fail.
    for (void *net : {(void *)nullptr, (void *)&s_net}) {
        zyr_chain_node_client_t *c = zyr_chain_node_client_create(net, as_info(info), nullptr, nullptr);
        ASSERT_TRUE(c);
        // Connecting succeeds in both rounds; the absent certificate shows up only in the log,
        // later, hence the wait.
        EXPECT_TRUE(zyr_chain_node_client_connect(c, "N"));
        if (net)
            EXPECT_TRUE(zyr_test::wait_for([] { return s_logged("Certificate dunmoor-auth-absent not found"); }));
        else
            EXPECT_FALSE(s_logged("Certificate dunmoor-auth-absent not found"));
        EXPECT_EQ(zyr_chain_node_client_close_mt(c), 0);
    }
    // The source and the log callback are process-wide, so both are put back for the tests that
    // follow.
    zyr_chain_node_client_set_auth_cert_source(nullptr);
    zyr_log_set_print_callback(l_prev);
}

} // namespace
