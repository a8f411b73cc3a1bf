// A TESSAL round across three test node processes joined pairwise over channel 'E': each is a
// validator of stake 100 with its own session, chain and global database; they agree on one
// block that every chain adds with the three signatures. With one validator silent, a minimum
// of 3 adds nothing and a minimum of 2 lets the other two add it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "chain/common/zyr_chain_block.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

constexpr uint64_t c_dunmoor = 0xD0E1;
const char *const c_names[] = {"a", "b", "c"};

class TessalRoundNodes : public ::testing::Test {
protected:
    void start(int min_validators)
    {
        for (const char *n : c_names) {
            size_t i = nodes.add(n);
            nodes.addNetwork(i, "Dunmoor", c_dunmoor, "ZORB", {"main"});
            std::ofstream(nodes.folder(i) + "/network/Dunmoor/main.cfg")
                << "[chain]\nid=1\nname=main\nconsensus=tessal\ndatum_types=[transaction]\n"
                   "default_datum_types=[transaction]\n[tessal]\nmin_validators_count="
                << min_validators
                << "\nnew_round_delay=1\nround_start_sync_timeout=2\nround_attempts_max=3\n"
                   "round_attempt_timeout=2\n";
        }
        nodes.linkPairwise();
        ASSERT_TRUE(nodes.startAll()) << nodes.error();
        std::string validators = "[";
        for (size_t i = 0; i < nodes.size(); i++)
            validators += std::string(i ? "," : "") + R"({"key":"validator-)" + c_names[i] + R"(","addr":")" +
                          nodes.addrText(i) + "\"}";
        validators += "]";
        for (size_t i = 0; i < nodes.size(); i++) {
            ASSERT_TRUE(nodes.command(i, R"({"op":"net_state","net":"Dunmoor","state":"ONLINE"})").ok());
            ZyrTestNodeReply r =
                nodes.command(i, std::string(R"({"op":"tessal_start","net":"Dunmoor","chain":"main","key":"validator-)") +
                                     c_names[i] + R"(","validators":)" + validators + "}");
            ASSERT_TRUE(r.ok()) << r.text();
        }
    }
    void run_rounds(const std::vector<size_t> &who)
    {
        for (size_t i : who) {
            ZyrTestNodeReply r =
                nodes.command(i, R"({"op":"tessal_round","net":"Dunmoor","chain":"main","empty_block_every":1})");
            ASSERT_TRUE(r.ok()) << r.text();
        }
    }
    ZyrTestNodeReply chain(size_t i) { return nodes.command(i, R"({"op":"chain_info","net":"Dunmoor","chain":"main"})"); }
    bool wait_block(size_t i, int ms)
    {
        return nodes.waitFor(i, R"({"op":"chain_info","net":"Dunmoor","chain":"main"})",
                             [](const ZyrTestNodeReply &r) { return r.num("atoms") >= 1; }, ms);
    }
    // The first block's bytes as hexadecimal.
    std::string first_block(size_t i)
    {
        ZyrTestNodeReply r = nodes.command(i, R"({"op":"chain_atoms","net":"Dunmoor","chain":"main"})");
        std::vector<std::string> atoms = r.list("atoms");
        return atoms.empty() ? "" : atoms[0];
    }

    ZyrTestNodes nodes;
};

TEST_F(TessalRoundNodes, ThreeValidatorsAgreeOnOneBlock)
{
    start(3);
    run_rounds({0, 1, 2});
    for (size_t i = 0; i < nodes.size(); i++)
        ASSERT_TRUE(wait_block(i, 30000)) << "node " << c_names[i];
    const std::string block = first_block(0);
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(first_block(1), block);
    EXPECT_EQ(first_block(2), block);
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < block.size(); i += 2)
        bytes.push_back((uint8_t)std::stoi(block.substr(i, 2), nullptr, 16));
    EXPECT_EQ(zyr_chain_block_get_signs_count((const zyr_chain_block_t *)bytes.data(), bytes.size()), 3);
}

TEST_F(TessalRoundNodes, SilentValidatorAndTheMinimum)
{
    start(3);
    run_rounds({0, 1});  // c never starts its rounds
    std::this_thread::sleep_for(std::chrono::seconds(8));
    EXPECT_EQ(chain(0).num("atoms"), 0);
    EXPECT_EQ(chain(1).num("atoms"), 0);
}

TEST_F(TessalRoundNodes, TwoOfThreeWithMinimumTwo)
{
    start(2);
    run_rounds({0, 1});
    ASSERT_TRUE(wait_block(0, 40000));
    ASSERT_TRUE(wait_block(1, 40000));
    EXPECT_EQ(first_block(0), first_block(1));
}

}  // namespace
