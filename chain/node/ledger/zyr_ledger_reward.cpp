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

void zyr_ledger_pvt_reward_key(const zyr_hash_fast_t *block_hash, const zyr_hash_fast_t *sign_pkey_hash,
                               uint8_t *out)
{
    memcpy(out, block_hash->raw, sizeof block_hash->raw);
    memcpy(out + sizeof block_hash->raw, sign_pkey_hash->raw, sizeof sign_pkey_hash->raw);
}

std::unique_ptr<zyr_ledger_reward_item_t> zyr_ledger_pvt_reward_item(const uint8_t *reward_key,
                                                                    const zyr_hash_fast_t *spender)
{
    std::unique_ptr<zyr_ledger_reward_item_t> l_item(new (std::nothrow) zyr_ledger_reward_item_t{});
    if (l_item) {
        memcpy(l_item->reward_key, reward_key, sizeof l_item->reward_key);
        l_item->spender_tx_hash = *spender;
    }
    return l_item;
}

zyr_ledger_reward_item_t *zyr_ledger_pvt_reward_find(zyr_ledger_t *ledger, const uint8_t *reward_key)
{
    if (!ledger || !reward_key)
        return nullptr;
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::string l_key((const char *)reward_key, sizeof(zyr_ledger_reward_item_t::reward_key));
    std::shared_lock l_lock(l_priv->rewards_rwlock);
    auto l_it = l_priv->rewards.find(l_key);
    return l_it == l_priv->rewards.end() ? nullptr : l_it->second.get();
}

bool zyr_ledger_is_used_reward(zyr_ledger_t *ledger, const zyr_hash_fast_t *block_hash,
                               const zyr_hash_fast_t *sign_pkey_hash)
{
    if (!ledger || !block_hash || !sign_pkey_hash)
        return false;
    uint8_t l_key[sizeof(zyr_ledger_reward_item_t::reward_key)];
    zyr_ledger_pvt_reward_key(block_hash, sign_pkey_hash, l_key);
    return zyr_ledger_pvt_reward_find(ledger, l_key) != nullptr;
}

int zyr_ledger_pvt_reward_add(zyr_ledger_t *ledger, std::unique_ptr<zyr_ledger_reward_item_t> item)
{
    if (!ledger || !item)
        return -1;
    zyr_ledger_private_t *l_priv = ledger->priv;
    try {
        std::string l_key((const char *)item->reward_key, sizeof item->reward_key);
        std::unique_lock l_lock(l_priv->rewards_rwlock);
        return l_priv->rewards.emplace(std::move(l_key), std::move(item)).second ? 0 : -1;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -2;
    }
}

int zyr_ledger_pvt_reward_remove(zyr_ledger_t *ledger, const uint8_t *reward_key)
{
    if (!ledger || !reward_key)
        return -1;
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::unique_lock l_lock(l_priv->rewards_rwlock);
    return l_priv->rewards.erase(std::string((const char *)reward_key, sizeof(zyr_ledger_reward_item_t::reward_key))) ? 0
                                                                                                                    : -1;
}
