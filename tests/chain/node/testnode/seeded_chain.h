// Builders of a seeded Dunmoor chain for the multi-node tests: a ZORB declaration, an emission to
// alice, the transaction that takes it and signed payments from alice to bob, as datums, as
// blocks in a line from a genesis, and as the cell file a node loads.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_cell.h"
#include "chain/node/ledger/ledger_tx_check_test_support.h"

namespace seeded_chain {

constexpr uint64_t c_dunmoor = 0xD0E1;
constexpr uint64_t c_emitted = 1000000;

inline std::string hex(const void *a_data, size_t a_size)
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

// The keys and the first datums: the ZORB declaration (owner's key) and the emission of
// c_emitted to alice; push_tx() signs a transaction (by alice unless another key is given) and
// adds it.
class seeder {
public:
    seeder()
        : m_owner(gdb_test::sign_key("dunmoor-zorb-owner")), m_alice(gdb_test::sign_key("dunmoor-alice")),
          m_bob(gdb_test::sign_key("dunmoor-bob"))
    {
        EXPECT_EQ(zyr_chain_addr_fill_from_key(&out.alice, m_alice, c_dunmoor), 0);
        EXPECT_EQ(zyr_chain_addr_fill_from_key(&out.bob, m_bob, c_dunmoor), 0);
        ledger_test::token_datum decl;
        decl.ticker = "ZORB";
        decl.total_supply = 0;  // unlimited
        decl.signers = {m_owner};
        out.datums.emplace_back(ZYR_CHAIN_DATUM_TOKEN, decl.build());

        ledger_test::emission_datum ems;
        ems.ticker = "ZORB";
        ems.to = out.alice;
        ems.value = c_emitted;
        ems.signers = {m_owner};
        const ledger_test::bytes ems_bytes = ems.build();
        out.datums.emplace_back(ZYR_CHAIN_DATUM_TOKEN_EMISSION, ems_bytes);
        zyr_hash_fast(ems_bytes.data(), ems_bytes.size(), &emission_hash);
        out.alice_left = c_emitted;
    }
    ~seeder()
    {
        for (zyr_enc_key_t *k : {m_owner, m_alice, m_bob})
            zyr_enc_key_delete(k);
    }
    seeder(const seeder &) = delete;
    seeder &operator=(const seeder &) = delete;

    void push_tx(node_test::tx_builder &a_tx, zyr_enc_key_t *a_signer = nullptr)  // alice's when none
    {
        EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&a_tx.tx, a_signer ? a_signer : m_alice), 1);
        const uint8_t *b = (const uint8_t *)a_tx.tx;
        out.datums.emplace_back(ZYR_CHAIN_DATUM_TX, ledger_test::bytes(b, b + zyr_chain_datum_tx_get_size(a_tx.tx)));
        out.tx_hashes.push_back(a_tx.tx_hash());
    }

    // The keys, for transactions more than alice signs (they live as long as the seeder).
    zyr_enc_key_t *alice_key() const { return m_alice; }
    zyr_enc_key_t *bob_key() const { return m_bob; }

    chain_datums out;
    zyr_hash_fast_t emission_hash = {};

private:
    zyr_enc_key_t *m_owner, *m_alice, *m_bob;
};

// Block 0 declares ZORB, block 1 emits c_emitted to alice, block 2 takes the emission, blocks
// 3 to n - 1 each pay bob 10 * i out of the previous change.
inline chain_datums make_datums(size_t n)
{
    seeder s;
    {
        node_test::tx_builder take;
        ledger_test::add_in_ems(take, "ZORB", s.emission_hash);
        take.out_std(s.out.alice, c_emitted, "ZORB");
        s.push_tx(take);
    }
    for (size_t i = 3; i < n; i++) {
        node_test::tx_builder pay;
        const uint64_t value = 10 * i;
        // The change of the previous payment is its second output; the emission's taker has one.
        pay.in(s.out.tx_hashes.back(), i == 3 ? 0 : 1);
        pay.out_std(s.out.bob, value, "ZORB");
        pay.out_std(s.out.alice, s.out.alice_left - value, "ZORB");
        s.push_tx(pay);
        s.out.alice_left -= value;
        s.out.bob_got += value;
    }
    return s.out;
}

// The declaration, the emission and a take that splits it into `payments` equal outputs of
// alice (datums 0 to 2), then `payments` transfers, each spending one of those outputs, paying
// bob 10 * (i + 1) with the fee `fee` and the change back to alice: none waits for another.
inline chain_datums make_independent_payments(uint32_t payments, uint64_t fee)
{
    seeder s;
    const uint64_t part = c_emitted / payments;
    {
        node_test::tx_builder take;
        ledger_test::add_in_ems(take, "ZORB", s.emission_hash);
        for (uint32_t i = 0; i < payments; i++)
            take.out_std(s.out.alice, i + 1 < payments ? part : c_emitted - part * (payments - 1), "ZORB");
        s.push_tx(take);
    }
    const zyr_hash_fast_t take_hash = s.out.tx_hashes.back();
    for (uint32_t i = 0; i < payments; i++) {
        const uint64_t have = i + 1 < payments ? part : c_emitted - part * (payments - 1), value = 10 * (i + 1);
        node_test::tx_builder pay;
        pay.in(take_hash, i);
        pay.out_std(s.out.bob, value, "ZORB");
        pay.out_std(s.out.alice, have - value - fee, "ZORB");
        if (fee)
            pay.fee(fee);
        s.push_tx(pay);
        s.out.alice_left -= value + fee;
        s.out.bob_got += value;
    }
    return s.out;
}

// One block a datum, in a line from a genesis, for the first `count` datums; their bytes. With
// `times`, block i is created at times[i] (seconds).
inline std::vector<std::vector<uint8_t>> make_blocks(const chain_datums &a_datums, size_t count = SIZE_MAX,
                                                     const std::vector<uint64_t> *times = nullptr)
{
    std::vector<std::vector<uint8_t>> blocks;
    zyr_hash_fast_t prev = {};
    for (size_t i = 0; i < a_datums.datums.size() && i < count; i++) {
        size_t size = 0;
        zyr_chain_block_t *b = zyr_chain_block_new(i ? &prev : nullptr, &size);
        if (times && i < times->size())
            b->hdr.ts_created = (*times)[i];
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

// The genesis hash as a chain file names it: "0x" and upper-case hexadecimal.
inline std::string genesis_text(const std::vector<uint8_t> &a_genesis)
{
    zyr_hash_fast_t hash;
    zyr_hash_fast(a_genesis.data(), a_genesis.size(), &hash);
    std::string text = "0x" + hex(&hash, sizeof(hash));
    for (char &c : text)
        c = (char)toupper((unsigned char)c);
    text[1] = 'x';
    return text;
}

// The chain `a_chain` (id `a_id`) of Dunmoor loading its blocks from `a_folder`/cells, with the
// datum kinds of a seeded chain and the first block as its genesis.
inline void write_chain_cfg(const std::string &a_folder, const std::string &a_chain, uint64_t a_id,
                            const std::string &a_genesis)
{
    std::ofstream(a_folder + "/network/Dunmoor/" + a_chain + ".cfg")
        << "[chain]\nid=" << a_id << "\nname=" << a_chain
        << "\nconsensus=none\ndatum_types=[token,emission,transaction]\n"
           "default_datum_types=[token,emission,transaction]\n[files]\nstorage_dir="
        << a_folder << "/cells\n[blocks]\nstatic_genesis_block=" << a_genesis << "\n";
}

// The cell 0 of that chain holding the blocks, written as a node writes it (in a_folder/a_dir).
inline void write_cell(const std::string &a_folder, const std::string &a_chain, uint64_t a_id,
                       const std::vector<std::vector<uint8_t>> &a_blocks, const std::string &a_dir = "cells")
{
    zyr_chain_t *chain = zyr_chain_create("Dunmoor", a_chain.c_str(), c_dunmoor, a_id);
    ASSERT_NE(chain, nullptr);
    chain->storage_path = strdup((a_folder + "/" + a_dir).c_str());
    std::filesystem::create_directories(chain->storage_path);
    zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, 0);
    EXPECT_NE(cell, nullptr);
    for (size_t i = 0; cell && i < a_blocks.size(); i++)
        EXPECT_EQ(zyr_chain_cell_file_append(cell, a_blocks[i].data(), a_blocks[i].size()), 0);
    zyr_chain_delete(chain);
}

// Nodes a and b of a ZyrTestNodes (a template: this header does not need the helper's) with
// network "Dunmoor", each the other's permanent node, its chain "main" from the blocks'
// genesis and a synchronisation time-out of 5 s; a holds the blocks in its cell, b none.
template <class Nodes>
void seed_pair(Nodes &a_nodes, size_t a, size_t b, const std::vector<std::vector<uint8_t>> &a_blocks)
{
    const std::string genesis = genesis_text(a_blocks[0]);
    a_nodes.addNetwork(a, "Dunmoor", c_dunmoor, "ZORB", {"main"}, "permanent_nodes_addrs=[" + a_nodes.addrText(b) + "]\n");
    a_nodes.addNetwork(b, "Dunmoor", c_dunmoor, "ZORB", {"main"}, "permanent_nodes_addrs=[" + a_nodes.addrText(a) + "]\n");
    for (size_t i : {a, b}) {
        write_chain_cfg(a_nodes.folder(i), "main", 1, genesis);
        std::ofstream(a_nodes.folder(i) + "/node.cfg", std::ios::app) << "[chain]\nsync_timeout=5\n";
    }
    write_cell(a_nodes.folder(a), "main", 1, a_blocks);
}

}  // namespace seeded_chain
