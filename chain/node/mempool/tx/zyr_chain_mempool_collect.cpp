/*
 * Block fee and reward collection: a validator turns the fee outputs of blocks it signed, or
 * the rewards it earned as a signer, into one transaction paying the network fee, the
 * validator fee, the sovereign tax of its stake and the rest to a given address.
 */
#include "chain/node/mempool/tx/zyr_chain_mempool_tx.h"

#include <string.h>

#include <string>

#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_block_cache.h"
#include "chain/node/mempool/tx/zyr_chain_mempool_tx_internal.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/base/zyr_chain_node_internal.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_pkey.h"

// Both public collectors run through one routine, s_collect, with a flag that picks the per-block
// helper, the log texts and the rule for an exact match between fees and income. The helper is
// called once for each block hash and appends inputs to a shared transaction while s_collect sums
// the values. Blocks that give nothing are skipped, and the run stops if no input was added at
// all. Fees are then taken from the sum, the stake tax from what is left, and the remainder goes
// to the target address. Signing comes after the last output and storing comes last.
#define LOG_TAG "zyr_chain_mempool"

using namespace zyr_node_tx;

namespace {

// Texts of the two collectors, fee first.
struct collect_texts {
    // Level of the log line written when the transaction cannot be created; kept as an int and
    // cast back to the log level type at that call.
    int create_level;
    const char *net_fee, *validator_fee, *too_much;
};
const collect_texts c_fee_texts = {ZYR_LOG_WARNING, "Can't create net_fee out item in transaction fee",
                                   "Can't create valid_fee item in transaction fee",
                                   "The transaction fee is greater than the sum of the block fees"};
const collect_texts c_reward_texts = {ZYR_LOG_ERROR, "Can't create network fee out item for reward collect TX",
                                      "Can't create validator fee out item for reward collect TX",
                                      "The transaction fee is greater than the sum of the block sign rewards"};

std::string s_hex(const zyr_hash_fast_t &a_hash) { return zyr_node::hash_hex(a_hash); }

// Frees the serialized key on every return of s_collect. It has no copy protection, so it must not
// be copied: two guards would free the same pointer.
struct pkey_guard {
    zyr_pkey_t *pkey;
    ~pkey_guard() { free(pkey); }
};

// Appends the inputs of one block; the value they bring, or false when the block is skipped.
bool s_fee_block(zyr_chain_cs_blocks_t *a_blocks, const zyr_hash_fast_t &a_hash, const zyr_pkey_t *a_pkey,
                 zyr_chain_datum_tx_t **a_tx, uint256_t *a_value)
{
    // The cache entry supplies the block body and its size for the signature check, and the
    // outputs for the listing below, so a block absent from the cache is skipped.
    zyr_chain_block_cache_t *l_entry = zyr_chain_block_cache_get_by_hash(a_blocks, &a_hash);
    if (!l_entry) {
        log_it(ZYR_LOG_ERROR, "Can't find cache for block hash %s", s_hex(a_hash).c_str());
        return false;
    }
    // Only the signature at index 0 counts here: a key that signed the block at a later position
    // gets no fees from it.
    zyr_sign_t *l_sign = zyr_chain_block_sign_get(l_entry->block, l_entry->block_size, 0);
    if (!l_sign || !zyr_chain_block_sign_is_made_by(l_sign, a_pkey)) {
        log_it(ZYR_LOG_WARNING, "Block %s signature does not match certificate key", l_entry->block_hash_str);
        return false;
    }
    // l_total receives the sum found while listing, but the caller gets the figure returned when
    // the inputs are added, so the outputs built later rest on what went into the transaction.
    uint256_t l_total = uint256_0;
    list_guard l_outs{zyr_chain_block_get_list_tx_cond_outs_with_val(a_blocks->ledger, l_entry, &l_total)};
    if (!l_outs.list)
        return false;
    *a_value = zyr_chain_datum_tx_add_in_cond_item_list(a_tx, l_outs.list);
    return true;
}

// Appends one reward input and reports its amount. The input item carries only the block hash, so
// the amount comes from the chain's callback and has to be handed back separately. False means the
// block is skipped, not that the whole collection fails.
bool s_reward_block(zyr_chain_cs_blocks_t *a_blocks, const zyr_hash_fast_t &a_hash, const zyr_pkey_t *a_pkey,
                    const zyr_hash_fast_t &a_pkey_hash, zyr_chain_datum_tx_t **a_tx, uint256_t *a_value)
{
    zyr_chain_t *l_chain = a_blocks->chain;
    uint256_t l_reward =
        l_chain->cb.callback_calc_reward ? l_chain->cb.callback_calc_reward(l_chain, &a_hash, a_pkey) : uint256_0;
    // A zero reward covers two cases: the chain has no reward callback, or the callback found
    // nothing for this key. Both are logged as a signature mismatch.
    if (is_zero(l_reward)) {
        log_it(ZYR_LOG_WARNING, "Block %s signatures does not match certificate key", s_hex(a_hash).c_str());
        return false;
    }
    const zyr_chain_block_ledger_t *l_ledger = a_blocks->ledger;
    // The lookup uses block hash and signer key hash together, so one signer's collection does not
    // stand for another's. Without a ledger or this callback the check is skipped.
    if (l_ledger && l_ledger->reward_is_used && l_ledger->reward_is_used(l_ledger->ledger, &a_hash, &a_pkey_hash)) {
        log_it(ZYR_LOG_WARNING, "Block %s reward is already collected by signer %s", s_hex(a_hash).c_str(),
               s_hex(a_pkey_hash).c_str());
        return false;
    }
    if (zyr_chain_datum_tx_add_in_reward_item(a_tx, &a_hash) != 1) {
        log_it(ZYR_LOG_ERROR, "Can't create in_reward item for reward collect TX");
        return false;
    }
    *a_value = l_reward;
    return true;
}

// Returns the stored hash text, or null on any failure; the guards release the key and the
// transaction on each path. The block list is only read and stays with the caller.
char *s_collect(zyr_chain_cs_blocks_t *a_blocks, zyr_enc_key_t *a_key, const zyr_chain_addr_t *a_addr_to,
                zyr_list_t *a_block_hashes, uint256_t a_fee, const char *a_hash_out_type, bool a_rewards)
{
    const collect_texts &l_texts = a_rewards ? c_reward_texts : c_fee_texts;
    if (!a_blocks || !a_key || !a_addr_to || !a_block_hashes) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_chain_t *l_chain = a_blocks->chain;
    const zyr_chain_net_view_t *l_net = l_chain ? zyr_chain_net_view_by_id(l_chain->net_id) : nullptr;
    if (!l_net)
        return nullptr;
    pkey_guard l_pkey{zyr_pkey_from_enc_key(a_key)};
    if (!l_pkey.pkey) {
        log_it(ZYR_LOG_ERROR, "Can't serialize public key of sign certificate");
        return nullptr;
    }
    // The item functions take the address of the guard's own pointer, so whatever pointer they
    // leave there is the one that gets deleted at the end.
    tx_guard l_tx{zyr_chain_datum_tx_create()};
    if (!l_tx.tx) {
        log_it((zyr_log_level)l_texts.create_level, "Can't create datum tx");
        return nullptr;
    }
    zyr_hash_fast_t l_pkey_hash;
    zyr_pkey_get_hash(l_pkey.pkey, &l_pkey_hash);
    // Sum of the blocks that were accepted; every output below is paid from it.
    uint256_t l_total = uint256_0;
    for (zyr_list_t *l_it = a_block_hashes; l_it; l_it = l_it->next) {
        if (!l_it->data)
            continue;
        const zyr_hash_fast_t l_hash = *(const zyr_hash_fast_t *)l_it->data;
        uint256_t l_value = uint256_0;
        bool l_ok = a_rewards ? s_reward_block(a_blocks, l_hash, l_pkey.pkey, l_pkey_hash, &l_tx.tx, &l_value)
                              : s_fee_block(a_blocks, l_hash, l_pkey.pkey, &l_tx.tx, &l_value);
        // An overflowing sum ends the whole run, unlike a rejected block, because a wrapped total
        // would make all later amounts wrong.
        if (l_ok && !add(l_total, l_value, &l_total)) {
            log_it(ZYR_LOG_ERROR, "Integer overflow in collected value calculation");
            return nullptr;
        }
    }
    // A transaction still as small as its bare header holds no input, so there is nothing to pay
    // from.
    if (zyr_chain_datum_tx_get_size(l_tx.tx) == ZYR_CHAIN_DATUM_TX_HEADER_SIZE)
        return nullptr;  // no block gave anything
    const char *l_native = l_net->native_ticker ? l_net->native_ticker : "";
    net_fee l_net_fee(l_chain->net_id);
    if (l_net_fee.used &&
        zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, &l_net_fee.addr, l_net_fee.value, l_native, 0) != 1) {
        log_it(ZYR_LOG_WARNING, "%s", l_texts.net_fee);
        return nullptr;
    }
    if (!is_zero(a_fee) && zyr_chain_datum_tx_add_fee_item(&l_tx.tx, a_fee) != 1) {
        log_it(ZYR_LOG_WARNING, "%s", l_texts.validator_fee);
        return nullptr;
    }
    uint256_t l_paid = a_fee;
    // If adding the two fees overflows, the result is forced to -1, which both modes below reject.
    int l_cmp = (!l_net_fee.used || add(l_paid, l_net_fee.value, &l_paid)) ? compare(l_total, l_paid) : -1;
    // Rewards may be used up exactly by the fees, while block fees must leave something over. With
    // 5 collected and 5 to pay, the reward collector goes on and the fee collector stops.
    if (a_rewards ? l_cmp < 0 : l_cmp <= 0) {
        log_it(ZYR_LOG_WARNING, "%s", l_texts.too_much);
        return nullptr;
    }
    // The check above guarantees l_total is not below l_paid, so this cannot go under zero.
    uint256_t l_rest = sub(l_total, l_paid), l_tax = uint256_0;
    uint256_t l_rate = uint256_0;
    zyr_chain_addr_t l_sovereign = {};
    if (zyr_chain_net_srv_stake_get_sovereign(l_chain->net_id, &l_pkey_hash, &l_rate, &l_sovereign) && !is_zero(l_rate) &&
        !zyr_chain_addr_is_blank(&l_sovereign)) {
        bool l_overflow = false;
        // The tax applies to what is left after fees, not to the full sum. Collecting 10 coins
        // with 5 coins of fees leaves 5; a rate of 0.2, held as 2 * 10^17, gives a tax of 1 and
        // leaves 4 for the recipient.
        l_tax = zyr_chain_mult_256_coin(l_rest, l_rate, &l_overflow);
        if (l_overflow) {
            // The ledger refuses a tax whose product overflows; such a transaction is not built.
            log_it(ZYR_LOG_WARNING, "Sovereign tax calculation overflow");
            return nullptr;
        }
        // A tax above what is left (a rate over 1.0) would pay out more than was collected.
        if (compare(l_tax, l_rest) <= 0)
            l_rest = sub(l_rest, l_tax);
        else
            l_tax = uint256_0;
    }
    // Zero amounts produce no output, which covers rewards consumed entirely by fees as well as
    // the untaxed case.
    if ((!is_zero(l_rest) && zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, a_addr_to, l_rest, l_native, 0) != 1) ||
        (!is_zero(l_tax) && zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, &l_sovereign, l_tax, l_native, 0) != 1)) {
        log_it(ZYR_LOG_WARNING, "Can't create out item in transaction fee");
        return nullptr;
    }
    if (zyr_chain_datum_tx_add_sign_item(&l_tx.tx, a_key) != 1) {
        log_it(ZYR_LOG_WARNING, "Can't sign item in transaction fee");
        return nullptr;
    }
    return store(l_tx.tx, l_chain, a_hash_out_type);
}

} // namespace

// The result is written even when the product overflows, and it is then a reduced value, so a
// caller that can meet large inputs must look at overflow_out before using it.
uint256_t zyr_chain_mult_256_coin(uint256_t value, uint256_t coin_fraction, bool *overflow_out)
{
    uint256_t l_ret = uint256_0;
    int l_overflow = _MULT_256_COIN(value, coin_fraction, &l_ret);
    if (overflow_out)
        *overflow_out = l_overflow != 0;
    return l_ret;
}

char *zyr_chain_mempool_tx_coll_fee_create(zyr_chain_cs_blocks_t *blocks, zyr_enc_key_t *key_from,
                                           const zyr_chain_addr_t *addr_to, zyr_list_t *block_hashes, uint256_t fee,
                                           const char *hash_out_type)
{
    return s_collect(blocks, key_from, addr_to, block_hashes, fee, hash_out_type, false);
}

char *zyr_chain_mempool_tx_reward_create(zyr_chain_cs_blocks_t *blocks, zyr_enc_key_t *key_from,
                                         const zyr_chain_addr_t *addr_to, zyr_list_t *block_hashes, uint256_t fee,
                                         const char *hash_out_type)
{
    return s_collect(blocks, key_from, addr_to, block_hashes, fee, hash_out_type, true);
}
