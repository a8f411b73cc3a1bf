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

    void start(const std::string &listener, uint64_t node, unsigned group, unsigned threads = 4)
    {
        for (unsigned t = 0; t < threads; t++)
            c.run([this, listener, node, group, t, threads] {
                for (unsigned n = t; c.going(); n += threads) {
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
// refused at once): a peer of that /16 sending a key exchange once a second is answered each
// time (its stream, or a 503 to try again), never closed for a newcomer, as the control of
// another /16 is (and the control gets its stream each time). With the replayed body (refused
// before any rate is spent) the real node of that /16 links too; with new bodies the crowd
// spends its group's rate of key exchanges, and a node of that group waits for its newcomer's
// pass (it is answered 503 meanwhile). A connection whose request came whole waits for its
// answer whatever newcomers come: they are refused instead.
class ProvenDoorAnswers : public ProvenDoor, public ::testing::WithParamInterface<bool> {};

TEST_P(ProvenDoorAnswers, ADiallerOfAKeyExchangeCrowdsGroupGetsItsAnswers)
{
    const bool replayed = GetParam();
    start_a();
    stranger replay_key("replayed");
    const std::string replay = kex_request(replay_key);
    crowd c;
    std::atomic<size_t> tried{0};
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
    size_t answered = 0, got_control = 0, unanswered = 0;
    for (unsigned i = 0; i < 5; i++) {
        const auto next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        // A try is the client's connection and, closed without an answer, its reconnection (a
        // connection whose bytes its worker has not seen yet may still go for a newcomer when
        // the crowd's are all owed their answers: rare, and never twice running).
        std::string got;
        for (unsigned attempt = 0; attempt < 2 && got.rfind("HTTP/1.1 ", 0) != 0; attempt++) {
            const int fd = outside::connect_to(listener, "127.0.9.1");
            ASSERT_GE(fd, 0);
            ASSERT_TRUE(outside::send_all(fd, kex_request(dialler)));
            got = outside::recv_until(fd, "");
            close(fd);
            unanswered += got.rfind("HTTP/1.1 ", 0) != 0;
        }
        if (got.rfind("HTTP/1.1 200 ", 0) == 0 || got.rfind("HTTP/1.1 503 ", 0) == 0)
            answered++;
        else
            ADD_FAILURE() << "try " << i << " of the crowd's /16: \"" << got.substr(0, 40) << "\"";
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
    RecordProperty("closed_without_an_answer", std::to_string(unanswered));
    EXPECT_EQ(got_control, 5u);
    EXPECT_EQ(answered, 5u);
    if (!replayed)
        return;
    ASSERT_TRUE(nodes.start(b)) << nodes.error();
    ASSERT_TRUE(nodes.command(b, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    EXPECT_TRUE(nodes.waitPeersUp("Dunmoor", c_link_ms)) << nodes.logTail(a, 40);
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
