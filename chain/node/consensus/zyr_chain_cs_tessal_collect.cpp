// TESSAL fee and reward autocollection: every block whose fees this validator submitted or whose
// reward it signed for is noted in a local list of the global database; once a list holds ten
// blocks or more and their value reaches the collecting level, one collect transaction moves
// it all to the fee address and the list is emptied.
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

#include <string.h>

#include <memory>
#include <mutex>
#include <vector>

#include "chain/common/zyr_chain_block_cache.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/mempool/tx/zyr_chain_mempool_tx.h"
#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/net/global_db/zyr_global_db.h"

// Turns finished blocks into records of value owed and, when enough has gathered, into a collect
// transaction. A block is tested for fees and for a reward separately, and each nonzero value is
// written under the block's hash to its own group. The write completes in a callback, which then
// sums the whole group, so the check always sees the record that caused it. The context passed
// along borrows its chain, keys and address, so these must outlive the queued write.
#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

constexpr size_t c_collect_min_records = 10;

std::mutex s_collect_lock;  // one collection at a time reads, sums, composes and deletes

// The lo parts count only when the hi parts are equal.
bool s_lt(const uint256_t &a, const uint256_t &b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
bool s_zero(const uint256_t &v) { return !v.hi && !v.lo; }

std::string s_group(const zyr_chain_t *chain, const char *kind)
{
    return std::string("local.") + zyr_tessal_net_name(chain) + "." + kind;
}

// Owns the context copy made for this write and frees it on both paths. The list is examined only
// after a successful write, as a failed one adds no value.
void s_written(zyr_global_db_instance_t *, int rc, const char *group, const char *key, const void *, size_t, uint64_t,
               bool, void *arg)
{
    auto *ctx = (zyr_chain_tessal_block_collect_t *)arg;
    const bool fees = group && strstr(group, "fee");
    if (rc) {
        log_it(ZYR_LOG_ERROR, "Can't add block with hash %s to autocollect %s list", key ? key : "",
               fees ? "fee" : "reward");
    } else {
        log_it(ZYR_LOG_NOTICE, "The block %s was successfully added to autocollect %s list", key ? key : "",
               fees ? "fee" : "reward");
        zyr_chain_tessal_collect_check(ctx, group);
    }
    delete ctx;
}

// The caller's context may live on its stack while the write finishes later, so a heap copy
// travels with it. The copy is shallow: the pointers inside still belong to others.
void s_note(const zyr_chain_tessal_block_collect_t *ctx, const std::string &group, const char *key, uint256_t value)
{
    auto *copy = new (std::nothrow) zyr_chain_tessal_block_collect_t(*ctx);
    if (!copy) {
        zyr_log_alloc_error();
        return;
    }
    // On a nonzero return the copy is freed here; otherwise the callback frees it.
    if (zyr_global_db_set(group.c_str(), key, &value, sizeof(value), false, s_written, copy)) {
        log_it(ZYR_LOG_ERROR, "Can't add block with hash %s to autocollect %s list", key,
               group.find("fee") != std::string::npos ? "fee" : "reward");
        delete copy;
    }
}

}  // namespace

// Works in two passes: the first adds values until the level is reached, the second gathers hashes
// from all records. The lock is held throughout, so two callbacks cannot collect the same records
// twice.
void zyr_chain_tessal_collect_check(const zyr_chain_tessal_block_collect_t *ctx, const char *group)
{
    if (!ctx || !group) {
        zyr_log_sanity();
        return;
    }
    const bool fees = strstr(group, "fee") != nullptr;
    std::lock_guard l(s_collect_lock);
    size_t n = 0;
    zyr_global_db_obj_t *objs = zyr_global_db_get_all_sync(group, &n);
    // Too few records end the check whatever their value is.
    if (n < c_collect_min_records) {
        zyr_global_db_objs_delete(objs, n);
        return;
    }
    uint256_t sum = uint256_0;
    bool reached = false;
    // With a level of 100 and ten records of 15, the sum is 90 after six and 105 after seven, so
    // the loop stops there; all ten blocks still go into the transaction.
    for (size_t i = 0; i < n && !reached; i++) {
        // A value of another size cannot be copied as a number, so its record is removed and adds
        // nothing to the sum.
        if (objs[i].value_len != sizeof(uint256_t)) {
            log_it(ZYR_LOG_ERROR, "Autocollect record %s is corrupt, len %zu clear it", objs[i].key ? objs[i].key : "",
                   objs[i].value_len);
            if (objs[i].key)
                (void)zyr_global_db_del_sync(group, objs[i].key);
            continue;
        }
        uint256_t v;
        memcpy(&v, objs[i].value, sizeof(v));
        // The sum is held at the maximum on overflow, since a wrapped one could fall below the
        // level again.
        if (zyr_uint256_add_checked(sum, v, &sum))
            sum = {UINT64_MAX, UINT64_MAX};  // past the largest value: the level is reached
        reached = !s_lt(sum, ctx->collecting_level);
    }
    if (!reached) {
        zyr_global_db_objs_delete(objs, n);
        return;
    }
    std::vector<zyr_hash_fast_t> hashes;
    zyr_list_t *list = nullptr;
    hashes.reserve(n);
    // Starts again from the first record because the summing loop may have stopped early. Records
    // of the wrong size or with a key that is not a hash are left out.
    for (size_t i = 0; i < n; i++) {
        zyr_hash_fast_t h;
        if (objs[i].key && objs[i].value_len == sizeof(uint256_t) && !zyr_chain_hash_fast_from_str(objs[i].key, &h))
            hashes.push_back(h);
    }
    // The list is filled only when the vector is complete, so the addresses put in it do not move;
    // the vector must stay alive until the list is freed.
    for (zyr_hash_fast_t &h : hashes)
        list = zyr_list_append(list, &h);
    zyr_chain_cs_blocks_t *blocks = ctx->chain ? zyr_chain_cs_blocks_get(ctx->chain) : nullptr;
    // Without a block chain, a key or an address no transaction is tried and tx stays null, which
    // is reported below as a creation error.
    char *tx = blocks && ctx->sign_key && ctx->collect_addr
                   ? (fees ? zyr_chain_mempool_tx_coll_fee_create(blocks, ctx->sign_key, ctx->collect_addr, list,
                                                                  ctx->minimum_fee, "hex")
                           : zyr_chain_mempool_tx_reward_create(blocks, ctx->sign_key, ctx->collect_addr, list,
                                                                ctx->minimum_fee, "hex"))
                   : nullptr;
    if (tx)
        log_it(ZYR_LOG_NOTICE, "%s collect transaction successfully created, hash = %s", fees ? "Fee" : "Reward", tx);
    else
        log_it(ZYR_LOG_ERROR, "%s collect transaction creation error", fees ? "Fee" : "Reward");
    free(tx);
    zyr_list_free(list);
    for (size_t i = 0; i < n; i++)
        if (objs[i].key)
            (void)zyr_global_db_del_sync(group, objs[i].key);
    zyr_global_db_objs_delete(objs, n);
}

// Kind 0 looks for both fees and a reward, 1 for fees only, 2 for a reward only. One block can be
// noted in both groups.
void zyr_chain_tessal_add_block_collect(const zyr_chain_block_cache_t *entry,
                                        const zyr_chain_tessal_block_collect_t *ctx, int kind)
{
    if (!entry || !ctx || !ctx->chain || !ctx->sign_pkey || !ctx->collect_addr) {
        zyr_log_sanity();
        return;
    }
    zyr_chain_cs_blocks_t *blocks = zyr_chain_cs_blocks_get(ctx->chain);
    const auto *block = (const zyr_chain_block_t *)zyr_chain_get_atom_by_hash(ctx->chain, &entry->block_hash, nullptr);
    const size_t size = entry->block_size;
    if (!block)
        return;
    if (kind == 0 || kind == 1) {
        // Fees belong to the key that made the first signature, while for the reward below a
        // matching signature anywhere in the block is enough.
        const zyr_sign_t *first = zyr_chain_block_sign_get(block, size, 0);
        if (first && zyr_chain_block_sign_is_made_by(first, ctx->sign_pkey) && blocks) {
            uint256_t value = uint256_0;
            // Only the total is wanted; the list of outputs is freed unused.
            zyr_list_t *outs = zyr_chain_block_get_list_tx_cond_outs_with_val(blocks->ledger, entry, &value);
            if (!s_zero(value))
                s_note(ctx, s_group(ctx->chain, "fees"), entry->block_hash_str, value);
            zyr_list_free_full(outs, nullptr);
        }
    }
    if ((kind == 0 || kind == 2) && zyr_chain_block_sign_match_pkey(block, size, ctx->sign_pkey)) {
        zyr_chain_net_t *net = zyr_chain_net_by_id(ctx->chain->net_id);
        zyr_hash_fast_t key_hash = ctx->collect_addr->hash;
        // A reward already taken for this block by the collecting address is not noted again.
        if (net && !zyr_ledger_is_used_reward(net->ledger, &entry->block_hash, &key_hash) &&
            ctx->chain->cb.callback_calc_reward) {
            uint256_t value = ctx->chain->cb.callback_calc_reward(ctx->chain, &entry->block_hash, ctx->sign_pkey);
            if (!s_zero(value))
                s_note(ctx, s_group(ctx->chain, "rewards"), entry->block_hash_str, value);
        }
    }
}

// Returns false and leaves out untouched when no fee address is set, which means nothing is to be
// collected. The pointers it fills in are borrowed from the session's configuration.
bool zyr_chain_tessal_collect_context(zyr_chain_tessal_session_t *s, uint64_t cell_id,
                                      zyr_chain_tessal_block_collect_t *out)
{
    const zyr_chain_tessal_config_t &c = s->tessal->config;
    if (!c.fee_addr || zyr_chain_addr_is_blank(c.fee_addr))
        return false;
    out->collecting_level = c.collecting_level;
    out->minimum_fee = c.minimum_fee;
    out->chain = s->chain;
    out->sign_key = c.sign_key;
    out->sign_pkey = c.sign_pkey;
    out->collect_addr = c.fee_addr;
    out->cell_id = cell_id;
    return true;
}

int zyr_chain_tessal_autocollect_erase(zyr_chain_t *chain)
{
    if (!chain)
        return -1;
    // Both tables are erased even if the first attempt fails; the first nonzero code is the one
    // returned.
    int rc = zyr_global_db_erase_table_sync(s_group(chain, "fees").c_str());
    int rc2 = zyr_global_db_erase_table_sync(s_group(chain, "rewards").c_str());
    return rc ? rc : rc2;
}

namespace {

// A renew's key and address, kept for the writes it queued (they borrow them).
struct renew_keys {
    uint64_t net_id;
    // Borrowed from the caller, unlike the public key below, which is freed with the entry.
    zyr_enc_key_t *key;
    std::unique_ptr<zyr_pkey_t, decltype(&free)> pkey{nullptr, free};
    zyr_chain_addr_t addr;
};
std::mutex s_renew_lock;
// Held through pointers so that an entry stays at its address when the vector grows. Entries are
// not removed, so contexts of queued writes can keep pointing at them.
std::vector<std::unique_ptr<renew_keys>> s_renews;

// Reuses the entry for the same network, key and address, so repeated renews do not add new ones.
renew_keys *s_renew_keys(uint64_t net_id, zyr_enc_key_t *key, const zyr_chain_addr_t *addr)
{
    std::lock_guard g(s_renew_lock);
    for (auto &r : s_renews)
        if (r->net_id == net_id && r->key == key && !memcmp(&r->addr, addr, sizeof *addr))
            return r.get();
    auto r = std::make_unique<renew_keys>();
    r->net_id = net_id;
    r->key = key;
    r->pkey.reset(zyr_pkey_from_enc_key(key));
    r->addr = *addr;
    // A failed conversion is not stored, so the next call tries again.
    if (!r->pkey)
        return nullptr;
    s_renews.push_back(std::move(r));
    return s_renews.back().get();
}

}  // namespace

void zyr_chain_tessal_autocollect_queue(zyr_chain_t *chain, const zyr_chain_block_cache_t *entry, zyr_enc_key_t *key,
                                        const zyr_chain_addr_t *addr, int kind)
{
    if (!chain || !entry || !key || !addr) {
        zyr_log_sanity();
        return;
    }
    renew_keys *r = s_renew_keys(chain->net_id, key, addr);
    if (!r)
        return;
    // The context itself may be local, since each write takes its own copy; the public key and
    // address it points to are in the kept entry.
    zyr_chain_tessal_block_collect_t ctx;
    ctx.collecting_level = zyr_chain_tessal_get_collecting_level(chain);
    ctx.minimum_fee = zyr_chain_tessal_get_fee(chain->net_id);
    ctx.chain = chain;
    ctx.sign_key = r->key;
    ctx.sign_pkey = r->pkey.get();
    ctx.collect_addr = &r->addr;
    ctx.cell_id = entry->block ? entry->block->hdr.cell_id : 0;
    zyr_chain_tessal_add_block_collect(entry, &ctx, kind);
}
