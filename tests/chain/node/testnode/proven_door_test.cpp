// Who keeps a place at a test node's door when a crowd of one /16 churns through it: links that
// came before the crowd (silent, answering the node's keep-alives, or chatting more often than
// the crowd), a real test node linked by its network file, a connection waiting for the node's
// answer, and a node of the node's own configuration, each beside a control from another /16
// that the crowd's group share never reaches. And what the door writes to the log while crowds
// of many /16s spend its key exchanges. Every crowd runs on threads of the test with a deadline
// of its own, and is stopped and joined before the test ends; the windows are set by what the
// crowd did (so many of its streams closed by the node), the deadlines by the harness's factor.
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <cstring>
#include <thread>
#include <tuple>
#include <vector>

#include "chain/node/base/zyr_chain_ch_pkt.h"
#include "sdk/net/zyr_stream_server.h"
#include "tests/chain/node/testnode/door_crowd.h"
#include "tests/chain/node/testnode/outside_peer.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

using namespace door_crowd;

constexpr uint64_t c_dunmoor = 0xD0E2;
constexpr int c_link_ms = 8000;

// Whether the node has closed the stream (what it sent is read and dropped).
bool closed_by_node(int fd)
{
    for (;;) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0)
            return false;
        char buf[4096];
        const ssize_t n = recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return true;
        if (n < 0)
            return false;
    }
}

// A crowd of one /16 that dials streams from ever new sources of it (one stream a source, as a
// lone peer holds) and keeps them, sending a keep-alive on every one it holds each 500 ms in one
// sweep; `closed` counts the streams the node closed.
struct stream_crowd {
    crowd c;
    std::mutex mtx;
    std::vector<std::unique_ptr<outside::peer>> held;
    std::atomic<size_t> made{0}, closed{0};
    std::atomic<bool> paused{false};  // while set it dials no more, and keeps what it holds

    void start(const std::string &listener, uint64_t node, unsigned group, unsigned threads = 4)
    {
        for (unsigned t = 0; t < threads; t++)
            c.run([this, listener, node, group, t, threads] {
                for (unsigned n = t; c.going(); n += threads) {
                    if (paused) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        n -= threads;
                        continue;
                    }
                    stranger key("stream-crowd-" + std::to_string(group) + "-" + std::to_string(n));
                    outside::dial_options opt;
                    opt.source = source(group, 400 + n % 40000);
                    outside::dialled d = outside::dial(listener, key.cert, node, "T", opt);
                    if (d.fd < 0) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        continue;  // a rate said no: the next source tries
                    }
                    std::lock_guard<std::mutex> l(mtx);
                    held.push_back(std::make_unique<outside::peer>(d.fd, key.addr, node, d.stream_key));
                    made++;
                }
            });
        c.run([this] {
            while (c.going()) {
                {
                    std::lock_guard<std::mutex> l(mtx);
                    for (auto it = held.begin(); it != held.end();) {
                        if (closed_by_node((*it)->fd)) {
                            closed++;
                            it = held.erase(it);
                            continue;
                        }
                        (void)(*it)->write((*it)->header(0, ZYR_STREAM_PKT_KEEPALIVE));
                        ++it;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
    }
};

// A stream made before the crowd came, kept the way a peer of that kind keeps it.
enum class kind { silent, answering, chatting };
struct stand_in {
    kind how;
    std::string where;
    std::unique_ptr<outside::peer> p;
    bool gone = false;
};
const char *name_of(kind k)
{
    return k == kind::silent ? "silent" : k == kind::answering ? "answering" : "chatting";
}

// Every 100 ms until the crowd stops: the answering stand-ins answer each keep-alive the node
// sent, the chatting ones send one each 200 ms, the silent ones do nothing (they read nothing
// either); a stand-in the node closed is marked gone.
void keep_stand_ins(crowd &c, std::mutex &mtx, std::vector<stand_in> &ins)
{
    for (unsigned tick = 0; c.going(); tick++) {
        {
            std::lock_guard<std::mutex> l(mtx);
            for (stand_in &s : ins) {
                if (s.gone || s.how == kind::silent)
                    continue;
                if (s.how == kind::answering) {
                    char buf[4096];
                    ssize_t n;
                    while ((n = recv(s.p->fd, buf, sizeof(buf), MSG_DONTWAIT)) > 0)
                        s.p->in.append(buf, (size_t)n);
                    if (n == 0) {
                        s.gone = true;
                        continue;
                    }
                    for (size_t at; (at = s.p->in.find(outside::c_sig)) != std::string::npos &&
                                    s.p->in.size() - at >= ZYR_STREAM_PKT_HDR_SIZE;) {
                        zyr_stream_pkt_hdr_t h;
                        memcpy(&h, s.p->in.data() + at, sizeof(h));
                        if (h.type == ZYR_STREAM_PKT_KEEPALIVE)
                            (void)s.p->write(s.p->header(0, ZYR_STREAM_PKT_ALIVE));
                        s.p->in.erase(0, at + ZYR_STREAM_PKT_HDR_SIZE);
                    }
                } else if (tick % 2 == 0) {
                    (void)s.p->write(s.p->header(0, ZYR_STREAM_PKT_KEEPALIVE));
                    s.gone = closed_by_node(s.p->fd);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

class ProvenDoor : public ::testing::Test {
protected:
    ZyrTestNodes nodes;
    size_t a = 0, b = 0;
    std::string listener;

    // a listens, b names a; a is started and online. With b_configured, a names b's node address
    // as a peer of its own and a host nobody listens on (a's own dials fail: b dials a).
    void start_a(bool b_configured = false)
    {
        a = nodes.add("a");
        b = nodes.add("b");
        listener = nodes.listen(a);
        nodes.addNetwork(a, "Dunmoor", c_dunmoor, "ZORB", {"main"},
                         b_configured ? "permanent_nodes_addrs=[" + nodes.addrText(b) +
                                            "]\npermanent_nodes_hosts=[127.0.0.9:1]\n"
                                      : "");
        nodes.addNetwork(b, "Dunmoor", c_dunmoor, "ZORB", {"main"});
        nodes.peerOneWay(b, a);
        ASSERT_TRUE(nodes.start(a)) << nodes.error();
        ASSERT_TRUE(nodes.command(a, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    }
    void start_b()
    {
        ASSERT_TRUE(nodes.start(b)) << nodes.error();
        ASSERT_TRUE(nodes.command(b, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
        ASSERT_TRUE(nodes.waitPeersUp("Dunmoor", c_link_ms)) << nodes.logTail(a, 40);
    }
    // How many times b's stream was made at a (1: linked once and never dropped).
    size_t b_streams() { return outside::log_count(nodes, a, "Link from node " + nodes.addrText(b) + " ("); }
    bool b_linked()
    {
        const std::vector<std::string> l = nodes.command(a, R"({"op":"net_links","net":"Dunmoor"})").list("links");
        return std::find(l.begin(), l.end(), nodes.addrText(b)) != l.end();
    }
    void TearDown() override
    {
        for (size_t i : {a, b})
            if (nodes.running(i))
                EXPECT_TRUE(nodes.stop(i)) << nodes.statusText(i);
    }
};

// b links first (from 127.0.0.1); then a silent, an answering and a chatting stand-in of b's
// /16, and the same three of another /16 (the control), make their streams; then a crowd of
// b's /16 dials stream after stream from ever new sources, each sending a keep-alive every
// 500 ms, past the group's share, until the node has closed 64 of the crowd's streams for its
// newcomers. Every stand-in keeps its stream and b its link: the crowd's newcomers take each
// other's places, the youngest first, however often the crowd is heard.
TEST_F(ProvenDoor, LinksMadeBeforeACrowdOfTheirGroupKeepTheirStreamsHoweverTheyTalk)
{
    start_a();
    start_b();
    std::vector<stand_in> ins;
    for (const char *where : {"127.0.100.", "127.41.100."})
        for (kind k : {kind::silent, kind::answering, kind::chatting}) {
            std::string error;
            outside::dial_options opt;
            opt.source = where + std::to_string(10 + ins.size());
            std::unique_ptr<outside::peer> p =
                outside::dial_as(nodes, a, std::string("stand-in-") + name_of(k) + opt.source, "T", &error, opt);
            ASSERT_TRUE(p) << error;
            ins.push_back({k, opt.source, std::move(p)});
        }
    std::mutex ins_mtx;
    stream_crowd sc;
    sc.start(listener, nodes.addr(a), 0);
    sc.c.run([&] { keep_stand_ins(sc.c, ins_mtx, ins); });
    ASSERT_TRUE(zyr_test::wait_until([&] { return sc.closed >= 64u; }, std::chrono::seconds(60)))
        << "the crowd made " << sc.made << " streams, " << sc.closed << " closed" << nodes.logTail(a, 20);
    RecordProperty("crowd_streams_made", std::to_string(sc.made.load()));
    sc.c.end();
    for (stand_in &s : ins)
        EXPECT_FALSE(s.gone || closed_by_node(s.p->fd))
            << "the " << name_of(s.how) << " stand-in from " << s.where << " lost its stream" << nodes.logTail(a, 20);
    EXPECT_EQ(b_streams(), 1u) << "b's link was closed and made again";
    EXPECT_TRUE(b_linked());
}

// 128 sources of one /16 send key exchanges as fast as they are answered, one connection each at
// a time, each body new (the crowd pays a signature for each answer) or one body replayed (each
// refused at once): a peer of that /16 sending a key exchange once a second is answered on each
// try's one connection (its stream, or a 503 to try again), as the control of another /16 is
// (and the control gets its stream each time). Every other try sends its request a moment
// (200 ms) after its connection is made, as a client whose first segment is sent again does:
// while it has sent nothing it may go for the crowd's newcomers when the crowd's places are all
// owed their answers, and then it is told so with a 503 ("closed for a newcomer", counted), never
// left without an answer. With the replayed body (refused before any rate is spent) the real
// node of that /16 links too; with new bodies the crowd spends its group's rate of key
// exchanges, and a node of that group waits for its newcomer's pass (it is answered 503
// meanwhile). A connection whose request came (read by its worker, or waiting in its socket)
// waits for its answer whatever newcomers come: they are refused instead.
class ProvenDoorAnswers : public ProvenDoor, public ::testing::WithParamInterface<bool> {};

TEST_P(ProvenDoorAnswers, ADiallerOfAKeyExchangeCrowdsGroupGetsItsAnswers)
{
    const bool replayed = GetParam();
    start_a();
    stranger replay_key("replayed");
    const std::string replay = kex_request(replay_key);
    std::atomic<size_t> tried{0};
    crowd c;  // after what its threads read: its end joins them first
    for (unsigned t = 0; t < 8; t++)
        c.run([&, t] {
            stranger key("fresh-" + std::to_string(t));
            while (c.going()) {
                std::vector<int> fds;
                for (unsigned k = 0; k < 16; k++) {
                    const int fd = outside::connect_to(listener, source(0, 500 + t * 16 + k));
                    if (fd >= 0 && outside::send_all(fd, replayed ? replay : kex_request(key)))
                        fds.push_back(fd);
                    else if (fd >= 0)
                        close(fd);
                }
                for (int fd : fds) {
                    tried++;
                    (void)outside::recv_until(fd, "", 500);
                    close(fd);
                }
            }
        });
    ASSERT_TRUE(zyr_test::wait_until([&] { return tried > 2000u; }, std::chrono::seconds(30)));
    stranger dialler("dialler"), control("control");
    size_t answered = 0, got_control = 0, closed_for_newcomer[2] = {0, 0};
    for (unsigned i = 0; i < 10; i++) {
        const auto next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        // A try is one connection, and it gets an answer.
        const bool late = i % 2;
        const std::string request = kex_request(dialler);
        const int fd = outside::connect_to(listener, "127.0.9.1");
        ASSERT_GE(fd, 0);
        if (late)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));  // its first segment comes late
        ASSERT_TRUE(outside::send_all(fd, request));
        const std::string got = outside::recv_until(fd, "");
        close(fd);
        closed_for_newcomer[late] += got.find(ZYR_STREAM_SERVER_CLOSED_FOR_NEWCOMER) != std::string::npos;
        if (got.rfind("HTTP/1.1 200 ", 0) == 0 || got.rfind("HTTP/1.1 503 ", 0) == 0)
            answered++;
        else
            ADD_FAILURE() << "try " << i << (late ? " (late)" : "") << " of the crowd's /16: \"" << got.substr(0, 40)
                          << "\"";
        outside::dial_options opt;
        opt.source = "127.43.9.1";
        outside::dialled d = outside::dial(listener, control.cert, nodes.addr(a), "T", opt);
        if (d.fd >= 0) {
            got_control++;
            close(d.fd);
            zyr_enc_key_delete(d.stream_key);
        } else {
            ADD_FAILURE() << "control " << i << ": " << d.error << nodes.logTail(a, 12);
        }
        std::this_thread::sleep_until(next);
    }
    // The limits page's figures: of the five tries that sent at once and the five late ones,
    // how many were closed for a newcomer (told 503).
    RecordProperty("closed_for_a_newcomer_at_once", std::to_string(closed_for_newcomer[0]));
    RecordProperty("closed_for_a_newcomer_late", std::to_string(closed_for_newcomer[1]));
    EXPECT_EQ(got_control, 10u);
    EXPECT_EQ(answered, 10u);
    if (replayed) {
        ASSERT_TRUE(nodes.start(b)) << nodes.error();
        ASSERT_TRUE(nodes.command(b, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
        EXPECT_TRUE(nodes.waitPeersUp("Dunmoor", c_link_ms)) << nodes.logTail(a, 40);
    }
    c.end();
}

INSTANTIATE_TEST_SUITE_P(FreshAndReplayed, ProvenDoorAnswers, ::testing::Bool());

// A node of a's own configuration (named by its node address; a's dials to it fail) links from
// 127.0.0.1 after a crowd of that /16 holds the group's share of streams and while it churns:
// proven by its handshake, its session and stream take kept places, and the crowd's next 64
// closed streams leave its link as it was. The control: a stranger of another /16 dialling then
// keeps its stream too (its group holds fewer).
TEST_F(ProvenDoor, AConfiguredNodesProvenKeyKeepsItsStreamBesideACrowdHoldingTheShare)
{
    start_a(true);
    stream_crowd sc;
    sc.start(listener, nodes.addr(a), 0);
    ASSERT_TRUE(zyr_test::wait_until([&] { return sc.closed >= 8u; }, std::chrono::seconds(60)))
        << "the crowd made " << sc.made << " streams, " << sc.closed << " closed" << nodes.logTail(a, 20);
    start_b();
    std::string error;
    outside::dial_options opt;
    opt.source = "127.44.100.1";
    std::unique_ptr<outside::peer> stranger_stream = outside::dial_as(nodes, a, "stranger-44", "T", &error, opt);
    ASSERT_TRUE(stranger_stream) << error;
    const size_t closed_before = sc.closed;
    ASSERT_TRUE(zyr_test::wait_until([&] { return sc.closed >= closed_before + 64; }, std::chrono::seconds(60)))
        << "the crowd made " << sc.made << " streams, " << sc.closed << " closed" << nodes.logTail(a, 20);
    sc.c.end();
    EXPECT_EQ(b_streams(), 1u) << "the configured node's link was closed and made again" << nodes.logTail(a, 30);
    EXPECT_TRUE(b_linked());
    EXPECT_FALSE(closed_by_node(stranger_stream->fd)) << "the control of another /16 lost its stream";
}

// A peer that answers what the node asked for proves its link as a block or a record does. A
// crowd of b's /16 holds the group's share of streams and stops dialling; then b links (taking
// the crowd's youngest place) and answers what a asks of it: a's request for its chain (b holds
// what a holds: it says so), or the start of a's database group that a sends a new member
// (b answers with the page of its hashes, and a sends it the record b lacks); and a stand-in of
// that /16 links after b and sends a an answer a never asked it for (a chain's summary and its
// end). When the crowd dials again, its newcomers take the youngest unproven places first: the
// stand-in's goes (an unasked answer proves nothing), b keeps its link (the answer it gave made
// it proven, and the most recently useful of its group stays). The control: b's answer is
// seen at a (or a's record at b) before the crowd comes back.
class ProvenDoorAsked : public ProvenDoor, public ::testing::WithParamInterface<bool> {};

TEST_P(ProvenDoorAsked, AnAnswerTheNodeAskedForProvesALinkAndAnUnaskedOneDoesNot)
{
    const bool by_database = GetParam();
    start_a();
    std::string record;
    if (by_database) {
        const ZyrTestNodeReply added =
            nodes.command(a, R"({"op":"mempool_add","net":"Dunmoor","chain":"main","data":"a's own record"})");
        ASSERT_TRUE(added.ok()) << added.text();
        record = added.str("hash");
    }
    stream_crowd sc;
    sc.start(listener, nodes.addr(a), 0);
    ASSERT_TRUE(zyr_test::wait_until([&] { return sc.closed >= 8u; }, std::chrono::seconds(60)))
        << "the crowd made " << sc.made << " streams, " << sc.closed << " closed" << nodes.logTail(a, 20);
    sc.paused = true;
    start_b();
    if (by_database) {
        // a sent the record b lacked once b's page of hashes came.
        EXPECT_TRUE(nodes.waitFor(b, R"({"op":"mempool_list","net":"Dunmoor","chain":"main"})",
                                  [&](const ZyrTestNodeReply &r) {
                                      const std::vector<std::string> held = r.list("hashes");
                                      return std::find(held.begin(), held.end(), record) != held.end();
                                  }, 20000))
            << nodes.logTail(a, 40);
    } else {
        // a asks b for its chain from the first block.
        const ZyrTestNodeReply asked = nodes.command(
            a, R"({"op":"chain_ch_send","net":"Dunmoor","chain":"main","version":2,"addr":")" + nodes.addrText(b) +
                   R"(","type":)" + std::to_string(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ) + R"(,"payload":")" +
                   std::string(2 * sizeof(zyr_chain_ch_sync_request_t), '0') + "\"}");
        ASSERT_TRUE(asked.ok()) << asked.str("error");
        const std::string answered = "In: SYNCED_CHAIN main for net Dunmoor from source " + nodes.addrText(b);
        ASSERT_TRUE(zyr_test::wait_until([&] { return outside::log_count(nodes, a, answered) > 0; },
                                         std::chrono::seconds(20)))
            << nodes.logTail(a, 40);
    }
    std::string error;
    outside::dial_options opt;
    opt.source = "127.0.100.7";
    std::unique_ptr<outside::peer> unasked = outside::dial_as(nodes, a, "unasked-answer", "C", &error, opt);
    ASSERT_TRUE(unasked) << error;
    zyr_chain_ch_pkt_hdr_t h = {};
    h.version = 2;
    h.net_id = c_dunmoor;
    h.chain_id = 1;
    zyr_chain_ch_summary_t sum = {};
    sum.num_cur = 1;
    sum.num_last = 1;
    h.data_size = sizeof(sum);
    ASSERT_TRUE(unasked->write(unasked->data_packet(
        ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY, std::string((const char *)&h, sizeof(h)) + std::string((const char *)&sum, sizeof(sum)), 'C')));
    h.data_size = 1;
    ASSERT_TRUE(unasked->write(unasked->data_packet(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN,
                                                    std::string((const char *)&h, sizeof(h)) + std::string(1, '\0'), 'C')));
    const std::string unasked_seen = "In: SYNCED_CHAIN main for net Dunmoor from source " + outside::addr_text(unasked->self);
    ASSERT_TRUE(zyr_test::wait_until([&] { return outside::log_count(nodes, a, unasked_seen) > 0; },
                                     std::chrono::seconds(20)))
        << nodes.logTail(a, 40);
    const size_t closed_before = sc.closed;
    sc.paused = false;
    ASSERT_TRUE(zyr_test::wait_until([&] { return sc.closed >= closed_before + 64; }, std::chrono::seconds(60)))
        << "the crowd made " << sc.made << " streams, " << sc.closed << " closed" << nodes.logTail(a, 20);
    sc.c.end();
    EXPECT_TRUE(closed_by_node(unasked->fd)) << "an unasked answer kept the stand-in's stream";
    EXPECT_EQ(b_streams(), 1u) << "b's link was closed and made again" << nodes.logTail(a, 30);
    EXPECT_TRUE(b_linked());
}

INSTANTIATE_TEST_SUITE_P(ChainRequestAndDatabaseStart, ProvenDoorAsked, ::testing::Bool());

// A node whose configured peer is named by a host name (its test resolver answers from a file
// in its folder) keeps that name's places for the addresses the name resolves to now. First
// the resolver holds the name's ask: a links its other configured peer b all the same, and
// links it again after the link is cut, while the ask is still held. Then the name answers A:
// beside a crowd of A's /16 holding the group's streams, a stream A makes keeps its place where a
// stranger's of that /16 made with it is closed. Then the name moves to B, and at its next ask
// (a minute after the last) A is a stranger: a new stream of A's is closed as the stranger's.
class ProvenDoorNames : public ProvenDoor {};  // a suite of its own: a minute's wait for the next ask

TEST_F(ProvenDoorNames, AMovedNamesOldAddressIsAStrangerAndASilentResolverStallsNothing)
{
    a = nodes.add("a");
    b = nodes.add("b");
    listener = nodes.listen(a);
    const std::string names = nodes.folder(a) + "/names", name = "peer.dunmoor.test";
    const std::string at_a = "127.66.250.10", at_b = "127.67.250.10";
    auto say = [&](const std::string &line) { std::ofstream(names, std::ios::trunc) << name << " " << line << "\n"; };
    say("silent");
    std::ofstream(nodes.folder(a) + "/node.cfg", std::ios::app) << "[test_names]\nfile=" << names << "\n";
    stranger named("named-peer");
    nodes.addNetwork(a, "Dunmoor", c_dunmoor, "ZORB", {"main"},
                     "permanent_nodes_addrs=[" + nodes.addrText(b) + "," + outside::addr_text(named.addr) +
                         "]\npermanent_nodes_hosts=[" + nodes.listen(b) + "," + name + ":1]\n");
    nodes.addNetwork(b, "Dunmoor", c_dunmoor, "ZORB", {"main"});
    for (size_t i : {a, b}) {
        ASSERT_TRUE(nodes.start(i)) << nodes.error();
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    }
    auto logged = [&](const std::string &what) { return outside::log_count(nodes, a, what); };
    ASSERT_TRUE(zyr_test::wait_until([&] { return logged("Test resolver asked for " + name) > 0; },
                                     std::chrono::seconds(20)))
        << nodes.logTail(a, 30);
    ASSERT_TRUE(zyr_test::wait_until([&] { return b_linked(); }, std::chrono::seconds(20))) << nodes.logTail(a, 30);
    ASSERT_TRUE(nodes.command(a, R"({"op":"link_block","host":")" + nodes.listen(b) + "\"}").ok());
    ASSERT_TRUE(zyr_test::wait_until([&] { return !b_linked(); }, std::chrono::seconds(20))) << nodes.logTail(a, 30);
    const auto unblocked = std::chrono::steady_clock::now();
    ASSERT_TRUE(nodes.command(a, R"({"op":"link_unblock","host":")" + nodes.listen(b) + "\"}").ok());
    ASSERT_TRUE(zyr_test::wait_until([&] { return b_linked(); }, std::chrono::seconds(20)))
        << "a did not link b again while its resolver held an ask" << nodes.logTail(a, 30);
    RecordProperty("relinked_ms", std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::steady_clock::now() - unblocked)
                                                     .count()));  // the limits page's figure
    EXPECT_EQ(logged("Test resolver answered "), 0u) << "the ask was answered before b linked again";
    EXPECT_EQ(logged("Test resolver asked for "), 1u);

    say(at_a);
    ASSERT_TRUE(zyr_test::wait_until([&] { return logged("Test resolver answered " + name + ": " + at_a) > 0; },
                                     std::chrono::seconds(20)))
        << nodes.logTail(a, 30);
    stream_crowd sc;
    sc.c.deadline = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(180));
    sc.start(listener, nodes.addr(a), 66);
    ASSERT_TRUE(zyr_test::wait_until([&] { return sc.closed >= 8u; }, std::chrono::seconds(60)))
        << "the crowd made " << sc.made << " streams, " << sc.closed << " closed" << nodes.logTail(a, 20);
    // A stream from the source, made while the crowd churns (dialled again while a rate the
    // crowd spends says no); the crowd closes 64 more after it.
    auto stream_from = [&](const std::string &source, const std::string &seed) {
        std::string error;
        outside::dial_options opt;
        opt.source = source;
        std::unique_ptr<outside::peer> p;
        EXPECT_TRUE(zyr_test::wait_until([&] { return (p = outside::dial_as(nodes, a, seed, "T", &error, opt)) != nullptr; },
                                         std::chrono::seconds(20), std::chrono::milliseconds(100)))
            << source << ": " << error;
        return p;
    };
    auto churn = [&] {
        const size_t closed_before = sc.closed;
        return zyr_test::wait_until([&] { return sc.closed >= closed_before + 64; }, std::chrono::seconds(60));
    };
    std::unique_ptr<outside::peer> kept = stream_from(at_a, "at-a-kept"), first = stream_from("127.66.251.10", "s1");
    ASSERT_TRUE(kept && first);
    ASSERT_TRUE(churn()) << "the crowd made " << sc.made << " streams, " << sc.closed << " closed";
    EXPECT_FALSE(closed_by_node(kept->fd)) << "A's stream was closed while the name resolved to it";
    EXPECT_TRUE(closed_by_node(first->fd)) << "the control: the crowd closed no stranger made after it";

    // The name moves; the crowd waits (holding its streams) for the next ask's answer.
    sc.paused = true;
    say(at_b);
    ASSERT_TRUE(zyr_test::wait_until([&] { return logged("Test resolver answered " + name + ": " + at_b) > 0; },
                                     std::chrono::seconds(90)))
        << nodes.logTail(a, 30);
    EXPECT_EQ(logged("Test resolver asked for "), 2u);
    sc.paused = false;
    std::unique_ptr<outside::peer> moved = stream_from(at_a, "at-a-moved"), second = stream_from("127.66.251.11", "s2");
    ASSERT_TRUE(moved && second);
    // Both go as strangers do, the youngest first (on a loaded machine the crowd's 64 closes may
    // all be of streams younger than these two): A's no longer keeps a place.
    bool moved_closed = false, second_closed = false;
    zyr_test::wait_until([&] {
        moved_closed = moved_closed || closed_by_node(moved->fd);
        second_closed = second_closed || closed_by_node(second->fd);
        return moved_closed && second_closed;
    }, std::chrono::seconds(60), std::chrono::milliseconds(100));
    sc.c.end();
    EXPECT_TRUE(moved_closed) << "A's new stream kept a place after the name moved to B; the crowd made " << sc.made
                              << " streams, " << sc.closed << " closed";
    EXPECT_TRUE(second_closed) << "the control: the crowd closed no stranger made after the move";
}

// Crowds of 19 /16s (16 sources each) send key exchanges with new bodies as fast as they are
// answered, spending the node's total rate: the log grows by a few lines for the whole door (a
// refusal line a group and interval, at most 16 an interval, and a count of the exchanges
// answered), not by a line for each exchange answered.
TEST_F(ProvenDoor, AnsweredKeyExchangesAreACountNotALineEach)
{
    start_a();
    const std::string log = nodes.folder(a) + "/node.log";
    auto lines = [&] {
        std::ifstream in(log);
        size_t n = 0;
        for (std::string l; std::getline(in, l);)
            n++;
        return n;
    };
    const size_t before = lines();
    const auto began = std::chrono::steady_clock::now();
    crowd c;
    std::atomic<size_t> tried{0}, answered{0};
    for (unsigned g = 50; g < 69; g++)
        c.run([&, g] {
            std::vector<std::string> sources;
            for (unsigned k = 0; k < 16; k++)
                sources.push_back(source(g, k));
            kex_flood(c, listener, sources, tried, answered);
        });
    ASSERT_TRUE(zyr_test::wait_until([&] { return answered >= 512u; }, std::chrono::seconds(60)));
    c.end();
    const size_t grown = lines() - before;
    const double minutes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / 60.0;
    RecordProperty("log_lines_a_minute", std::to_string((size_t)(grown / minutes)));  // the limits page's figure
    RecordProperty("answered", std::to_string(answered.load()));
    EXPECT_EQ(outside::log_count(nodes, a, "Key exchange with "), 0u);
    EXPECT_LT(grown, answered.load() / 8) << "the log grows with the exchanges answered" << nodes.logTail(a, 30);
}

}  // namespace
