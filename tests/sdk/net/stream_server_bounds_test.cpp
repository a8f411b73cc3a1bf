// The listener's shares by address group: who pays when a table is full, and the rate of key
// exchanges, on the tables themselves (the listener's tests reach them over sockets).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/net/zyr_stream_server.h"
#include "sdk/net/zyr_stream_server_bounds.h"
#include "sdk/net/zyr_stream_server_conn.h"
#include "tests/sdk/net/net_test_support.h"
#include "tests/support/zyr_test_clock.h"
#include "tests/support/zyr_test_time.h"

namespace {

using places = zyr_stream_server_places;

// The origin of an address as the listener reads it off a socket.
zyr_stream_server_origin origin(const std::string &a_addr) {
    struct sockaddr_storage l_ss = {};
    if (inet_pton(AF_INET, a_addr.c_str(), &((struct sockaddr_in *)&l_ss)->sin_addr) == 1)
        l_ss.ss_family = AF_INET;
    else if (inet_pton(AF_INET6, a_addr.c_str(), &((struct sockaddr_in6 *)&l_ss)->sin6_addr) == 1)
        l_ss.ss_family = AF_INET6;
    return zyr_stream_server_origin_of(&l_ss);
}

// The key exchanges' rate with the listener's own shares.
zyr_stream_server_rate listener_rate() {
    return zyr_stream_server_rate({ZYR_STREAM_SERVER_KEX_PER_SOURCE, ZYR_STREAM_SERVER_KEX_PER_GROUP,
                                   ZYR_STREAM_SERVER_KEX_TOTAL, ZYR_STREAM_SERVER_KEX_NEWCOMERS,
                                   ZYR_STREAM_SERVER_KEX_BURST_S, ZYR_STREAM_SERVER_KEX_QUIET_MS,
                                   ZYR_STREAM_SERVER_KEX_NEWCOMERS_PER_GROUP});
}

zyr_stream_server_origin o(const std::string &a_addr, bool a_kept = false) {
    zyr_stream_server_origin l_o = origin(a_addr);
    l_o.kept = a_kept;
    return l_o;
}

TEST(StreamServerBounds, SourcesAndGroupsOfAddresses) {
    struct row {
        const char *a, *b;
        bool same_source, same_group;
    } l_rows[] = {
        {"10.1.2.3", "10.1.2.3", true, true},
        {"10.1.2.3", "10.1.2.4", false, true},
        {"10.1.2.3", "10.1.200.4", false, true},  // one /16
        {"10.1.2.3", "10.2.2.3", false, false},
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff::9", true, true},  // one /64 is one source
        {"2001:db8:1:2::1", "2001:db8:ffff:3::1", false, true},   // one /32
        {"2001:db8:1:2::1", "2001:db9:1:2::1", false, false},
        {"::ffff:10.1.2.3", "10.1.2.3", true, true},  // IPv4 mapped into IPv6 is that address
        // An IPv4 address carried in IPv6 (6to4, Teredo with its bits inverted, the NAT64
        // prefix) is that address: one host's 6to4 /48 is not 65,536 sources of a group apart,
        // and every Teredo client of one server is not one source.
        {"2002:a01:203:1::1", "10.1.2.3", true, true},
        {"2002:a01:203:1::1", "2002:a01:203:ffff::1", true, true},
        {"2002:a01:203::1", "2002:a01:204::1", false, true},
        {"2001:0:4136:e378:8000:63bf:f5fe:fdfc", "10.1.2.3", true, true},
        {"2001:0:4136:e378:8000:63bf:f5fe:fdfc", "2001:0:4136:e378:8000:63bf:f5fd:fdfc", false, false},
        {"64:ff9b::10.1.2.3", "10.1.2.3", true, true},
        {"64:ff9b::10.1.2.3", "64:ff9b::10.7.2.3", false, false},
    };
    for (const row &r : l_rows) {
        const zyr_stream_server_origin l_a = o(r.a), l_b = o(r.b);
        EXPECT_EQ(l_a.source == l_b.source, r.same_source) << r.a << " " << r.b;
        EXPECT_EQ(l_a.group == l_b.group, r.same_group) << r.a << " " << r.b;
    }
}

// Fills a table with a crowd, then sees what a newcomer does and whom it costs.
TEST(StreamServerBounds, AFullTableMakesRoomAtTheCrowdsCostNeverTheLonePeers) {
    places l_t({4, 9, 16, 2});
    uint64_t l_id = 0, l_t_ms = 0;
    auto l_add = [&](const zyr_stream_server_origin &a_o) {
        uint64_t l_victim = 0;
        const auto l_v = l_t.judge(a_o, false, &l_victim);
        if (l_v == places::EVICT) {
            EXPECT_TRUE(l_t.remove(l_victim));
        }
        if (l_v != places::REFUSE) l_t.add(++l_id, a_o, ++l_t_ms);
        return l_v;
    };
    // A lone peer first, then a crowd of one group: two sources of four fill the group's nine.
    EXPECT_EQ(l_add(o("10.1.0.1")), places::PLACE);
    for (int s = 2; s <= 3; s++)
        for (int i = 0; i < 4; i++) l_add(o("10.1.0." + std::to_string(s)));
    EXPECT_EQ(l_t.of_group(o("10.1.0.1").group), 9u);
    EXPECT_EQ(l_t.of_source(o("10.1.0.1").source), 1u) << "the lone peer paid for its own group's crowd";
    // A crowd's source at its share is refused; a newcomer of the group that holds none gets in.
    EXPECT_EQ(l_add(o("10.1.0.2")), places::REFUSE);
    EXPECT_EQ(l_add(o("10.1.9.9")), places::EVICT);
    EXPECT_EQ(l_t.of_source(o("10.1.0.1").source), 1u);
    // Other groups fill the total; then a newcomer of a group of its own costs the largest group,
    // and the lone peer keeps its place however often it happens.
    for (int g = 2; g <= 3; g++)
        for (int i = 0; i < 4; i++) l_add(o("10." + std::to_string(g) + ".0." + std::to_string(i % 2 + 1)));
    EXPECT_EQ(l_t.size(), 16u);
    for (int n = 0; n < 40; n++) {
        EXPECT_NE(l_add(o("10.50." + std::to_string(n) + ".1")), places::REFUSE) << n;
        EXPECT_EQ(l_t.size(), 16u);
    }
    EXPECT_EQ(l_t.of_source(o("10.1.0.1").source), 1u) << "the lone peer lost its place to strangers";
    // A newcomer whose own source already holds the most of the largest group is refused, or
    // loses its own oldest where the table says so.
    places l_s({4, 4, 4, 0});
    for (int i = 0; i < 4; i++) l_s.add(100 + (uint64_t)i, o("10.9.0.1"), (uint64_t)i);
    uint64_t l_victim = 0;
    EXPECT_EQ(l_s.judge(o("10.9.0.1"), false, &l_victim), places::REFUSE);
    EXPECT_EQ(l_s.judge(o("10.9.0.1"), true, &l_victim), places::EVICT);
    EXPECT_EQ(l_victim, 100u);
}

// A full table of groups holding as many each: a newcomer of a group of its own takes the
// youngest of them, whichever group holds it (not the group a hash happens to list first), so a
// peer that came first keeps its place.
TEST(StreamServerBounds, GroupsHoldingAsManyPayYoungestFirst) {
    for (int l_youngest = 0; l_youngest < 4; l_youngest++) {
        places l_t({4, 4, 4, 0});
        for (int g = 0; g < 4; g++)
            l_t.add(1 + (uint64_t)g, o("10." + std::to_string(20 + g) + ".0.1"), g == l_youngest ? 50 : 10 + (uint64_t)g);
        uint64_t l_victim = 0;
        ASSERT_EQ(l_t.judge(o("10.99.0.1"), false, &l_victim), places::EVICT);
        EXPECT_EQ(l_victim, 1 + (uint64_t)l_youngest);
    }
}

// A crowd inside a peer's own group, each of its sources holding one place as the peer does:
// the newcomer's place is the youngest unproven one the crowd holds, never the peer's that came
// before, nor one owed the node's answer, nor a proven link that one criterion protects (the
// most recently useful of its group, the older half of its proven). With nothing that may go
// the newcomer is refused.
TEST(StreamServerBounds, WithinAGroupTheYoungestUnprovenGoesFirstAndTheProvenAndOwedStay) {
    struct row {
        const char *what;
        bool peer_first;          // the peer's place is older than the crowd's
        bool peer_owed;           // the peer waits for the node's answer
        uint64_t peer_useful;     // 0: unproven
        bool crowd_useful;        // the crowd's links carry useful work too (later than the peer's)
        bool crowd_first;         // the crowd's places are older than the peer's
        bool peer_goes;
    } l_rows[] = {
        {"unproven all; the peer came first", true, false, 0, false, false, false},
        {"unproven all; the peer came last", false, false, 0, false, true, true},
        {"the peer came last but is owed its answer", false, true, 0, false, true, false},
        {"the peer came last, proven; the crowd is not", false, false, 5, false, true, false},
        {"all proven, the crowd more recently; the peer linked first", true, false, 5, true, false, false},
        {"all proven; the peer came last but is the most recently useful", false, false, 500, true, true, false},
        {"all proven, the crowd linked first and more recently useful", false, false, 5, true, true, true},
    };
    for (const row &r : l_rows) {
        places l_t({4, 8, 64, 0});
        const uint64_t l_peer_since = r.peer_first ? 1 : 60;
        l_t.add(1, o("10.3.0.1"), l_peer_since, r.peer_owed);
        if (r.peer_useful) l_t.useful(1, r.peer_useful);
        for (uint64_t k = 0; k < 7; k++) {
            l_t.add(10 + k, o("10.3.1." + std::to_string(k + 1)), (r.crowd_first ? 2 : 10) + k);
            if (r.crowd_useful) l_t.useful(10 + k, 100 + k);
        }
        // Newcomers of the crowd one after the other, each taking a place in the full group and
        // proving itself as soon as it is in when the crowd does.
        bool l_peer_gone = false;
        for (uint64_t n = 0; n < 14 && !l_peer_gone; n++) {
            uint64_t l_victim = 0;
            const auto l_v = l_t.judge(o("10.3.2." + std::to_string(n + 1)), false, &l_victim);
            if (l_v == places::REFUSE) continue;
            ASSERT_EQ(l_v, places::EVICT) << r.what;
            l_peer_gone = l_victim == 1;
            l_t.remove(l_victim);
            l_t.add(100 + n, o("10.3.2." + std::to_string(n + 1)), 100 + n);
            if (r.crowd_useful) l_t.useful(100 + n, 200 + n);
        }
        EXPECT_EQ(l_peer_gone, r.peer_goes) << r.what;
    }
    // A connection that began its request (the first half of it came) stays beside a crowd of
    // silent newcomers that came after it: those that sent nothing go first, whatever their age.
    {
        places l_c({4, 4, 64, 0});
        for (uint64_t k = 0; k < 3; k++) l_c.add(10 + k, o("10.6.1." + std::to_string(k + 1)), k);
        l_c.add(1, o("10.6.0.1"), 5);
        l_c.started(1);
        for (uint64_t n = 0; n < 8; n++) {
            uint64_t l_victim = 0;
            ASSERT_EQ(l_c.judge(o("10.6.2." + std::to_string(n + 1)), false, &l_victim), places::EVICT);
            EXPECT_NE(l_victim, 1u) << "a silent newcomer took the place of a request begun, " << n;
            l_c.remove(l_victim);
            l_c.add(100 + n, o("10.6.2." + std::to_string(n + 1)), 100 + n);
        }
    }
    // In the unfinished handshakes' table the one that waited longest goes (of those that sent
    // nothing, then of those that began): a newcomer whose request is on its way is not the next
    // one's victim.
    {
        places l_c({4, 4, 64, 0, true});
        for (uint64_t k = 0; k < 4; k++) l_c.add(10 + k, o("10.7.1." + std::to_string(k + 1)), k);
        l_c.started(10);
        uint64_t l_victim = 0;
        ASSERT_EQ(l_c.judge(o("10.7.2.1"), false, &l_victim), places::EVICT);
        EXPECT_EQ(l_victim, 11u);
        for (uint64_t k = 1; k < 4; k++) l_c.started(10 + k);
        ASSERT_EQ(l_c.judge(o("10.7.2.1"), false, &l_victim), places::EVICT);
        EXPECT_EQ(l_victim, 10u);
    }
    // A reserve of a group's share for quiet sources: a busy one finds the group full (and,
    // every place owed, is refused) where a quiet one still takes a place.
    {
        places l_c({4, 4, 64, 0, true, 2});
        for (uint64_t k = 0; k < 2; k++) l_c.add(1 + k, o("10.8.0." + std::to_string(1 + k)), k, true);
        uint64_t l_victim = 0;
        EXPECT_EQ(l_c.judge(o("10.8.9.9"), false, &l_victim, false), places::REFUSE);
        EXPECT_EQ(l_c.judge(o("10.8.9.9"), false, &l_victim, true), places::PLACE);
    }
    // A place the caller spares (its socket holds bytes not yet read) goes for no newcomer this
    // time: with nothing else that may go the newcomer is refused.
    {
        places l_c({4, 4, 64, 0, true});
        for (uint64_t k = 0; k < 3; k++) l_c.add(1 + k, o("10.9.0." + std::to_string(1 + k)), 10, true);
        l_c.add(9, o("10.9.1.1"), 1000);
        uint64_t l_victim = 0;
        ASSERT_EQ(l_c.judge(o("10.9.2.1"), false, &l_victim), places::EVICT);
        EXPECT_EQ(l_victim, 9u);
        const std::unordered_set<uint64_t> l_spared = {9};
        EXPECT_EQ(l_c.judge(o("10.9.2.1"), false, &l_victim, false, &l_spared), places::REFUSE);
    }
    // A group whose places are all owed an answer: the newcomer is refused, and so it is when a
    // source's own are (where the table would take its oldest).
    places l_t({2, 4, 64, 0});
    for (uint64_t k = 0; k < 4; k++) l_t.add(1 + k, o("10.5.0." + std::to_string(1 + k / 2)), k, true);
    uint64_t l_victim = 0;
    EXPECT_EQ(l_t.judge(o("10.5.9.9"), false, &l_victim), places::REFUSE);
    EXPECT_EQ(l_t.judge(o("10.5.0.1"), true, &l_victim), places::REFUSE);
    l_t.owe(2, false);
    EXPECT_EQ(l_t.judge(o("10.5.0.1"), true, &l_victim), places::EVICT);
    EXPECT_EQ(l_victim, 2u);
    EXPECT_EQ(l_t.judge(o("10.5.9.9"), false, &l_victim), places::EVICT);
    EXPECT_EQ(l_victim, 2u);
}

TEST(StreamServerBounds, KeptAddressesHavePlacesNoStrangerTakes) {
    places l_t({4, 8, 8, 2});
    const zyr_stream_server_origin l_kept = o("10.7.0.1", true);
    l_t.add(1, l_kept, 1);
    l_t.add(2, l_kept, 2);
    for (uint64_t i = 0; i < 8; i++) l_t.add(10 + i, o("10.8.0." + std::to_string(i % 2 + 1)), 10 + i);
    // Strangers' newcomers cost strangers only.
    for (int n = 0; n < 20; n++) {
        uint64_t l_victim = 0;
        const auto l_v = l_t.judge(o("10.60." + std::to_string(n) + ".1"), false, &l_victim);
        ASSERT_EQ(l_v, places::EVICT);
        EXPECT_NE(l_victim, 1u);
        EXPECT_NE(l_victim, 2u);
        l_t.remove(l_victim);
        l_t.add(100 + (uint64_t)n, o("10.60." + std::to_string(n) + ".1"), 100 + (uint64_t)n);
    }
    EXPECT_TRUE(l_t.holds(1) && l_t.holds(2));
    // Past its kept places the kept address stands with the strangers (here: a full total).
    uint64_t l_victim = 0;
    EXPECT_EQ(l_t.judge(l_kept, false, &l_victim), places::EVICT);

    // The listener's list: an address given is kept by its text as the listener writes it.
    EXPECT_EQ(zyr_stream_server_keep_address("not an address"), -1);
    EXPECT_EQ(zyr_stream_server_keep_address("2001:0db8:0000::77"), 0);
    EXPECT_EQ(zyr_stream_server_keep_address("2001:db8::77"), 1) << "one address, kept already";
    EXPECT_EQ(zyr_stream_server_keep_address("-not.a.name"), -1);
    EXPECT_TRUE(origin("2001:db8::77").kept);
    EXPECT_FALSE(origin("2001:db8::78").kept);
    // A host name (here one the system's resolver reads as it stands, asking no server) is kept
    // by the address it resolves to once its answer came, and goes to the resolver at most once
    // a minute: the link manager names its configured peers at each pass over its links.
    zyr_test::stepped_clock l_clock;
    l_clock.step_s(61);  // past any earlier resolution
    const size_t l_asked = zyr_stream_server_resolutions_internal();
    int l_rc = -3;
    ASSERT_TRUE(zyr_test::wait_until([&] { return (l_rc = zyr_stream_server_keep_address("10.77.1")) != -3; },
                                     std::chrono::seconds(10)));
    EXPECT_EQ(l_rc, 0);
    EXPECT_TRUE(origin("10.77.0.1").kept);
    for (int i = 0; i < 3; i++) EXPECT_EQ(zyr_stream_server_keep_address("10.77.1"), 1);
    EXPECT_EQ(zyr_stream_server_resolutions_internal(), l_asked + 1) << "a name was resolved at each call";
    l_clock.step_s(61);
    EXPECT_EQ(zyr_stream_server_keep_address("10.77.1"), 1);
    EXPECT_EQ(zyr_stream_server_resolutions_internal(), l_asked + 2);
}

// A configured name's kept addresses are those it resolves to now: moved from one address to
// another, the old one is no longer kept; resolving to nothing, neither is; answering with
// many, it keeps its first 16 and leaves room for the next name. A resolver that never answers
// holds no caller (the call answers at once) and no other name.
namespace names {
std::mutex mtx;
std::condition_variable cv;
std::map<std::string, std::vector<std::string>> answers;
bool silent_released = false, caller_returned = false, silent_ended_first = false;
std::vector<std::string> resolver(const char *a_name) {
    std::unique_lock<std::mutex> l(mtx);
    if (std::string(a_name) == "silent.example") {
        // Silent until the test ends it (bounded, so that a call that waited for it ends too).
        cv.wait_for(l, zyr_test::scaled(std::chrono::milliseconds(10000)), [] { return silent_released; });
        silent_ended_first = !caller_returned;
        return {};
    }
    return answers[a_name];
}
void answer(const std::string &a_name, std::vector<std::string> a_addresses) {
    std::lock_guard<std::mutex> l(mtx);
    answers[a_name] = std::move(a_addresses);
}
}  // namespace names

TEST(StreamServerBounds, AConfiguredNameKeepsExactlyWhatItResolvesToNow) {
    zyr_stream_server_set_resolver_internal(names::resolver);
    zyr_test::stepped_clock l_clock;
    auto l_asked = [&](const char *a_name) {
        int l_rc = -3;
        EXPECT_TRUE(zyr_test::wait_until([&] { return (l_rc = zyr_stream_server_keep_address(a_name)) != -3; },
                                         std::chrono::seconds(10)))
            << a_name;
        return l_rc;
    };
    // The silent resolver first: the call answers while it still waits, and other names go on.
    EXPECT_EQ(zyr_stream_server_keep_address("silent.example"), -3);
    {
        std::lock_guard<std::mutex> l(names::mtx);
        names::caller_returned = true;
        EXPECT_FALSE(names::silent_ended_first) << "the call waited for the silent resolver";
    }
    names::answer("moved.example", {"10.90.0.1"});
    EXPECT_EQ(l_asked("moved.example"), 0);
    EXPECT_TRUE(origin("10.90.0.1").kept);
    // Moved: once asked again (a minute on), the old address is no longer kept.
    names::answer("moved.example", {"10.90.0.2"});
    l_clock.step_s(61);
    (void)zyr_stream_server_keep_address("moved.example");
    EXPECT_TRUE(zyr_test::wait_until([] { return origin("10.90.0.2").kept; }, std::chrono::seconds(10)));
    EXPECT_FALSE(origin("10.90.0.1").kept) << "a moved name's old address is kept";
    EXPECT_EQ(zyr_stream_server_keep_address("moved.example"), 0);
    // Resolving to nothing: none of it is kept.
    names::answer("moved.example", {});
    l_clock.step_s(61);
    (void)zyr_stream_server_keep_address("moved.example");
    EXPECT_TRUE(zyr_test::wait_until([] { return !origin("10.90.0.2").kept; }, std::chrono::seconds(10)));
    EXPECT_EQ(zyr_stream_server_keep_address("moved.example"), -1);
    // An address given as such stays kept whatever a name that also named it does.
    EXPECT_EQ(zyr_stream_server_keep_address("10.90.0.3"), 0);
    names::answer("moved.example", {"10.90.0.3"});
    l_clock.step_s(61);
    (void)zyr_stream_server_keep_address("moved.example");
    EXPECT_TRUE(zyr_test::wait_until([] { return zyr_stream_server_keep_address("moved.example") == 1; },
                                     std::chrono::seconds(10)));
    names::answer("moved.example", {});
    l_clock.step_s(61);
    (void)zyr_stream_server_keep_address("moved.example");
    EXPECT_TRUE(zyr_test::wait_until([] { return zyr_stream_server_keep_address("moved.example") == -1; },
                                     std::chrono::seconds(10)));
    EXPECT_TRUE(origin("10.90.0.3").kept);
    // A name answering with 1,100 addresses keeps its first 16; the next name is kept too.
    std::vector<std::string> l_many;
    for (int i = 0; i < 1100; i++) l_many.push_back("10.91." + std::to_string(i / 250) + "." + std::to_string(1 + i % 250));
    names::answer("many.example", l_many);
    EXPECT_EQ(l_asked("many.example"), 0);
    EXPECT_TRUE(origin("10.91.0.16").kept);
    EXPECT_FALSE(origin("10.91.0.17").kept);
    names::answer("next.example", {"10.92.0.1"});
    EXPECT_EQ(l_asked("next.example"), 0);
    EXPECT_TRUE(origin("10.92.0.1").kept);
    {
        std::lock_guard<std::mutex> l(names::mtx);
        names::silent_released = true;
    }
    names::cv.notify_all();
    EXPECT_TRUE(zyr_test::wait_until([] { return zyr_stream_server_keep_address("silent.example") == -1; },
                                     std::chrono::seconds(10)));
    zyr_stream_server_set_resolver_internal(nullptr);
}

TEST(StreamServerBounds, KeyExchangesHaveARatePerSourceGroupAndAllAndALoneSourcePasses) {
    // Newcomers: 4 a second in all, 2 for one group (a group alone among the newcomers' groups
    // lately shares their rate with one more: 2).
    zyr_stream_server_rate l_r({4, 8, 16, 4, 1, 10000, 2});
    uint64_t l_now = 1000;
    // One source: its own rate, whatever it sends.
    int l_passed = 0;
    for (int i = 0; i < 100; i++) l_passed += l_r.spend(o("10.1.0.1"), l_now);
    EXPECT_EQ(l_passed, 4);
    // Its group: eight a second for all its sources together.
    for (int s = 2; s < 40; s++) l_passed += l_r.spend(o("10.1.0." + std::to_string(s)), l_now);
    // Those first exchanges of sources new till now pass on the newcomers' rate (2) past the
    // group's 4 left.
    EXPECT_EQ(l_passed, 4 + 4 + 2);
    // The crowd tries again (each source's second try in its window is still a newcomer's), and
    // again: the group's rate and the newcomers' are spent.
    for (int round = 0; round < 2; round++)
        for (int s = 2; s < 40; s++) (void)l_r.spend(o("10.1.0." + std::to_string(s)), l_now);
    // Half a second on: the group's rate has four again, which the crowd spends; its sources,
    // past their first tries, are refused after; a lone source of that group passes on the
    // newcomers' rate (one again by then), also when it tries a second time a little later.
    l_now += 500;
    int l_crowd = 0;
    for (int s = 2; s < 40; s++) l_crowd += l_r.spend(o("10.1.0." + std::to_string(s)), l_now);
    EXPECT_EQ(l_crowd, 4);
    EXPECT_TRUE(l_r.spend(o("10.1.77.1"), l_now));
    EXPECT_FALSE(l_r.spend(o("10.1.77.2"), l_now)) << "the newcomers' rate has no bound";
    l_now += 500;
    for (int s = 2; s < 40; s++) (void)l_r.spend(o("10.1.0." + std::to_string(s)), l_now);
    EXPECT_TRUE(l_r.spend(o("10.1.77.1"), l_now)) << "a lone peer's retry was refused";
    // A kept address is bound by a rate of its own only.
    zyr_stream_server_origin l_kept = o("10.1.0.200", true);
    int l_kept_passed = 0;
    for (int i = 0; i < 10; i++) l_kept_passed += l_r.spend(l_kept, l_now);
    EXPECT_EQ(l_kept_passed, 4);
    // A second later the rates are back.
    l_now += 1000;
    EXPECT_TRUE(l_r.spend(o("10.1.0.1"), l_now));
    // A flood of sources holds a bounded number of buckets.
    for (int i = 0; i < 20000; i++) (void)l_r.spend(o("10." + std::to_string(100 + i % 100) + "." + std::to_string(i / 100) + ".1"), l_now);
    EXPECT_LE(l_r.buckets(), 3 * zyr_stream_server_rate::c_buckets_max);
}

// One signed body is answered once, from whatever source; a kept address has a rate of its own
// (a stranger of its /64 spends none of it); a peer known by its node address passes a spent
// rate on its own.
TEST(StreamServerBounds, ReplaysKeptAddressesAndKnownNodesOnTheirOwn) {
    zyr_stream_server_rate l_r({4, 8, 16, 4, 1, 10000, 2});
    const uint64_t l_now = 1000;
    EXPECT_TRUE(l_r.first_sight("body-1", l_now, true));
    EXPECT_FALSE(l_r.first_sight("body-1", l_now + 1, false)) << "a replay was answered again";
    EXPECT_TRUE(l_r.first_sight("body-2", l_now, false));
    EXPECT_TRUE(l_r.first_sight("body-2", l_now, true)) << "a body looked at, not answered, is no replay";
    EXPECT_TRUE(l_r.first_sight("body-1", l_now + zyr_stream_server_rate::c_replay_ms, false)) << "held for ever";
    // A stranger of the kept address's /64 spends its source's rate; the kept address passes.
    for (int i = 0; i < 10; i++) (void)l_r.spend(o("2001:db8:5:6::99"), l_now);
    EXPECT_FALSE(l_r.spend(o("2001:db8:5:6::98"), l_now));
    int l_kept = 0;
    for (int i = 0; i < 10; i++) l_kept += l_r.spend(o("2001:db8:5:6::1", true), l_now);
    EXPECT_EQ(l_kept, 4);
    // Known node addresses: their own rate each.
    int l_node = 0;
    for (int i = 0; i < 10; i++) l_node += l_r.spend_node(0xABCD, o("10.70.0.1"), false, l_now);
    EXPECT_EQ(l_node, 4);
    EXPECT_TRUE(l_r.spend_node(0xABCE, o("10.70.0.1"), false, l_now));
    // Checks of bodies that claim a known node: a bounded number from a group, none of another
    // group's.
    int l_claims = 0;
    for (int i = 0; i < 100; i++) l_claims += l_r.spend_claim(0xABCD, o("10.70.0.1"), false, l_now);
    EXPECT_EQ(l_claims, 8);
    EXPECT_TRUE(l_r.spend_claim(0xABCD, o("10.71.0.1"), false, l_now));
    zyr_stream_server_node_linked(0x1234, o("10.70.0.1").group);
    EXPECT_TRUE(zyr_stream_server_node_known(0x1234));
    EXPECT_FALSE(zyr_stream_server_node_kept(0x1234));
    EXPECT_FALSE(zyr_stream_server_node_known(0x1235));
    zyr_stream_server_keep_node(0x1236);
    EXPECT_TRUE(zyr_stream_server_node_kept(0x1236) && zyr_stream_server_node_known(0x1236));
}

// Node keys cost a crowd nothing: it links many, then spends the rate of nodes linked before
// from eight groups. A configured peer's exchanges are its own and pass; a peer linked before
// from a ninth group keeps its group's part; and the list of nodes linked before makes room at
// the cost of the group that linked the most, so the crowd's ever new keys push out none of
// another group's.
TEST(StreamServerBounds, ACrowdsNodesLinkedBeforeTakeNoConfiguredPeersNorAnotherGroupsRate) {
    zyr_stream_server_rate l_r = listener_rate();
    uint64_t l_now = 1000;
    int l_tries = 0, l_configured = 0, l_linked = 0, l_configured_claims = 0;
    for (int l_step = 0; l_step < 800; l_step++, l_now += 10) {
        // Every 10 ms each group tries four of its 1,024 keys (each under its own rate).
        for (uint64_t g = 1; g <= 8; g++)
            for (int k = 0; k < 4; k++) {
                const uint64_t l_node = (g << 32) | (uint64_t)((l_step * 4 + k) % 1024);
                const zyr_stream_server_origin l_o = o("10." + std::to_string(g) + ".0." + std::to_string(1 + k));
                if (l_r.spend_claim(l_node, l_o, false, l_now)) (void)l_r.spend_node(l_node, l_o, false, l_now);
            }
        if (l_step >= 300 && l_step % 100 == 0) {  // from 3 s on (the crowd's bursts spent), once a second
            l_tries++;
            const zyr_stream_server_origin l_c = o("10.99.0.1"), l_p = o("10.98.0.1");
            if (l_r.spend_claim(0xC0F1, l_c, true, l_now)) {
                l_configured_claims++;
                l_configured += l_r.spend_node(0xC0F1, l_c, true, l_now);
            }
            if (l_r.spend_claim(0xC0F2, l_p, false, l_now)) l_linked += l_r.spend_node(0xC0F2, l_p, false, l_now);
        }
    }
    EXPECT_EQ(l_tries, 5);
    EXPECT_EQ(l_configured_claims, l_tries) << "the crowd's claims spent a configured peer's checks";
    EXPECT_EQ(l_configured, l_tries) << "the crowd's nodes linked before spent a configured peer's rate";
    EXPECT_EQ(l_linked, l_tries) << "eight groups' nodes linked before took a ninth group's part";

    const std::string l_honest = o("10.97.0.1").group, l_crowd = o("10.96.0.1").group;
    zyr_stream_server_node_linked(0x5151, l_honest);
    for (uint64_t n = 0; n < 2 * c_nodes_linked_max; n++) zyr_stream_server_node_linked(0x77000000 + n, l_crowd);
    EXPECT_TRUE(zyr_stream_server_node_known(0x5151)) << "a crowd's new keys pushed out another group's node";
    EXPECT_TRUE(zyr_stream_server_node_known(0x77000000 + 2 * c_nodes_linked_max - 1));
    EXPECT_FALSE(zyr_stream_server_node_known(0x77000000)) << "the list grew past its bound";
    // A node linked again from its group is one entry: it stays while the crowd's go.
    for (uint64_t n = 0; n < 3 * c_nodes_linked_max; n++) {
        if (n % 64 == 0) zyr_stream_server_node_linked(0x5152, l_crowd);
        zyr_stream_server_node_linked(0x78000000 + n, l_crowd);
    }
    EXPECT_TRUE(zyr_stream_server_node_known(0x5152) && zyr_stream_server_node_known(0x5151));
}

// A crowd over eight groups, each source a newcomer once in a while, spends the newcomers' rate
// as it can: a peer of a ninth group, returning at one try a second as a 503 says, gets through
// at most a second or two after its first try.
TEST(StreamServerBounds, EightGroupsOfNewcomersLeaveTheNinthItsShare) {
    zyr_stream_server_rate l_r = listener_rate();
    uint64_t l_now = 1000;
    int l_honest = 0, l_crowd = 0, l_crowd_passed = 0;
    for (int l_step = 0; l_step < 1000; l_step++, l_now += 10) {
        // Every 10 ms each of the eight groups tries from 4 of its 16 sources, and every 20 ms
        // from a source never seen (a newcomer), past the group's and the total's rates.
        for (int g = 1; g <= 8; g++) {
            for (int s = 0; s < 4; s++)
                l_crowd_passed += l_r.spend(o("10." + std::to_string(g) + ".0." + std::to_string(1 + (l_step * 4 + s) % 16)), l_now);
            const int k = l_step / 2;
            l_crowd_passed += l_r.spend(
                o("10." + std::to_string(g) + "." + std::to_string(9 + k / 200) + "." + std::to_string(1 + k % 200)), l_now);
            l_crowd += 5;
        }
        // The peer of the ninth group, from 8 s on, once a second.
        if (l_step >= 800 && l_step % 100 == 0) l_honest += l_r.spend(o("10.99.0.1"), l_now);
    }
    // The crowd was past the rates (most of its tries refused), so the peer's passes were won
    // against it.
    RecordProperty("crowd_passed", std::to_string(l_crowd_passed) + " of " + std::to_string(l_crowd));
    EXPECT_LT(l_crowd_passed, l_crowd / 10) << "the rates held no crowd back";
    EXPECT_EQ(l_honest, 2) << "eight groups took the newcomers' rate from a ninth";
}

// A crowd of five groups spends the total from a few sources each, while a sixth group sends
// every try from a /64 of its own (one /48 holds 65,536 of them): the sixth neither spends every
// newcomer's pass nor, by the number of its sources, takes a lone peer's place among the
// tracked sources, so a peer of another group passes within its retries.
TEST(StreamServerBounds, ACrowdRotatingSourcesInOneGroupLeavesNewcomersOfOthersTheirPasses) {
    zyr_stream_server_rate l_r = listener_rate();
    uint64_t l_now = 1000, l_rotating = 0;
    int l_honest = 0;
    for (int l_step = 0; l_step < 500; l_step++, l_now += 20) {
        for (int g = 1; g <= 5; g++)
            for (int s = 1; s <= 5; s++)
                (void)l_r.spend(o("10." + std::to_string(g) + ".0." + std::to_string(s)), l_now);
        for (int i = 0; i < 10; i++, l_rotating++) {
            char l_addr[64];
            snprintf(l_addr, sizeof(l_addr), "2001:db8:%x:%x::1", (unsigned)(l_rotating >> 16) & 0xffff,
                     (unsigned)l_rotating & 0xffff);
            (void)l_r.spend(o(l_addr), l_now);
        }
        // The peer asks at 9 s and again a second later, as a 503's Retry-After says.
        if (l_step == 450 || l_step == 499) l_honest += l_r.spend(o("10.9.0.1"), l_now);
    }
    EXPECT_GE(l_honest, 1) << "a lone peer of another group was held by a crowd rotating its sources";
}

// A refusal flood is a few lines: a group's refusals are one line in each 10 s, and its next line
// tells how many it held since; one group's flood takes no line from another; past 16 lines in
// 10 s for all groups, the rest are held and told with their group's next line.
TEST(StreamServerBounds, RefusalsAreALineAGroupInTenSecondsWithTheCountHeld) {
    zyr_test::stepped_clock l_clock;
    net_test::LogCapture l_log;
    const std::string l_line = "Refused a test's refusal from ";
    // Groups no run before in this process counted (the counts live as long as the process).
    static int s_runs = 0;
    const std::string l_net = std::to_string(11 + s_runs++ % 200) + ".";
    auto refuse = [&](const std::string &a_addr) { zyr_stream_server_log_refusal("a test's refusal", o(l_net + a_addr)); };
    l_clock.step_ms(c_refusal_log_ms);  // clear of any interval of the tests before
    for (int i = 0; i < 50; i++) refuse("71." + std::to_string(i % 20) + ".1");
    refuse("72.0.1");
    EXPECT_EQ(l_log.count(l_line + l_net + "71.0.1"), 1u) << l_log.dump();
    EXPECT_EQ(l_log.count(l_line), 2u) << "a line for each refusal, or none for another group";
    EXPECT_EQ(l_log.count("more refusals"), 0u);
    l_clock.step_ms(c_refusal_log_ms - 1);
    refuse("71.0.2");
    EXPECT_EQ(l_log.count(l_line), 2u) << "a line within the group's ten seconds";
    l_clock.step_ms(1);
    refuse("71.0.3");
    EXPECT_EQ(l_log.count(l_line), 3u);
    EXPECT_EQ(l_log.count("(50 more refusals of its group "), 1u) << l_log.dump();
    refuse("72.0.1");  // in its group's next interval too: nothing held, no count
    EXPECT_EQ(l_log.count(l_line + l_net + "72.0.1 ("), 0u) << l_log.dump();

    // 20 groups at once: 16 lines, two more refusals of the last four held.
    l_clock.step_ms(c_refusal_log_ms);
    l_log.clear();
    for (int r = 0; r < 3; r++)
        for (int g = 0; g < 20; g++) refuse(std::to_string(100 + g) + ".0.1");
    EXPECT_EQ(l_log.count(l_line), (size_t)c_refusal_lines_max) << l_log.dump();
    l_clock.step_ms(c_refusal_log_ms);
    l_log.clear();
    for (int g = 19; g >= 0; g--) refuse(std::to_string(100 + g) + ".0.1");
    EXPECT_EQ(l_log.count(l_line), (size_t)c_refusal_lines_max);
    for (int g = 16; g < 20; g++)
        EXPECT_EQ(l_log.count(l_line + l_net + std::to_string(100 + g) + ".0.1 (3 more refusals"), 1u) << l_log.dump();
    EXPECT_EQ(l_log.count(l_line + l_net + "104.0.1 (2 more refusals"), 1u) << l_log.dump();
}

}  // namespace
