/*
 * Block rewards taken: one record per reward a stored transaction took through an in_reward
 * input, keyed by the 64 raw bytes of the block hash and the first signer's key hash. A
 * reward is open while no record holds its key. Records are not cached; they come back as
 * transactions are added again. rewards_rwlock guards the table.
 */
#include "chain/node/ledger/zyr_ledger_pvt.h"

#include "sdk/core/zyr_log.h"

#include <new>

#define LOG_TAG "zyr_ledger"

namespace {

std::string s_reward_key(const zyr_hash_fast_t *a_block_hash, const zyr_hash_fast_t *a_pkey_hash)
{
    std::string l_key((const char *)a_block_hash->raw, sizeof a_block_hash->raw);
    l_key.append((const char *)a_pkey_hash->raw, sizeof a_pkey_hash->raw);
    return l_key;
}

} // namespace

zyr_ledger_reward_item_t *zyr_ledger_pvt_reward_find(zyr_ledger_t *ledger, const uint8_t *reward_key)
{
    if (!ledger || !reward_key)
        return nullptr;
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::string l_key((const char *)reward_key, 64);
    std::shared_lock l_lock(l_priv->rewards_rwlock);
    auto l_it = l_priv->rewards.find(l_key);
    return l_it == l_priv->rewards.end() ? nullptr : l_it->second.get();
}

bool zyr_ledger_is_used_reward(zyr_ledger_t *ledger, const zyr_hash_fast_t *block_hash,
                               const zyr_hash_fast_t *sign_pkey_hash)
{
    if (!ledger || !block_hash || !sign_pkey_hash)
        return false;
    std::string l_key = s_reward_key(block_hash, sign_pkey_hash);
    return zyr_ledger_pvt_reward_find(ledger, (const uint8_t *)l_key.data()) != nullptr;
}

int zyr_ledger_pvt_reward_add(zyr_ledger_t *ledger, const zyr_hash_fast_t *block_hash,
                              const zyr_hash_fast_t *sign_pkey_hash, const zyr_hash_fast_t *spender)
{
    if (!ledger || !block_hash || !sign_pkey_hash || !spender)
        return -1;
    zyr_ledger_private_t *l_priv = ledger->priv;
    auto l_item = std::unique_ptr<zyr_ledger_reward_item_t>(new (std::nothrow) zyr_ledger_reward_item_t{});
    if (!l_item) {
        zyr_log_alloc_error();
        return -2;
    }
    memcpy(l_item->reward_key, block_hash->raw, 32);
    memcpy(l_item->reward_key + 32, sign_pkey_hash->raw, 32);
    l_item->spender_tx_hash = *spender;
    try {
        std::unique_lock l_lock(l_priv->rewards_rwlock);
        return l_priv->rewards.emplace(s_reward_key(block_hash, sign_pkey_hash), std::move(l_item)).second ? 0 : -1;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -2;
    }
}

int zyr_ledger_pvt_reward_remove(zyr_ledger_t *ledger, const zyr_hash_fast_t *block_hash,
                                 const zyr_hash_fast_t *sign_pkey_hash)
{
    if (!ledger || !block_hash || !sign_pkey_hash)
        return -1;
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::unique_lock l_lock(l_priv->rewards_rwlock);
    return l_priv->rewards.erase(s_reward_key(block_hash, sign_pkey_hash)) ? 0 : -1;
}
