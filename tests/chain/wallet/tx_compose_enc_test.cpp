// The composition's encrypted road against the mock of a node's encrypted side (the node
// link tests' mock, compiled into this test as well).
#include <gtest/gtest.h>

#include "chain/wallet/zyr_chain_tx_compose.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/net/zyr_json_rpc_request.h"
#include "tests/sdk/io/reactor_test.h"
#include "tests/sdk/net/mocknode/mock_node.cpp"

#include <json-c/json.h>

#include <chrono>

namespace {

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
    zyr_chain_tx_compose_config_t *c =
        zyr_chain_tx_compose_config_init(0x0404202200000000ull, "Dunmoor", "DUN", "127.0.0.1", node.port(), enc_cert());
    const char *words[] = {"list", "-net", "Dunmoor"};
    json_object *result = zyr_chain_tx_compose_rpc_request(c, "net", words, 3);
    ASSERT_TRUE(result);
    json_object *networks = nullptr;
    EXPECT_TRUE(json_object_object_get_ex(result, "networks", &networks));
    json_object_put(result);
    json_object *reply = zyr_chain_tx_compose_config_return_response(c);
    EXPECT_TRUE(zyr_chain_tx_compose_reply_ok(reply));
    json_object_put(reply);
    auto envelopes = node.envelopes();
    ASSERT_EQ(envelopes.size(), 1u);
    json_object *env = json_tokener_parse(envelopes[0].c_str());
    ASSERT_TRUE(env) << envelopes[0];
    EXPECT_STREQ(json_object_get_string(json_object_object_get(env, "method")), "net");
    json_object *params = json_object_object_get(env, "params");
    EXPECT_STREQ(json_object_get_string(json_object_array_get_idx(params, 0)), "net;list;-net;Dunmoor");
    json_object_put(env);
}

TEST(ComposeEnc, UnreachableNodeEndsAfterTheWaitWithoutAnAnswer)
{
    zyr_test::reactor_scope reactor(1);
    ASSERT_TRUE(reactor.ok);
    zyr_chain_tx_compose_set_enc_connect_wait_ms(2000);
    auto start = std::chrono::steady_clock::now();
    json_object *answer = zyr_enc_request_command_to_rpc("net;list", "127.0.0.1", 1, enc_cert());
    EXPECT_EQ(answer, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    zyr_chain_tx_compose_set_enc_connect_wait_ms(0);
}

} // namespace
