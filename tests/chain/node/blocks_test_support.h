// A test network's chain turned into a real blocks chain (block_poa in seed mode, so blocks
// need no signer list) and blocks signed by a key, added as the chain adds atoms.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "sdk/core/zyr_config.h"
#include "sdk/crypto/zyr_sign.h"

namespace node_test {

// A block after a_prev (none: the first) holding the datums, signed by the key when given.
inline std::vector<uint8_t> signed_block(const zyr_hash_fast_t *a_prev, const std::vector<std::vector<uint8_t>> &a_datums,
                                         zyr_enc_key_t *a_signer)
{
    size_t size = 0;
    zyr_chain_block_t *b = zyr_chain_block_new(a_prev, &size);
    for (auto &d : a_datums)
        size = zyr_chain_block_datum_add(&b, size, d.data(), d.size());
    if (a_signer) {
        zyr_sign_t *s = zyr_sign_create(a_signer, b, zyr_chain_block_get_sign_offset(b, size) + 72);
        size = zyr_chain_block_sign_add(&b, size, s);
        free(s);
    }
    std::vector<uint8_t> v((uint8_t *)b, (uint8_t *)b + size);
    free(b);
    return v;
}

// The chain as a block_poa blocks chain while the instance lives (the chain itself, deleted
// by its owner, takes its blocks with it); add() appends blocks in order.
class BlockChainScope {
public:
    explicit BlockChainScope(zyr_chain_t *a_chain) : m_chain(a_chain)
    {
        zyr_chain_cs_registries_clear();
        zyr_chain_cs_add("block_poa", nullptr);
        zyr_chain_cs_blocks_set_flags(true, false);
        m_cfg_path = "/tmp/zyr_node_blocks_" + std::to_string(getpid()) + ".cfg";
        std::ofstream(m_cfg_path) << "[chain]\nconsensus=block_poa\n";
        zyr_config_t *cfg = zyr_config_open(m_cfg_path.c_str());
        EXPECT_EQ(zyr_chain_cs_create(a_chain, cfg), 0);
        EXPECT_EQ(zyr_chain_cs_blocks_init(a_chain, cfg), 0);
        zyr_config_close(cfg);
        blocks = zyr_chain_cs_blocks_get(a_chain);
        EXPECT_NE(blocks, nullptr);
    }
    ~BlockChainScope()
    {
        zyr_chain_cs_registries_clear();
        zyr_chain_cs_blocks_set_flags(false, false);
        std::remove(m_cfg_path.c_str());
    }
    zyr_hash_fast_t add(const std::vector<std::vector<uint8_t>> &a_datums, zyr_enc_key_t *a_signer)
    {
        std::vector<uint8_t> b = signed_block(m_last_set ? &m_last : nullptr, a_datums, a_signer);
        zyr_hash_fast_t h;
        zyr_hash_fast(b.data(), b.size(), &h);
        EXPECT_EQ(m_chain->cb.callback_atom_add(m_chain, b.data(), b.size(), &h, true), ATOM_ACCEPT);
        m_last = h;
        m_last_set = true;
        return h;
    }
    zyr_chain_cs_blocks_t *blocks = nullptr;

private:
    zyr_chain_t *m_chain;
    std::string m_cfg_path;
    zyr_hash_fast_t m_last = {};
    bool m_last_set = false;
};

} // namespace node_test
