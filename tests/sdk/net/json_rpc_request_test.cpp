// Signed JSON-RPC requests: the envelope and the signed body byte by byte, escaping, parameter
// types, and sends to the mock node with every kind of reply (parsed, error, empty, undecodable,
// late), the path alphabets of the two protocol generations, and the refusal to block a worker.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>

#include "sdk/io/reactor_test.h"
#include "sdk/net/mocknode/mock_node.h"
#include "sdk/net/net_test_support.h"
#include "sdk/net/zyr_json_rpc_request.h"

namespace {

using mocknode::mock_node;
using net_test::le32;
using net_test::LogCapture;
using zyr_test::reactor_scope;
using zyr_test::run_on_worker;
using zyr_test::wait_for;

// A signing certificate in the registry, made once for the process.
const char *test_cert_name() {
    struct holder {
        zyr_cert_t *cert = zyr_cert_generate_mem("rpc-test-cert", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
        // Members are initialised in declaration order, so cert is ready here; the null test keeps
        // a failed generation from being added to the registry.
        bool added = cert && zyr_cert_add(cert) == 0;
        ~holder() { zyr_cert_delete(cert); }  // also takes it out of the registry
    };
    static holder s_holder;
    // Checked on each call, not just the first, so a failed setup shows up in each test that
    // signs.
    EXPECT_TRUE(s_holder.added);
    return "rpc-test-cert";
}

// The parameter list becomes part of the request, reached as r->params, and callers release only
// the request. The default id is nonzero so that the 0 put in on sending can be told apart.
zyr_json_rpc_request_t *make_request(const char *a_method, const char *a_param, uint64_t a_id = 7) {
    zyr_json_rpc_params_t *p = zyr_json_rpc_params_create();
    zyr_json_rpc_params_add_data(p, a_param, ZYR_JSON_RPC_PARAM_STRING);
    return zyr_json_rpc_request_creation(a_method, p, a_id, 2);
}

TEST(JsonRpcRequestTest, SignedBodyLayout) {
    zyr_json_rpc_request_t *r = make_request("net", "net;list");
    size_t l_size = 0;
    uint8_t *l_body = zyr_json_rpc_request_to_http_str(r, &l_size, test_cert_name());
    ASSERT_NE(l_body, nullptr);
    EXPECT_EQ(r->id, 0u);  // sent requests carry the id 0
    std::string b((const char *)l_body, l_size);
    free(l_body);
    // The body is two 4-byte lengths, the text with its terminating zero, then the signature. The
    // first length counts that zero, hence the -1 when the text is cut out.
    uint32_t l_len1 = le32(b, 0), l_sig = le32(b, 4);
    std::string l_text = b.substr(8, l_len1 - 1);
    char *l_params = zyr_json_rpc_params_get_string_json(r->params);
    EXPECT_EQ(l_text, std::string("{\"method\":\"net\", \"params\":") + l_params + ", \"id\":\"0\", \"version\":\"2\" }");
    free(l_params);
    EXPECT_EQ(b[8 + l_text.size()], '\0');
    EXPECT_EQ(l_size, 9 + l_text.size() + l_sig);
    // Points into b, so b has to outlive it. The 9 is the 8 bytes of lengths plus the terminating
    // zero.
    const zyr_sign_t *l_rec = (const zyr_sign_t *)(b.data() + 9 + l_text.size());
    EXPECT_EQ(zyr_sign_get_size(l_rec), l_sig);
    // The signature covers the text without its terminating zero, although the zero is sent and
    // counted; 0 means it verified.
    EXPECT_EQ(zyr_sign_verify(l_rec, l_text.data(), l_text.size()), 0);
    zyr_json_rpc_request_free(r);

    // A certificate nobody has: nothing is made.
    LogCapture l_log;
    r = make_request("net", "x");
    EXPECT_EQ(zyr_json_rpc_request_to_http_str(r, &l_size, "no-such-cert"), nullptr);
    EXPECT_TRUE(l_log.has("Can't load cert"));
    zyr_json_rpc_request_free(r);
}

TEST(JsonRpcRequestTest, MethodIsEscapedAndParamsTyped) {
    const char *l_method = "ne\"t\\ \n\x01/";
    zyr_json_rpc_params_t *p = zyr_json_rpc_params_create();
    // Values are passed by address with a type tag, so each variable must have exactly the width
    // its tag implies: bool, double and int64_t.
    bool l_true = true;
    double l_d = 2.5;
    int64_t l_i = -42;
    zyr_json_rpc_params_add_data(p, &l_true, ZYR_JSON_RPC_PARAM_BOOLEAN);
    zyr_json_rpc_params_add_data(p, &l_d, ZYR_JSON_RPC_PARAM_DOUBLE);
    zyr_json_rpc_params_add_data(p, &l_i, ZYR_JSON_RPC_PARAM_INTEGER);
    zyr_json_rpc_params_add_data(p, nullptr, ZYR_JSON_RPC_PARAM_NULL);
    zyr_json_rpc_request_t *r = zyr_json_rpc_request_creation(l_method, p, 3, 2);
    char *l_text = zyr_json_rpc_request_to_json_text(r);
    ASSERT_NE(l_text, nullptr);
    json_object *l_obj = json_tokener_parse(l_text);
    ASSERT_NE(l_obj, nullptr) << l_text;
    // Parsing must give back the same bytes, which proves the quote, backslash, newline and
    // control character were escaped and not merely dropped.
    EXPECT_STREQ(zyr_json_rpc_get_text(l_obj, "method"), l_method);
    json_object *l_arr = json_object_object_get(l_obj, "params");
    ASSERT_EQ(json_object_array_length(l_arr), 4u);
    EXPECT_TRUE(json_object_get_boolean(json_object_array_get_idx(l_arr, 0)));
    EXPECT_DOUBLE_EQ(json_object_get_double(json_object_array_get_idx(l_arr, 1)), 2.5);
    EXPECT_EQ(json_object_get_int64(json_object_array_get_idx(l_arr, 2)), -42);
    // A null parameter is written as a JSON object, not as JSON null.
    EXPECT_TRUE(json_object_is_type(json_object_array_get_idx(l_arr, 3), json_type_object));
    json_object_put(l_obj);
    free(l_text);

    LogCapture l_log;
    // The unknown type is not caught on adding but on printing, where this one entry makes the
    // whole list come back null despite the four valid ones before it.
    zyr_json_rpc_params_add_data(r->params, nullptr, 7);
    EXPECT_EQ(zyr_json_rpc_params_get_string_json(r->params), nullptr);
    EXPECT_TRUE(l_log.has("Invalid parameter type"));
    zyr_json_rpc_request_free(r);

    // The declarators are evaluated left to right, so a is taken first; the step of exactly 1
    // holds as long as nothing else draws an id in between.
    uint64_t a = zyr_json_rpc_response_get_new_id(), b = zyr_json_rpc_response_get_new_id();
    EXPECT_EQ(b, a + 1);
}

// Gives each test a client with an encrypted session to its own mock node. Members are destroyed
// in reverse order, so the node goes before the reactor, and TearDown removes the client before
// both.
class JsonRpcSendTest : public ::testing::Test {
protected:
    reactor_scope reactor;
    std::unique_ptr<mock_node> node;
    zyr_client_t *client = nullptr;
    // Atomic because the stage callback raises it on a worker while the test thread polls it.
    std::atomic<int> reached{0};

    void connect(mock_node::options a_opt = {}) {
        ASSERT_TRUE(reactor.ok);
        node = std::make_unique<mock_node>(a_opt);
        client = zyr_client_new(nullptr, &reached);
        // The _unsafe setters touch client state without locking, so they are run on the worker
        // that owns the client.
        run_on_worker(client->_internal->worker, [&] {
            zyr_client_set_uplink_unsafe(client, nullptr, "127.0.0.1", node->port());
            zyr_client_set_active_channels_unsafe(client, "N");
        });
        zyr_client_go_stage(client, ZYR_CLIENT_STAGE_ENC,
                            [](zyr_client_t *c, void *) { (*(std::atomic<int> *)c->callbacks_arg)++; });
        // Requests need the session key, so no test may send until the encryption stage has been
        // reached.
        ASSERT_TRUE(wait_for([&] { return reached == 1; }));
    }
    void TearDown() override {
        // The client is still null if connect() stopped at an early assertion. Deletion runs on
        // the client's own worker, like the setters.
        if (client) run_on_worker(client->_internal->worker, [&] { zyr_client_delete_unsafe(client); });
        zyr_json_rpc_set_timeout_ms(0);
    }
    // Blocks until a reply, a failure or the timeout. Whatever is stored in a_reply belongs to the
    // caller, who must release it even when the code is not OK.
    int send(const char *a_method, json_object **a_reply) {
        zyr_json_rpc_request_t *r = make_request(a_method, "arg");
        int rc = zyr_json_rpc_request_send(client->_internal, r, a_reply, test_cert_name());
        zyr_json_rpc_request_free(r);
        return rc;
    }
};

TEST_F(JsonRpcSendTest, ReplyFromTheNode) {
    connect();
    json_object *l_reply = nullptr;
    ASSERT_EQ(send("wallet_info", &l_reply), ZYR_JSON_RPC_SEND_OK);
    json_object *l_result = json_object_object_get(l_reply, "result");
    EXPECT_STREQ(zyr_json_rpc_get_text(l_result, "balance"), "12.5");
    json_object_put(l_reply);
    ASSERT_EQ(node->envelopes().size(), 1u);
    EXPECT_NE(node->envelopes()[0].find("\"id\":\"0\""), std::string::npos);
    EXPECT_EQ(node->last_key_id(), "mock1session");
    EXPECT_EQ(node->sub_urls()[0], "channels=N,enc_type=6,enc_key_size=32,enc_headers=0?type=tcp,maxconn=4");
    // One handshake in all: the request travels over the session made in connect() and does not
    // negotiate another.
    EXPECT_EQ(node->handshakes(), 1);
}

TEST_F(JsonRpcSendTest, FailedRepliesAreFailuresWithTheirReason) {
    mock_node::options o;
    // With the wait set to 400 ms below, the slow reply is due about 1100 ms after the request
    // gave up; the 1300 ms sleep at the end outlasts it.
    o.slow_ms = 1500;
    connect(o);
    // Set after connect(), so the short limit applies to the requests and not to the handshake.
    zyr_json_rpc_set_timeout_ms(400);
    const struct {
        const char *method;
        int rc;
        const char *reply_prefix;
    } l_cases[] = {
        {"mock_garbage", ZYR_JSON_RPC_SEND_UNDECODABLE, "Can't decode the response, check the access rights"},
        {"mock_empty", ZYR_JSON_RPC_SEND_EMPTY, "Response error code: 0"},
        {"mock_drop", ZYR_JSON_RPC_SEND_ERROR_CODE, "Response error code: "},
        {"mock_slow", ZYR_JSON_RPC_SEND_TIMEOUT, "Response time run out "},
    };
    for (const auto &c : l_cases) {
        json_object *l_reply = nullptr;
        EXPECT_EQ(send(c.method, &l_reply), c.rc) << c.method;
        // A failure still hands back a reply, a JSON string with the reason, where a success gives
        // the parsed object.
        ASSERT_TRUE(l_reply && json_object_is_type(l_reply, json_type_string)) << c.method;
        // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
        // the text may vary.
        EXPECT_EQ(std::string(json_object_get_string(l_reply)).rfind(c.reply_prefix, 0), 0u) << json_object_get_string(l_reply);
        json_object_put(l_reply);
    }
    // The late reply of the timed-out request arrives after its wait record is gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    json_object *l_reply = nullptr;
    EXPECT_EQ(send("net", &l_reply), ZYR_JSON_RPC_SEND_OK);
    json_object_put(l_reply);
}

TEST_F(JsonRpcSendTest, PathAlphabetFollowsTheProtocolVersion) {
    connect();
    for (uint32_t l_version : {20u, 21u}) {
        SCOPED_TRACE(l_version);
        run_on_worker(client->_internal->worker, [&] { client->_internal->uplink_protocol_version = l_version; });
        std::set<char> l_chars;
        // The two alphabets differ in just two characters, and a single path may contain neither,
        // so the characters of 16 paths are pooled before judging.
        for (int i = 0; i < 16; i++) {
            char *l_path = nullptr, *l_headers = nullptr;
            size_t l_size = 0;
            uint8_t *l_body = zyr_json_rpc_enc_request(client->_internal, "body", 4, &l_path, &l_size, &l_headers);
            ASSERT_NE(l_body, nullptr);
            EXPECT_STREQ(l_headers, "KeyID: mock1session\r\n");
            std::string p(l_path);
            ASSERT_EQ(p.rfind("exec_cmd/", 0), 0u);
            // Skips the 9 characters of "exec_cmd/"; its slash would otherwise count as a
            // character of the standard alphabet.
            for (char ch : p.substr(9)) l_chars.insert(ch);
            free(l_body);
            free(l_path);
            free(l_headers);
        }
        bool l_std = l_chars.count('+') || l_chars.count('/'), l_url = l_chars.count('-') || l_chars.count('_');
        // Both lines run for both versions, so 20 must show the standard characters and none of
        // the URL ones, and 21 the reverse.
        EXPECT_EQ(l_std, l_version == 20);
        EXPECT_EQ(l_url, l_version == 21);
    }
    // A channel list too long for the channels text is refused before anything is sent.
    run_on_worker(client->_internal->worker,
                  [&] { zyr_client_set_active_channels_unsafe(client, std::string(100, 'C').c_str()); });
    json_object *l_reply = nullptr;
    EXPECT_EQ(send("net", &l_reply), ZYR_JSON_RPC_SEND_PREPARE);
    // Unlike the failures after sending, a request that could not be prepared leaves the reply
    // pointer untouched.
    EXPECT_EQ(l_reply, nullptr);
}

TEST_F(JsonRpcSendTest, StandardAlphabetReachesANodeOfTheOldGeneration) {
    mock_node::options o;
    // The node decodes paths with the standard alphabet here, so the client has to be switched to
    // version 20 to match.
    o.path_kind = ZYR_ENC_DATA_BASE64;
    connect(o);
    run_on_worker(client->_internal->worker, [&] { client->_internal->uplink_protocol_version = 20; });
    // Sent several times because a path without any of the differing characters would decode under
    // either alphabet and hide a mismatch.
    for (int i = 0; i < 4; i++) {
        json_object *l_reply = nullptr;
        ASSERT_EQ(send("net", &l_reply), ZYR_JSON_RPC_SEND_OK);
        json_object_put(l_reply);
    }
    EXPECT_EQ(node->envelopes().size(), 4u);
}

TEST_F(JsonRpcSendTest, BlockingCallOnTheClientsWorkerIsRefused) {
    connect();
    // A start value that shows whether the call on the worker ran and stored its result.
    int l_rc = 99;
    json_object *l_reply = nullptr;
    LogCapture l_log;
    // Sending waits for a reply that this same worker has to bring in, so waiting here would stall
    // the very work being waited for.
    run_on_worker(client->_internal->worker, [&] { l_rc = send("net", &l_reply); });
    EXPECT_EQ(l_rc, ZYR_JSON_RPC_SEND_BLOCKING);
    ASSERT_NE(l_reply, nullptr);
    json_object_put(l_reply);
    EXPECT_TRUE(l_log.has("Blocking json-rpc request refused"));
    // The refusal comes before anything is sent, so the node must have seen no request.
    EXPECT_TRUE(node->envelopes().empty());
}

}  // namespace
