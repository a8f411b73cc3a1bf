// Shared by the TESSAL tests: a "tessal" chain made from a chain file the test writes,
// delegations in the real stake registry, and signing keys.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/core/zyr_config.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "tests/chain/node/consensus/tessal_session_thread.h"
#include "tests/support/zyr_test_time.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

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

// Delegations in the network's stake registry, each with a stake transaction hash of its own.
class Stake {
public:
    void add(uint64_t a_net, const zyr_chain_addr_t &a_addr, uint64_t a_weight, uint64_t a_node, bool a_active = true,
             const zyr_pkey_t *a_pkey = nullptr)
    {
        zyr_chain_net_t *net = zyr_chain_net_by_id(a_net);
        ASSERT_NE(net, nullptr);
        zyr_hash_fast_t tx;
        memset(&tx, 0, sizeof(tx));
        uint64_t n = ++m_count;
        memcpy(tx.raw, &n, sizeof(n));
        tx.raw[31] = 0x5A;
        zyr_stream_node_addr_t node;
        node.uint64 = a_node;
        zyr_chain_net_srv_stake_key_delegate(net, &a_addr, &tx, {0, a_weight}, &node, a_pkey);
        if (!a_active) {
            ASSERT_EQ(zyr_chain_net_srv_stake_mark_validator_active(&a_addr, false), 0);
        }
    }
    // Flat copies in the registry's order.
    std::vector<zyr_chain_net_srv_stake_item_t> items(uint64_t a_net)
    {
        std::vector<zyr_chain_net_srv_stake_item_t> out;
        zyr_list_t *l = zyr_chain_net_srv_stake_get_validators(a_net, false, nullptr);
        for (zyr_list_t *it = l; it; it = it->next)
            out.push_back(*(const zyr_chain_net_srv_stake_item_t *)it->data);
        zyr_list_free_full(l, nullptr);
        return out;
    }

private:
    uint64_t m_count = 0;
};

// The session's thread, waited for as long as a quiet machine's 10 s scaled.
inline bool on_session_thread(zyr_chain_tessal_session_t *a_s, std::function<void()> a_step)
{
    return on_session_thread(a_s, std::move(a_step), zyr_test::scaled(std::chrono::seconds(10)));
}

}  // namespace tessal_test
