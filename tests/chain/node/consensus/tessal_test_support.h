// Shared by the TESSAL tests: a "tessal" chain made from a chain file the test writes, a stake
// registry double behind the consensus's stake hooks, and signing keys.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "sdk/core/zyr_config.h"
#include "sdk/crypto/zyr_enc_key.h"

namespace tessal_test {

// A chain file in a folder of its own, loaded as a chain of the network (the chain is the
// caller's: zyr_chain_delete).
inline zyr_chain_t *make_chain(const std::string &a_net, uint64_t a_net_id, uint64_t a_chain_id,
                               const std::string &a_tessal)
{
    zyr_chain_cs_blocks_type_register();
    (void)zyr_chain_cs_tessal_init();
    char l_tmpl[] = "/tmp/zyr_tessal_test_XXXXXX";
    std::string l_dir = mkdtemp(l_tmpl);
    std::string l_file = l_dir + "/chain.cfg";
    std::ofstream(l_file) << "[chain]\nid=" << a_chain_id << "\nname=main\nconsensus=tessal\n"
                          << "datum_types=[transaction]\ndefault_datum_types=[transaction]\n[tessal]\n"
                          << a_tessal;
    zyr_config_t *l_cfg = zyr_config_open(l_file.c_str());
    zyr_chain_t *l_chain = l_cfg ? zyr_chain_load_from_cfg(a_net.c_str(), a_net_id, l_cfg) : nullptr;
    if (!l_chain && l_cfg)
        zyr_config_close(l_cfg);
    std::error_code ec;
    std::filesystem::remove_all(l_dir, ec);
    return l_chain;
}

inline zyr_enc_key_t *key(const std::string &a_seed)
{
    return zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, a_seed.data(), a_seed.size(), 0);
}

// The stake registry as the consensus reads it: items in order, with their active flags.
class StakeDouble {
public:
    StakeDouble()
    {
        s_self() = this;
        zyr_chain_tessal_stake_ops_t ops = {};
        ops.get_validators = s_get;
        ops.key_delegated = s_delegated;
        ops.mark_validator_active = s_mark;
        ops.key_delegate = s_delegate;
        ops.get_allowed_min_value = s_min;
        zyr_chain_tessal_set_stake_ops(&ops);
    }
    ~StakeDouble()
    {
        zyr_chain_tessal_set_stake_ops(nullptr);
        s_self() = nullptr;
    }
    void add(uint64_t a_net, const zyr_chain_addr_t &a_addr, uint64_t a_weight, uint64_t a_node, bool a_active = true)
    {
        std::lock_guard g(m_lock);
        zyr_chain_tessal_stake_item_t it = {};
        it.active = a_active;
        it.weight = it.locked_value = {0, a_weight};
        it.signing_addr = a_addr;
        it.node_addr = a_node;
        m_items.push_back({a_net, it});
    }
    std::vector<zyr_chain_tessal_stake_item_t> items(uint64_t a_net)
    {
        std::lock_guard g(m_lock);
        std::vector<zyr_chain_tessal_stake_item_t> out;
        for (auto &[net, it] : m_items)
            if (net == a_net)
                out.push_back(it);
        return out;
    }
    struct delegation {
        zyr_chain_addr_t addr;
        uint256_t value;
        uint64_t node;
    };
    std::vector<delegation> delegations;
    uint256_t min_value = {0, 1000};

private:
    static StakeDouble *&s_self()
    {
        static StakeDouble *p = nullptr;
        return p;
    }
    static zyr_chain_tessal_stake_item_t *s_get(uint64_t a_net, bool a_only_active, size_t *a_count)
    {
        std::vector<zyr_chain_tessal_stake_item_t> l = s_self()->items(a_net);
        std::vector<zyr_chain_tessal_stake_item_t> out;
        for (auto &i : l)
            if (i.active || !a_only_active)
                out.push_back(i);
        *a_count = out.size();
        if (out.empty())
            return nullptr;
        auto *arr = (zyr_chain_tessal_stake_item_t *)malloc(out.size() * sizeof(out[0]));
        memcpy(arr, out.data(), out.size() * sizeof(out[0]));
        return arr;
    }
    static int s_delegated(const zyr_chain_addr_t *a_addr)
    {
        std::lock_guard g(s_self()->m_lock);
        for (auto &[net, it] : s_self()->m_items)
            if (!memcmp(&it.signing_addr.hash, &a_addr->hash, sizeof(a_addr->hash)))
                return it.active ? 1 : -1;
        return 0;
    }
    static int s_mark(const zyr_chain_addr_t *a_addr, bool a_active)
    {
        std::lock_guard g(s_self()->m_lock);
        zyr_hash_fast_t blank = {};
        bool all = !memcmp(&a_addr->hash, &blank, sizeof(blank)), found = false;
        for (auto &[net, it] : s_self()->m_items)
            if (net == a_addr->net_id && (all || !memcmp(&it.signing_addr.hash, &a_addr->hash, sizeof(blank)))) {
                it.active = a_active;
                found = true;
            }
        return found || all ? 0 : -2;
    }
    static void s_delegate(uint64_t, const zyr_chain_addr_t *a_addr, const zyr_hash_fast_t *, uint256_t a_value,
                           uint64_t a_node, const zyr_pkey_t *)
    {
        s_self()->delegations.push_back({*a_addr, a_value, a_node});
    }
    static uint256_t s_min(uint64_t) { return s_self()->min_value; }

    std::mutex m_lock;
    std::vector<std::pair<uint64_t, zyr_chain_tessal_stake_item_t>> m_items;
};

}  // namespace tessal_test
