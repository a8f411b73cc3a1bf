// Networks loaded from the files of a temporary configuration folder: order, refusals, roles and
// ledger flags, ids, default datum kinds across chains, access-list positions, malformed files,
// and the loading step that takes a network to OFFLINE.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include <json-c/json.h>

#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/cli/zyr_chain_node_cli_commands.h"
#include "sdk/io/zyr_cli_server.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/net/zyr_chain_net_node_list.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_cluster.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/support/zyr_test_time.h"

namespace {

using net_test::ConfigFolder;
using net_test::LogLines;

// The id is left out because each test puts its own in front. The text ends with a newline, so
// further keys can be appended directly, as the first test does with gdb_groups_prefix.
const std::string c_general = "node-role=full\nnative_ticker=ZORB\n";

// Walks the registry from its first network to its last and copies the names, so the result stays
// valid after the networks are gone. Every registered network must have a name here, since a
// std::string cannot be built from null.
std::vector<std::string> registry_names()
{
    std::vector<std::string> v;
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
        v.push_back(n->name);
    return v;
}

// The ".cfg" names of a folder in the order the file system lists them.
std::vector<std::string> listing(const std::string &a_dir)
{
    // readdir promises no sorting, so tests that depend on load order compare with this list and
    // not with an alphabetical one. A folder that cannot be opened gives an empty list.
    std::vector<std::string> v;
    if (DIR *d = opendir(a_dir.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string n = e->d_name;
            // The size test keeps substr from starting before the name and drops a file called
            // just ".cfg". "Dunmoor.cfg" has 11 characters, so the first 7 are kept.
            if (n.size() > 4 && n.substr(n.size() - 4) == ".cfg")
                v.push_back(n.substr(0, n.size() - 4));
        }
        closedir(d);
    }
    return v;
}

TEST(NetLoad, NetworksLoadInDirectoryOrderWithTheirChains)
{
    ConfigFolder f;
    f.net("Dunmoor", "id=0x1A\n" + c_general);
    f.chain("Dunmoor", "main", 1);
    // "main" is given no load_priority while "zero" asks for 5. The order checked below therefore
    // also shows that a chain without the key sorts behind one with priority 5.
    f.chain("Dunmoor", "zero", 2, "load_priority=5\n", "[token]");
    f.net("Pravon", "id=0x2B\n" + c_general + "gdb_groups_prefix=pravon-db\n");
    f.chain("Pravon", "main", 1);
    ASSERT_EQ(f.start(), 0);
    // The load order is whatever order the file system lists the files in, so the expectation is
    // read from the same folder instead of being written out.
    EXPECT_EQ(registry_names(), listing(f.path + "/network"));
    zyr_chain_net_t *d = zyr_chain_net_by_name("Dunmoor");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->id, 0x1Au);
    EXPECT_STREQ(d->native_ticker, "ZORB");
    // Without a gdb_groups_prefix key the network's own name serves as the prefix; Pravon, which
    // has the key, gets its value instead.
    EXPECT_STREQ(zyr_chain_net_get_gdb_groups_prefix(d), "Dunmoor");
    EXPECT_STREQ(zyr_chain_net_get_gdb_groups_prefix(zyr_chain_net_by_name("Pravon")), "pravon-db");
    ASSERT_EQ(d->chains_count, 2u);
    EXPECT_STREQ(d->chains[0]->name, "zero");  // lower load priority first
    EXPECT_STREQ(d->chains[1]->name, "main");
    // Starting only builds the networks and their chains. The state stays LOADING until
    // zyr_chain_net_load_all is called, which this test does not do.
    EXPECT_EQ(zyr_chain_net_get_state(d), NET_STATE_LOADING);
    EXPECT_NE(d->ledger, nullptr);
    // A blocks chain of a network answers from the network's ledger.
    EXPECT_EQ(zyr_chain_cs_blocks_get(d->chains[0])->ledger, zyr_chain_net_block_ledger(d->id));
}

TEST(NetLoad, SecondNetworkWithTheSameNameOrIdIsRefused)
{
    // Each pass makes the two files agree in one thing only: the same name with ids 26 and 27, or
    // different names with 26 and 0x1a, which are the same number.
    for (const char *clash : {"name", "id"}) {
        SCOPED_TRACE(clash);
        ConfigFolder f;
        LogLines log;
        f.net("a", "name=Dunmoor\nid=26\n" + c_general);
        f.chain("a", "main", 1);
        bool by_name = std::string(clash) == "name";
        f.net("b", std::string(by_name ? "name=Dunmoor\nid=27\n" : "name=Pravon\nid=0x1a\n") + c_general);
        f.chain("b", "main", 1);
        ASSERT_EQ(f.start(), 0);
        ASSERT_EQ(registry_names().size(), 1u);
        std::vector<std::string> order = listing(f.path + "/network");
        // Exactly one network was asserted just above, so the first in the registry is the one
        // that stayed.
        zyr_chain_net_t *kept = zyr_chain_net_iter_start();
        // The first file listed stays; the second is refused with the existing one named.
        EXPECT_STREQ(kept->name, by_name ? "Dunmoor" : (order[0] == "a" ? "Dunmoor" : "Pravon"));
        EXPECT_TRUE(log.has("an already existent net")) << clash;
        // The refusal names the file, "a" or "b", and not the network name written inside it, so
        // it is matched with the second entry of the listing.
        EXPECT_TRUE(log.has("Can't create net \"" + order[1] + "\""));
        EXPECT_EQ(kept->acl_idx, 0);
    }
}

TEST(NetLoad, RolesAndLedgerFlags)
{
    // "light" ends up with the full role. For it cache_enabled adds bit 0x0200, turning 0x0503
    // into 0x0703. The master and root rows lack bit 0x0002, and root stays at 0x0501 even with
    // the cache on.
    struct row {
        const char *role;
        int expect_role;
        bool cache;
        uint16_t flags;
    } rows[] = {
        {"light", NODE_ROLE_FULL, false, 0x0503}, {"light", NODE_ROLE_FULL, true, 0x0703},
        {"full", NODE_ROLE_FULL, false, 0x0503},  {"master", NODE_ROLE_MASTER, false, 0x0501},
        {"root", NODE_ROLE_ROOT, true, 0x0501},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::string(r.role) + (r.cache ? " cached" : ""));
        // A new folder for each row is what lets the same name and id be used again: when it goes
        // out of scope the network layer stops, and a network left from the previous row would
        // make this one a duplicate.
        ConfigFolder f;
        f.write("node.cfg", std::string("[ledger]\ncache_enabled=") + (r.cache ? "true" : "false") + "\n");
        f.net("Dunmoor", std::string("id=1\nnative_ticker=ZORB\nnode-role=") + r.role + "\n");
        f.chain("Dunmoor", "main", 1);
        // The steps are written out here because the row's node.cfg has to be open as g_config
        // before the networks are created. The pointer is cleared after closing so that nothing
        // later can reach a closed configuration.
        ASSERT_EQ(zyr_config_init(f.path.c_str()), 0);
        g_config = zyr_config_open("node");
        ASSERT_EQ(zyr_chain_net_init(), 0);
        zyr_config_close(g_config);
        g_config = nullptr;
        zyr_chain_net_t *n = zyr_chain_net_by_name("Dunmoor");
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->node_role, r.expect_role);
        EXPECT_EQ(n->ledger_flags, r.flags);
    }
}

// Automatic mempool processing is on for a node of the master role or higher whose network has
// a chain that takes datum kinds from its mempool by itself.
TEST(NetLoad, MempoolAutoprocessingFollowsTheRoleAndTheChainsKinds)
{
    // Both conditions are needed. Master with no automatic kinds stays off, and so do full and
    // light with them. One chain with such kinds is enough, as "zero" has none in any row.
    const struct {
        const char *role;
        const char *auto_types;  // of chain "main"; the other chain has none
        bool on;
    } rows[] = {
        {"master", "mempool_auto_types=[transaction]\n", true},
        {"root", "mempool_auto_types=[all]\n", true},
        {"master", "", false},
        {"full", "mempool_auto_types=[transaction]\n", false},
        {"light", "mempool_auto_types=[transaction]\n", false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.role) + " " + r.auto_types);
        ConfigFolder f;
        f.net("Dunmoor", std::string("id=0xD0E1\nnode-role=") + r.role + "\nnative_ticker=ZORB\n");
        f.chain("Dunmoor", "main", 1, r.auto_types);
        f.chain("Dunmoor", "zero", 2);
        ASSERT_EQ(f.start(), 0);
        zyr_chain_net_t *n = zyr_chain_net_by_name("Dunmoor");
        ASSERT_NE(n, nullptr);
        // Creating the network leaves the flag off even in the rows that end with it on; only
        // zyr_chain_net_load_all decides it, when role and chains are both known.
        EXPECT_FALSE(n->mempool_autoproc);  // set by the loading step
        EXPECT_EQ(zyr_chain_net_load_all(), 0);
        EXPECT_EQ(n->mempool_autoproc, r.on);
    }
}

TEST(NetLoad, HexAndDecimalIdsAreOneId)
{
    ConfigFolder f;
    // Neither file has a name key, so the networks would be called "a" and "b" after their files.
    // The names differ, which leaves the id, 0x1A being 26, as the only thing that can clash.
    f.net("a", "id=0x1A\n" + c_general);
    f.chain("a", "main", 1);
    f.net("b", "id=26\n" + c_general);
    f.chain("b", "main", 1);
    ASSERT_EQ(f.start(), 0);
    ASSERT_EQ(registry_names().size(), 1u);
    EXPECT_EQ(zyr_chain_net_iter_start()->id, 26u);
}

// Kinds are handed out in load order. "early" (10) takes transaction and emission. The first of
// the two chains at 50 finds only token free and takes it, and the last one gets nothing, so the
// counts add up to 2 + 1 + 0 = 3.
TEST(NetLoad, ADefaultKindStaysWithTheFirstChainInLoadOrder)
{
    ConfigFolder f;
    f.net("Dunmoor", "id=1\n" + c_general);
    f.chain("Dunmoor", "late", 1, "load_priority=50\n", "[transaction,token]");
    f.chain("Dunmoor", "early", 2, "load_priority=10\n", "[transaction,emission]");
    f.chain("Dunmoor", "tie", 3, "load_priority=50\n", "[token,emission]");
    ASSERT_EQ(f.start(), 0);
    zyr_chain_net_t *n = zyr_chain_net_by_name("Dunmoor");
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(zyr_chain_net_get_default_chain_by_chain_type(n, CHAIN_TYPE_TX)->name, "early");
    EXPECT_STREQ(zyr_chain_net_get_default_chain_by_chain_type(n, CHAIN_TYPE_EMISSION)->name, "early");
    // "late" and "tie" share a priority: the one listed first keeps "token".
    std::vector<std::string> order = listing(f.path + "/network/Dunmoor");
    std::string first_of_tie;
    // "early" may be listed anywhere, even before the other two, so it is skipped and only the
    // order of the tied pair counts.
    for (const std::string &c : order)
        if (c == "late" || c == "tie") {
            first_of_tie = c;
            break;
        }
    EXPECT_EQ(zyr_chain_net_get_default_chain_by_chain_type(n, CHAIN_TYPE_TOKEN)->name, first_of_tie);
    size_t total = 0;
    for (size_t i = 0; i < n->chains_count; i++)
        total += n->chains[i]->default_datum_types_count;
    EXPECT_EQ(total, 3u);  // each kind is the default of one chain only
}

TEST(NetLoad, NetworkWithoutChainsLeavesNoTrace)
{
    for (bool make_dir : {false, true}) {
        SCOPED_TRACE(make_dir);
        ConfigFolder f;
        LogLines log;
        f.net("Dunmoor", "id=1\n" + c_general);
        // Two ways of having no chains: a network folder with nothing in it, and one that holds
        // only a subfolder, which must not be taken for a chain file.
        if (make_dir)
            std::filesystem::create_directories(f.path + "/network/Dunmoor");
        else
            std::filesystem::create_directories(f.path + "/network/Dunmoor/not-a-chain");
        ASSERT_EQ(f.start(), 0);
        EXPECT_TRUE(log.has("Can't find any chains for network Dunmoor"));
        // The network must be missing from all three ways of finding one: by name, by id and by
        // iteration. A record left in just one of them would still be reachable after the refusal.
        EXPECT_EQ(zyr_chain_net_by_name("Dunmoor"), nullptr);
        EXPECT_EQ(zyr_chain_net_by_id(1), nullptr);
        EXPECT_EQ(zyr_chain_net_iter_start(), nullptr);
    }
}

TEST(NetLoad, AccessListPositionsHaveNoGapAfterARefusedFile)
{
    ConfigFolder f;
    const char *names[] = {"n1", "n2", "n3", "n4"};
    // Ids run from 1 to 4. If a position were used up before the refusal, files read in name order
    // would give 0, 2, 3; the expected 0, 1, 2 holds for any listing order because the positions
    // are collected in registry order.
    for (int i = 0; i < 4; i++) {
        f.net(names[i], "id=" + std::to_string(i + 1) + "\n" + c_general);
        if (i != 1)  // n2 has no chains and is refused
            f.chain(names[i], "main", 1);
    }
    ASSERT_EQ(f.start(), 0);
    std::vector<int> positions;
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
        positions.push_back(n->acl_idx);
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2}));
}

TEST(NetLoad, MalformedFilesAreRefusedOneByOne)
{
    // The id must be a number in full and fit 64 bits: "0x1Z" has a good start but a bad end,
    // 0x11112222333344445 has 17 hex digits where 16 fit, and twenty nines exceed
    // 18446744073709551615. A file without the section is reported for its role, while a section
    // without an id is reported for the id. An empty log text means that no message is checked for
    // that row.
    struct row {
        const char *what;
        std::string general;  // whole "[general]" body; empty: no section at all
        const char *log;
    } rows[] = {
        {"no id", "node-role=full\nnative_ticker=ZORB\n", "can't read name or ID config"},
        {"id not a number", "id=twelve\n" + c_general, "can't read name or ID config"},
        {"id with junk", "id=0x1Z\n" + c_general, "can't read name or ID config"},
        {"id too long", "id=0x11112222333344445\n" + c_general, "can't read name or ID config"},
        {"id overflows", "id=99999999999999999999\n" + c_general, "can't read name or ID config"},
        {"no role", "id=1\nnative_ticker=ZORB\n", "can't read node role config"},
        {"unknown role", "id=1\nnode-role=boss\nnative_ticker=ZORB\n", "Unknown node role \"boss\""},
        {"no ticker", "id=1\nnode-role=full\n", "Invalid native ticker"},
        {"no section", "", "can't read node role config"},
        {"bad permanent address", "id=1\n" + c_general + "permanent_nodes_addrs=[nowhere]\n", ""},
        {"bad host", "id=1\n" + c_general + "seed_nodes_hosts=[no-port]\n", "Can't parse node address"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        ConfigFolder f;
        LogLines log;
        // Written as a plain file so that the "[general]" line can be left out for the row without
        // a section. The chain added next is a good one, so the refusal can only come from the
        // network file.
        f.write("network/Dunmoor.cfg", r.general.empty() ? "[other]\nkey=1\n" : "[general]\n" + r.general);
        f.chain("Dunmoor", "main", 1);
        f.net("Pravon", "id=77\n" + c_general);
        f.chain("Pravon", "main", 1);
        ASSERT_EQ(f.start(), 0);
        EXPECT_EQ(registry_names(), std::vector<std::string>{"Pravon"});  // only the bad one is skipped
        if (*r.log) {
            EXPECT_TRUE(log.has(r.log));
        }
        // Pravon gets position 0 even when the bad file is listed before it, so a refused file
        // uses up no access-list position.
        EXPECT_EQ(zyr_chain_net_by_name("Pravon")->acl_idx, 0);
    }
}

TEST(NetLoad, OverlongNameIsCutAndBrokenChainFailsTheNetwork)
{
    ConfigFolder f;
    LogLines log;
    // Well beyond the limit: of the 80 characters the first 33 are kept, and the network still
    // loads under the shortened name.
    const std::string l_long(80, 'D');
    f.net("a", "name=" + l_long + "\nid=1\n" + c_general);
    f.chain("a", "main", 1);
    f.net("b", "id=2\n" + c_general);
    f.write("network/b/main.cfg", "[chain]\nname=main\n");  // no chain id
    ASSERT_EQ(f.start(), 0);
    // Only "a" is left. One chain file that cannot be used takes the whole network "b" with it,
    // even though b's own file is in order.
    EXPECT_EQ(registry_names(), std::vector<std::string>{l_long.substr(0, 33)});
    EXPECT_EQ(zyr_chain_net_by_id(2), nullptr);
    EXPECT_EQ(zyr_chain_find_by_id(2, 1), nullptr);  // its chains went with it
}

// Two chain files of one network naming the same chain: the second would shadow the first in
// every look-up by name, so the network is refused with an error; a FIFO as a chain file
// is refused at once, not waited on.
TEST(NetLoad, ChainNameTakenTwiceOrAFifoChainFileIsRefused)
{
    ConfigFolder f;
    LogLines log;
    f.net("a", "name=Dunmoor\nid=1\n" + c_general);
    f.chain("a", "main", 1);
    // The file is called other.cfg but names its chain "main", so the clash is between the names
    // inside the files. The ids 1 and 2 differ, which rules out a clash of ids.
    f.write("network/a/other.cfg", "[chain]\nid=2\nname=main\nconsensus=none\n");
    f.net("b", "id=2\n" + c_general);
    f.chain("b", "main", 1);
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. The loader has to notice the file type without waiting, or start would hang.
    ASSERT_EQ(mkfifo((f.path + "/network/b/slow.cfg").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(f.start(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, zyr_test::scaled(std::chrono::seconds(2)));
    // Whichever file the folder lists first keeps the name.
    EXPECT_TRUE(log.has("Chain name \"main\" of network Dunmoor is already taken by chain id 0x000000000000000"));
    EXPECT_EQ(zyr_chain_net_by_id(1), nullptr);
    // Both ids are looked up because either chain may have been created before the clash was
    // found, and neither may outlive its refused network.
    EXPECT_EQ(zyr_chain_find_by_id(1, 1), nullptr);
    EXPECT_EQ(zyr_chain_find_by_id(1, 2), nullptr);
    EXPECT_TRUE(log.has("is not a regular file, refused"));
    EXPECT_NE(zyr_chain_net_by_id(2), nullptr) << "the FIFO is refused, the network's other chain loads";
}

TEST(NetLoad, NoNetworkFolderIsNoError)
{
    ConfigFolder f;
    LogLines log;
    // The folder itself is removed, not just emptied. The loader logs that it cannot open the
    // path, still finishes its start and returns 0 with an empty registry.
    std::filesystem::remove_all(f.path + "/network");
    ASSERT_EQ(f.start(), 0);
    EXPECT_TRUE(log.has("Can't open entries on path"));
    EXPECT_TRUE(log.has("Chain networks initialized"));
    EXPECT_EQ(zyr_chain_net_iter_start(), nullptr);
}

// The loading step makes the network's cluster of live links (its id the network's, its name
// the network's name) and, over it, the shared database's clusters: one mempool cluster per
// chain in chain order, the validators' and the nodes' (the permanent nodes authorised). A
// validator joins its chain's mempool cluster with role 3 and the validators' with role 2.
TEST(NetLoad, LoadingStepGoesOfflineWithTheNetworkClusters)
{
    // The loading step creates clusters in the default database instance, so a driver, a key and
    // an instance are set up before any network exists. The memory driver keeps the test off the
    // disk.
    zyr_global_db_driver_callbacks_t drv = {};
    zyr_global_db_driver_mem_init(&drv);
    zyr_global_db_driver_register("memory", &drv);
    static const char c_seed[] = "net load test node";
    // The size is taken without the terminating zero, so only the visible characters serve as the
    // seed.
    zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, c_seed, sizeof(c_seed) - 1, 0);
    zyr_global_db_instance_t *dbi = zyr_global_db_instance_new(0, key, 30);
    zyr_global_db_instance_set_default(dbi);
    {
        // The inner block makes the folder, and with it the network layer, go away before the
        // database instance that holds the network's clusters is deleted.
        ConfigFolder f;
        f.net("Dunmoor", "id=0xD0E1\n" + c_general + "permanent_nodes_addrs=[AAAA::0000::0000::0001]\n"
                                                     "permanent_nodes_hosts=[127.0.0.1:8079]\n");
        f.chain("Dunmoor", "main", 1);
        f.chain("Dunmoor", "zero", 2);
        ASSERT_EQ(f.start(), 0);
        zyr_chain_net_t *n = zyr_chain_net_by_name("Dunmoor");
        ASSERT_NE(n, nullptr);
        // Before loading there is no nodes cluster, so the getter answers null; callers have to
        // expect that while a network is still LOADING.
        EXPECT_EQ(zyr_chain_net_get_nodes_cluster(n), nullptr);
        EXPECT_EQ(zyr_chain_net_load_all(), 0);
        EXPECT_EQ(zyr_chain_net_get_state(n), NET_STATE_OFFLINE);
        // The cluster id is the network id in the first half and zero in the second.
        zyr_guuid_t id = {0xD0E1, 0};
        zyr_cluster_t *links = zyr_cluster_find(&id);
        ASSERT_NE(links, nullptr);
        EXPECT_EQ(links, zyr_chain_net_get_links_cluster(n));
        EXPECT_EQ(links, zyr_cluster_by_mnemonim("Dunmoor"));  // what "node connections -net" reads
        EXPECT_EQ(zyr_cluster_members_count(links), 0u);       // no link yet
        ASSERT_EQ(n->chains_count, 2u);
        ASSERT_EQ(n->mempool_clusters_count, 2u);
        // Neither chain has a priority, so which comes first depends on the folder. The loop takes
        // each name from the chain itself and checks that cluster i belongs to chain i, with a
        // mask such as "Dunmoor.chain-main.mempool".
        for (size_t i = 0; i < n->chains_count; i++) {
            SCOPED_TRACE(n->chains[i]->name);
            zyr_global_db_cluster_t *c = zyr_chain_net_get_mempool_cluster(n->chains[i]);
            ASSERT_EQ(c, n->mempool_clusters[i]);
            EXPECT_EQ(std::string(c->group_mask), std::string("Dunmoor.chain-") + n->chains[i]->name + ".mempool");
            EXPECT_EQ(c->links_cluster, links);
            EXPECT_EQ(zyr_global_db_cluster_by_group(dbi, c->group_mask), c);
        }
        ASSERT_NE(n->validators_cluster, nullptr);
        ASSERT_NE(n->nodes_cluster, nullptr);
        EXPECT_EQ(n->validators_cluster->links_cluster, links);
        EXPECT_EQ(n->nodes_cluster->links_cluster, links);
        ASSERT_EQ(n->permanent_node_addrs_count, 1u);
        // The permanent node is in the nodes cluster with role 3 as soon as loading is done,
        // without any link having been made to it.
        EXPECT_EQ(zyr_cluster_member_find_role(zyr_chain_net_get_nodes_cluster(n), &n->permanent_node_addrs[0]), 3);
        size_t count = 0;
        // The array is handed over to the caller, who frees it.
        zyr_stream_node_addr_t *auth = zyr_chain_net_get_authorized_nodes(n, &count);
        ASSERT_EQ(count, 1u);
        EXPECT_EQ(auth[0].uint64, n->permanent_node_addrs[0].uint64);
        free(auth);

        zyr_stream_node_addr_t v;
        v.uint64 = 0x0AAA000000000002ull;
        EXPECT_TRUE(zyr_chain_net_add_validator_to_clusters(n->chains[1], &v));
        EXPECT_EQ(zyr_cluster_member_find_role(n->mempool_clusters[1]->role_cluster, &v), 3);
        // A role of -1 means "not a member": joining through chain 1 must not let the validator
        // into the mempool cluster of chain 0.
        EXPECT_EQ(zyr_cluster_member_find_role(n->mempool_clusters[0]->role_cluster, &v), -1);
        EXPECT_EQ(zyr_cluster_member_find_role(n->validators_cluster->role_cluster, &v), 2);
        // The result tells whether anything changed. Adding a member again gives false, as does
        // removing one that has already left.
        EXPECT_FALSE(zyr_chain_net_add_validator_to_clusters(n->chains[1], &v));  // a member already
        EXPECT_TRUE(zyr_chain_net_remove_validator_from_clusters(n->chains[1], &v));
        EXPECT_EQ(zyr_cluster_member_find_role(n->mempool_clusters[1]->role_cluster, &v), -1);
        EXPECT_EQ(zyr_cluster_member_find_role(n->validators_cluster->role_cluster, &v), -1);
        EXPECT_FALSE(zyr_chain_net_remove_validator_from_clusters(n->chains[1], &v));  // no longer one
        EXPECT_EQ(zyr_chain_net_get_mempool_cluster(nullptr), nullptr);

        const char *host = nullptr;
        uint16_t port = 0;
        // The host text is not freed here and is read before the network is deleted further down.
        ASSERT_TRUE(zyr_chain_net_get_permanent_host(n, 0, &host, &port));
        EXPECT_STREQ(host, "127.0.0.1");
        EXPECT_EQ(port, 8079);
        EXPECT_EQ(zyr_chain_net_load(n), -1);  // loading once only
        // Deleting takes apart all that loading made: the links cluster, the registry entry and
        // the database clusters. The last check can name "main" because a chain of that name
        // exists whatever the chain order was.
        zyr_chain_net_delete(n);
        EXPECT_EQ(zyr_cluster_find(&id), nullptr);
        EXPECT_EQ(zyr_chain_net_by_id(0xD0E1), nullptr);
        EXPECT_EQ(zyr_global_db_cluster_by_group(dbi, "Dunmoor.chain-main.mempool"), nullptr);
    }
    zyr_global_db_instance_set_default(nullptr);
    zyr_global_db_instance_delete(dbi);
    zyr_global_db_driver_register(nullptr, nullptr);
    zyr_enc_key_delete(key);
}

}  // namespace

// The "net" word, bound by the node's table of command words, answers while the network layer
// runs, through the command server's record; once the layer stops it says so.
TEST(NetLoad, TheNetCommandAnswersWhileTheLayerRuns)
{
    // The word is bound before any network is started, and the record found here is used on both
    // sides of the layer's stop. It must not be used after the deinit at the end, which unbinds
    // the word.
    ASSERT_EQ(zyr_chain_node_cli_commands_init(), 0);
    zyr_cli_cmd_t *cmd = zyr_cli_server_cmd_find("net");
    ASSERT_NE(cmd, nullptr);
    EXPECT_NE(std::string(cmd->doc_ex ? cmd->doc_ex : "").find("net list"), std::string::npos);
    // The handler takes writable char pointers, which string literals do not give. Both strings
    // live outside the inner block because the second call uses the same argv.
    std::string w0 = "net", w1 = "list";
    char *argv[] = {w0.data(), w1.data(), nullptr};
    {
        ConfigFolder f;
        f.net("Dunmoor", "id=1\n" + c_general);
        f.chain("Dunmoor", "main", 1);
        ASSERT_EQ(f.start(), 0);
        EXPECT_TRUE(zyr_chain_net_is_started());
        // The slot starts out null and the handler puts a JSON array into it. The caller owns that
        // array and releases it with json_object_put.
        void *slot = nullptr;
        EXPECT_EQ(cmd->func(2, argv, &slot, 2), 0);
        ASSERT_NE(slot, nullptr);
        auto *reply = static_cast<json_object *>(slot);
        ASSERT_TRUE(json_object_is_type(reply, json_type_array));
        EXPECT_NE(std::string(json_object_to_json_string(reply)).find("Dunmoor"), std::string::npos);
        json_object_put(reply);
    }
    // The end of the block destroyed the folder, and that stopped the layer.
    EXPECT_FALSE(zyr_chain_net_is_started());
    void *slot = nullptr;
    // Even a refused command fills the slot, so this reply has to be released too. The text must
    // not mention Dunmoor, which would mean that data of the stopped layer was still being read.
    EXPECT_EQ(cmd->func(2, argv, &slot, 2), ZYR_CHAIN_NODE_CLI_ERR_NOT_STARTED);
    ASSERT_NE(slot, nullptr);
    const std::string text = json_object_to_json_string(static_cast<json_object *>(slot));
    EXPECT_NE(text.find("the network layer is not started"), std::string::npos) << text;
    EXPECT_EQ(text.find("Dunmoor"), std::string::npos) << text;
    json_object_put(static_cast<json_object *>(slot));
    zyr_chain_node_cli_commands_deinit();
    EXPECT_EQ(zyr_cli_server_cmd_find("net"), nullptr);
}
