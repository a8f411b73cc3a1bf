// "net -net N ledger reload" over a network loaded from a seeded chain's cell: the ledger is
// rebuilt from the chain files as they are now (blocks appended on disk since the load are
// taken in, the balances follow, nothing is counted twice), and a network that was going ONLINE
// is asked for ONLINE again.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/cli/zyr_chain_node_cli_net.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/sdk/net/global_db/gdb_test_support.h"

namespace {

using namespace seeded_chain;

class NetLedgerReloadTest : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        GdbFixture::SetUp();
        net_test::QuietRuntime().start();
        folder.net("Dunmoor", "id=0xD0E1\nnode-role=full\nnative_ticker=ZORB\n");
        std::filesystem::create_directories(folder.path + "/network/Dunmoor");
    }
    void TearDown() override
    {
        zyr_link_manager_deinit();
        zyr_chain_net_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
        GdbFixture::TearDown();
    }
    int run(std::vector<std::string> a_words, std::string *a_text = nullptr)
    {
        std::vector<char *> argv;
        for (std::string &w : a_words)
            argv.push_back(w.data());
        json_object *reply = json_object_new_array();
        int rc = zyr_chain_net_cli_net((int)argv.size(), argv.data(), reply, 2);
        if (a_text)
            *a_text = json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN);
        json_object_put(reply);
        return rc;
    }
    std::string balance(const zyr_chain_addr_t &a_addr)
    {
        uint256_t v = zyr_ledger_calc_balance(net->ledger, &a_addr, "ZORB");
        return std::to_string((uint64_t)v.lo);
    }
    uint64_t atoms() { return net->chains[0]->cb.callback_count_atom(net->chains[0]); }

    net_test::ConfigFolder folder;
    zyr_chain_net_t *net = nullptr;
};

TEST_F(NetLedgerReloadTest, ReloadRebuildsTheLedgerFromTheChainFiles)
{
    const chain_datums datums = make_datums(20);
    const std::vector<std::vector<uint8_t>> blocks = make_blocks(datums);
    write_chain_cfg(folder.path, "main", 1, genesis_text(blocks[0]));
    write_cell(folder.path, "main", 1, std::vector<std::vector<uint8_t>>(blocks.begin(), blocks.begin() + 10));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(folder.start(), 0);
    net = zyr_chain_net_by_name("Dunmoor");
    ASSERT_NE(net, nullptr);
    ASSERT_EQ(zyr_chain_net_load(net), 0);
    ASSERT_NE(net->ledger, nullptr);
    ASSERT_EQ(atoms(), 10u);
    // Blocks 3 to 9 paid bob 10 * i each.
    EXPECT_EQ(balance(datums.bob), std::to_string(10 * (3 + 9) * 7 / 2));

    // The rest of the chain reaches the cell file, not the chain in memory nor the ledger.
    zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(net->chains[0], 0);
    ASSERT_NE(cell, nullptr);
    for (size_t i = 10; i < blocks.size(); i++)
        ASSERT_EQ(zyr_chain_cell_file_append(cell, blocks[i].data(), blocks[i].size()), 0);
    EXPECT_EQ(atoms(), 10u);

    std::string text;
    EXPECT_EQ(run({"net", "-net", "Dunmoor", "ledger", "reload"}, &text), 0);
    EXPECT_EQ(text, "[{}]");
    EXPECT_EQ(atoms(), 20u);
    EXPECT_EQ(balance(datums.bob), std::to_string(datums.bob_got));
    EXPECT_EQ(balance(datums.alice), std::to_string(datums.alice_left));
    for (const zyr_hash_fast_t &h : datums.tx_hashes)
        EXPECT_NE(zyr_ledger_tx_find_datum_by_hash(net->ledger, &h, nullptr, false), nullptr);
    EXPECT_EQ(zyr_chain_net_get_target_state(net), NET_STATE_OFFLINE);  // it was not going ONLINE

    // Reloading again changes nothing: nothing is counted twice.
    EXPECT_EQ(run({"net", "-net", "Dunmoor", "ledger", "reload"}), 0);
    EXPECT_EQ(atoms(), 20u);
    EXPECT_EQ(balance(datums.bob), std::to_string(datums.bob_got));

    // Another word after "ledger" is no subcommand.
    EXPECT_EQ(run({"net", "-net", "Dunmoor", "ledger", "rebuild"}), 34);
}

TEST_F(NetLedgerReloadTest, ANetworkGoingOnlineIsAskedForOnlineAgain)
{
    const chain_datums datums = make_datums(4);
    const std::vector<std::vector<uint8_t>> blocks = make_blocks(datums);
    write_chain_cfg(folder.path, "main", 1, genesis_text(blocks[0]));
    write_cell(folder.path, "main", 1, blocks);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(folder.start(), 0);
    net = zyr_chain_net_by_name("Dunmoor");
    ASSERT_NE(net, nullptr);
    ASSERT_EQ(zyr_chain_net_load(net), 0);
    ASSERT_EQ(zyr_chain_net_state_go_to(net, NET_STATE_ONLINE), 0);
    EXPECT_EQ(run({"net", "-net", "Dunmoor", "ledger", "reload"}), 0);
    EXPECT_EQ(zyr_chain_net_get_target_state(net), NET_STATE_ONLINE);
    EXPECT_EQ(atoms(), 4u);
    EXPECT_EQ(balance(datums.bob), std::to_string(datums.bob_got));
}

}  // namespace
