/*
 * The block rewards report; see zyr_chain_net_srv_stake_pos_delegate.h.
 */
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_block_cache.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"

#include <json-c/json.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace {

std::string s_hex(const zyr_hash_fast_t &h)
{
    char l_text[67] = {};
    zyr_chain_hash_fast_to_hex_str(&h, l_text);
    return l_text;
}

uint256_t s_add(uint256_t a, uint256_t b)  // wraps
{
    uint256_t r;
    r.lo = a.lo + b.lo;
    r.hi = a.hi + b.hi + (r.lo < a.lo ? 1 : 0);
    return r;
}

// {value key: integer text, coins key: coin text}
json_object *s_value_pair(const char *a_value_key, const char *a_coins_key, uint256_t a_value)
{
    const char *l_coins = nullptr;
    const char *l_int = zyr_uint256_to_char(a_value, &l_coins);
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, a_value_key, json_object_new_string(l_int ? l_int : "0"));
    json_object_object_add(l_obj, a_coins_key, json_object_new_string(l_coins ? l_coins : "0.0"));
    return l_obj;
}

json_object *s_single(const char *a_key, const std::string &a_text)
{
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, a_key, json_object_new_string(a_text.c_str()));
    return l_obj;
}

// One of the transaction's signers is the key delegated for the node.
bool s_signed_by_node(uint64_t a_net_id, const zyr_chain_datum_tx_t *a_tx, const zyr_stream_node_addr_t &a_node,
                      const zyr_hash_fast_t &a_tx_hash)
{
    int l_count = 0;
    zyr_list_t *l_signs = zyr_chain_datum_tx_items_get(a_tx, ZYR_CHAIN_TX_ITEM_TYPE_SIG, &l_count);
    if (!l_signs) {
        log_it(ZYR_LOG_WARNING, "Can't get signs from tx %s", s_hex(a_tx_hash).c_str());
        return false;
    }
    bool l_match = false;
    for (zyr_list_t *it = l_signs; it && !l_match; it = it->next) {
        zyr_sign_t *l_sign = zyr_chain_datum_tx_item_sign_get_sig((const zyr_chain_tx_sign_t *)it->data);
        zyr_hash_fast_t l_hash = {};
        if (!l_sign || !zyr_sign_get_pkey_hash(l_sign, &l_hash))
            continue;
        zyr_chain_net_srv_stake_item_t *l_item = zyr_chain_net_srv_stake_check_pkey_hash(a_net_id, &l_hash);
        l_match = l_item && l_item->node_addr.uint64 == a_node.uint64;
    }
    zyr_list_free(l_signs);
    return l_match;
}

struct iter_guard {
    zyr_chain_t *chain;
    zyr_chain_datum_iter_t *iter;
    ~iter_guard()
    {
        if (iter && chain->cb.callback_datum_iter_delete)
            chain->cb.callback_datum_iter_delete(iter);
    }
};

} // namespace

json_object *zyr_chain_net_srv_stake_reward_all(json_object *reply, const zyr_stream_node_addr_t *node,
                                                zyr_chain_t *chain, zyr_chain_net_t *net, uint64_t date_from,
                                                uint64_t date_to, size_t limit, size_t offset, bool brief, bool head,
                                                int version)
{
    if (!chain || !net) {
        zyr_log_sanity();
        return nullptr;
    }
    const bool v1 = version == 1;
    json_object *l_array = json_object_new_array();
    if (!l_array) {
        zyr_log_alloc_error();
        zyr_json_rpc_error_add(reply, -44, "Memory allocation error");
        return nullptr;
    }
    if (!chain->cb.callback_datum_iter_create || !chain->cb.callback_datum_iter_get_first ||
        !chain->cb.callback_datum_iter_get_last || !chain->cb.callback_datum_iter_get_next ||
        !chain->cb.callback_datum_iter_get_prev) {
        log_it(ZYR_LOG_WARNING, "Not defined callback_datum_iter_create for chain \"%s\"", chain->name);
        zyr_json_rpc_error_add(reply, -1, "Not defined callback_datum_iter_create for chain \"%s\"", chain->name);
        json_object_put(l_array);
        return nullptr;
    }
    size_t l_total_txs = chain->cb.callback_count_tx ? (size_t)chain->cb.callback_count_tx(chain) : 0;
    size_t l_start = offset, l_end = l_total_txs;
    zyr_chain_set_offset_limit_json(l_array, &l_start, &l_end, limit, offset, l_total_txs, false);
    if (node)
        json_object_array_add(l_array, s_single(v1 ? "validator addr" : "validator_addr",
                                                zyr_stream_node_addr_to_str_static_(*node).s));
    const bool l_has_stake = zyr_chain_net_srv_stake_net_exists(chain->net_id);
    zyr_chain_cs_blocks_t *l_blocks = zyr_chain_cs_blocks_get(chain);

    iter_guard l_it{chain, chain->cb.callback_datum_iter_create(chain)};
    if (!l_it.iter) {
        zyr_json_rpc_error_add(reply, -44, "Memory allocation error");
        json_object_put(l_array);
        return nullptr;
    }
    uint256_t l_total = uint256_0;
    size_t i = 0;
    for (zyr_chain_datum_t *l_datum = head ? chain->cb.callback_datum_iter_get_first(l_it.iter)
                                           : chain->cb.callback_datum_iter_get_last(l_it.iter);
         l_datum; l_datum = head ? chain->cb.callback_datum_iter_get_next(l_it.iter)
                                 : chain->cb.callback_datum_iter_get_prev(l_it.iter)) {
        zyr_hash_fast_t l_hash = {};
        if (l_datum->header.data_size)
            zyr_hash_fast(l_datum->data, l_datum->header.data_size, &l_hash);
        if (limit && i >= l_end)
            break;
        if (l_datum->header.type_id != ZYR_CHAIN_DATUM_TX)
            continue;
        const auto *l_tx = (const zyr_chain_datum_tx_t *)l_datum->data;
        const char *l_ticker = l_it.iter->token_ticker;
        if (!l_ticker && net->ledger)
            l_ticker = zyr_ledger_tx_get_token_ticker_by_hash(net->ledger, &l_hash);
        if (!l_ticker || (date_from && l_tx->header.ts_created < date_from) ||
            (date_to && l_tx->header.ts_created >= date_to))
            continue;
        if (i >= l_end)
            break;
        int l_rewards_count = 0;
        zyr_list_t *l_rewards = zyr_chain_datum_tx_items_get(l_tx, ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD, &l_rewards_count);
        if (!l_rewards)
            continue;
        if (i < l_start) {
            i++;
            zyr_list_free(l_rewards);
            continue;
        }
        if (node && (!l_has_stake || !s_signed_by_node(chain->net_id, l_tx, *node, l_hash))) {
            zyr_list_free(l_rewards);
            continue;
        }
        json_object_array_add(l_array, s_single("tx_hash", s_hex(l_hash)));
        uint256_t l_tx_out = uint256_0;
        for (uint8_t l_type : {ZYR_CHAIN_TX_ITEM_TYPE_OUT, ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT, ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD}) {
            int l_outs_count = 0;
            zyr_list_t *l_outs = zyr_chain_datum_tx_items_get(l_tx, l_type, &l_outs_count);
            for (zyr_list_t *it = l_outs; it; it = it->next) {
                uint256_t l_value;
                memcpy(&l_value, (const uint8_t *)it->data + (l_type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD ? 12 : 1),
                       sizeof(l_value));
                l_tx_out = s_add(l_tx_out, l_value);
            }
            zyr_list_free(l_outs);
        }
        if (!brief) {
            uint256_t l_calculated = uint256_0;
            for (zyr_list_t *it = l_rewards; it; it = it->next) {
                const auto *l_in = (const zyr_chain_tx_in_reward_t *)it->data;
                zyr_chain_block_cache_t *l_block =
                    l_blocks ? zyr_chain_block_cache_get_by_hash(l_blocks, &l_in->block_hash) : nullptr;
                zyr_sign_t *l_sign = l_block ? zyr_chain_block_sign_get(l_block->block, l_block->block_size, 0) : nullptr;
                zyr_hash_fast_t l_signer = {};
                if (!l_sign || !zyr_sign_get_pkey_hash(l_sign, &l_signer)) {
                    log_it(ZYR_LOG_WARNING, "Block %s is not in the block cache or has no signature",
                           s_hex(l_in->block_hash).c_str());
                    continue;
                }
                json_object_array_add(l_array, s_single(v1 ? "block hash" : "block_hash", s_hex(l_in->block_hash)));
                zyr_pkey_t *l_pkey = zyr_pkey_get_from_sign(l_sign);
                uint256_t l_reward = chain->cb.callback_calc_reward && l_pkey
                                         ? chain->cb.callback_calc_reward(chain, &l_in->block_hash, l_pkey)
                                         : uint256_0;
                free(l_pkey);
                json_object *l_reward_obj = s_single("pkey_hash", s_hex(l_signer));
                const char *l_coins = nullptr;
                const char *l_int = zyr_uint256_to_char(l_reward, &l_coins);
                json_object_object_add(l_reward_obj, v1 ? "reward value" : "reward_value",
                                       json_object_new_string(l_int ? l_int : "0"));
                json_object_object_add(l_reward_obj, v1 ? "reward coins" : "reward_coins",
                                       json_object_new_string(l_coins ? l_coins : "0.0"));
                json_object *l_one = json_object_new_array();
                json_object_array_add(l_one, l_reward_obj);
                json_object_array_add(l_array, l_one);
                l_calculated = s_add(l_calculated, l_reward);
            }
            json_object_array_add(l_array, s_value_pair(v1 ? "Rewards value (calculated)" : "reward_value_calculated",
                                                        v1 ? "Rewards coins (calculated)" : "reward_coins_calculated",
                                                        l_calculated));
        }
        zyr_list_free(l_rewards);
        json_object_array_add(l_array, s_value_pair(v1 ? "Rewards value (tx_out)" : "reward_value_tx_out",
                                                    v1 ? "Rewards coins (tx_out)" : "reward_coins_tx_out", l_tx_out));
        l_total = s_add(l_total, l_tx_out);
        i++;
    }
    json_object_array_add(l_array, s_value_pair(v1 ? "Rewards value (total)" : "reward_value_total",
                                                v1 ? "Rewards coins (total)" : "reward_coins_total", l_total));
    return l_array;
}
