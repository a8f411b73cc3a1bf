// The remote validator check: the reply's tests, and the exchange with a test peer that
// answers over a loopback stream pair; the whole check's failures before any connection.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/services/stake/stake_test_support.h"
#include "chain/node/node_test_support.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/reactor_test.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/net_test_support.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"

namespace {

// The exchange tests expect the request to carry this network id, and the peer copies what it read
// into its reply.
constexpr uint64_t c_check_net = 0xC4EC;
// 0xC3 sets bits 0, 1, 6 and 7. The not-ready replies clear bit 7, so 0xC3 & ~0x80 leaves 0x43 and
// the signature stays valid.
constexpr uint8_t c_ready_all = 0xC3;  // FOUND_CERT, DATA_SIGNED, ORDER, AUTO_PROC

// A validator-ready reply: the 39-byte head and the signature record of `signed_bytes`.
std::string reply_of(zyr_enc_key_t *a_key, const std::string &a_signed, uint8_t a_flags)
{
    // The caller keeps the key; the signature record belongs to this function and is freed once
    // its bytes are in the reply.
    zyr_sign_t *l_sign = zyr_sign_create(a_key, a_signed.data(), a_signed.size());
    // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which a function returning a
    // string can't do.
    EXPECT_NE(l_sign, nullptr);
    uint32_t l_size = l_sign ? (uint32_t)zyr_sign_get_size(l_sign) : 0;
    // The zero fill matters: the six version characters need a terminator, and the head bytes that
    // are not set below have to be 0.
    std::string r(ZYR_STAKE_VALIDATOR_READY_HEAD_SIZE, '\0');
    memcpy(&r[0], "4.7-70", 6);
    r[32] = (char)a_flags;
    // The size lies at byte 33, right after the flags at 32, and so is not aligned; memcpy writes
    // it without a misaligned access.
    memcpy(&r[33], &l_size, 4);
    r.append((const char *)l_sign, l_size);
    free(l_sign);
    return r;
}

class StakeCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_key = gdb_test::sign_key("check-validator");
        m_other = gdb_test::sign_key("check-impostor");
        // The expected identity comes from m_key alone, so a signature by m_other can be perfectly
        // valid and still name the wrong validator.
        ASSERT_EQ(zyr_enc_key_get_pkey_hash(m_key, &m_hash), 0);
        // The pattern wraps at 256: i = 37 gives 259, stored as 3. It contains zero bytes, so a
        // check that treated the challenge as a C string would stop at its first byte.
        for (size_t i = 0; i < m_challenge.size(); i++)
            m_challenge[i] = (char)(i * 7);
    }
    void TearDown() override
    {
        zyr_enc_key_delete(m_key);
        zyr_enc_key_delete(m_other);
    }
    // Holds the challenge and the expected key hash fixed, so that a case differs from the others
    // in its reply alone.
    int judge(const std::string &a_reply, zyr_validator_check_result_t *a_res)
    {
        return zyr_chain_net_srv_stake_validator_reply_check(a_reply.data(), a_reply.size(), m_challenge.data(),
                                                              m_challenge.size(), &m_hash, a_res);
    }
    zyr_enc_key_t *m_key = nullptr, *m_other = nullptr;
    zyr_hash_fast_t m_hash = {};
    std::string m_challenge = std::string(1024, '\0');
};

TEST_F(StakeCheckTest, ReplyTests)
{
    // The two numbers are separate because a verdict of 0 has two causes: with bit 7 clear the
    // signature is still correct, while the other refused replies fail on the signature too.
    struct {
        const char *what;
        std::string reply;
        int result, sign_correct;
    } cases[] = {
        {"ready", reply_of(m_key, m_challenge, c_ready_all), 1, 1},
        {"another key", reply_of(m_other, m_challenge, c_ready_all), 0, 0},
        {"other bytes", reply_of(m_key, "something else", c_ready_all), 0, 0},
        {"bit 7 clear", reply_of(m_key, m_challenge, c_ready_all & ~0x80), 0, 1},
        {"head only", reply_of(m_key, m_challenge, c_ready_all).substr(0, ZYR_STAKE_VALIDATOR_READY_HEAD_SIZE), 0, 0},
        {"short of its signature", [&] {
             // Built once and kept, since the cut needs the reply's own length: the record loses
             // its last byte while the head still states the full size.
             std::string r = reply_of(m_key, m_challenge, c_ready_all);
             return r.substr(0, r.size() - 1);
         }(), 0, 0},
        {"empty", "", 0, 0},
    };
    for (const auto &c : cases) {
        zyr_validator_check_result_t res;
        // Filled with a value that is neither 0 nor 1, so a field the check left unwritten would
        // fail the comparisons, even for the empty reply.
        memset(&res, 0x55, sizeof(res));
        EXPECT_EQ(judge(c.reply, &res), c.result) << c.what;
        EXPECT_EQ(res.sign_correct, c.sign_correct) << c.what;
        EXPECT_EQ(res.overall, c.result) << c.what;
    }
    zyr_validator_check_result_t res = {};
    // A refused reply still has its version and flags reported: here the flags come back as 0x43
    // beside a verdict of 0.
    judge(reply_of(m_key, m_challenge, c_ready_all & ~0x80), &res);
    EXPECT_STREQ(res.version, "4.7-70");
    EXPECT_EQ(res.flags, c_ready_all & ~0x80);
}

TEST_F(StakeCheckTest, SizeFieldsThatDisagreeAreRefused)
{
    const std::string good = reply_of(m_key, m_challenge, c_ready_all);
    // Changes the size in the head and leaves the record itself intact, so the two disagree.
    auto with_size = [&](uint32_t a_size) {
        std::string r = good;
        memcpy(&r[33], &a_size, 4);
        return r;
    };
    // Changes the size inside the record, at 39 + 6 = 45, and leaves the head's size matching the
    // bytes received.
    auto with_sign_size = [&](uint32_t a_size) {
        std::string r = good;
        memcpy(&r[ZYR_STAKE_VALIDATOR_READY_HEAD_SIZE + 6], &a_size, 4);  // the record's sign size
        return r;
    };
    uint32_t real = (uint32_t)(good.size() - ZYR_STAKE_VALIDATOR_READY_HEAD_SIZE);
    // real + 1 claims one byte more than was received. The values near 2^32 aim at sums that wrap:
    // in 32 bits 0xFFFFFFF0 + 16 is 0, which would pass a plain "fits in the buffer" test.
    for (const std::string &r : {with_size(14), with_size(0), with_size(real + 1), with_size(0xFFFFFFFFu),
                                 with_sign_size(0xFFFFFFF0u), with_sign_size(0)}) {
        zyr_validator_check_result_t res = {};
        EXPECT_EQ(judge(r, &res), 0);
        EXPECT_EQ(res.sign_correct, 0);
    }
}

// ---- the exchange over a loopback stream pair ----

void s_read_stream(zyr_events_socket_t *a_es, void *)
{
    zyr_stream_t *l_stream = zyr_stream_get_from_es(a_es);
    if (!l_stream)
        return;
    // The count returned is what the stream consumed; the socket's input buffer is shortened by
    // that much, and an incomplete packet stays for the next read.
    size_t l_n = zyr_stream_data_proc_read(l_stream);
    // Tested after the read because the stream hangs on this pointer; once it is cleared, the
    // buffer is left alone.
    if (a_es->_inheritor)
        zyr_events_socket_shrink_buf_in(a_es, l_n);
}
// The 'N' channel's packet handler of this test hands the packets to the check.
bool s_chain_net_in(zyr_stream_ch_t *a_ch, void *a_arg)
{
    auto *l_pkt = (zyr_stream_ch_pkt_t *)a_arg;
    zyr_chain_net_srv_stake_chain_net_packet_in(a_ch, l_pkt->hdr.type, l_pkt->data, l_pkt->hdr.data_size);
    return false;
}

// What the test peer answers to the challenge it reads.
enum class peer_answer { ready, other_key, not_ready, silence };

// The node's end is m_fds[0], served by the reactor's worker; the peer thread and the test hold
// m_fds[1]. The check blocks the test's thread, so the reply has to arrive through the worker.
class StakeCheckStreamTest : public StakeCheckTest {
protected:
    void SetUp() override
    {
        StakeCheckTest::SetUp();
        // A reactor of its own: what an earlier test stopped but left behind goes first.
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
        m_reactor = std::make_unique<zyr_test::reactor_scope>();
        ASSERT_TRUE(m_reactor->ok);
        // Registered before the channel 'N' is created below; without this handler the reply would
        // never reach the waiting check.
        zyr_stream_ch_proc_add('N', nullptr, nullptr, s_chain_net_in, nullptr);
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, m_fds), 0);
        m_worker = zyr_events_worker_get(0);
        m_sw = zyr_stream_worker_new(m_worker);
        // The socket belongs to the worker, so the stream is put together on the worker's thread.
        // The lambda works on the fixture's members, and m_ch is read right after this call.
        zyr_test::run_on_worker(m_worker, [&] {
            zyr_events_socket_callbacks_t l_cb = {};
            l_cb.read_callback = s_read_stream;
            zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(m_fds[0], &l_cb);
            zyr_stream_t *l_stream = zyr_stream_new_es_client(l_es, nullptr, false);
            // s_read_stream finds the stream through the socket, so this link has to exist before
            // the worker can call it.
            l_es->_inheritor = l_stream;
            l_stream->stream_worker = m_sw;
            l_stream->session = zyr_stream_session_pure_new();
            l_stream->session->key = net_test::test_key();
            m_ch = zyr_stream_ch_new(l_stream, 'N');
            // Comes last: from here on the worker may read from the socket, and the stream, its
            // session and its channel must be complete.
            zyr_worker_add_events_socket(m_worker, l_es);
        });
        ASSERT_NE(m_ch, nullptr);
    }
    void TearDown() override
    {
        // The thread uses m_fds[1] and the fixture's keys, so it ends before either goes away. A
        // test that already joined it, or never started it, leaves it not joinable.
        if (m_peer.joinable())
            m_peer.join();
        close(m_fds[1]);
        // An empty job gives the worker a turn after the peer's end was closed and before the
        // reactor is taken down.
        zyr_test::run_on_worker(m_worker, [] {});
        m_reactor.reset();
        StakeCheckTest::TearDown();
    }
    // The peer: reads one request, answers as told. Every wait is bounded.
    void start_peer(peer_answer a_answer)
    {
        // The thread writes m_peer_failure, m_request_type and m_request_net without a lock; the
        // tests read them after join(), which orders the accesses.
        m_peer = std::thread([this, a_answer] {
            std::string l_in;
            // A stream socket keeps no packet boundaries, so bytes are gathered until 37 + 8 + 16
            // + 12 + 1024 = 1097 have come. With no data, 500 polls of 10 ms end the wait after
            // about 5 seconds.
            for (int i = 0; i < 500 && l_in.size() < 37 + 8 + 16 + 12 + 1024; i++) {
                pollfd p = {m_fds[1], POLLIN, 0};
                if (poll(&p, 1, 10) > 0) {
                    char buf[4096];
                    ssize_t n = recv(m_fds[1], buf, sizeof(buf), 0);
                    if (n > 0)
                        l_in.append(buf, (size_t)n);
                }
            }
            std::vector<net_test::packet> l_pkts = net_test::split(l_in);
            // One packet is expected, whose plain part is a 16-byte channel header, a 12-byte
            // network header and the 1024-byte challenge: 1052 bytes.
            if (l_pkts.size() != 1 || l_pkts[0].plain.size() != 16 + 12 + 1024) {
                // Failures are noted as text and compared by the test after the join; an empty
                // text means the peer did its part.
                m_peer_failure = "unexpected request of " + std::to_string(l_in.size()) + " bytes";
                return;
            }
            const std::string l_pkt = l_pkts[0].plain.substr(16);
            m_request_type = (uint8_t)l_pkts[0].plain[2];  // channel id, encryption, type
            // The network id fills bytes 4 to 11 of the network header, and the challenge starts
            // at 12.
            memcpy(&m_request_net, l_pkt.data() + 4, 8);
            const std::string l_challenge = l_pkt.substr(12);
            // Returns after the request was read and parsed, so a silent peer still proves that a
            // well-formed challenge was sent.
            if (a_answer == peer_answer::silence)
                return;
            // The reply signs the challenge as received, not the fixture's m_challenge, because
            // the check picks its own bytes for the exchange.
            std::string l_reply =
                reply_of(a_answer == peer_answer::other_key ? m_other : m_key, l_challenge,
                         a_answer == peer_answer::not_ready ? (uint8_t)(c_ready_all & ~0x80) : c_ready_all);
            std::string l_chain_net(12, '\0');
            l_chain_net[0] = 1;
            uint16_t l_len = (uint16_t)l_reply.size();
            // The reply's header mirrors the request's: the length of what follows at byte 2, as
            // 16 bits, and the request's network id at byte 4.
            memcpy(&l_chain_net[2], &l_len, 2);
            memcpy(&l_chain_net[4], &m_request_net, 8);
            l_chain_net += l_reply;
            // The packet is framed by a second, in-memory stream; its output bytes are then sent
            // over the socket as they are.
            net_test::test_stream l_writer;
            zyr_stream_ch_t *l_out = zyr_stream_ch_new(l_writer.stream, 'N');
            zyr_stream_ch_pkt_write_unsafe(l_out, 0x31, l_chain_net.data(), l_chain_net.size());
            std::string l_bytes = l_writer.take_out();
            if (send(m_fds[1], l_bytes.data(), l_bytes.size(), 0) != (ssize_t)l_bytes.size())
                m_peer_failure = "reply not sent";
        });
    }
    std::unique_ptr<zyr_test::reactor_scope> m_reactor;
    int m_fds[2] = {-1, -1};
    zyr_worker_t *m_worker = nullptr;
    zyr_stream_worker_t *m_sw = nullptr;
    zyr_stream_ch_t *m_ch = nullptr;
    std::thread m_peer;
    std::string m_peer_failure;
    uint8_t m_request_type = 0;
    uint64_t m_request_net = 0;
};

TEST_F(StakeCheckStreamTest, ReadyPeerSignsTheChallenge)
{
    start_peer(peer_answer::ready);
    zyr_validator_check_result_t res = {};
    // Blocks this thread until the worker has handed over the reply or the wait of 5000 runs out.
    EXPECT_EQ(zyr_chain_net_srv_stake_check_validator_on_channel(m_ch, c_check_net, &m_hash, &res, 5000), 1);
    // The joins in these tests come before the peer's fields are read; TearDown then finds nothing
    // left to join.
    m_peer.join();
    EXPECT_EQ(m_peer_failure, "");
    EXPECT_EQ(m_request_type, 0x30);
    EXPECT_EQ(m_request_net, c_check_net);
    EXPECT_EQ(res.sign_correct, 1);
    EXPECT_EQ(res.overall, 1);
    EXPECT_EQ(res.flags, c_ready_all);
}

TEST_F(StakeCheckStreamTest, PeerSigningWithAnotherKey)
{
    start_peer(peer_answer::other_key);
    zyr_validator_check_result_t res = {};
    EXPECT_EQ(zyr_chain_net_srv_stake_check_validator_on_channel(m_ch, c_check_net, &m_hash, &res, 5000), 0);
    m_peer.join();
    EXPECT_EQ(m_peer_failure, "");
    EXPECT_EQ(res.sign_correct, 0);
}

TEST_F(StakeCheckStreamTest, PeerNotReady)
{
    start_peer(peer_answer::not_ready);
    zyr_validator_check_result_t res = {};
    EXPECT_EQ(zyr_chain_net_srv_stake_check_validator_on_channel(m_ch, c_check_net, &m_hash, &res, 5000), 0);
    m_peer.join();
    // A correct signature with an overall verdict of 0 shows that the answer arrived and was
    // refused for its flags, not for a timeout.
    EXPECT_EQ(res.sign_correct, 1);
    EXPECT_EQ(res.overall, 0);
}

TEST_F(StakeCheckStreamTest, SilentPeerTimesOutLeavingTheResult)
{
    start_peer(peer_answer::silence);
    zyr_validator_check_result_t res;
    // A timeout must leave the caller's struct untouched; 0x5A is still there afterwards, where a
    // cleared struct would show 0.
    memset(&res, 0x5A, sizeof(res));
    // The wait is short because this case always runs it out.
    EXPECT_EQ(zyr_chain_net_srv_stake_check_validator_on_channel(m_ch, c_check_net, &m_hash, &res, 300), 0);
    m_peer.join();
    EXPECT_EQ(m_peer_failure, "");
    EXPECT_EQ(res.sign_correct, 0x5A);
    // A reply arriving after the wait ended is nobody's.
    std::string l_pkt(12, '\0');
    EXPECT_FALSE(zyr_chain_net_srv_stake_chain_net_packet_in(m_ch, 0x31, l_pkt.data(), l_pkt.size()));
}

// ---- the whole check, up to the connection ----

class StakeCheckLedgerTest : public node_test::NodeFixture {};

TEST_F(StakeCheckLedgerTest, FailuresBeforeTheConnection)
{
    ASSERT_NE(add_cluster("testnet.nodes.*", 0), nullptr);
    m_node.ledger = zyr_ledger_create(&m_node, 0x0101);
    ASSERT_NE(m_node.ledger, nullptr);
    zyr_chain_addr_t l_key = {};
    memset(l_key.hash.raw, 0x21, 32);
    l_key.net_id = node_test::c_net_id;
    // The node address 0x00010002000300AA is the one written as 0001::0002::0003::00AA in the node
    // list, so the record stored below belongs to this stake.
    zyr_hash_fast_t l_stake = stake_test::store_stake_tx(m_node.ledger, l_key, 0x00010002000300AAull, {0, 5}, nullptr,
                                                         uint256_0, "mTKN");
    zyr_hash_fast_t l_unknown = node_test::hash(0x99);
    zyr_validator_check_result_t res = {};
    // The failures are taken in the order the check meets them: unknown transaction -11, known
    // transaction without a node record -6.
    EXPECT_EQ(zyr_chain_net_srv_stake_check_validator(&m_node, &l_unknown, &res, 100, 100), -11);
    EXPECT_EQ(zyr_chain_net_srv_stake_check_validator(&m_node, &l_stake, &res, 100, 100), -6);
    const char *l_key_text = "0001::0002::0003::00AA";
    // 93 bytes in all: the port at 80, the host's length at 82, the host's nine characters from 83
    // and its zero terminator at 92.
    std::vector<uint8_t> l_rec(84 + 9, 0);
    memcpy(l_rec.data() + 83, "127.0.0.1", 9);
    l_rec[82] = 9;  // a record whose stored size leaves out the terminator
    ASSERT_EQ(zyr_global_db_set_sync("testnet.nodes.list", l_key_text, l_rec.data(), l_rec.size() - 1, false), 0);
    EXPECT_EQ(zyr_chain_net_srv_stake_check_validator(&m_node, &l_stake, &res, 100, 100), -7);
    // A well-formed record of a host with no port: no connection can be started.
    ASSERT_EQ(zyr_global_db_set_sync("testnet.nodes.list", l_key_text, l_rec.data(), l_rec.size(), false), 0);
    EXPECT_EQ(zyr_chain_net_srv_stake_check_validator(&m_node, &l_stake, &res, 100, 100), -8);
    // A port nobody listens on: the connection is not established in time.
    zyr_events_stop_all();
    zyr_proc_thread_deinit();
    {
        // The reactor lives in a block of its own, so it is gone before the ledger is freed.
        zyr_test::reactor_scope l_reactor;
        ASSERT_TRUE(l_reactor.ok);
        const uint16_t l_port = 1;
        memcpy(l_rec.data() + 80, &l_port, 2);
        ASSERT_EQ(zyr_global_db_set_sync("testnet.nodes.list", l_key_text, l_rec.data(), l_rec.size(), false), 0);
        EXPECT_EQ(zyr_chain_net_srv_stake_check_validator(&m_node, &l_stake, &res, 1000, 100), -9);
    }
    zyr_ledger_handle_free(m_node.ledger);
    // m_node outlives the test body and must not keep a pointer to the freed ledger.
    m_node.ledger = nullptr;
}

} // namespace
