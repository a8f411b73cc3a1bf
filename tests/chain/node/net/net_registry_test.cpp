// The network registry and the network record's lookups, rewards and state, with networks made
// and registered here; with none registered every lookup answers "not found".
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_math_convert.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/cli/zyr_chain_node_cli_block.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/services/order/zyr_chain_net_srv.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "chain/node/node_test_support.h"
#include "tests/support/zyr_test_time.h"

namespace {

using node_test::u;

// A chain of the network with the given accepted and default kinds (owned by the test).
struct owned_chain {
    zyr_chain_t *chain;
    // A constructor cannot use gtest's ASSERT macros, since they return from a void function. A
    // failed creation is therefore recorded with EXPECT and the rest is skipped by hand, leaving
    // chain null.
    owned_chain(const char *a_net, const char *a_name, uint64_t a_net_id, uint64_t a_chain_id,
                std::vector<zyr_chain_type_t> a_accepted, std::vector<zyr_chain_type_t> a_default)
    {
        chain = zyr_chain_create(a_net, a_name, a_net_id, a_chain_id);
        EXPECT_NE(chain, nullptr);
        if (!chain)
            return;
        // One entry more than needed is allocated, so that an empty list still asks for a non-zero
        // size. The spare entry stays zero and is not counted.
        auto fill = [](zyr_chain_type_t **a_out, uint16_t *a_count, const std::vector<zyr_chain_type_t> &a_kinds) {
            *a_out = (zyr_chain_type_t *)calloc(a_kinds.size() + 1, sizeof(zyr_chain_type_t));
            for (size_t i = 0; i < a_kinds.size(); i++)
                (*a_out)[i] = a_kinds[i];
            *a_count = (uint16_t)a_kinds.size();
        };
        fill(&chain->datum_types, &chain->datum_types_count, a_accepted);
        fill(&chain->default_datum_types, &chain->default_datum_types_count, a_default);
    }
    ~owned_chain() { zyr_chain_delete(chain); }
};

// Relies on an empty registry, which is why the fixture below takes its networks out again after
// each test.
TEST(NetNothingLoaded, EveryLookupFindsNothing)
{
    EXPECT_EQ(zyr_chain_net_by_name("Dunmoor"), nullptr);
    EXPECT_EQ(zyr_chain_net_by_name(nullptr), nullptr);
    EXPECT_EQ(zyr_chain_net_by_id(0x1234), nullptr);
    EXPECT_EQ(zyr_chain_net_iter_start(), nullptr);
    EXPECT_EQ(zyr_chain_net_iter_next(nullptr), nullptr);
    EXPECT_EQ(zyr_ledger_by_net_name("Dunmoor"), nullptr);
    EXPECT_EQ(zyr_chain_net_srv_get_by_name("xchange"), nullptr);
    // The minimum is an output argument. It starts at 7 so that the check after the call can tell
    // "left alone" from "set to zero" when the answer is false.
    uint256_t l_min = u(7);
    EXPECT_FALSE(zyr_chain_net_srv_stake_get_fee_validators(nullptr, nullptr, nullptr, &l_min, nullptr));
    EXPECT_EQ(l_min.lo, 7u);
    EXPECT_EQ(zyr_chain_net_view_by_id(0x1234), nullptr);
    EXPECT_FALSE(zyr_chain_net_get_load_mode(nullptr));
    EXPECT_EQ(zyr_chain_net_get_acl_idx(nullptr), -1);
    EXPECT_EQ(zyr_chain_net_get_chain_by_chain_type(nullptr, CHAIN_TYPE_TX), nullptr);
    EXPECT_EQ(zyr_chain_net_get_gdb_group_mempool_by_chain_type(nullptr, CHAIN_TYPE_TX), nullptr);
}

class NetRegistryTest : public ::testing::Test {
protected:
    // Runs before m_nets is destroyed, so the registry never keeps a pointer to a freed record.
    // Removal goes by id, and some tests have already removed or replaced a network by then, so an
    // id that is no longer registered has to be accepted.
    void TearDown() override
    {
        for (zyr_chain_net_t *n : m_registered)
            zyr_chain_net_unregister(n->id);
    }
    // The braces zero every field not set here, which gives a network without chains, rewards or
    // state. Each record has its own heap allocation, so the returned reference stays valid when
    // later calls make the vector grow. The name is kept as a pointer and must outlive the record.
    zyr_chain_net_t &make(uint64_t a_id, const char *a_name)
    {
        m_nets.emplace_back(new zyr_chain_net_t{});
        zyr_chain_net_t &n = *m_nets.back();
        n.id = a_id;
        n.name = a_name;
        n.native_ticker = "ZORB";
        return n;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, and the network is
    // then not noted for removal.
    void add(zyr_chain_net_t &a_net)
    {
        ASSERT_EQ(zyr_chain_net_register(&a_net), 0);
        m_registered.push_back(&a_net);
    }
    std::vector<std::unique_ptr<zyr_chain_net_t>> m_nets;
    std::vector<zyr_chain_net_t *> m_registered;
};

TEST_F(NetRegistryTest, WholeNamesIdsAndRegistrationOrder)
{
    // Made and added in an order that is sorted neither by id (0x20, 0x10, 0x30) nor by name, so
    // the iteration check below can only pass for registration order. One name is the beginning of
    // another, to catch a lookup that compares prefixes.
    zyr_chain_net_t &b = make(0x20, "Dunmoor"), &a = make(0x10, "Ashfell"), &c = make(0x30, "Dunmoor-test");
    add(b);
    add(a);
    add(c);
    EXPECT_EQ(zyr_chain_net_by_name("Dunmoor"), &b);
    EXPECT_EQ(zyr_chain_net_by_name("Dunmoor-test"), &c);
    EXPECT_EQ(zyr_chain_net_by_name("Dun"), nullptr);
    EXPECT_EQ(zyr_chain_net_by_name("dunmoor"), nullptr);
    EXPECT_EQ(zyr_chain_net_by_id(0x10), &a);
    EXPECT_EQ(zyr_chain_net_by_id(0x11), nullptr);
    // Iteration follows registration, not ids or names.
    std::vector<zyr_chain_net_t *> l_seen;
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
        l_seen.push_back(n);
    EXPECT_EQ(l_seen, (std::vector<zyr_chain_net_t *>{&b, &a, &c}));
    // A second record of one id takes the first's place; the old name is gone.
    zyr_chain_net_t &a2 = make(0x10, "Ashfell-2");
    // Registered directly and not through add: the fixture already has the first record with id
    // 0x10 on its list, and removing that id removes this one.
    ASSERT_EQ(zyr_chain_net_register(&a2), 0);
    EXPECT_EQ(zyr_chain_net_by_name("Ashfell"), nullptr);
    // The replacement stands where the old record stood, right after b, and is not moved to the
    // end.
    EXPECT_EQ(zyr_chain_net_iter_next(&b), &a2);
    // Another id may not take a registered name.
    zyr_chain_net_t &dup = make(0x40, "Dunmoor");
    EXPECT_EQ(zyr_chain_net_register(&dup), -1);
    EXPECT_EQ(zyr_chain_net_by_name("Dunmoor"), &b);
    // Unnamed networks are found by id only, any number of them.
    zyr_chain_net_t &u1 = make(0x50, nullptr), &u2 = make(0x51, nullptr);
    add(u1);
    add(u2);
    EXPECT_EQ(zyr_chain_net_by_name(""), nullptr);
    EXPECT_EQ(zyr_chain_net_by_id(0x51), &u2);
    zyr_chain_net_unregister(0x20);
    // With b gone the iteration starts at the next in line, which is the replacement record.
    EXPECT_EQ(zyr_chain_net_iter_start(), &a2);
    EXPECT_EQ(zyr_chain_net_view_by_id(0x20), nullptr);
    ASSERT_NE(zyr_chain_net_view_by_id(0x30), nullptr);
    EXPECT_STREQ(zyr_chain_net_view_by_id(0x30)->name, "Dunmoor-test");
}

TEST_F(NetRegistryTest, ChainsByKindNameAndMempoolGroup)
{
    zyr_chain_net_t &n = make(0x51, "Dunmoor");
    // Both chains accept transactions, but only "main" has them as a default kind. Emission is
    // accepted by "main" and is nobody's default, and decrees are accepted by neither.
    owned_chain zero("Dunmoor", "zerochain", 0x51, 1, {CHAIN_TYPE_TX, CHAIN_TYPE_TOKEN}, {CHAIN_TYPE_TOKEN});
    owned_chain main("Dunmoor", "main", 0x51, 2, {CHAIN_TYPE_TX, CHAIN_TYPE_EMISSION}, {CHAIN_TYPE_TX});
    zyr_chain_t *l_chains[] = {zero.chain, main.chain};
    n.chains = l_chains;
    n.chains_count = 2;
    // Lower case on purpose to differ from the network's name, so the group text below shows which
    // of the two was used.
    n.gdb_groups_prefix = "dunmoor";
    add(n);
    // Default kinds are asked first, across every chain; then accepted kinds.
    EXPECT_EQ(zyr_chain_net_get_chain_by_chain_type(&n, CHAIN_TYPE_TX), main.chain);
    EXPECT_EQ(zyr_chain_net_get_chain_by_chain_type(&n, CHAIN_TYPE_EMISSION), main.chain);
    EXPECT_EQ(zyr_chain_net_get_default_chain_by_chain_type(&n, CHAIN_TYPE_EMISSION), nullptr);
    EXPECT_EQ(zyr_chain_net_get_chain_by_chain_type(&n, CHAIN_TYPE_DECREE), nullptr);
    EXPECT_EQ(zyr_chain_net_get_chain_by_name(&n, "main"), main.chain);
    EXPECT_EQ(zyr_chain_net_get_chain_by_name(&n, "mai"), nullptr);
    // The mempool group is the first chain accepting the kind, under the group prefix.
    char *l_group = zyr_chain_net_get_gdb_group_mempool_by_chain_type(&n, CHAIN_TYPE_TX);
    ASSERT_NE(l_group, nullptr);
    EXPECT_STREQ(l_group, "dunmoor.chain-zerochain.mempool");
    free(l_group);
    EXPECT_EQ(zyr_chain_net_get_gdb_group_mempool_by_chain_type(&n, CHAIN_TYPE_DECREE), nullptr);
}

TEST_F(NetRegistryTest, RewardsByBlockNumber)
{
    zyr_chain_net_t &n = make(0x61, "Dunmoor");
    add(n);
    EXPECT_EQ(zyr_chain_net_add_reward(nullptr, u(1), 1), -1);
    EXPECT_EQ(zyr_chain_net_get_reward(&n, 500).lo, 0u);
    ASSERT_EQ(zyr_chain_net_add_reward(&n, u(10), 100), 0);
    ASSERT_EQ(zyr_chain_net_add_reward(&n, u(20), 200), 0);
    // A new reward must start at a block above the latest one. With 200 as the latest, both 200
    // itself and 150 are refused with -2, while a null network gives -1.
    EXPECT_EQ(zyr_chain_net_add_reward(&n, u(30), 200), -2);
    EXPECT_EQ(zyr_chain_net_add_reward(&n, u(30), 150), -2);
    // The reward of a block is that of the latest record starting at or before it: 99 lies before
    // the first record and gives 0, 100 to 199 give 10, and from 200 on it is 20.
    struct {
        uint64_t block;
        uint64_t reward;
    } cases[] = {{0, 0}, {99, 0}, {100, 10}, {199, 10}, {200, 20}, {UINT64_MAX, 20}};
    for (auto c : cases)
        EXPECT_EQ(zyr_chain_net_get_reward(&n, c.block).lo, c.reward) << c.block;
    // The head's prev link is the oldest record.
    ASSERT_NE(n.rewards, nullptr);
    EXPECT_EQ(n.rewards->prev->block_num, 100u);
    // Removes the record for block 200. Block 250 then falls back to 10, and a record at 150,
    // refused before, is accepted because the latest is now 100.
    zyr_chain_net_remove_last_reward(&n);
    EXPECT_EQ(zyr_chain_net_get_reward(&n, 250).lo, 10u);
    ASSERT_EQ(zyr_chain_net_add_reward(&n, u(40), 150), 0);
    EXPECT_EQ(zyr_chain_net_get_reward(&n, 150).lo, 40u);
}

TEST_F(NetRegistryTest, LoadModeStateAndStop)
{
    zyr_chain_net_t &n = make(0x71, "Dunmoor");
    add(n);
    // The state was never set, so a zeroed record counts as LOADING, and load mode is on for as
    // long as that lasts.
    EXPECT_TRUE(zyr_chain_net_get_load_mode(&n));
    EXPECT_EQ(zyr_chain_net_get_state(&n), NET_STATE_LOADING);
    zyr_chain_net_set_state(&n, NET_STATE_OFFLINE);
    EXPECT_FALSE(zyr_chain_net_get_load_mode(&n));
    auto l_start = std::chrono::steady_clock::now();
    // The network is already offline, so there is nothing to stop: the call returns false and must
    // do so without waiting for a state change.
    EXPECT_FALSE(zyr_chain_net_stop(&n));
    EXPECT_LT(std::chrono::steady_clock::now() - l_start, zyr_test::scaled(std::chrono::milliseconds(500)));
    EXPECT_EQ(zyr_chain_net_get_target_state(&n), NET_STATE_LOADING); // nothing was asked
}

// Runs the block command on the given words and returns its reply as text. The words are taken by
// value because the command needs writable strings, and the closing null is not counted in argc.
std::string blocks_cli(std::vector<std::string> a_words)
{
    std::vector<char *> l_argv;
    for (auto &w : a_words)
        l_argv.push_back(w.data());
    l_argv.push_back(nullptr);
    json_object *l_reply = json_object_new_array();
    zyr_chain_cs_blocks_cli((int)a_words.size(), l_argv.data(), l_reply, 2);
    // The text belongs to the JSON object, so it is copied before the object is released.
    std::string l_text = json_object_to_json_string(l_reply);
    json_object_put(l_reply);
    return l_text;
}

TEST_F(NetRegistryTest, BlockCommandFindsTheNetworkAndShowsItsReward)
{
    // The consensus registries are shared by the whole process. They are emptied before and after,
    // so this test neither sees earlier entries nor leaves its own behind.
    zyr_chain_cs_registries_clear();
    zyr_chain_cs_add("block_poa", nullptr);
    // The process id in the name keeps test runs at the same time apart. The unnamed stream closes
    // at the end of its statement, so the text is on disk before the file is opened as a
    // configuration.
    std::string l_cfg_path = "/tmp/zyr_net_blocks_" + std::to_string(getpid()) + ".cfg";
    std::ofstream(l_cfg_path) << "[chain]\nconsensus=block_poa\n";
    zyr_config_t *l_cfg = zyr_config_open(l_cfg_path.c_str());
    zyr_chain_t *l_chain = zyr_chain_create("Dunmoor", "main", 0x81, 1);
    ASSERT_NE(l_chain, nullptr);
    node_test::set_chain_kinds(l_chain, CHAIN_TYPE_TX);
    ASSERT_EQ(zyr_chain_cs_create(l_chain, l_cfg), 0);
    ASSERT_EQ(zyr_chain_cs_blocks_init(l_chain, l_cfg), 0);
    zyr_config_close(l_cfg);
    std::remove(l_cfg_path.c_str());

    zyr_chain_net_t &n = make(0x81, "Dunmoor");
    zyr_chain_t *l_chains[] = {l_chain};
    n.chains = l_chains;
    n.chains_count = 1;
    add(n);
    // The later record is the current one, so the command has to show 2.25 and not 1.5.
    ASSERT_EQ(zyr_chain_net_add_reward(&n, zyr_uint256_scan_decimal("1.5"), 10), 0);
    ASSERT_EQ(zyr_chain_net_add_reward(&n, zyr_uint256_scan_decimal("2.25"), 20), 0);
    std::string l_text = blocks_cli({"block", "-net", "Dunmoor", "reward", "show"});
    // In the raw string \n is a backslash and a letter, which is how JSON text shows a line break.
    EXPECT_NE(l_text.find(R"("status": "Current base block reward is 2.25\n")"), std::string::npos) << l_text;
    l_text = blocks_cli({"block", "-net", "Dunmoor", "-chain", "main", "reward", "show"});
    EXPECT_NE(l_text.find("Current base block reward is 2.25"), std::string::npos) << l_text;
    l_text = blocks_cli({"block", "-net", "Nowhere", "reward", "show"});
    EXPECT_NE(l_text.find("Network Nowhere not found"), std::string::npos) << l_text;
    // Taken out by hand to test the command without its network. The list is cleared because this
    // was its only entry, and the chain is deleted only afterwards, since the registered network
    // pointed to it.
    zyr_chain_net_unregister(0x81);
    m_registered.clear();
    // Without its network the chain's reward list is gone: the wallet's answer.
    l_text = blocks_cli({"block", "-net", "Dunmoor", "reward", "show"});
    EXPECT_NE(l_text.find("Network Dunmoor not found"), std::string::npos) << l_text;
    zyr_chain_delete(l_chain);
    zyr_chain_cs_registries_clear();
}

} // namespace
