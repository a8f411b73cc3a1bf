// A crowd of strangers at a test node's listener never locks out an honest peer. Each test
// starts node a (its listener on, no peers of its own) and lets a crowd from many loopback
// source addresses (127.x.y.z, bound by the test's sockets) do one thing: hold connections that
// never finish a request, fill the streams with free keys (silent, or sending keep-alives), flood
// key exchanges, race a peer's stream request under the key id it read, or join the network as
// members that stream valid datums into the mempool. Then an honest node b, which names a in its
// network file (a does not name b: b is a stranger to it), starts and must link within a few
// seconds (the harness's time factor scales each wait), or its record must reach a, as in the
// quiet control; and a's peak resident memory stays below c_memory_bound. Every crowd runs on
// threads of the test with a deadline of their own, and is stopped and joined before the test
// ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/net/zyr_stream_server.h"
#include "tests/chain/node/testnode/door_crowd.h"
#include "tests/chain/node/testnode/mempool_records.h"
#include "tests/chain/node/testnode/outside_peer.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

using namespace door_crowd;

constexpr uint64_t c_dunmoor = 0xD0E1;
// The link the honest node makes: a few seconds on a quiet machine (scaled by the harness).
constexpr int c_link_ms = 8000;
// What node a may hold at its peak through any of these crowds (a sanitizer build included):
// the listener's tables at their caps (about 25 MiB), the global database channel's waiting
// bytes and a group's records from peers (64 MiB each), the reassemblies (64 MiB) and the
// node's own. A release build peaks at 9-16 MiB under the listener's crowds, 108 MiB under the
// strangers' datums.
constexpr uint64_t c_memory_bound = 512ull << 20;

std::string cmd(const char *op, const std::string &extra = "")
{
    return std::string("{\"op\":\"") + op + "\",\"net\":\"Dunmoor\",\"chain\":\"main\"" + extra + "}";
}

// A crowd thread that holds a connection from each of the sources (count of them, source_of(i)
// naming the i-th), sends `head` on each (nothing when empty) and opens each again as soon as
// the node closes it, every pause_ms; `held` gets the count of one pass (assigned when
// `add_up` is false, added to when true). Until the crowd stops; it closes what it holds.
void hold_connections(crowd &c, const std::string &listener, size_t count,
                      const std::function<std::string(size_t)> &source_of, const std::string &head, int pause_ms,
                      std::atomic<size_t> &held, bool add_up)
{
    std::vector<int> fds(count, -1);
    while (c.going()) {
        size_t open = 0;
        for (size_t i = 0; i < fds.size() && c.going(); i++) {
            if (fds[i] >= 0) {
                pollfd p = {fds[i], POLLIN, 0};
                char ch;
                if (poll(&p, 1, 0) > 0 && recv(fds[i], &ch, 1, MSG_DONTWAIT) <= 0) {
                    close(fds[i]);
                    fds[i] = -1;
                }
            }
            if (fds[i] < 0 && (fds[i] = outside::connect_to(listener, source_of(i))) >= 0 && !head.empty())
                (void)outside::send_all(fds[i], head);
            open += fds[i] >= 0;
        }
        if (add_up)
            held += open;
        else
            held = open;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }
    for (int fd : fds)
        if (fd >= 0)
            close(fd);
}

class OpenDoor : public ::testing::Test {
protected:
    ZyrTestNodes nodes;
    size_t a = 0, b = 0;
    std::string listener;

    void SetUp() override
    {
        a = nodes.add("a");
        b = nodes.add("b");
        for (size_t i : {a, b})
            nodes.addNetwork(i, "Dunmoor", c_dunmoor, "ZORB", {"main"});
        nodes.peerOneWay(b, a);
        listener = nodes.listen(a);
        ASSERT_TRUE(nodes.start(a)) << nodes.error();
        ASSERT_TRUE(nodes.command(a, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    }
    // b starts and links with a within the time of a quiet machine.
    void honest_node_links()
    {
        ASSERT_TRUE(nodes.start(b)) << nodes.error();
        ASSERT_TRUE(nodes.command(b, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
        EXPECT_TRUE(nodes.waitPeersUp("Dunmoor", c_link_ms)) << nodes.logTail(a, 40);
    }
    // Five honest peers, each with a key and a source of its own, dial a's stream: how many got it.
    size_t honest_dials(const std::string &name, const std::function<void(unsigned, outside::dial_options *)> &how)
    {
        size_t got = 0;
        for (unsigned i = 0; i < 5; i++) {
            stranger honest(name + "-" + std::to_string(i));
            outside::dial_options opt;
            how(i, &opt);
            outside::dialled d = outside::dial(listener, honest.cert, nodes.addr(a), "T", opt);
            if (d.fd >= 0) {
                got++;
                close(d.fd);
                zyr_enc_key_delete(d.stream_key);
            } else {
                ADD_FAILURE() << name << " " << i << ": " << d.error << nodes.logTail(a, 12);
            }
        }
        return got;
    }
    void memory_within_bound()
    {
        const uint64_t peak = outside::resident_peak(nodes.pid(a));
        RecordProperty("node_a_peak_rss_bytes", std::to_string(peak));  // the figure on the limits page
        EXPECT_GT(peak, 0u);
        EXPECT_LT(peak, c_memory_bound) << "node a's peak resident memory";
    }
    void TearDown() override
    {
        for (size_t i : {a, b})
            if (nodes.running(i))
                EXPECT_TRUE(nodes.stop(i)) << nodes.statusText(i);
    }
};

// The quiet control: with no crowd, b links with a at once.
TEST_F(OpenDoor, QuietControlTheHonestNodeLinks)
{
    honest_node_links();
    memory_within_bound();
}

// 32 sources of one group, each holding its share of connections that send the head of a key
// exchange and nothing more, each reopened as soon as it is closed: the crowd fills the
// unfinished handshakes and every newcomer costs it one.
TEST_F(OpenDoor, ASlowlorisCrowdDoesNotKeepTheHonestNodeOut)
{
    crowd c;
    std::atomic<size_t> held{0};
    for (unsigned t = 0; t < 4; t++)
        c.run([&, t] {
            // held: the last pass's count of one thread, enough to see the crowd is there
            hold_connections(
                c, listener, 8 * ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE,
                [t](size_t i) { return source(0, t * 8 + (unsigned)i / ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE); },
                "POST /enc_init/", 30, held, false);
        });
    ASSERT_TRUE(zyr_test::wait_until([&] { return held >= 8u; }, std::chrono::seconds(10)));
    honest_node_links();
    memory_within_bound();
    c.end();
}

// Streams from four groups of 8 sources with a free key each, 16 streams a source: the node's
// stream total (and each group's share) is full. With the streams silent, and again with each
// sending a keep-alive every second, the honest node's stream takes the place of one of the
// crowd's.
class OpenDoorStreams : public OpenDoor, public ::testing::WithParamInterface<bool> {};

TEST_P(OpenDoorStreams, AStreamFillDoesNotKeepTheHonestNodeOut)
{
    const bool keep_alive = GetParam();
    crowd c;
    std::mutex mtx;
    std::vector<std::unique_ptr<outside::peer>> streams;
    std::atomic<unsigned> groups_done{0};
    for (unsigned g = 1; g <= 4; g++)
        c.run([&, g] {
            const unsigned per_group = ZYR_STREAM_SERVER_STREAMS_PER_GROUP / ZYR_STREAM_SERVER_STREAMS_PER_SOURCE;
            std::vector<std::unique_ptr<stranger>> keys;
            for (unsigned k = 0; k < per_group; k++)
                keys.push_back(std::make_unique<stranger>(std::to_string(g) + "-" + std::to_string(k)));
            unsigned made = 0;
            for (unsigned n = 0; made < ZYR_STREAM_SERVER_STREAMS_PER_GROUP && c.going(); n++) {
                const unsigned k = n % per_group;
                outside::dial_options opt;
                opt.source = source(g, k);
                outside::dialled d = outside::dial(listener, keys[k]->cert, nodes.addr(a), "T", opt);
                if (d.fd < 0)
                    continue;  // a rate or a share said no: the crowd tries again
                std::lock_guard<std::mutex> l(mtx);
                streams.push_back(std::make_unique<outside::peer>(d.fd, keys[k]->addr, nodes.addr(a), d.stream_key));
                made++;
            }
            groups_done++;
        });
    ASSERT_TRUE(zyr_test::wait_until([&] { return groups_done == 4u; }, std::chrono::seconds(60)));
    {
        std::lock_guard<std::mutex> l(mtx);
        ASSERT_GE(streams.size(), (size_t)ZYR_STREAM_SERVER_STREAMS_TOTAL * 3 / 4)
            << "the crowd did not fill the streams";
    }
    if (keep_alive)
        c.run([&] {
            while (c.going()) {
                {
                    std::lock_guard<std::mutex> l(mtx);
                    for (auto &s : streams) {
                        (void)s->write(s->header(0, ZYR_STREAM_PKT_KEEPALIVE));
                        (void)s->drain();
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            }
        });
    honest_node_links();
    // A second honest peer of its own source gets a stream too.
    stranger honest("honest");
    outside::dial_options opt;
    opt.source = "127.0.9.1";
    outside::dialled d = outside::dial(listener, honest.cert, nodes.addr(a), "T", opt);
    EXPECT_GE(d.fd, 0) << d.error;
    if (d.fd >= 0) {
        close(d.fd);
        zyr_enc_key_delete(d.stream_key);
    }
    memory_within_bound();
    c.end();
}

INSTANTIATE_TEST_SUITE_P(SilentAndKeptAlive, OpenDoorStreams, ::testing::Bool());

// 128 sources replay one key exchange as fast as they can: it is answered once (each answer
// costs the node a signature; a replay costs it none), an honest peer that waits 500 ms between
// its key exchange and its stream request gets its stream five times of five (each from a source
// of its own, as a peer dials once), and the honest node links.
TEST_F(OpenDoor, AHandshakeFloodNeitherEvictsNorStarvesAnHonestPeer)
{
    stranger flooder("flooder");
    const std::string request = kex_request(flooder);
    crowd c;
    std::atomic<size_t> answered{0}, tried{0};
    for (unsigned t = 0; t < 8; t++)
        c.run([&, t] {
            for (unsigned n = 0; c.going(); n++) {
                const std::string src = source(0, 100 + t * 16 + n % 16);
                tried++;
                if (!outside::http_exchange(listener, request, src).empty())
                    answered++;
            }
        });
    // The flood under way: every source of the crowd has tried many times (its first tries,
    // each a newcomer's, are behind it).
    ASSERT_TRUE(zyr_test::wait_until([&] { return tried > 2000u; }, std::chrono::seconds(20)));
    const size_t got = honest_dials("patient", [](unsigned i, outside::dial_options *opt) {
        opt->source = "127.0.8." + std::to_string(1 + i);
        opt->wait_ms = 500;
    });
    EXPECT_EQ(got, 5u);
    honest_node_links();
    memory_within_bound();
    c.end();
    // The replayed body was answered once, whatever its source.
    EXPECT_LE(answered.load(), 1u);
}

// A stranger who read a peer's key id sends a stream request under it from another address,
// before the peer's own (garbled, and a copy of the peer's own form): the peer gets its stream
// five times of five, and the honest node links.
TEST_F(OpenDoor, AKeyIdSeenOnTheWireEndsNoOnesSession)
{
    const size_t got = honest_dials("racer", [&](unsigned i, outside::dial_options *opt) {
        opt->source = "127.0.7." + std::to_string(1 + i);
        opt->on_session = [&](const std::string &key_id) {
            for (const char *sub : {"AAAA", "garbled-sub-url"})
                (void)outside::http_exchange(listener,
                                             std::string("POST /stream_ctl/") + sub +
                                                 "?x HTTP/1.1\r\nHost: x\r\nKeyID: " + key_id +
                                                 "\r\nContent-Length: 2\r\n\r\n26",
                                             "127.0.6.1");
        };
    });
    EXPECT_EQ(got, 5u);
    honest_node_links();
    memory_within_bound();
}

// 480 strangers of eight groups (60 each; the streams' share caps a group at 128) and 16 of the
// honest node's own /16, each a free key that dialled a's listener and announced itself in the
// network, stream whole valid datums into the mempool group without pause. The honest node's
// record reaches a within a few seconds: the channel serves the links' groups in turn (served
// by sender alone, the record waits a turn of every stranger), in its group's turn the sender
// that took the least of the runners lately (in turn with its group's 16, it waited 16 of its
// group's turns), and its backlog holds none of the node's other work (an entry per job in the
// processing threads' queues made the record wait for all of it).
TEST_F(OpenDoor, SybilMembersDoNotDelayAnHonestRecord)
{
    honest_node_links();
    // Eight groups of 60 each, and 16 in the honest node's own /16 (127.0).
    constexpr unsigned c_groups = 8, c_per_group = 60, c_own_group = 16;
    std::vector<std::unique_ptr<stranger>> keys(c_groups * c_per_group + c_own_group);
    std::vector<std::unique_ptr<outside::peer>> members(keys.size());
    {
        crowd dialers;
        std::atomic<unsigned> failed{0};
        for (unsigned g = 0; g <= c_groups; g++)
            dialers.run([&, g] {
                const bool own = g == c_groups;
                for (unsigned k = 0; k < (own ? c_own_group : c_per_group); k++) {
                    const size_t m = g * c_per_group + k;
                    keys[m] = std::make_unique<stranger>("sybil-" + std::to_string(m));
                    outside::dial_options opt;
                    opt.source = own ? source(0, 600 + k) : source(g + 1, k);
                    outside::dialled d;
                    while (dialers.going() &&
                           (d = outside::dial(listener, keys[m]->cert, nodes.addr(a), "NDT", opt)).fd < 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a rate said no: again
                    if (d.fd < 0) {
                        failed++;
                        return;
                    }
                    members[m] = std::make_unique<outside::peer>(d.fd, keys[m]->addr, nodes.addr(a), d.stream_key);
                    members[m]->seq = 1;
                    members[m]->write(
                        members[m]->data_packet(ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE,
                                                std::string("\x01\x00\x00\x00", 4) + outside::le(c_dunmoor, 8), 'N'));
                }
            });
        dialers.join();
        ASSERT_EQ(failed.load(), 0u);
    }
    ASSERT_TRUE(nodes.waitFor(
        a, R"({"op":"net_links","net":"Dunmoor"})",
        [&](const ZyrTestNodeReply &r) {
            const std::vector<std::string> l = r.list("links");
            return std::all_of(members.begin(), members.end(), [&](const std::unique_ptr<outside::peer> &p) {
                return std::find(l.begin(), l.end(), outside::addr_text(p->self)) != l.end();
            });
        },
        30000))
        << "the strangers are not all members";
    crowd c;
    std::atomic<size_t> packs{0};
    const size_t per_thread = members.size() / 4;
    for (unsigned t = 0; t < 4; t++)
        c.run([&, t] {
            for (unsigned n = 0; c.going(); n++) {
                for (size_t m = t * per_thread; m < (t + 1) * per_thread && c.going(); m++) {
                    std::vector<std::string> recs;
                    for (unsigned r = 0; r < 16; r++) {
                        std::string key;
                        const std::string datum =
                            outside::datum_of("sybil " + std::to_string(m) + " " + std::to_string(n) + " " +
                                                  std::to_string(r) + std::string(900, 'z'),
                                              &key);
                        recs.push_back(
                            outside::record_pkt(outside::c_mempool, key, datum, keys[m]->cert->enc_key, 0, 0));
                    }
                    if (members[m]->write(members[m]->data_packet(ZYR_GLOBAL_DB_PKT_RECORD_PACK,
                                                                  outside::pack_of(outside::c_mempool, recs), 'D')))
                        packs++;
                    (void)members[m]->drain();
                }
            }
        });
    ASSERT_TRUE(zyr_test::wait_until([&] { return packs > members.size() * 2; }, std::chrono::seconds(60)));
    const auto sent = std::chrono::steady_clock::now();
    ZyrTestNodeReply added = nodes.command(b, cmd("mempool_add", R"(,"data":"the honest record")"));
    ASSERT_TRUE(added.ok()) << added.text();
    EXPECT_TRUE(nodes.waitFor(
        a, cmd("mempool_list"),
        [&](const ZyrTestNodeReply &r) {
            const std::vector<std::string> held = r.list("hashes");
            return std::find(held.begin(), held.end(), added.str("hash")) != held.end();
        },
        c_link_ms))
        << nodes.logTail(a, 40);
    RecordProperty("honest_record_ms", std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                          std::chrono::steady_clock::now() - sent)
                                                          .count()));  // the figure on the limits page
    memory_within_bound();
    c.end();
}

// ---- within a group: the crowd beside an honest peer, configured peers, refusals ----

class OpenDoorWithinAGroup : public OpenDoor {
protected:
    // Five dials of the five honest peers of OpenDoor::honest_dials, each sending its key
    // exchange in two halves 300 ms apart, from sources of the crowd's own /16.
    size_t two_part_dials(const std::string &name)
    {
        return honest_dials(name, [](unsigned i, outside::dial_options *opt) {
            opt->source = "127.0.5." + std::to_string(1 + i);
            opt->split_ms = 300;
        });
    }
};

// A crowd in the honest peer's own /16, each of its sources holding one place as the peer does:
// the peer's live stream, made first and kept in use, stays while 140 streams of the crowd come
// (the group's share is 128), and a key exchange sent in two halves 300 ms apart passes five
// times of five while 96 sources of the group hold silent connections and open them again as
// soon as they are closed (the quiet control first: the same dials with no crowd).
TEST_F(OpenDoorWithinAGroup, ALiveLinkStaysAndATwoPartHandshakePassesBesideACrowdOfItsGroup)
{
    EXPECT_EQ(two_part_dials("quiet"), 5u);
    std::string error;
    outside::dial_options live_opt;
    live_opt.source = "127.0.5.100";
    std::unique_ptr<outside::peer> live = outside::dial_as(nodes, a, "live-peer", "T", &error, live_opt);
    ASSERT_TRUE(live) << error;
    std::mutex live_mtx;
    crowd c;
    c.run([&] {
        while (c.going()) {
            {
                std::lock_guard<std::mutex> l(live_mtx);
                (void)live->write(live->header(0, ZYR_STREAM_PKT_KEEPALIVE));
                (void)live->drain();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });
    // The crowd's streams, one a source, silent.
    std::vector<int> crowd_fds;
    {
        crowd dialers;
        std::mutex mtx;
        for (unsigned t = 0; t < 4; t++)
            dialers.run([&, t] {
                for (unsigned k = t; k < 140 && dialers.going(); k += 4) {
                    stranger key("group-" + std::to_string(k));
                    outside::dial_options opt;
                    opt.source = "127.0." + std::to_string(10 + k / 200) + "." + std::to_string(10 + k % 200);
                    outside::dialled d;
                    while (dialers.going() && (d = outside::dial(listener, key.cert, nodes.addr(a), "T", opt)).fd < 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a rate said no
                    if (d.fd < 0)
                        return;
                    zyr_enc_key_delete(d.stream_key);
                    std::lock_guard<std::mutex> l(mtx);
                    crowd_fds.push_back(d.fd);
                }
            });
        dialers.join();
    }
    EXPECT_EQ(crowd_fds.size(), 140u);
    {
        std::lock_guard<std::mutex> l(live_mtx);
        char ch;
        pollfd p = {live->fd, POLLIN, 0};
        const bool closed = poll(&p, 1, 0) > 0 && recv(live->fd, &ch, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
        EXPECT_FALSE(closed) << "the live stream was closed for the crowd of its group" << nodes.logTail(a, 20);
    }
    // Silent connections of 96 sources of the group (the group holds 64 unfinished handshakes),
    // each opened again once the node closes it.
    std::atomic<size_t> held{0};
    for (unsigned t = 0; t < 4; t++)
        c.run([&, t] {
            hold_connections(
                c, listener, 24, [t](size_t i) { return "127.0.100." + std::to_string(10 + t * 24 + i); }, "", 5,
                held, true);
        });
    ASSERT_TRUE(zyr_test::wait_until([&] { return held >= 2000u; }, std::chrono::seconds(20)));
    EXPECT_EQ(two_part_dials("split"), 5u);
    c.end();
    for (int fd : crowd_fds)
        close(fd);
    memory_within_bound();
}

// A flood of key exchanges from 128 sources over eight other /16s, each body new once answered
// (the crowd pays a signature for each answer it gets): a peer that linked before, dialling again
// once a second from a source of its own (its third exchange in ten seconds and more), gets its
// stream ten times of ten, as it does with no crowd.
TEST_F(OpenDoorWithinAGroup, EightGroupsOfHandshakesLeaveAReturningPeerItsTries)
{
    stranger returning("returning");
    auto tries = [&](const char *what) {
        size_t got = 0;
        for (unsigned i = 0; i < 10; i++) {
            const auto next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            outside::dial_options opt;
            opt.source = "127.0.8.1";
            outside::dialled d = outside::dial(listener, returning.cert, nodes.addr(a), "T", opt);
            if (d.fd >= 0) {
                got++;
                close(d.fd);
                zyr_enc_key_delete(d.stream_key);
            } else {
                ADD_FAILURE() << what << " " << i << ": " << d.error;
            }
            std::this_thread::sleep_until(next);
        }
        return got;
    };
    EXPECT_EQ(tries("quiet"), 10u);  // the control; the node has linked it from here
    crowd c;
    std::atomic<size_t> tried{0}, answered{0};
    for (unsigned g = 1; g <= 8; g++)
        c.run([&, g] {
            std::vector<std::string> sources;
            for (unsigned k = 0; k < 16; k++)
                sources.push_back(source(g, k));
            kex_flood(c, listener, sources, tried, answered);
        });
    ASSERT_TRUE(zyr_test::wait_until([&] { return tried > 3000u; }, std::chrono::seconds(30)));
    EXPECT_EQ(tries("crowd"), 10u);
    c.end();
    RecordProperty("crowd_tries", std::to_string(tried.load()));
    RecordProperty("crowd_answers", std::to_string(answered.load()));
    memory_within_bound();
}

// 128 sources of one /16, one connection each, refused at each try (a key exchange past its rate
// or a replay) and closed for each other: the node's log grows by a few lines a group for each
// ten seconds, and no close of a connection already gone is a line.
TEST_F(OpenDoorWithinAGroup, ARefusalFloodIsAFewLinesForEachGroup)
{
    const std::string log = nodes.folder(a) + "/node.log";
    auto size_of = [&] {
        std::error_code ec;
        const auto n = std::filesystem::file_size(log, ec);
        return ec ? (uintmax_t)0 : n;
    };
    const uintmax_t before = size_of();
    crowd c;
    std::atomic<size_t> tried{0}, answered{0};
    stranger key("refused");
    const std::string request = kex_request(key);
    // Each thread holds one connection of each of its 16 sources at once: 128 in the group,
    // past its 64 unfinished handshakes.
    for (unsigned t = 0; t < 8; t++)
        c.run([&, t] {
            while (c.going()) {
                std::vector<int> fds;
                for (unsigned k = 0; k < 16; k++) {
                    const int fd = outside::connect_to(listener, source(0, 300 + t * 16 + k));
                    if (fd >= 0 && outside::send_all(fd, request))
                        fds.push_back(fd);
                    else if (fd >= 0)
                        close(fd);
                }
                for (int fd : fds) {
                    tried++;
                    answered += outside::recv_until(fd, "", 200).rfind("HTTP/1.1 200", 0) == 0;
                    close(fd);
                }
            }
        });
    ASSERT_TRUE(zyr_test::wait_until([&] { return tried > 20000u; }, std::chrono::seconds(60)));
    c.end();
    const uintmax_t grown = size_of() - before;
    RecordProperty("log_bytes_grown", std::to_string(grown));
    RecordProperty("refused_tries", std::to_string(tried.load() - answered.load()));
    std::ifstream in(log);
    size_t not_found = 0, refused = 0;
    in.seekg((std::streamoff)before);
    for (std::string line; std::getline(in, line);) {
        not_found += line.find("not found in context") != std::string::npos;
        refused += line.find("Refused ") != std::string::npos;
    }
    EXPECT_EQ(not_found, 0u);
    // One line a group (and at most 16 for all) in each ten seconds of the flood.
    EXPECT_LE(refused, 16u * (size_t)(1 + zyr_test::scaled(std::chrono::seconds(30)).count() / 10));
    EXPECT_LT(grown, (uintmax_t)(tried.load() * 8)) << "the log grows with the refusals";
}

// A peer of the node's configuration whose host the node cannot reach (its dials fail): named by
// an address it does not dial from, and by a name, it dials the node from 127.0.0.1 while a
// crowd on that very source spends the source's rate of key exchanges. It links: kept by its
// node address once its handshake proves the key, whatever its source (and by the addresses
// its name resolves to).
class ConfiguredDoor : public ::testing::TestWithParam<const char *> {
protected:
    ZyrTestNodes nodes;
    size_t a = 0, b = 0;
    void TearDown() override
    {
        for (size_t i : {a, b})
            if (nodes.running(i))
                EXPECT_TRUE(nodes.stop(i)) << nodes.statusText(i);
    }
};

TEST_P(ConfiguredDoor, AConfiguredPeerIsKeptByItsNodeAddressFromAnySource)
{
    a = nodes.add("a");
    b = nodes.add("b");
    const std::string listener = nodes.listen(a);
    nodes.listen(b);  // 127.0.0.3; b dials from 127.0.0.1
    // a names b by its address and a host b does not listen on (a's own dials fail).
    const std::string host = std::string(GetParam()) + ":1";
    nodes.addNetwork(a, "Dunmoor", c_dunmoor, "ZORB", {"main"},
                     "permanent_nodes_addrs=[" + nodes.addrText(b) + "]\npermanent_nodes_hosts=[" + host + "]\n");
    nodes.addNetwork(b, "Dunmoor", c_dunmoor, "ZORB", {"main"});
    nodes.peerOneWay(b, a);
    ASSERT_TRUE(nodes.start(a)) << nodes.error();
    ASSERT_TRUE(nodes.command(a, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    crowd c;
    std::atomic<size_t> tried{0}, answered{0};
    for (unsigned t = 0; t < 4; t++)
        c.run([&] { kex_flood(c, listener, {"127.0.0.1"}, tried, answered); });
    ASSERT_TRUE(zyr_test::wait_until([&] { return tried > 500u; }, std::chrono::seconds(20)));
    ASSERT_TRUE(nodes.start(b)) << nodes.error();
    ASSERT_TRUE(nodes.command(b, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    EXPECT_TRUE(nodes.waitPeersUp("Dunmoor", c_link_ms)) << nodes.logTail(a, 30) << nodes.logTail(b, 20);
    c.end();
    EXPECT_LT(answered.load(), tried.load()) << "the crowd's source had no rate";
    // The host as written, an address or a name, reached the listener's kept addresses.
    std::ifstream in(nodes.folder(a) + "/node.log");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(std::string("The listener keeps configured peer ") + GetParam() + " by"), std::string::npos)
        << nodes.logTail(a, 20);
}

INSTANTIATE_TEST_SUITE_P(ByAddressAndByName, ConfiguredDoor, ::testing::Values("127.0.0.9", "localhost"));

// A flood of key exchanges from one group, past its sources' rate: the group's refusals are a
// line in each ten seconds of the node's clock, and the line that opens its next ten seconds
// tells how many it held since its last.
TEST_F(OpenDoorWithinAGroup, AGroupsNextRefusalLineTellsTheRefusalsHeldSinceItsLast)
{
    const std::string log = nodes.folder(a) + "/node.log";
    std::error_code ec;
    const uintmax_t before = std::filesystem::file_size(log, ec);
    const auto started = std::chrono::steady_clock::now();
    crowd c;
    std::atomic<size_t> tried{0}, answered{0};
    for (unsigned t = 0; t < 4; t++)
        c.run([&, t] { kex_flood(c, listener, {source(7, t)}, tried, answered); });
    size_t lines = 0, counted = 0;
    auto read_lines = [&] {
        lines = counted = 0;
        std::ifstream in(log);
        in.seekg(ec ? (std::streamoff)0 : (std::streamoff)before);
        for (std::string line; std::getline(in, line);)
            if (line.find("Refused ") != std::string::npos && line.find(" from 127.7.") != std::string::npos) {
                lines++;
                counted += line.find(" more refusals of its group 4:127.7 ") != std::string::npos;
            }
        return counted > 0;
    };
    const bool told = zyr_test::wait_until(read_lines, std::chrono::seconds(40), std::chrono::milliseconds(200));
    c.end();
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    read_lines();
    RecordProperty("refused_tries", std::to_string(tried.load() - answered.load()));
    EXPECT_TRUE(told) << "no line told the refusals held since the group's last (" << lines << " lines, "
                      << tried.load() << " tries, " << answered.load() << " answered)" << nodes.logTail(a, 20);
    EXPECT_LT(answered.load(), tried.load()) << "the crowd's sources had no rate";
    // A line at the flood's start and one at each ten seconds after it.
    EXPECT_LE(lines, (size_t)(2 + seconds / 10)) << "the group's refusals were told line by line";
}

}  // namespace
