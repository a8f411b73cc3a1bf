// The encrypted node client against the mock node: the handshake, the node signature check,
// retries, stream control and a stream that carries channel packets both ways.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/core/zyr_base64.h"
#include "sdk/net/mocknode/mock_node.h"
#include "sdk/net/net_test_support.h"
#include "sdk/io/reactor_test.h"
#include "sdk/net/zyr_client.h"
#include "sdk/net/zyr_client_pvt.h"

namespace {

using mocknode::mock_node;
using net_test::LogCapture;
using zyr_test::reactor_scope;
using zyr_test::run_on_worker;
using zyr_test::wait_for;

// Shared between the worker, where the client's callbacks run, and the test thread that polls it.
// The counter is atomic so a wait can read it without a lock, while the vectors need mtx. The
// client keeps a bare pointer to this object as its callback argument, so it must outlive the
// client.
struct observed {
    std::atomic<int> reached{0};
    std::mutex mtx;
    std::vector<bool> errors;  // the stage error callback's argument, in order
    std::vector<std::chrono::steady_clock::time_point> error_times;
};

// The cast holds because the tests pass an observed as the argument of zyr_client_new. It counts
// calls instead of setting a flag, so a second request for the same stage shows up as 2.
void s_reached(zyr_client_t *a_client, void *) { ((observed *)a_client->callbacks_arg)->reached++; }
// Adds one entry per report, not per attempt: four failed handshakes leave two entries, false and
// then true for exhausted. That is why tests that expect a final failure wait for a count of 2.
void s_error(zyr_client_t *a_client, bool a_exhausted) {
    observed *o = (observed *)a_client->callbacks_arg;
    std::lock_guard<std::mutex> l(o->mtx);
    o->errors.push_back(a_exhausted);
}

// Owns one client and what it reports. It needs a running reactor, since both its constructor and
// destructor wait for a job on the client's worker. The client holds the address of obs, so a
// fixture must stay where it was built.
struct client_fixture {
    observed obs;
    zyr_client_t *client;
    client_fixture(uint16_t a_port, uint64_t a_node = 0) {
        client = zyr_client_new(s_error, &obs);
        zyr_stream_node_addr_t l_addr;
        l_addr.uint64 = a_node;
        // Calls ending in _unsafe are made on the client's own worker. Capturing the local address
        // by reference works because run_on_worker waits for the job before this frame ends.
        run_on_worker(client->_internal->worker,
                      [&] { zyr_client_set_uplink_unsafe(client, &l_addr, "127.0.0.1", a_port); });
    }
    // Waits for the deletion to finish on the worker, so no callback can still be using obs when
    // the members are destroyed afterwards.
    ~client_fixture() {
        run_on_worker(client->_internal->worker, [&] { zyr_client_delete_unsafe(client); });
    }
    zyr_client_pvt_t *pvt() { return client->_internal; }
    // Takes obs.mtx, which is not recursive: calling this while holding that lock would deadlock.
    size_t error_count() {
        std::lock_guard<std::mutex> l(obs.mtx);
        return obs.errors.size();
    }
};

// Gives each test its own reactor. As a member of the fixture it starts before the test body and
// stops after the body's locals are gone, so the clients made there can still be deleted on their
// worker.
class ClientTest : public ::testing::Test {
protected:
    reactor_scope reactor;
};

TEST_F(ClientTest, HandshakeOnceThenTheSessionIsKept) {
    // A constructor cannot end a test, so the reactor only records whether it started. Without
    // this check a failed start would surface later as timeouts or as jobs on a missing worker.
    ASSERT_TRUE(reactor.ok);
    mock_node node;
    client_fixture f(node.port());
    LogCapture l_log;
    zyr_client_go_stage(f.client, ZYR_CLIENT_STAGE_ENC, s_reached);
    // The stage request returns before the handshake is done, so the result has to be polled for.
    // The state read below is settled once the callback has been counted.
    ASSERT_TRUE(wait_for([&] { return f.obs.reached == 1; }));
    EXPECT_EQ(zyr_client_get_stage(f.client), ZYR_CLIENT_STAGE_ENC);
    EXPECT_STREQ(zyr_client_get_stage_status_str(f.client), "COMPLETE");
    EXPECT_EQ(node.handshakes(), 1);
    EXPECT_NE(f.pvt()->session_key, nullptr);
    EXPECT_STREQ(f.pvt()->session_key_id, "mock1session");
    // A node that proves no identity still gets a session: the stage completes, the verified flag
    // stays 0 and the log carries the notice checked below.
    EXPECT_EQ(f.pvt()->is_node_verified, 0);
    EXPECT_EQ(f.pvt()->remote_protocol_version, 26u);
    EXPECT_TRUE(l_log.has("Unverified stream to node"));
    // Asking for the stage it rests at answers at once and sends nothing.
    zyr_client_go_stage(f.client, ZYR_CLIENT_STAGE_ENC, s_reached);
    // The count going from 1 to 2 proves that the callback ran again, while the handshake count
    // staying at 1 proves that the existing session answered.
    ASSERT_TRUE(wait_for([&] { return f.obs.reached == 2; }));
    EXPECT_EQ(node.handshakes(), 1);
    EXPECT_EQ(f.error_count(), 0u);
}

TEST_F(ClientTest, HandshakeRequestCarriesTheKeyAndItsSignature) {
    ASSERT_TRUE(reactor.ok);
    zyr_cert_t *l_cert = zyr_cert_generate_mem("client-auth-cert", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    // The client is given the certificate by name only, so it has to be in the store before the
    // handshake request is built and signed.
    ASSERT_EQ(zyr_cert_add(l_cert), 0);
    mock_node node;
    client_fixture f(node.port());
    zyr_client_set_auth_cert(f.client, "client-auth-cert");
    zyr_client_go_stage(f.client, ZYR_CLIENT_STAGE_ENC, s_reached);
    ASSERT_TRUE(wait_for([&] { return f.obs.reached == 1; }));
    auto l_seen = node.handshakes_seen();
    ASSERT_EQ(l_seen.size(), 1u);
    // The query describes the body: pkey_exchange_size=800 gives the length of the key at its
    // front, and sign_count=1 announces the one signature behind it.
    EXPECT_EQ(l_seen[0].first, std::string("enc_init/") + zyr_client_get_enc_init_segment() +
                                   "?enc_type=6,pkey_exchange_type=23,pkey_exchange_size=800,block_key_size=32,"
                                   "protocol_version=26,sign_count=1");
    const std::string &l_body = l_seen[0].second;
    // Must come before the cast below, which reads a signature header at offset 800. A shorter
    // body would be read past its end.
    ASSERT_GT(l_body.size(), 800u + ZYR_SIGN_HEADER_SIZE);
    const zyr_sign_t *l_sign = (const zyr_sign_t *)(l_body.data() + 800);
    // The size computed from the signature's own header must end exactly at the end of the body,
    // so nothing follows the signature. The signature covers the 800 key bytes and not itself.
    EXPECT_EQ(l_body.size(), 800 + zyr_sign_get_size(l_sign));
    EXPECT_EQ(zyr_sign_verify(l_sign, l_body.data(), 800), 0);
    zyr_cert_delete(l_cert);

    EXPECT_EQ(zyr_client_set_enc_init_segment("short"), -1);
    EXPECT_EQ(zyr_client_set_enc_init_segment("UPPERCASE12345678"), -1);
}

TEST_F(ClientTest, NodeSignatureDecidesVerification) {
    ASSERT_TRUE(reactor.ok);
    // The rows separate two outcomes. A valid signature from an address other than the expected
    // one only leaves the stream unverified, while a signature that fails its check ends the
    // handshake even though the address is the right one.
    const struct {
        mock_node::sign_mode sign;
        bool own_address;  // the client expects the mock's own address
        bool completes;
        int verified;
        const char *log;
    } l_cases[] = {
        {mock_node::sign_mode::valid, true, true, 1, "Verified stream sign from node"},
        {mock_node::sign_mode::valid, false, true, 0, "signed by"},
        {mock_node::sign_mode::tampered, true, false, 0, "ENC: Invalid node sign"},
    };
    for (const auto &c : l_cases) {
        mock_node::options o;
        o.sign = c.sign;
        mock_node node(o);
        client_fixture f(node.port(), c.own_address ? node.node_addr().uint64 : 0x1111222233334444ull);
        // Made anew for each case, so a line logged by an earlier row cannot satisfy this row's
        // check.
        LogCapture l_log;
        zyr_client_go_stage(f.client, ZYR_CLIENT_STAGE_ENC, s_reached);
        if (c.completes) {
            ASSERT_TRUE(wait_for([&] { return f.obs.reached == 1; }));
            EXPECT_EQ(f.pvt()->is_node_verified, c.verified);
        } else {
            // Every attempt fails the same way; the client gives up after its retries.
            ASSERT_TRUE(wait_for([&] { return f.error_count() == 2; })) << l_log.dump();
            EXPECT_EQ(f.obs.reached, 0);
            // The error text is still readable after the last retry, when the client has already
            // given up.
            EXPECT_STREQ(zyr_client_get_error_str(f.client), "ENC_WRONG_KEY");
        }
        EXPECT_TRUE(l_log.has(c.log)) << c.log;
    }
}

TEST_F(ClientTest, FailedHandshakeRetriesThreeTimesThenStops) {
    ASSERT_TRUE(reactor.ok);
    mock_node::options o;
    // Far more than the four attempts expected, so no retry can succeed by reaching a good answer.
    o.bad_handshakes = 100;
    mock_node node(o);
    client_fixture f(node.port());
    LogCapture l_log;
    // Taken before the request, so the measured time includes all the waits between attempts.
    auto l_start = std::chrono::steady_clock::now();
    zyr_client_go_stage(f.client, ZYR_CLIENT_STAGE_ENC, s_reached);
    ASSERT_TRUE(wait_for([&] { return f.error_count() == 2; }));
    auto l_took = std::chrono::steady_clock::now() - l_start;
    {
        // The lock ends with this block. Held any longer, it would stall an error callback on the
        // worker and deadlock with error_count().
        std::lock_guard<std::mutex> l(f.obs.mtx);
        EXPECT_EQ(f.obs.errors, (std::vector<bool>{false, true}));
    }
    EXPECT_EQ(node.handshakes(), 4);  // the first one and three retries
    // Three retries at 0.3 seconds each make 900 ms. Only a lower bound is checked, because a busy
    // machine may take longer.
    EXPECT_GE(l_took, std::chrono::milliseconds(900));
    EXPECT_EQ(l_log.count("Reconnect attempt"), 3u);
    EXPECT_TRUE(l_log.has("Reconnect attempt 1 in 0.3 seconds with 127.0.0.1:"));
    EXPECT_TRUE(l_log.has("ENC: Wrong response"));
    // Without always-reconnect it rests at BEGIN and sends nothing more.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(node.handshakes(), 4);
    EXPECT_EQ(zyr_client_get_stage(f.client), ZYR_CLIENT_STAGE_BEGIN);
    EXPECT_EQ(f.obs.reached, 0);
}

// Replies past their bounds end the stage with an error instead of being taken in: a
// key-exchange answer longer than Kyber's 768 bytes (only its first 768 used to be read), a
// session id of megabytes, and protocol versions of -1 (which used to read as 4294967295).
TEST_F(ClientTest, OversizedOrOutOfRangeRepliesAreRefused) {
    ASSERT_TRUE(reactor.ok);
    // Each row puts one value out of bounds and leaves the others acceptable, so the expected
    // error belongs to that value. An answer_extra of 1 makes the answer 769 bytes, and 100000 -
    // 768 makes it 100,000.
    const struct {
        const char *what;
        size_t answer_extra, key_id_size;
        int handshake_version, stream_version;
        const char *error, *log;
    } l_cases[] = {
        {"answer one byte long", 1, 0, 26, 26, "ENC_WRONG_KEY", "Can't generate private key from bob message"},
        {"answer of 100,000 bytes", 100000 - 768, 0, 26, 26, "ENC_WRONG_KEY", "Can't generate private key"},
        {"session id of 5 MB", 0, 5000000, 26, 26, "ENC_NO_KEY", "ENC: Wrong response"},
        {"session id one byte long", 0, ZYR_CLIENT_SESSION_KEY_ID_MAX + 1, 26, 26, "ENC_NO_KEY", "ENC: Wrong response"},
        {"handshake version -1", 0, 0, -1, 26, "ENC_NO_KEY", "ENC: Wrong response"},
        {"handshake version 65536", 0, 0, ZYR_CLIENT_PROTOCOL_VERSION_MAX + 1, 26, "ENC_NO_KEY",
         "ENC: Wrong response"},
        {"stream version -1", 0, 0, 26, -1, "STREAM_CTL_ERROR_RESPONSE_FORMAT", "Wrong uplink protocol version"},
    };
    // All cases at once (each client retries before it gives up and keeps its error).
    LogCapture l_log;
    // Held by pointer because a fixture cannot move: its client points at obs inside it, and
    // growing a vector of plain objects would have to relocate them.
    std::vector<std::unique_ptr<mock_node>> l_nodes;
    std::vector<std::unique_ptr<client_fixture>> l_clients;
    for (const auto &c : l_cases) {
        mock_node::options o;
        o.answer_extra = c.answer_extra;
        o.key_id_size = c.key_id_size;
        o.protocol_version = c.handshake_version;
        o.stream_protocol_version = c.stream_version;
        l_nodes.push_back(std::make_unique<mock_node>(o));
        l_clients.push_back(std::make_unique<client_fixture>(l_nodes.back()->port()));
        // All rows aim for the streaming stage, since the last one passes the handshake and can
        // fail only on the stream control reply. The others stop earlier, with an ENC error.
        zyr_client_go_stage(l_clients.back()->client, ZYR_CLIENT_STAGE_STREAM, s_reached);
    }
    for (size_t i = 0; i < l_clients.size(); i++) {
        SCOPED_TRACE(l_cases[i].what);
        client_fixture &f = *l_clients[i];
        ASSERT_TRUE(wait_for([&] { return f.error_count() == 2; })) << l_log.dump();
        EXPECT_STREQ(zyr_client_get_error_str(f.client), l_cases[i].error);
        // The capture is shared by all the clients, and several rows expect the same text. The
        // error string above is what ties an outcome to its own row.
        EXPECT_TRUE(l_log.has(l_cases[i].log)) << l_cases[i].log;
        EXPECT_EQ(f.obs.reached, 0);
    }
    // Clients go before the nodes they talk to, so none of them sees its connection drop and
    // starts another round of retries.
    l_clients.clear();
    l_nodes.clear();
    // The largest id and version still make a session.
    mock_node::options o;
    o.key_id_size = ZYR_CLIENT_SESSION_KEY_ID_MAX;
    o.protocol_version = ZYR_CLIENT_PROTOCOL_VERSION_MAX;
    o.stream_protocol_version = ZYR_CLIENT_PROTOCOL_VERSION_MAX;
    mock_node node(o);
    client_fixture f(node.port());
    zyr_client_go_stage(f.client, ZYR_CLIENT_STAGE_STREAM, s_reached);
    ASSERT_TRUE(wait_for([&] { return f.obs.reached == 1; }));
    // The node received the id back at its full length, so the client neither cut it short when
    // storing it nor when putting it in the request.
    EXPECT_EQ(node.last_key_id().size(), (size_t)ZYR_CLIENT_SESSION_KEY_ID_MAX);
    // The two versions are kept apart: the handshake reply sets the remote one and the stream
    // control reply sets the uplink one. Both must hold the upper bound unchanged.
    EXPECT_EQ(f.pvt()->remote_protocol_version, (uint32_t)ZYR_CLIENT_PROTOCOL_VERSION_MAX);
    EXPECT_EQ(f.pvt()->uplink_protocol_version, (uint32_t)ZYR_CLIENT_PROTOCOL_VERSION_MAX);
}

TEST_F(ClientTest, UnreachableNodeIsAConnectionError) {
    ASSERT_TRUE(reactor.ok);
    uint16_t l_port;
    {
        mock_node node;  // a port that was just free
        l_port = node.port();
    }
    client_fixture f(l_port);
    zyr_client_go_stage(f.client, ZYR_CLIENT_STAGE_ENC, s_reached);
    // A refused connection goes through the same reporting as a bad reply, with a first error and
    // then the exhausted one.
    ASSERT_TRUE(wait_for([&] { return f.error_count() == 2; }));
    EXPECT_STREQ(zyr_client_get_error_str(f.client), "NETWORK_CONNECTION_REFUSED");
}

// A stage asked for while the client's deletion is already on its way (a stage callback that
// asks for a new stage as the owner deletes the client) is dropped when its turn comes: it
// neither reads the freed client nor acts on a new client made at the same address.
TEST_F(ClientTest, AStageAskedForADeletedClientIsDropped) {
    ASSERT_TRUE(reactor.ok);
    observed first, second;
    zyr_client_t *l_client = zyr_client_new(s_error, &first);
    ASSERT_NE(l_client, nullptr);
    // Read now because the client, and _internal with it, is gone by the time the worker is needed
    // again.
    zyr_worker_t *l_worker = l_client->_internal->worker;
    zyr_client_t *l_again = nullptr;
    // Everything happens inside one job, which fixes the order: the stage request waits in the
    // queue while the old client is freed and the new one is made, so it runs with a stale pointer
    // and the new client already present.
    run_on_worker(l_worker, [&] {
        zyr_client_go_stage(l_client, ZYR_CLIENT_STAGE_ENC, s_reached);  // queued behind this job
        zyr_client_delete_unsafe(l_client);
        l_again = zyr_client_new(s_error, &second);  // usually at the address just freed
    });
    ASSERT_NE(l_again, nullptr);
    run_on_worker(l_worker, [] {});  // the queued stage job has had its turn
    run_on_worker(l_again->_internal->worker, [&] {
        // These are the values of a client that was never asked for anything. Had the stale
        // request been applied to it, the target would be ENC and the callback s_reached.
        EXPECT_EQ(l_again->stage_target, (uint32_t)ZYR_CLIENT_STAGE_BEGIN);
        EXPECT_EQ(l_again->stage_target_success_callback, nullptr);
        zyr_client_delete_unsafe(l_again);
    });
    // Both observers are summed because s_reached finds its observer through the client it is
    // handed, so a wrong call could have landed in either.
    EXPECT_EQ(first.reached.load() + second.reached.load(), 0);
    std::lock_guard<std::mutex> l(second.mtx);
    EXPECT_TRUE(second.errors.empty());
}

std::mutex g_echo_mtx;
// Type and data of the packets that came back on channel 'R'. It is global because the channel's
// handler is registered without an argument of the test's own. The worker fills it and the test
// thread reads it, both under g_echo_mtx.
std::vector<std::pair<uint8_t, std::string>> g_echo;
// Copies the data by its stated size, so the entry does not depend on the packet's buffer after
// the handler returns.
bool s_echo_in(zyr_stream_ch_t *, void *a_arg) {
    zyr_stream_ch_pkt_t *p = (zyr_stream_ch_pkt_t *)a_arg;
    std::lock_guard<std::mutex> l(g_echo_mtx);
    g_echo.emplace_back(p->hdr.type, std::string((const char *)p->data, p->hdr.data_size));
    return true;
}

TEST_F(ClientTest, StreamControlAndStreamingBothWays) {
    ASSERT_TRUE(reactor.ok);
    // Registered before a client opens the channel, so the handler is in place when the first
    // packet arrives.
    zyr_stream_ch_proc_add('R', nullptr, nullptr, s_echo_in, nullptr);
    const struct {
        int handshake_version, stream_version;
        const char *sub_url_start;
        uint32_t uplink_version;
    } l_cases[] = {
        {26, 26, "channels=R,enc_type=6,enc_key_size=32,enc_headers=0?type=tcp,maxconn=4", 26},
        // A node that names no version counts as 24, which still takes the long form; a reply
        // without the version field sets the uplink's to 24.
        {0, 0, "channels=R,enc_type=6,enc_key_size=32,enc_headers=0?type=tcp,maxconn=4", 24},
        // Versions of 22 and below take the short form.
        {22, 20, "stream_ctl,channels=R?type=tcp,maxconn=4", 20},
    };
    for (const auto &c : l_cases) {
        // Emptied before this case's client exists, so g_echo[0] further down is this case's echo
        // and not one from the previous row.
        g_echo.clear();
        mock_node::options o;
        o.protocol_version = c.handshake_version;
        o.stream_protocol_version = c.stream_version;
        mock_node node(o);
        client_fixture f(node.port());
        LogCapture l_log;
        // Set before the stage is asked for, because the stream control request names the active
        // channels (channels=R in the expected URL).
        run_on_worker(f.pvt()->worker, [&] { zyr_client_set_active_channels_unsafe(f.client, "R"); });
        zyr_client_go_stage(f.client, ZYR_CLIENT_STAGE_STREAM, s_reached);
        ASSERT_TRUE(wait_for([&] { return f.obs.reached == 1; })) << l_log.dump();
        EXPECT_EQ(zyr_client_get_stream_id(f.client), 7u);
        EXPECT_EQ(f.pvt()->uplink_protocol_version, c.uplink_version);
        ASSERT_FALSE(node.sub_urls().empty());
        EXPECT_EQ(node.sub_urls()[0], c.sub_url_start);
        EXPECT_EQ(node.last_key_id(), "mock1session");

        // Starts at a value that fails the check below, so a job that never ran is not mistaken
        // for a successful write.
        ssize_t l_rc = -9;
        run_on_worker(f.pvt()->worker, [&] {
            l_rc = zyr_client_write_unsafe(f.client, 'R', 1, "ping", 4);
            EXPECT_EQ(zyr_client_write_unsafe(f.client, 'X', 1, "ping", 4), -1);  // not an active channel
        });
        EXPECT_GT(l_rc, 0);
        ASSERT_TRUE(wait_for([&] {
            std::lock_guard<std::mutex> l(g_echo_mtx);
            return !g_echo.empty();
        }));
        // Declared after the client fixture and therefore released before it. The fixture's
        // destructor waits for the worker, which could otherwise be blocked on this mutex in
        // s_echo_in.
        std::lock_guard<std::mutex> l(g_echo_mtx);
        // The mock answers with the type raised by one and the same data: 1 comes back as 2, and
        // in the later tests 4 as 5 and 3 as 4.
        EXPECT_EQ(g_echo[0].first, 2);
        EXPECT_EQ(g_echo[0].second, "ping");
    }
}

TEST_F(ClientTest, QueuedPacketsGoOutOnceStreaming) {
    ASSERT_TRUE(reactor.ok);
    zyr_stream_ch_proc_add('R', nullptr, nullptr, s_echo_in, nullptr);
    g_echo.clear();
    mock_node node;
    client_fixture f(node.port());
    ssize_t l_plain = 0, l_queued = -9;
    // No stage is asked for in this test: the queued write itself takes the client to streaming.
    // Both writes share one job, so nothing can change the client's stage between them.
    run_on_worker(f.pvt()->worker, [&] {
        zyr_client_set_active_channels_unsafe(f.client, "R");
        l_plain = zyr_client_write_unsafe(f.client, 'R', 1, "early", 5);  // queue flag clear
        f.client->queue_when_not_streaming = 1;
        f.client->stage_target_success_callback = s_reached;
        l_queued = zyr_client_write_unsafe(f.client, 'R', 4, "queued", 6);
    });
    // The two results differ by the queue flag alone: -2 means the packet was turned away, 0 that
    // it was kept for later.
    EXPECT_EQ(l_plain, -2);
    EXPECT_EQ(l_queued, 0);
    ASSERT_TRUE(wait_for([&] {
        std::lock_guard<std::mutex> l(g_echo_mtx);
        return !g_echo.empty();
    }));
    std::lock_guard<std::mutex> l(g_echo_mtx);
    // Exactly one echo shows that "early" was dropped and not sent late. Its type of 5 matches the
    // queued packet's 4.
    ASSERT_EQ(g_echo.size(), 1u);
    EXPECT_EQ(g_echo[0].first, 5);
    EXPECT_EQ(g_echo[0].second, "queued");
}

std::atomic<int> g_notified{0};
// Counts into whatever counter it was registered with. The tests pass the same function and
// argument twice to make a duplicate registration.
void s_note(zyr_stream_ch_t *, uint8_t, const void *, size_t, void *a_arg) { (*(std::atomic<int> *)a_arg)++; }

TEST_F(ClientTest, VerifiedStreamIsReachedByNodeAddress) {
    ASSERT_TRUE(reactor.ok);
    zyr_stream_ch_proc_add('R', nullptr, nullptr, s_echo_in, nullptr);
    g_echo.clear();
    mock_node::options o;
    o.sign = mock_node::sign_mode::valid;
    mock_node node(o);
    // The expected address equals the one the node signs with, so the stream is verified and can
    // be looked up by that address below.
    client_fixture f(node.port(), node.node_addr().uint64);
    run_on_worker(f.pvt()->worker, [&] { zyr_client_set_active_channels_unsafe(f.client, "R"); });
    zyr_client_go_stage(f.client, ZYR_CLIENT_STAGE_STREAM, s_reached);
    ASSERT_TRUE(wait_for([&] { return f.obs.reached == 1; }));
    zyr_stream_node_addr_t l_addr = node.node_addr();
    zyr_worker_t *l_worker = nullptr;
    EXPECT_NE(zyr_stream_find_by_addr(l_addr, &l_worker), 0u);
    EXPECT_EQ(l_worker, f.pvt()->worker);

    LogCapture l_log;
    // Adding the same notifier twice returns 0 both times, because the duplicate is found only
    // later, on the worker, and reported in the log. Waiting for that line also ensures that both
    // requests were handled before a packet is sent.
    EXPECT_EQ(zyr_stream_ch_add_notifier(&l_addr, 'R', ZYR_STREAM_CH_NOTIFY_PACKET_IN, s_note, &g_notified), 0);
    EXPECT_EQ(zyr_stream_ch_add_notifier(&l_addr, 'R', ZYR_STREAM_CH_NOTIFY_PACKET_IN, s_note, &g_notified), 0);
    ASSERT_TRUE(wait_for([&] { return l_log.has("Notifier already exists for channel 'R'"); }));
    EXPECT_EQ(zyr_stream_ch_pkt_send_by_addr(l_addr, 'R', 1, "via-addr", 8), 0);
    // Has to be seen before the next packet is written: that packet's echo notifies too and would
    // take the counter to 2.
    ASSERT_TRUE(wait_for([&] { return g_notified == 1; }));  // one entry, one call
    uint32_t l_uuid = 0;
    // The channel is looked up on its worker and only its uuid is carried out. The write from the
    // test thread names the channel by that number and needs no pointer to it.
    run_on_worker(f.pvt()->worker, [&] { l_uuid = zyr_client_get_stream_ch_unsafe(f.client, 'R')->uuid; });
    EXPECT_EQ(zyr_stream_ch_pkt_write_mt(f.pvt()->stream_worker, l_uuid, 3, "mt", 2), 2u);
    ASSERT_TRUE(wait_for([&] {
        std::lock_guard<std::mutex> l(g_echo_mtx);
        return g_echo.size() == 2;
    }));
    {
        std::lock_guard<std::mutex> l(g_echo_mtx);
        EXPECT_EQ(g_echo[0].second, "via-addr");
        EXPECT_EQ(g_echo[1], std::make_pair((uint8_t)4, std::string("mt")));
    }
    // Removal follows the same pattern: both calls return 0, and the second, which finds nothing
    // to remove, shows only in the log.
    EXPECT_EQ(zyr_stream_ch_del_notifier(&l_addr, 'R', ZYR_STREAM_CH_NOTIFY_PACKET_IN, s_note, &g_notified), 0);
    EXPECT_EQ(zyr_stream_ch_del_notifier(&l_addr, 'R', ZYR_STREAM_CH_NOTIFY_PACKET_IN, s_note, &g_notified), 0);
    ASSERT_TRUE(wait_for([&] { return l_log.has("Notifier for channel 'R' callback"); }));
    zyr_stream_node_addr_t l_other;
    l_other.uint64 = 0x0BAD0BAD0BAD0BADull;
    // An address without a stream is refused at once by the return value, unlike the duplicates
    // above.
    EXPECT_EQ(zyr_stream_ch_pkt_send_by_addr(l_other, 'R', 1, "x", 1), -1);
    EXPECT_EQ(zyr_stream_ch_add_notifier(&l_other, 'R', 0, s_note, nullptr), -1);
}

// Calls the reply reader and the signature check directly, so it needs neither a reactor nor a
// node.
TEST(ClientReplyTest, HandshakeReplyReader) {
    const struct {
        const char *text;
        int rc;
    } l_cases[] = {
        {"{\"encrypt_id\": \"a\", \"encrypt_msg\": \"b\"}", 0},
        {"{\"encrypt_id\": \"a\", \"encrypt_msg\": \"b\", \"node_sign\": \"c\", \"zyr_protocol_version\": 25}", 0},
        {"{\"encrypt_id\": \"a\"}", -1},                                          // one member
        {"{\"encrypt_id\": \"a\", \"encrypt_msg\": 5}", -1},                      // wrong type is not counted
        {"[\"encrypt_id\", \"encrypt_msg\"]", -1},
        {"{\"encrypt_id\": \"a\", \"encrypt_msg\": \"b\"} trailing", -1},
        // Protocol versions: 0 (absent) to 65535.
        {"{\"encrypt_id\": \"a\", \"encrypt_msg\": \"b\", \"zyr_protocol_version\": 65535}", 0},
        {"{\"encrypt_id\": \"a\", \"encrypt_msg\": \"b\", \"zyr_protocol_version\": 65536}", -1},
        {"{\"encrypt_id\": \"a\", \"encrypt_msg\": \"b\", \"zyr_protocol_version\": -1}", -1},
        {"{\"encrypt_id\": \"a\", \"encrypt_msg\": \"b\", \"zyr_protocol_version\": 4294967295}", -1},
    };
    for (const auto &c : l_cases) {
        zyr_client_enc_init_reply_t r;
        EXPECT_EQ(zyr_client_enc_init_reply_parse(c.text, strlen(c.text), &r), c.rc) << c.text;
        if (!c.rc) {
            EXPECT_STREQ(r.encrypt_id, "a");
        }
        // Also runs after a refused reply, so the reader has to leave the structure in a state
        // that can be cleared whatever the outcome.
        zyr_client_enc_init_reply_clear(&r);
    }
    // The session id's Base64 text may decode to at most ZYR_CLIENT_SESSION_KEY_ID_MAX bytes.
    for (size_t l_len : {ZYR_ENC_BASE64_ENCODE_SIZE(ZYR_CLIENT_SESSION_KEY_ID_MAX),
                         ZYR_ENC_BASE64_ENCODE_SIZE(ZYR_CLIENT_SESSION_KEY_ID_MAX) + 4}) {
        std::string l_text = "{\"encrypt_id\": \"" + std::string(l_len, 'A') + "\", \"encrypt_msg\": \"b\"}";
        zyr_client_enc_init_reply_t r;
        EXPECT_EQ(zyr_client_enc_init_reply_parse(l_text.data(), l_text.size(), &r),
                  l_len <= ZYR_ENC_BASE64_ENCODE_SIZE(ZYR_CLIENT_SESSION_KEY_ID_MAX) ? 0 : -1)
            << l_len;
        zyr_client_enc_init_reply_clear(&r);
    }
    // The reader takes the length: bytes after it are not read.
    const char l_cut[] = "{\"encrypt_id\": \"a\", \"encrypt_msg\": \"b\"}GARBAGE";
    zyr_client_enc_init_reply_t r;
    // sizeof counts the terminating zero, so taking off 8 removes it and the seven letters of
    // GARBAGE, leaving the length at the closing brace.
    EXPECT_EQ(zyr_client_enc_init_reply_parse(l_cut, sizeof(l_cut) - 8, &r), 0);
    zyr_client_enc_init_reply_clear(&r);
    // A node signature too short to hold a record is an invalid one, not an absent one.
    zyr_stream_node_addr_t l_addr = {0};
    // Four Base64 characters decode to three bytes, too few for a signature header. Only a null
    // pointer counts as absent, so a node cannot pass off a broken signature as none.
    EXPECT_EQ(zyr_client_node_sign_check("QUJD", "x", 1, l_addr, nullptr), ZYR_CLIENT_NODE_SIGN_INVALID);
    EXPECT_EQ(zyr_client_node_sign_check(nullptr, "x", 1, l_addr, nullptr), ZYR_CLIENT_NODE_SIGN_ABSENT);
}

}  // namespace
