// Node records and node states: the info record's size on write and on read, the states
// record in both layouts and the text form, and the order of the sorted node list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chain/node/net/zyr_chain_node.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/sdk/net/global_db/gdb_test_support.h"
#include "tests/support/zyr_test_packed.h"

namespace {

// Checks how node info and node states records are sized, parsed, printed, published and sorted.
// Byte builders produce the raw records, and the fixture writes them straight into the database
// groups of a loaded network, which lets a test store broken records that the saving call would
// not produce. The network API then reads them back, and the returned values, texts and captured
// log lines are compared. Networks must be loaded before their groups are read through the API,
// and are deleted before the processing threads stop.
constexpr uint64_t c_me = 0x1111222233334444ull;

// Gives the text form used as the database key, for example 0xAAAA000000000001 becomes
// "AAAA::0000::0000::0001".
std::string addr_text(uint64_t a)
{
    zyr_stream_node_addr_t l;
    l.uint64 = a;
    return zyr_stream_node_addr_to_str_static_(l).s;
}

std::vector<uint8_t> info_bytes(uint64_t a_addr, const std::string &a_host, uint16_t a_port)
{
    std::vector<uint8_t> v(84 + a_host.size(), 0);
    memcpy(v.data(), &a_addr, 8);
    memcpy(v.data() + 80, &a_port, 2);
    v[82] = (uint8_t)a_host.size();
    memcpy(v.data() + 83, a_host.data(), a_host.size());
    return v;
}

// A states record: version 2 (54 bytes and the links) or the old layout (32 and the links).
std::vector<uint8_t> states_bytes(bool a_old, uint32_t a_role, uint64_t a_addr, uint64_t a_events, uint64_t a_atoms,
                                  std::vector<uint64_t> a_up, std::vector<uint64_t> a_down)
{
    // Fields are appended one after another without padding, in the machine's own byte order, so
    // the offsets follow from the order of the put calls alone.
    std::vector<uint8_t> v;
    auto put = [&](const void *p, size_t n) { v.insert(v.end(), (const uint8_t *)p, (const uint8_t *)p + n); };
    // Version, text and role add 2 + 16 + 4 = 22 bytes in front of the common 32, which gives the
    // 54 of version 2. The old layout begins directly with the address.
    if (!a_old) {
        uint16_t ver = 2;
        char text[16] = "4.7-70";
        put(&ver, 2);
        put(text, 16);
        put(&a_role, 4);
    }
    // Both counts come before the links, and the uplinks come before the downlinks; a reader needs
    // the uplink count to find where the downlinks begin.
    uint32_t up = (uint32_t)a_up.size(), down = (uint32_t)a_down.size();
    put(&a_addr, 8);
    put(&a_events, 8);
    put(&a_atoms, 8);
    put(&up, 4);
    put(&down, 4);
    for (uint64_t a : a_up)
        put(&a, 8);
    for (uint64_t a : a_down)
        put(&a, 8);
    return v;
}

class NodeRecordsTest : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        GdbFixture::SetUp();
        ASSERT_EQ(zyr_events_init(1, 0), 0);
        ASSERT_EQ(zyr_events_start(), 0);
        m_old = g_node_addr;
        g_node_addr.uint64 = c_me;
        // The masks cover the nodes.list and nodes.states groups of both networks, including the
        // second one that only some tests start.
        ASSERT_NE(add_cluster("Dunmoor.*", 0), nullptr);
        ASSERT_NE(add_cluster("Elsby.*", 0), nullptr);
    }
    void TearDown() override
    {
        // Networks go first, while the processing threads they were loaded with still exist. The
        // folder's destructor repeats this call after TearDown.
        zyr_chain_net_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
        g_node_addr = m_old;
        GdbFixture::TearDown();
    }
    zyr_chain_net_t *start(bool a_two = false)
    {
        folder.net("Dunmoor", "id=0xD0E1\nnode-role=full\nnative_ticker=ZORB\n");
        folder.chain("Dunmoor", "main", 1);
        if (a_two) {
            folder.net("Elsby", "id=0xE15B\nnode-role=full\nnative_ticker=ZORB\n");
            folder.chain("Elsby", "main", 1);
        }
        EXPECT_EQ(folder.start(), 0);
        // Loads every registered network, not just the returned one, so that a test with two
        // networks finds both ready.
        for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
            EXPECT_EQ(zyr_chain_net_load(n), 0);
        return zyr_chain_net_by_name("Dunmoor");
    }
    // Writes under the node's key without any check of the value, unlike zyr_chain_node_info_save.
    void put(const char *a_group, uint64_t a_addr, const std::vector<uint8_t> &a_value)
    {
        ASSERT_EQ(zyr_global_db_set_sync(a_group, addr_text(a_addr).c_str(), a_value.data(), a_value.size(), false), 0);
    }

    net_test::LogLines log;
    net_test::ConfigFolder folder;
    zyr_stream_node_addr_t m_old = {};
};

TEST_F(NodeRecordsTest, InfoRecordIsStoredAtItsSizeAndReadOnlyAtIt)
{
    zyr_chain_net_t *net = start();
    ASSERT_NE(net, nullptr);
    std::vector<uint8_t> rec = info_bytes(0xAAAA000000000001ull, "10.0.0.7", 8079);
    ASSERT_EQ(zyr_chain_node_info_save(net, (const zyr_chain_node_info_record_t *)rec.data()), 0);
    size_t size = 0;
    uint8_t *stored = zyr_global_db_get_sync("Dunmoor.nodes.list", "AAAA::0000::0000::0001", &size, nullptr, nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(size, 92u);
    free(stored);
    zyr_stream_node_addr_t a = {0xAAAA000000000001ull};
    zyr_chain_node_info_record_t *back = zyr_chain_node_info_read(net, &a);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->ext_host, "10.0.0.7");
    EXPECT_EQ(zyr_test::value_of(back->ext_port), 8079);
    free(back);

    // One byte is cut off while the host length still says 8, so 92 bytes are needed and 91 are
    // there. The message names the needed size first.
    put("Dunmoor.nodes.list", a.uint64, std::vector<uint8_t>(rec.begin(), rec.end() - 1));
    EXPECT_EQ(zyr_chain_node_info_read(net, &a), nullptr);
    EXPECT_TRUE(log.has("Bad node \"AAAA::0000::0000::0001\" record size, 92 != 91"));

    std::vector<uint8_t> zero = info_bytes(0, "10.0.0.7", 8079);
    EXPECT_EQ(zyr_chain_node_info_save(net, (const zyr_chain_node_info_record_t *)zero.data()), -1);
    EXPECT_TRUE(log.has("Can't save node info, zero address"));
    EXPECT_EQ(zyr_chain_node_info_save(net, nullptr), -1);
    EXPECT_TRUE(log.has("Can't save node info, null arg"));

    // After the removal the read fails for another reason than before: the key is absent, not the
    // size wrong, and the log line tells the two apart.
    EXPECT_EQ(zyr_chain_node_info_del(net, &a), 0);
    EXPECT_EQ(zyr_chain_node_info_read(net, &a), nullptr);
    EXPECT_TRUE(log.has("Node with address AAAA::0000::0000::0001 not found in base of Dunmoor network"));
}

TEST_F(NodeRecordsTest, StatesRecordsOfBothLayoutsAndTheirText)
{
    struct {
        const char *what;
        std::vector<uint8_t> bytes;
        bool ok;
        uint16_t version;
        uint32_t role;
    } cases[] = {
        {"version 2", states_bytes(false, 240, 7, 5, 6, {1}, {2, 3}), true, 2, 240},
        {"old layout", states_bytes(true, 0, 7, 5, 6, {1, 4}, {}), true, 1, 0},
        {"60 bytes", std::vector<uint8_t>(60, 0), false, 0, 0},
        {"old layout with a count past its end", states_bytes(true, 0, 7, 5, 6, {1}, {}), false, 0, 0},
        {"short", std::vector<uint8_t>(24, 0), false, 0, 0},
    };
    // The 40-byte record loses its link and becomes 32 bytes, then grows to 48, the same size as
    // the valid old record with two links. Only its uplink count of 1, which calls for 40 bytes,
    // gives it away.
    cases[3].bytes.resize(cases[3].bytes.size() - 8);
    cases[3].bytes.resize(cases[3].bytes.size() + 16, 0);  // 48 bytes: 32 + 16, but one link
    for (auto &c : cases) {
        zyr_chain_node_net_states_info_t info;
        // Starts as null so that the free at the end of the loop is valid for the rejected records
        // too.
        uint64_t *links = nullptr;
        EXPECT_EQ(zyr_chain_node_states_parse(c.bytes.data(), c.bytes.size(), &info, &links), c.ok) << c.what;
        if (c.ok) {
            // The old layout carries neither version nor role; such a record is reported as
            // version 1 with role 0.
            EXPECT_EQ(zyr_test::value_of(info.version_info), c.version) << c.what;
            EXPECT_EQ(zyr_test::value_of(info.role), c.role) << c.what;
            EXPECT_EQ(zyr_test::value_of(info.events_count), 5u);
            EXPECT_EQ(zyr_test::value_of(info.atoms_count), 6u);
            ASSERT_NE(links, nullptr);
            EXPECT_EQ(links[0], 1u);
        }
        free(links);
    }

    zyr_chain_net_t *net = start();
    ASSERT_NE(net, nullptr);
    // Stored in the old layout to show the defaults in the text: the node version is empty and
    // role 0 prints as NODE_ROLE_ROOT_MASTER.
    put("Dunmoor.nodes.states", 0xAAAA000000000001ull,
        states_bytes(true, 0, 0xAAAA000000000001ull, 5, 6, {0xBBBB000000000002ull}, {}));
    char *text = zyr_chain_node_states_info_read(net, 0xAAAA000000000001ull);
    ASSERT_NE(text, nullptr);
    std::string t = text;
    free(text);
    EXPECT_NE(t.find("Record version: 1\nNode version: \nNode addr: AAAA::0000::0000::0001\nNet: Dunmoor\n"
                     "Role: NODE_ROLE_ROOT_MASTER\nEvents count: 5\nAtoms count: 6\nUplinks count: 1\nDownlinks count: 0\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("|\tUplinks node addrs\t|\tDownlinks node addrs\t|\n"), std::string::npos);
    EXPECT_NE(t.find("|\tBBBB::0000::0000::0002\t|\t\t\t\t|\n"), std::string::npos) << t;

    // 60 bytes fit neither layout, since neither 60 - 54 = 6 nor 60 - 32 = 28 is a multiple of 8.
    // The reader still returns a text, which the caller frees as usual.
    put("Dunmoor.nodes.states", 0xAAAA000000000009ull, std::vector<uint8_t>(60, 0));
    text = zyr_chain_node_states_info_read(net, 0xAAAA000000000009ull);
    EXPECT_STREQ(text, "Can't find state of  node AAAA::0000::0000::0009 in net Dunmoor");
    free(text);
    EXPECT_TRUE(log.has("Irrelevant size of node AAAA::0000::0000::0009 info"));
}

TEST_F(NodeRecordsTest, NoStatesAnywhereNamesEveryNetwork)
{
    ASSERT_NE(start(true), nullptr);
    // A null network with address 0 asks for this node's own states across the networks.
    char *text = zyr_chain_node_states_info_read(nullptr, 0);
    std::string names;
    // The expected names are gathered with the same iterator, so the check does not depend on the
    // order in which the networks were registered.
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
        names += (names.empty() ? "" : ", ") + std::string(n->name);
    EXPECT_EQ(std::string(text), "Can't find state of my node " + addr_text(c_me) + " in nets " + names);
    // Makes sure that at least two names were joined; with one network the comparison above would
    // not test the separator.
    EXPECT_NE(names.find(", "), std::string::npos);
    free(text);
}

TEST_F(NodeRecordsTest, PublishedStatesDescribeThisNode)
{
    zyr_chain_net_t *net = start();
    ASSERT_NE(net, nullptr);
    zyr_chain_node_states_publish();  // offline: nothing
    size_t size = 0;
    EXPECT_EQ(zyr_global_db_get_sync("Dunmoor.nodes.states", addr_text(c_me).c_str(), &size, nullptr, nullptr), nullptr);
    // Being loaded is not enough for publishing. The state is set directly, since no links are
    // made here that could bring the network online.
    zyr_chain_net_set_state(net, NET_STATE_ONLINE);
    zyr_chain_node_states_publish();
    uint8_t *v = zyr_global_db_get_sync("Dunmoor.nodes.states", addr_text(c_me).c_str(), &size, nullptr, nullptr);
    ASSERT_NE(v, nullptr);
    zyr_chain_node_net_states_info_t info;
    // The links output may be null when the caller wants only the fixed fields.
    EXPECT_TRUE(zyr_chain_node_states_parse(v, size, &info, nullptr));
    free(v);
    // Exactly the version 2 header: with no links to publish, nothing follows the 54 bytes.
    EXPECT_EQ(size, 54u);
    EXPECT_EQ(zyr_test::value_of(info.version_info), 2);
    EXPECT_STREQ(info.version, "4.7-70");
    EXPECT_EQ(zyr_test::value_of(info.address), c_me);
    EXPECT_EQ(zyr_test::value_of(info.role), (uint32_t)NODE_ROLE_FULL);
}

TEST_F(NodeRecordsTest, OrderOfTheNodeList)
{
    // Timestamps count nanoseconds, so this is one second.
    const uint64_t s = 1000000000ull;
    auto item = [](uint64_t ts, uint64_t events, uint64_t atoms, uint32_t role, uint32_t down) {
        zyr_chain_node_states_info_t i = {};
        i.timestamp = ts;
        i.events_count = events;
        i.atoms_count = atoms;
        i.role = role;
        i.downlinks_count = down;
        return i;
    };
    // A negative sign puts a first. The pairs sit on both sides of each limit: at 999 s the times
    // are ignored and the 2 events of b win, while at 1001 s the newer a wins despite fewer
    // events. With atoms 20 and 10 the decision falls through to downlinks, where 4 beats 5.
    struct {
        const char *what;
        zyr_chain_node_states_info_t a, b;
        int sign;
    } cases[] = {
        {"999 s apart: more events first", item(1999 * s, 1, 0, 240, 0), item(1000 * s, 2, 0, 240, 0), 1},
        {"1001 s apart: newer first", item(2001 * s, 1, 0, 240, 0), item(1000 * s, 2, 0, 240, 0), -1},
        {"atoms 10 apart count as equal", item(0, 1, 20, 240, 5), item(0, 1, 10, 240, 4), 1},
        {"atoms 11 apart: more first", item(0, 1, 21, 240, 5), item(0, 1, 10, 240, 4), -1},
        {"a root goes after", item(0, 1, 0, 1, 0), item(0, 1, 0, 240, 9), 1},
        {"fewer downlinks first", item(0, 1, 0, 240, 2), item(0, 1, 0, 240, 3), -1},
        {"no states record last", item(0, 0, 0, 0, UINT32_MAX), item(0, 0, 0, 0, 0), 1},
        {"equal", item(0, 1, 0, 240, 3), item(0, 1, 0, 240, 3), 0},
    };
    for (auto &c : cases) {
        int r = zyr_chain_node_states_info_cmp(&c.a, &c.b);
        // Reduces the result to -1, 0 or 1, as only the sign of the comparison matters.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.what;
    }

    zyr_chain_net_t *net = start();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(zyr_chain_node_get_states_list_sort(net, nullptr, 0), nullptr);
    EXPECT_TRUE(log.has("Node list in net Dunmoor is empty"));
    // Three nodes: one without states, one with more events, one to be ignored; and a broken one.
    put("Dunmoor.nodes.list", 1, info_bytes(1, "10.0.0.1", 1));
    put("Dunmoor.nodes.list", 2, info_bytes(2, "10.0.0.2", 2));
    put("Dunmoor.nodes.list", 3, info_bytes(3, "10.0.0.3", 3));
    // 40 bytes are less than the 84 an info record needs even with an empty host, so this entry is
    // logged and left out of the list.
    put("Dunmoor.nodes.list", 4, std::vector<uint8_t>(40, 0));
    put("Dunmoor.nodes.states", 2, states_bytes(false, 240, 2, 9, 0, {}, {}));
    put("Dunmoor.nodes.states", 3, states_bytes(false, 240, 3, 1, 0, {}, {}));
    zyr_stream_node_addr_t ignored = {3};
    zyr_list_t *list = zyr_chain_node_get_states_list_sort(net, &ignored, 1);
    std::vector<uint64_t> order;
    for (zyr_list_t *it = list; it; it = it->next)
        order.push_back(((zyr_chain_node_states_info_t *)it->data)->address);
    // Node 2 leads with its 9 events; node 1 has no states record and comes last. Node 3 is
    // ignored and node 4 is broken, so neither appears.
    EXPECT_EQ(order, (std::vector<uint64_t>{2, 1}));
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(((zyr_chain_node_states_info_t *)list->data)->host, "10.0.0.2");
    // A node without states is still listed, marked by the largest downlink count, which also
    // sorts it behind otherwise equal nodes.
    EXPECT_EQ(((zyr_chain_node_states_info_t *)list->next->data)->downlinks_count, UINT32_MAX);
    EXPECT_TRUE(log.has("Invalid record, key"));
    zyr_list_free_full(list, free);
}

}  // namespace
