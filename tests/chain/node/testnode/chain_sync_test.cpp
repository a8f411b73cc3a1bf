// Two test node processes joined by a loopback link: node a loads a chain of 40 blocks from the
// cells the test wrote, node b starts empty; once both networks are asked ONLINE, b takes a's
// chain over channel 'C' and goes ONLINE with the same atoms, byte for byte, and with the
// transactions they carry in its ledger. The blocks carry a ZORB declaration, an emission to
// alice, the transaction that takes it, and a line of signed payments from alice to bob.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_cell.h"
#include "chain/node/ledger/ledger_tx_check_test_support.h"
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

// The signed datums of the chain: what each block carries, and what the ledger must end with.
struct chain_datums {
    std::vector<std::pair<uint16_t, ledger_test::bytes>> datums;  // kind and payload, one a block
    std::vector<zyr_hash_fast_t> tx_hashes;                       // every transaction, in order
    zyr_chain_addr_t alice = {}, bob = {};
    uint64_t alice_left = 0, bob_got = 0;
};

constexpr uint64_t c_emitted = 1000000;

// Block 0 declares ZORB (owner's key), block 1 emits c_emitted to alice, block 2 takes the
// emission, blocks 3 to n - 1 each pay bob 10 * i out of the previous change, signed by alice.
chain_datums make_datums(size_t n)
{
    chain_datums out;
    zyr_enc_key_t *owner = gdb_test::sign_key("dunmoor-zorb-owner"), *alice = gdb_test::sign_key("dunmoor-alice"),
                  *bob = gdb_test::sign_key("dunmoor-bob");
    EXPECT_EQ(zyr_chain_addr_fill_from_key(&out.alice, alice, c_dunmoor), 0);
    EXPECT_EQ(zyr_chain_addr_fill_from_key(&out.bob, bob, c_dunmoor), 0);

    ledger_test::token_datum decl;
    decl.ticker = "ZORB";
    decl.total_supply = 0;  // unlimited
    decl.signers = {owner};
    out.datums.emplace_back(ZYR_CHAIN_DATUM_TOKEN, decl.build());

    ledger_test::emission_datum ems;
    ems.ticker = "ZORB";
    ems.to = out.alice;
    ems.value = c_emitted;
    ems.signers = {owner};
    const ledger_test::bytes ems_bytes = ems.build();
    out.datums.emplace_back(ZYR_CHAIN_DATUM_TOKEN_EMISSION, ems_bytes);
    zyr_hash_fast_t ems_hash;
    zyr_hash_fast(ems_bytes.data(), ems_bytes.size(), &ems_hash);

    auto push_tx = [&](node_test::tx_builder &t) {
        EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, alice), 1);
        const uint8_t *b = (const uint8_t *)t.tx;
        out.datums.emplace_back(ZYR_CHAIN_DATUM_TX, ledger_test::bytes(b, b + zyr_chain_datum_tx_get_size(t.tx)));
        out.tx_hashes.push_back(t.tx_hash());
    };
    {
        node_test::tx_builder take;
        ledger_test::add_in_ems(take, "ZORB", ems_hash);
        take.out_std(out.alice, c_emitted, "ZORB");
        push_tx(take);
    }
    out.alice_left = c_emitted;
    for (size_t i = 3; i < n; i++) {
        node_test::tx_builder pay;
        const uint64_t value = 10 * i;
        // The change of the previous payment is its second output; the emission's taker has one.
        pay.in(out.tx_hashes.back(), i == 3 ? 0 : 1);
        pay.out_std(out.bob, value, "ZORB");
        pay.out_std(out.alice, out.alice_left - value, "ZORB");
        push_tx(pay);
        out.alice_left -= value;
        out.bob_got += value;
    }
    for (zyr_enc_key_t *k : {owner, alice, bob})
        zyr_enc_key_delete(k);
    return out;
}

// One block a datum, in a line from a genesis; their bytes.
std::vector<std::vector<uint8_t>> make_blocks(const chain_datums &a_datums)
{
    std::vector<std::vector<uint8_t>> blocks;
    zyr_hash_fast_t prev = {};
    for (size_t i = 0; i < a_datums.datums.size(); i++) {
        size_t size = 0;
        zyr_chain_block_t *b = zyr_chain_block_new(i ? &prev : nullptr, &size);
        const auto &[kind, payload] = a_datums.datums[i];
        zyr_chain_datum_t *d = zyr_chain_datum_create(kind, payload.data(), payload.size());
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
        << "[chain]\nid=1\nname=main\nconsensus=none\ndatum_types=[token,emission,transaction]\n"
           "default_datum_types=[token,emission,transaction]\n[files]\nstorage_dir="
        << a_folder << "/cells\n[blocks]\nstatic_genesis_block=" << a_genesis << "\n";
}

TEST(ChainSync, AnEmptyNodeTakesTheChainOfAnotherOverChannelC)
{
    const chain_datums datums = make_datums(40);
    const std::vector<std::vector<uint8_t>> blocks = make_blocks(datums);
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

    // Both ledgers hold every transaction and end with the same balances: a's from its
    // loaded chain, b's from the atoms it took.
    const std::string net = R"("net":"Dunmoor")";
    auto balance = [&](size_t node, const zyr_chain_addr_t &addr) {
        return nodes.command(node, "{\"op\":\"balance\"," + net + ",\"ticker\":\"ZORB\",\"addr\":\"" +
                                       zyr_chain_addr_to_str_static_(&addr).s + "\"}")
            .str("balance");
    };
    for (size_t node : {a, b}) {
        SCOPED_TRACE(node == a ? "node a" : "node b");
        for (const zyr_hash_fast_t &h : datums.tx_hashes) {
            ZyrTestNodeReply r = nodes.command(node, "{\"op\":\"ledger_tx\"," + net + ",\"hash\":\"" + node_test::hex(h) + "\"}");
            EXPECT_TRUE(r.flag("found")) << node_test::hex(h);
            EXPECT_EQ(r.str("ticker"), "ZORB") << node_test::hex(h);
        }
        EXPECT_EQ(balance(node, datums.alice), std::to_string(datums.alice_left));
        EXPECT_EQ(balance(node, datums.bob), std::to_string(datums.bob_got));
        // The chain's blocks object answers spent outputs from the network's ledger: each
        // change but the last is spent, the last one and bob's payments are not.
        auto used = [&](const zyr_hash_fast_t &h, int idx) {
            ZyrTestNodeReply r = nodes.command(node, "{\"op\":\"out_used\"," + net + ",\"chain\":\"main\",\"hash\":\"" +
                                                         node_test::hex(h) + "\",\"idx\":" + std::to_string(idx) + "}");
            EXPECT_TRUE(r.flag("ledger"));
            return r.flag("used");
        };
        EXPECT_TRUE(used(datums.tx_hashes[0], 0));
        EXPECT_TRUE(used(datums.tx_hashes[datums.tx_hashes.size() - 2], 1));
        EXPECT_FALSE(used(datums.tx_hashes.back(), 1));
        EXPECT_FALSE(used(datums.tx_hashes[1], 0));
    }

    // b kept what it took: loaded again from its own cells, its chain and ledger are the same.
    ASSERT_TRUE(nodes.command(b, R"({"op":"net_load","net":"Dunmoor"})").ok());
    EXPECT_EQ(nodes.command(b, chain_info).num("atoms"), 40);
    EXPECT_EQ(balance(b, datums.bob), std::to_string(datums.bob_got));
    EXPECT_EQ(balance(b, datums.alice), std::to_string(datums.alice_left));

    EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
    EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
}

}  // namespace
