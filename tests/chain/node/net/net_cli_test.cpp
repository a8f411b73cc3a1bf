// The "net" command over a loaded network: listing, the go, get, stats and ca subcommands, their
// error codes, and the help text naming what the command reads.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <cstring>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/cli/zyr_chain_node_cli_net.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/sdk/net/global_db/gdb_test_support.h"

namespace {

// Runs the "net" command in-process on a loaded network with two chains and compares its return
// code and JSON reply. run() turns a word list into an argv, calls the command and stores the
// outcome in m_runs, which keeps the reply objects alive until TearDown releases them. The tests
// then compare the whole reply as text, or pick single values out of it with first() and str(),
// and error_code() digs out the code the reply itself carries. State the command depends on, such
// as the target state, the network fee and the chain states, is set directly through the network's
// functions and fields.
struct run_result {
    int rc;
    json_object *reply;  // owned
    // Borrowed from the reply, and null when the reply array is empty; str() accepts that null.
    json_object *first() const { return json_object_array_length(reply) ? json_object_array_get_idx(reply, 0) : nullptr; }
    std::string text() const { return json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN); }
    int error_code() const
    {
        // Looks for the first element with an "errors" array and returns the code of its first
        // entry: [{"errors":[{"code":14}]}] gives 14. A reply without errors gives 0.
        for (size_t i = 0; i < json_object_array_length(reply); i++) {
            json_object *e = nullptr, *o = json_object_array_get_idx(reply, i);
            if (json_object_object_get_ex(o, "errors", &e))
                return json_object_get_int(json_object_object_get(json_object_array_get_idx(e, 0), "code"));
        }
        return 0;
    }
};

std::string str(json_object *o, const char *path1, const char *path2 = nullptr)
{
    json_object *v = nullptr;
    // A missing object or key gives a visible "(none)", so a failed comparison prints a mismatch
    // instead of crashing on a null pointer.
    if (!o || !json_object_object_get_ex(o, path1, &v))
        return "(none)";
    // v is both the object searched and the place for the result; that works because the pointer
    // is passed by value before the result is stored over it.
    if (path2 && !json_object_object_get_ex(v, path2, &v))
        return "(none)";
    // A value that is not a string comes back as its JSON text, so a number 0 compares equal to
    // "0".
    return json_object_get_string(v);
}

class NetCliTest : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        GdbFixture::SetUp();
        net_test::QuietRuntime().start();
        // The [auth] entry names the global database group that the "ca" subcommands list, add to
        // and delete from.
        folder.write("network/Dunmoor.cfg", "[general]\nid=0xD0E1\nnode-role=full\nnative_ticker=ZORB\n"
                                            "[auth]\nacl_accept_ca_gdb=acl\n");
        folder.chain("Dunmoor", "main", 1);
        folder.chain("Dunmoor", "zerochain", 2);
        ASSERT_EQ(folder.start(), 0);
        net = zyr_chain_net_by_name("Dunmoor");
        ASSERT_NE(net, nullptr);
        ASSERT_EQ(zyr_chain_net_load(net), 0);
    }
    void TearDown() override
    {
        // Replies are released here and not after each run, because the tests hold objects
        // borrowed from them.
        for (run_result &r : m_runs)
            json_object_put(r.reply);
        zyr_link_manager_deinit();
        zyr_chain_net_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
        GdbFixture::TearDown();
    }
    const run_result &run(std::vector<std::string> a_words, int a_version = 2)
    {
        // The pointers lead into a_words, a by-value copy that is writable and lives until the
        // command has returned. The closing null is not counted in the argument number passed on.
        std::vector<char *> argv;
        for (std::string &w : a_words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        run_result r;
        r.reply = json_object_new_array();
        r.rc = zyr_chain_net_cli_net((int)a_words.size(), argv.data(), r.reply, a_version);
        // The copy shares the JSON pointer, so m_runs is its single owner. The returned reference
        // holds until the next run, when push_back may move the elements; JSON objects taken from
        // a reply stay valid until TearDown.
        m_runs.push_back(r);
        return m_runs.back();
    }

    net_test::LogLines log;
    net_test::ConfigFolder folder;
    zyr_chain_net_t *net = nullptr;
    std::vector<run_result> m_runs;
};

TEST_F(NetCliTest, ListsNetworksAndChains)
{
    const run_result &all = run({"net", "list"});
    EXPECT_EQ(all.rc, 0);
    EXPECT_EQ(all.text(), R"([{"networks":["Dunmoor"]}])");
    const run_result &chains = run({"net", "list", "chains", "-net", "Dunmoor"});
    ASSERT_EQ(net->chains_count, 2u);
    // The expected text is built from the loaded chains, so it also checks that the command lists
    // them in the network's own order.
    EXPECT_EQ(chains.text(), std::string(R"([{"net":"Dunmoor","chains":[")") + net->chains[0]->name + R"(",")" +
                                 net->chains[1]->name + R"("]}])");
    const run_result &every = run({"net", "list", "chains"});
    EXPECT_NE(every.text().find(R"("default_types":["transaction"])"), std::string::npos) << every.text();
    struct {
        std::vector<std::string> words;
        int code;
    } errors[] = {
        {{"net", "list", "nets"}, 14},
        {{"net", "list", "chains", "-net"}, 12},
        {{"net", "list", "chains", "-net", "Nowhere"}, 13},
        {{"net", "-net", "Dunmoor", "stats", "tps"}, 15},
        {{"net", "-net", "Dunmoor", "go", "up"}, 16},
        {{"net", "-net", "Dunmoor", "get", "weather"}, 34},
        {{"net", "-net", "Dunmoor", "link", "nothing"}, 20},
        {{"net", "-net", "Dunmoor", "ca", "nothing"}, 32},
        {{"net", "-net", "Dunmoor", "ca", "del"}, 29},
        {{"net", "-net", "Dunmoor", "ca", "add"}, 22},
        {{"net", "-net", "Dunmoor"}, 34},
        {{"net", "-net", "Dunmoor", "get", "id", "-H", "hexa"}, 11},
    };
    // Each error must show twice with the same number, as the command's return value and inside
    // the reply. Code 34 stands both for an unknown word after "get" and for no subcommand at all;
    // "stats tps" is refused with 15, in line with the help text checked at the end.
    for (auto &e : errors) {
        const run_result &r = run(e.words);
        EXPECT_EQ(r.rc, e.code) << r.text();
        EXPECT_EQ(r.error_code(), e.code) << r.text();
    }
}

TEST_F(NetCliTest, GoGetAndStats)
{
    // Set by hand, without a state change, so that "go sync" has an ONLINE target to preserve
    // while the current state is still OFFLINE.
    net->target_state = NET_STATE_ONLINE;
    const run_result &go = run({"net", "-net", "Dunmoor", "go", "sync"});
    EXPECT_EQ(go.rc, 0);
    EXPECT_EQ(str(go.first(), "start"), "resynchronizing");
    EXPECT_EQ(str(go.first(), "current"), "NET_STATE_OFFLINE");
    EXPECT_EQ(zyr_chain_net_get_target_state(net), NET_STATE_ONLINE);
    // "-mode all" sets the synchronise-from-zero flag, another mode (or none) clears it; "go
    // offline" leaves it.
    const struct {
        std::vector<std::string> words;
        uint32_t flags;
    } modes[] = {
        {{"net", "-net", "Dunmoor", "-mode", "all", "go", "sync"}, 0x100},
        {{"net", "-net", "Dunmoor", "go", "offline"}, 0x100},
        {{"net", "-net", "Dunmoor", "-mode", "update", "go", "online"}, 0},
        {{"net", "-net", "Dunmoor", "-mode", "all", "go", "online"}, 0x100},
        {{"net", "-net", "Dunmoor", "go", "sync"}, 0},
    };
    // The rows build on one another and must run in this order: the second expects 0x100 only
    // because the first has set it, and the last expects 0 although the row before set it again.
    for (const auto &m : modes) {
        EXPECT_EQ(run(m.words).rc, 0);
        // words[4] is the mode where "-mode" is given, otherwise the word after "go", which is
        // enough to tell the failing row.
        EXPECT_EQ(zyr_chain_net_get_flags(net) & ZYR_CHAIN_NET_FLAG_SYNC_FROM_ZERO, m.flags) << m.words[4];
    }
    (void)zyr_chain_net_stop(net);

    const run_result &id = run({"net", "-net", "Dunmoor", "get", "id"});
    // The id is printed padded to 16 hex digits, though the configuration gives it as 0xD0E1.
    EXPECT_EQ(id.text(), R"([{"network":"Dunmoor","id":"0x000000000000D0E1"}])");

    const run_result &fee = run({"net", "-net", "Dunmoor", "get", "fee"});
    ASSERT_EQ(fee.rc, 0) << fee.text();
    json_object *fees = json_object_object_get(fee.first(), "fees");
    EXPECT_EQ(str(fees, "network", "coins"), "0.0");
    EXPECT_EQ(str(fees, "network", "balance"), "0");
    EXPECT_EQ(str(fees, "network", "ticker"), "ZORB");
    // Without a fee the address in the reply is that of an empty address structure, so the
    // expected text is made from one.
    zyr_chain_addr_t blank = {};
    EXPECT_EQ(str(fees, "network", "addr"), zyr_chain_addr_to_str_static_(&blank).s);
    EXPECT_NE(json_object_object_get(fees, "validators"), nullptr);
    EXPECT_EQ(str(fees, "xchange"), "service has not announced a commission fee");
    // With the network fee set: its value in both forms and its address.
    zyr_chain_addr_t fee_addr = {};
    fee_addr.net_id = net->id;
    memset(&fee_addr.hash, 0x5A, sizeof(fee_addr.hash));
    // "1.5" coins is 1500000000000000000 in the smallest unit, 18 decimal places; the reply must
    // show both forms.
    ASSERT_TRUE(zyr_chain_net_tx_set_fee(net->id, zyr_uint256_scan_decimal("1.5"), &fee_addr));
    const run_result &set_fee = run({"net", "-net", "Dunmoor", "get", "fee"});
    (void)zyr_chain_net_tx_set_fee(net->id, uint256_0, nullptr);
    // The fee has been taken back before this check, since a failed ASSERT leaves the test at once
    // and the fee would stay set for later ones.
    ASSERT_EQ(set_fee.rc, 0) << set_fee.text();
    fees = json_object_object_get(set_fee.first(), "fees");
    EXPECT_EQ(str(fees, "network", "coins"), "1.5");
    EXPECT_EQ(str(fees, "network", "balance"), "1500000000000000000");
    EXPECT_EQ(str(fees, "network", "addr"), zyr_chain_addr_to_str_static_(&fee_addr).s);
    EXPECT_EQ(str(fees, "xchange"), "service has not announced a commission fee");

    const run_result &day = run({"net", "-net", "Dunmoor", "stats", "tx"});
    ASSERT_EQ(day.rc, 0) << day.text();
    json_object *st = json_object_object_get(day.first(), "transaction_statistics");
    struct tm a = {}, b = {};
    ASSERT_NE(strptime(str(st, "from").c_str(), "%Y-%m-%d_%H:%M:%S", &a), nullptr);
    ASSERT_NE(strptime(str(st, "to").c_str(), "%Y-%m-%d_%H:%M:%S", &b), nullptr);
    // strptime leaves the summer time field alone; -1 makes mktime work it out for each of the two
    // dates.
    a.tm_isdst = b.tm_isdst = -1;
    // Without "-from" and "-to" the span is one day, 86400 s. The tolerance is the hour of a clock
    // change plus one second.
    EXPECT_NEAR(difftime(mktime(&b), mktime(&a)), 86400, 3601);  // a change of summer time in between
    // A span of zero length: the daily rate must come out as 0.000, with no division by the empty
    // span.
    const run_result &same = run({"net", "-net", "Dunmoor", "stats", "tx", "-from", "2026-01-02_03:04:05", "-to",
                                  "2026-01-02_03:04:05"});
    EXPECT_EQ(str(json_object_object_get(same.first(), "transaction_statistics"), "transaction_per_day"), "0.000");
    EXPECT_EQ(str(json_object_object_get(same.first(), "transaction_statistics"), "total"), "0");
}

TEST_F(NetCliTest, SynchronisationStatusOfEachChain)
{
    struct {
        uint64_t own, network;
        bool loading;
        const char *text;
    } cases[] = {
        {7, 4, false, "100.000 %"}, {1, 4, false, "25.000 %"}, {3, 0, false, " - %"}, {3, 9, true, "0 %"},
    };
    // Own 1 of 4 in the network is 25.000 %, while 7 of 4 is held at 100.000 %. With nothing known
    // of the network there is no ratio, and during loading the text is "0 %" even though 3 of 9
    // would be a third.
    for (auto &c : cases) {
        char text[64];
        zyr_chain_net_sync_percent_text(c.own, c.network, c.loading, text, sizeof(text));
        EXPECT_STREQ(text, c.text) << c.own << "/" << c.network;
    }
    zyr_chain_net_sync *sync = zyr_chain_net_sync_of(net);
    ASSERT_NE(sync, nullptr);
    ASSERT_EQ(sync->chains_count, 2u);
    // The states are written straight into the record, without a synchronisation: -1 is reported
    // as "synced" and 1 as "sync in process". The count checked above makes both indexes valid.
    sync->chain_state[0] = -1;
    sync->chain_state[1] = 1;
    json_object *o = zyr_chain_net_sync_status_json(net, 2);
    EXPECT_EQ(str(json_object_object_get(o, net->chains[0]->name), "status"), "synced");
    EXPECT_EQ(str(json_object_object_get(o, net->chains[1]->name), "status"), "sync in process");
    EXPECT_NE(json_object_object_get(json_object_object_get(o, net->chains[1]->name), "in_network"), nullptr);
    json_object_put(o);
    // Version 1 of the reply spells the key with a space, version 2 with an underscore; both are
    // kept for their readers.
    o = zyr_chain_net_sync_status_json(net, 1);
    EXPECT_NE(json_object_object_get(json_object_object_get(o, net->chains[0]->name), "in network"), nullptr);
    json_object_put(o);
    const run_result &status = run({"net", "-net", "Dunmoor", "get", "status"});
    EXPECT_NE(status.text().find("\"processed\":{"), std::string::npos) << status.text();
}

TEST_F(NetCliTest, AccessListGroupOfTheNetwork)
{
    const run_result &empty = run({"net", "-net", "Dunmoor", "ca", "list"});
    // An empty group is reported as a sentence in place of the array, so a reader of "ca_list"
    // meets two JSON types.
    EXPECT_EQ(empty.text(), R"([{"ca_list":"No entries found"}])");
    const std::string hash = "0x" + std::string(64, 'A');
    EXPECT_EQ(run({"net", "-net", "Dunmoor", "ca", "add", "-hash", hash}).rc, 0);
    EXPECT_EQ(run({"net", "-net", "Dunmoor", "ca", "list"}).text(), R"([{"ca_list":[")" + hash + R"("]}])");
    const run_result &del = run({"net", "-net", "Dunmoor", "ca", "del", "-hash", hash});
    // The success message is a bare string in the reply array, not an object with keys, so the
    // whole text is compared.
    EXPECT_EQ(del.text(), "[\"Certificate " + hash + " has been deleted.\"]");
    EXPECT_EQ(run({"net", "-net", "Dunmoor", "ca", "list"}).text(), R"([{"ca_list":"No entries found"}])");
}

TEST_F(NetCliTest, HelpNamesWhatTheCommandReads)
{
    std::string help = zyr_chain_net_cli_help;
    EXPECT_NE(help.find("stats tx [-from <from_time>] [-to <to_time>] [-prev_day <days>]"), std::string::npos);
    // What the command refuses must not be offered: "stats tps" ends in error 15 in the listing
    // test.
    EXPECT_EQ(help.find("tps"), std::string::npos);
    EXPECT_EQ(help.find("-prev_sec"), std::string::npos);
}

}  // namespace
