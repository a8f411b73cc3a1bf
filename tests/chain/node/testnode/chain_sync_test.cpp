// Two test node processes joined by a loopback link: node a loads a chain of 40 blocks from the
// cells the test wrote, node b starts empty; once both networks are asked ONLINE, b takes a's
// chain over channel 'C' and goes ONLINE with the same atoms, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_cell.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

constexpr uint64_t c_dunmoor = 0xD0E1;

std::string hex(const void *a_data, size_t a_size)
{
    static const char c_hex[] = "0123456789abcdef";
    std::string t;
    for (size_t i = 0; i < a_size; i++) {
        uint8_t b = ((const uint8_t *)a_data)[i];
        t += c_hex[b >> 4];
        t += c_hex[b & 15];
    }
    return t;
}

// n blocks in a line from a genesis, each with one datum; their bytes.
std::vector<std::vector<uint8_t>> make_blocks(size_t n)
{
    std::vector<std::vector<uint8_t>> blocks;
    zyr_hash_fast_t prev = {};
    for (size_t i = 0; i < n; i++) {
        size_t size = 0;
        zyr_chain_block_t *b = zyr_chain_block_new(i ? &prev : nullptr, &size);
        std::string text = "Dunmoor block " + std::to_string(i);
        zyr_chain_datum_t *d = zyr_chain_datum_create(ZYR_CHAIN_DATUM_CUSTOM, text.data(), text.size());
        size = zyr_chain_block_datum_add(&b, size, d, zyr_chain_datum_size(d));
        free(d);
        blocks.emplace_back((uint8_t *)b, (uint8_t *)b + size);
        free(b);
        zyr_hash_fast(blocks.back().data(), size, &prev);
    }
    return blocks;
}

// The chain file of "main" with its cell folder and the chain's first block.
void write_chain_cfg(const std::string &a_folder, const std::string &a_genesis)
{
    std::ofstream(a_folder + "/network/Dunmoor/main.cfg")
        << "[chain]\nid=1\nname=main\nconsensus=none\ndatum_types=[transaction]\n"
           "default_datum_types=[transaction]\n[files]\nstorage_dir="
        << a_folder << "/cells\n[blocks]\nstatic_genesis_block=" << a_genesis << "\n";
}

TEST(ChainSync, AnEmptyNodeTakesTheChainOfAnotherOverChannelC)
{
    const std::vector<std::vector<uint8_t>> blocks = make_blocks(40);
    zyr_hash_fast_t genesis;
    zyr_hash_fast(blocks[0].data(), blocks[0].size(), &genesis);
    std::string genesis_text = "0x" + hex(&genesis, sizeof(genesis));
    for (char &c : genesis_text)
        c = (char)toupper((unsigned char)c);
    genesis_text[1] = 'x';

    ZyrTestNodes nodes;
    size_t a = nodes.add("a"), b = nodes.add("b");
    nodes.addNetwork(a, "Dunmoor", c_dunmoor, "ZORB", {"main"}, "permanent_nodes_addrs=[" + nodes.addrText(b) + "]\n");
    nodes.addNetwork(b, "Dunmoor", c_dunmoor, "ZORB", {"main"}, "permanent_nodes_addrs=[" + nodes.addrText(a) + "]\n");
    for (size_t i : {a, b}) {
        write_chain_cfg(nodes.folder(i), genesis_text);
        std::ofstream(nodes.folder(i) + "/node.cfg", std::ios::app) << "[chain]\nsync_timeout=5\n";
    }
    // Node a's cell, written here as a node writes it.
    {
        zyr_chain_t *chain = zyr_chain_create("Dunmoor", "main", c_dunmoor, 1);
        ASSERT_NE(chain, nullptr);
        chain->storage_path = strdup((nodes.folder(a) + "/cells").c_str());
        std::filesystem::create_directories(chain->storage_path);
        zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, 0);
        ASSERT_NE(cell, nullptr);
        for (const auto &blk : blocks)
            ASSERT_EQ(zyr_chain_cell_file_append(cell, blk.data(), blk.size()), 0);
        zyr_chain_delete(chain);
    }
    nodes.link(a, b);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    const std::string chain_info = R"({"op":"chain_info","net":"Dunmoor","chain":"main"})";
    ASSERT_EQ(nodes.command(a, chain_info).num("atoms"), 40);
    ASSERT_EQ(nodes.command(b, chain_info).num("atoms"), 0);

    for (size_t i : {a, b})
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    auto online = [](const ZyrTestNodeReply &r) { return r.str("state") == "ONLINE"; };
    ASSERT_TRUE(nodes.waitFor(b, R"({"op":"net_info","net":"Dunmoor"})", online, 15000));
    EXPECT_TRUE(nodes.waitFor(a, R"({"op":"net_info","net":"Dunmoor"})", online, 5000));

    // The same chain on both, byte for byte, in order.
    std::vector<std::string> expect;
    for (const auto &blk : blocks)
        expect.push_back(hex(blk.data(), blk.size()));
    EXPECT_EQ(nodes.command(b, R"({"op":"chain_atoms","net":"Dunmoor","chain":"main"})").list("atoms"), expect);
    EXPECT_EQ(nodes.command(a, R"({"op":"chain_atoms","net":"Dunmoor","chain":"main"})").list("atoms"), expect);
    EXPECT_EQ(nodes.command(b, chain_info).str("last_hash"), nodes.command(a, chain_info).str("last_hash"));

    EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
    EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
}

}  // namespace
