// A blocks chain (block_poa in seed mode) on a test configuration, with blocks built by the
// block calls: shared by the blocks chain's tests and the node command "block"'s tests.
#pragma once

#include "chain/common/zyr_chain_block_cache.h"
#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "sdk/core/zyr_config.h"
#include "sdk/crypto/zyr_sign.h"

#include "tests/chain/common/chain_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace blocks_test {

using namespace chain_test;

inline zyr_hash_fast_t hash_of(const bytes_t &b)
{
    zyr_hash_fast_t h;
    zyr_hash_fast(b.data(), b.size(), &h);
    return h;
}

// A transaction datum paying a fee output of `fee` units.
inline bytes_t fee_datum(uint64_t fee)
{
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    zyr_chain_tx_out_cond_t *out = zyr_chain_datum_tx_item_out_cond_create_fee(u256(fee));
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, out), 1);
    free(out);
    zyr_chain_datum_t *d = zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, tx, zyr_chain_datum_tx_get_size(tx));
    bytes_t b = bytes_of(d, zyr_chain_datum_size(d));
    free(d);
    zyr_chain_datum_tx_delete(tx);
    return b;
}

// A block built with the block calls: prev (or genesis), datums, signatures by keys.
inline bytes_t make_block(const zyr_hash_fast_t *prev, std::vector<bytes_t> datums = {},
                   std::vector<zyr_enc_key_t *> signers = {}, int64_t ts_shift = 0)
{
    size_t size = 0;
    zyr_chain_block_t *b = zyr_chain_block_new(prev, &size);
    b->hdr.ts_created = (uint64_t)((int64_t)b->hdr.ts_created + ts_shift);
    for (const bytes_t &d : datums)
        size = zyr_chain_block_datum_add(&b, size, d.data(), d.size());
    for (zyr_enc_key_t *k : signers) {
        zyr_sign_t *s = zyr_sign_create(k, b, zyr_chain_block_get_sign_offset(b, size) + 72);
        size = zyr_chain_block_sign_add(&b, size, s);
        free(s);
    }
    bytes_t v = bytes_of(b, size);
    free(b);
    return v;
}

// A block after prev whose hash is higher than rival's: beside the block with that hash, a tie
// of the fork choice keeps the rival's side (its time moves back a second a try).
inline bytes_t block_losing_tie(const zyr_hash_fast_t &prev, const zyr_hash_fast_t &rival, std::vector<bytes_t> datums = {})
{
    bytes_t b = make_block(&prev, datums);
    for (int64_t shift = -1; memcmp(hash_of(b).raw, rival.raw, 32) < 0; shift--)
        b = make_block(&prev, datums, {}, shift);
    return b;
}

struct BlocksChainFixture : ::testing::Test {
    zyr_chain_t *chain = nullptr;
    zyr_chain_cs_blocks_t *blocks = nullptr;
    std::string cfg_path;
    void SetUp() override
    {
        zyr_chain_cs_registries_clear();
        zyr_chain_cs_add("block_poa", nullptr);
        zyr_chain_cs_blocks_set_flags(true, false);
        cfg_path = "/tmp/zyr_blocks_" + std::to_string(getpid()) + ".cfg";
        std::ofstream(cfg_path) << "[chain]\nconsensus=block_poa\n[blocks]\nfork_search_depth=2\n";
        zyr_config_t *cfg = zyr_config_open(cfg_path.c_str());
        chain = zyr_chain_create("testnet", "main", 0x99, 1);
        ASSERT_NE(chain, nullptr);
        ASSERT_EQ(zyr_chain_cs_create(chain, cfg), 0);
        ASSERT_EQ(zyr_chain_cs_blocks_init(chain, cfg), 0);
        zyr_config_close(cfg);
        blocks = zyr_chain_cs_blocks_get(chain);
        ASSERT_NE(blocks, nullptr);
    }
    void TearDown() override
    {
        zyr_chain_delete(chain);
        zyr_chain_cs_registries_clear();
        zyr_chain_cs_blocks_set_flags(false, false);
        std::remove(cfg_path.c_str());
    }
    zyr_chain_atom_verdict_t verify(const bytes_t &b)
    {
        zyr_hash_fast_t h = hash_of(b);
        return chain->cb.callback_atom_verify(chain, (void *)b.data(), b.size(), &h);
    }
    zyr_chain_atom_verdict_t add(const bytes_t &b)
    {
        zyr_hash_fast_t h = hash_of(b);
        return chain->cb.callback_atom_add(chain, (void *)b.data(), b.size(), &h, true);
    }
    // Genesis and n more blocks in a line; their hashes.
    std::vector<zyr_hash_fast_t> grow(size_t n, std::vector<std::vector<bytes_t>> datums = {})
    {
        std::vector<zyr_hash_fast_t> hashes;
        bytes_t g = make_block(nullptr);
        EXPECT_EQ(add(g), ATOM_ACCEPT);
        hashes.push_back(hash_of(g));
        for (size_t i = 0; i < n; i++) {
            bytes_t b = make_block(&hashes.back(), i < datums.size() ? datums[i] : std::vector<bytes_t>{});
            EXPECT_EQ(add(b), ATOM_ACCEPT);
            hashes.push_back(hash_of(b));
        }
        return hashes;
    }
};
} // namespace blocks_test
