// A FEE decree and its anchor in the blocks of a chain change the network's fee on every node:
// node a loads the chain from its cell, node b starts with none and takes the blocks over
// channel 'C' as a seed node, and keeps chain and decree when it is killed and started again.
// Both know the chain's authority certificate, made from one seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/chain/node/net/decree_test_support.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

using namespace seeded_chain;

constexpr char c_auth_name[] = "dunmoor.root.0", c_auth_seed[] = "dunmoor-root-seed";

TEST(DecreeNodes, AFeeDecreeInABlockChangesTheFeeOnEveryNode)
{
    zyr_cert_t *owner = zyr_cert_generate_mem_with_seed(c_auth_name, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, c_auth_seed,
                                                        sizeof(c_auth_seed) - 1);
    ASSERT_NE(owner, nullptr);
    chain_datums datums;
    {
        seeder s;
        node_test::tx_builder take;
        ledger_test::add_in_ems(take, "ZORB", s.emission_hash);
        take.out_std(s.out.alice, c_emitted, "ZORB");
        s.push_tx(take);
        datums = s.out;
    }
    // The fee of 1500 to bob's wallet, signed by the authority, and the anchor that enacts it.
    for (auto &d : decree_test::fee_decree_datums(1500, datums.bob, owner, 1, c_dunmoor))
        datums.datums.push_back(std::move(d));
    zyr_cert_delete(owner);
    const std::vector<std::vector<uint8_t>> blocks = make_blocks(datums);

    ZyrTestNodes nodes;
    const size_t a = nodes.add("a"), b = nodes.add("b");
    seed_pair(nodes, a, b, blocks);
    ASSERT_FALSE(HasFatalFailure());
    for (size_t i : {a, b}) {
        std::ofstream(nodes.folder(i) + "/network/Dunmoor/main.cfg")
            << "[chain]\nid=1\nname=main\nconsensus=none\n"
               "datum_types=[token,emission,transaction,decree,anchor]\n"
               "default_datum_types=[token,emission,transaction,decree,anchor]\n[files]\nstorage_dir="
            << nodes.folder(i) << "/cells\n[blocks]\n"
            << (i == a ? "static_genesis_block=" + genesis_text(blocks[0]) + "\n" : std::string())
            << "[tessal]\nauth_certs_prefix=dunmoor.root\nauth_certs_count=1\n";
        nodes.addCert(i, c_auth_name, c_auth_seed);
    }
    // b names no genesis: it takes a's as a seed node takes a first block.
    nodes.addGeneral(b, "seed_mode=true");
    nodes.peer(a, b);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    const std::string fee = R"({"op":"net_fee","net":"Dunmoor"})";
    const std::string bob = zyr_chain_addr_to_str_static_(&datums.bob).s;
    // a's chain, loaded from its cell, already holds the decree in force; b has no fee yet.
    ZyrTestNodeReply ra = nodes.command(a, fee);
    EXPECT_TRUE(ra.flag("set")) << ra.text() << nodes.allLogTails(20);
    EXPECT_EQ(ra.str("fee"), "1500");
    EXPECT_EQ(ra.str("addr"), bob);
    EXPECT_FALSE(nodes.command(b, fee).flag("set"));

    for (size_t i : {a, b})
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    const std::string chain_info = R"({"op":"chain_info","net":"Dunmoor","chain":"main"})";
    ASSERT_TRUE(nodes.waitFor(b, chain_info, [&](const ZyrTestNodeReply &r) { return r.num("atoms") == (int64_t)blocks.size(); },
                              15000))
        << nodes.allLogTails(30);
    // The blocks b took carry the decree into its network.
    ASSERT_TRUE(nodes.waitFor(b, fee, [](const ZyrTestNodeReply &r) { return r.flag("set"); }, 5000))
        << nodes.allLogTails(30);
    ZyrTestNodeReply rb = nodes.command(b, fee);
    EXPECT_EQ(rb.str("fee"), "1500");
    EXPECT_EQ(rb.str("addr"), bob);

    // b killed and started again over its folder, no longer in seed mode: the chain it stored
    // loads from its own cell, whole, and the decree is in force again before any peer speaks.
    const std::string cell = nodes.folder(b) + "/cells/0.vchaincell";
    const auto cell_size = std::filesystem::file_size(cell);
    ASSERT_TRUE(nodes.kill(b));
    {
        std::ifstream in(nodes.folder(b) + "/node.cfg");
        std::string cfg((std::istreambuf_iterator<char>(in)), {});
        cfg.replace(cfg.find("seed_mode=true"), 14, "seed_mode=false");
        std::ofstream(nodes.folder(b) + "/node.cfg", std::ios::trunc) << cfg;
    }
    ASSERT_TRUE(nodes.start(b)) << nodes.error();
    EXPECT_EQ(nodes.command(b, chain_info).num("atoms"), (int64_t)blocks.size()) << nodes.logTail(b, 30);
    rb = nodes.command(b, fee);
    EXPECT_TRUE(rb.flag("set")) << rb.text();
    EXPECT_EQ(rb.str("fee"), "1500");
    EXPECT_EQ(std::filesystem::file_size(cell), cell_size);

    EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
    EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
}

}  // namespace
