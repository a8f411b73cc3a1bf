// The composition's encrypted road against the mock of a node's encrypted side (the node
// link tests' mock, compiled into this test as well).
#include <gtest/gtest.h>

#include "chain/wallet/zyr_chain_node_client.h"
#include "chain/wallet/zyr_chain_tx_compose.h"
#include "tests/chain/wallet/compose_node.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/net/zyr_json_rpc_request.h"
#include "tests/sdk/io/reactor_test.h"
#include "tests/sdk/net/mocknode/mock_node.cpp"
#include "tests/support/zyr_test_time.h"

#include <json-c/json.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Sends commands and connects node clients over the encrypted link, to a mock node in the same
// process and to port 1, where no answer is expected. enc_cert() generates and registers one
// certificate on its first call and returns its name from then on; the static holder deletes it at
// process exit. Where a test has both a reactor and a mock node, the reactor is declared first and
// so is destroyed last. Client callbacks only count, and the tests read the counts through
// atomics.
const char *enc_cert()
{
    struct holder {
        zyr_cert_t *cert = zyr_cert_generate_mem("compose-enc-cert", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
        bool added = cert && zyr_cert_add(cert) == 0;
        ~holder() { zyr_cert_delete(cert); }
    };
    static holder s_holder;
    EXPECT_TRUE(s_holder.added);
    return "compose-enc-cert";
}

TEST(ComposeEnc, CommandTravelsSignedOverTheEncryptedClient)
{
    zyr_test::reactor_scope reactor(1);
    ASSERT_TRUE(reactor.ok);
    mocknode::mock_node node;
    zyr_chain_tx_compose_config_t *c = zyr_chain_tx_compose_config_init(
        compose_test::node_at(0x0404202200000000ull, "Dunmoor", "DUN", "127.0.0.1", node.port(), enc_cert()));
    const char *words[] = {"list", "-net", "Dunmoor"};
    // The count must match the array; the method name is passed apart from its words.
    json_object *result = zyr_chain_tx_compose_rpc_request(c, "net", words, 3);
    ASSERT_TRUE(result);
    json_object *networks = nullptr;
    EXPECT_TRUE(json_object_object_get_ex(result, "networks", &networks));
    json_object_put(result);
    json_object *reply = zyr_chain_tx_compose_config_return_response(c);
    EXPECT_TRUE(zyr_chain_tx_compose_reply_ok(reply));
    json_object_put(reply);
    auto envelopes = node.envelopes();
    // One envelope shows that the method and its words travelled as a single request.
    ASSERT_EQ(envelopes.size(), 1u);
    json_object *env = json_tokener_parse(envelopes[0].c_str());
    ASSERT_TRUE(env) << envelopes[0];
    EXPECT_STREQ(json_object_get_string(json_object_object_get(env, "method")), "net");
    json_object *params = json_object_object_get(env, "params");
    // The first parameter is the whole command line, the method name included, joined with
    // semicolons.
    EXPECT_STREQ(json_object_get_string(json_object_array_get_idx(params, 0)), "net;list;-net;Dunmoor");
    json_object_put(env);
}

TEST(ComposeEnc, UnreachableNodeEndsAfterTheWaitWithoutAnAnswer)
{
    zyr_test::reactor_scope reactor(1);
    ASSERT_TRUE(reactor.ok);
    // Shortens the wait so that the test can bound it: 2000 ms allowed for connecting, under 5
    // seconds (scaled) for the whole call.
    zyr_chain_tx_compose_set_enc_connect_wait_ms(2000);
    auto start = std::chrono::steady_clock::now();
    json_object *answer = zyr_enc_request_command_to_rpc("net;list", "127.0.0.1", 1, enc_cert());
    EXPECT_EQ(answer, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, zyr_test::scaled(std::chrono::seconds(5)));
    // The setting outlasts the test, so it goes back to 0 for those that follow.
    zyr_chain_tx_compose_set_enc_connect_wait_ms(0);
}

std::vector<uint8_t> node_info(uint16_t port)
{
    // The 10 bytes are the nine characters of the address and its terminator; the length field
    // below counts only the nine.
    std::vector<uint8_t> buf(sizeof(zyr_chain_node_info_t) + 10);
    auto *info = (zyr_chain_node_info_t *)buf.data();
    info->node_addr = 0x0001000200030004ull;
    info->ext_port = port;
    info->ext_host_len = 9;
    memcpy(info->ext_host, "127.0.0.1", 10);
    return buf;
}

// Not reset between the two clients of the test below, so the expected numbers are totals over
// both.
std::atomic<int> s_connected{0}, s_disconnected{0}, s_deleted{0};

// The state changes before the owner's callback runs on the client's worker, so a waiter
// woken by the state may look before the callback has counted.
int settled(const std::atomic<int> &counter, int expected)
{
    // Looks up to 200 times, 10 ms apart, so about 2 seconds at most, and does not sleep if the
    // count is already right. The last count is returned either way, so a failed comparison shows
    // the real number.
    for (int i = 0; i < 200 && counter.load() != expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return counter.load();
}

TEST(NodeClientConnect, ReachesConnectedAndFailsOverToDisconnected)
{
    zyr_test::reactor_scope reactor(1);
    ASSERT_TRUE(reactor.ok);
    mocknode::mock_node node;
    zyr_chain_node_client_callbacks_t cb = {};
    cb.connected = [](zyr_chain_node_client_t *, void *) { s_connected++; };
    cb.disconnected = [](zyr_chain_node_client_t *, void *) { s_disconnected++; };
    cb.delete_cb = [](zyr_chain_node_client_t *, void *) { s_deleted++; };
    auto info = node_info(node.port());
    zyr_chain_node_client_t *c =
        zyr_chain_node_client_create_n_connect(nullptr, (const zyr_chain_node_info_t *)info.data(), "N", &cb, nullptr);
    ASSERT_TRUE(c);
    EXPECT_EQ(zyr_chain_node_client_wait(c, ZYR_NODE_CLIENT_STATE_CONNECTED, 5000), 0);
    EXPECT_EQ(settled(s_connected, 1), 1);
    EXPECT_EQ(zyr_chain_node_client_close_mt(c), 0);
    // Read without settled(): the delete callback must have run by the time the close returns.
    EXPECT_EQ(s_deleted.load(), 1);

    // Nobody listens: the last attempt's failure ends the wait for CONNECTED with -2.
    auto dead = node_info(1);
    c = zyr_chain_node_client_create_n_connect(nullptr, (const zyr_chain_node_info_t *)dead.data(), "N", &cb, nullptr);
    ASSERT_TRUE(c);
    // -2 and not -1 shows that the failed attempt ended the wait, not the 10 seconds running out.
    EXPECT_EQ(zyr_chain_node_client_wait(c, ZYR_NODE_CLIENT_STATE_CONNECTED, 10000), -2);
    EXPECT_EQ(zyr_chain_node_client_get_state(c), ZYR_NODE_CLIENT_STATE_DISCONNECTED);
    EXPECT_EQ(settled(s_disconnected, 1), 1);
    zyr_chain_node_client_close_mt(c);
}

} // namespace
