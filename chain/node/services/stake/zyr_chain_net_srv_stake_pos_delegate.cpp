/*
 * The stake registry and its weight cap; see zyr_chain_net_srv_stake_pos_delegate.h.
 *
 * Invariants: every item of a context is in `order` and in `by_key` under its key hash; it is
 * in `by_tx` exactly when its transaction hash is not blank. Contexts are found by network id,
 * the first one made wins. One module lock guards all of it; the weight pass runs under it.
 * The ledger is read before that lock is taken, never under it: the ledger's checks ask the
 * registry while they hold the ledger's locks.
 */
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"

#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

// Keeps in memory, per network, which keys have stake delegated to them, what weight each carries
// and which were revoked by decree. Delegating a key reads the tax terms from its transaction,
// adds or updates the item, recomputes the capped weights and calls a cluster hook after
// unlocking; invalidating removes the item and ends the same way. A revocation is recorded before
// it invalidates the key, so that blocks signed earlier can still be judged. The thread applying a
// block sets its time and place first, since both are read from thread-local state.
#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace {

// One coin in its smallest units, and also the value 1.0 for fractions: a share or a tax of 0.3 is
// held as 3 * 10^17.
const uint256_t c_coin = {0, (uint128_t)1000000000000000000ULL};
const zyr_hash_fast_t c_blank_hash = {};
// In the smallest units, so a millionth of a coin. It absorbs the rounding of the fixed-point
// divisions in the weight cap, and the node's configuration can override it.
constexpr uint64_t c_weight_limit_delta_default = 1000000000000ULL;

// A hash held by value with equality, so that it can serve as a map key.
struct key32 {
    std::array<uint8_t, 32> b;
    bool operator==(const key32 &o) const { return b == o.b; }
};
struct key32_hash {
    size_t operator()(const key32 &k) const
    {
        // The key is itself a hash, so its leading bytes are already well spread and need no
        // further mixing. memcpy avoids an unaligned read.
        size_t h;
        memcpy(&h, k.b.data(), sizeof(h));
        return h;
    }
};
key32 s_key(const zyr_hash_fast_t &h)
{
    key32 k;
    memcpy(k.b.data(), h.raw, 32);
    return k;
}

struct cache_item {
    zyr_hash_fast_t tx_hash;
    zyr_chain_addr_t signing_addr;
};

// Where a decree's revocation took effect: the time and the place (chain, block number) of the
// block whose anchor enacted it (no place: made outside a block, at the wall clock's time), and
// in each other chain of the network the number of its first block joined after that time. A
// block is judged before or after the revocation by its place: in the revocation's chain by its
// number; in another chain by that first number, while no block after the time has joined
// there by its time.
struct revocation {
    uint64_t time = 0;
    bool placed = false;
    uint64_t chain = 0;
    uint64_t number = 0;
    std::unordered_map<uint64_t, uint64_t> from;
};

// The place of a block whose datums are applied, or of a block judged.
struct block_place {
    bool placed = false;
    uint64_t chain = 0;
    uint64_t number = 0;
    uint64_t time = 0;
};

// Whether the block was made before the revocation took effect (strictly: the enacting block
// itself is not before it).
bool s_before(const revocation &r, const block_place &b, bool a_strict)
{
    // Without both places only the times can be compared. A strict comparison leaves out a block
    // made at the very time of the revocation, the other one counts it as before.
    if (!r.placed || !b.placed)
        return a_strict ? b.time < r.time : b.time <= r.time;
    // Numbers rule inside the revocation's own chain, whatever the timestamps say. With a
    // revocation in block 120, block 119 is before it in both modes, and block 120 only when the
    // comparison is not strict.
    if (b.chain == r.chain)
        return a_strict ? b.number < r.number : b.number <= r.number;
    // The recorded number belongs to the first block joined after the revocation, so it is itself
    // not before, and strictness plays no part. If that number is 41, block 40 is before and block
    // 41 is not.
    if (auto it = r.from.find(b.chain); it != r.from.end())
        return b.number < it->second;
    return a_strict ? b.time < r.time : b.time <= r.time;
}

// Of two revocations of one key, the one that took effect later.
void s_keep_later(revocation &a_slot, const revocation &a_new, bool a_had)
{
    // The slot may have just been created by operator[] and hold only defaults, which must not be
    // compared as if they were a real revocation; a_had tells the two apart.
    if (!a_had) {
        a_slot = a_new;
        return;
    }
    // Block numbers decide when both revocations lie in one chain, times in the other cases. On a
    // tie the recorded one stays, together with the first block numbers already collected in its
    // from map.
    const bool l_later = a_slot.placed && a_new.placed && a_slot.chain == a_new.chain ? a_new.number > a_slot.number
                                                                                      : a_new.time > a_slot.time;
    if (l_later)
        a_slot = a_new;
}

// The state of one network. The items are raw C allocations owned through order, and the two maps
// only point at them, so an item must leave both maps before it is freed.
struct stake_net {
    uint64_t net_id = 0;
    uint256_t delegate_allowed_min = uint256_0;
    // A fraction of c_coin; zero switches the weight cap off.
    uint256_t delegate_percent_max = uint256_0;
    std::vector<zyr_chain_net_srv_stake_item_t *> order;  // itemlist in insertion order
    std::unordered_map<key32, zyr_chain_net_srv_stake_item_t *, key32_hash> by_key;
    std::unordered_map<key32, zyr_chain_net_srv_stake_item_t *, key32_hash> by_tx;
    std::vector<cache_item> cache;
    // Keys revoked by decree, with the chain time from which the revocation holds: a block made
    // before it was signed by a validator of its time.
    std::unordered_map<key32, revocation, key32_hash> revoked;
    // Keys a decree revoked in a block, with the block's time, whether delegated then or not: an
    // approval read later from a block older than that (one of a chain loaded or synchronised
    // after the decree chain, or taken again by a fork switch) is one the revocation ended.
    std::unordered_map<key32, revocation, key32_hash> revoked_in_block;
};

// Not recursive: code that holds it may call the static helpers here, which do not lock, but not
// the public functions that take it again.
std::mutex s_lock;
std::vector<std::unique_ptr<stake_net>> s_srv_stake_list;
bool s_debug_more = false;

bool s_is_blank(const zyr_hash_fast_t &h) { return !memcmp(h.raw, c_blank_hash.raw, sizeof(h.raw)); }
bool s_is_zero(uint256_t a) { return !a.hi && !a.lo; }
int s_cmp(uint256_t a, uint256_t b) { return compare256(a, b); }
uint256_t s_add(uint256_t a, uint256_t b)  // wraps at 2^256
{
    // An unsigned sum that wrapped is smaller than either operand, so comparing the low half with
    // a.lo yields the carry into the high half.
    uint256_t r;
    r.lo = a.lo + b.lo;
    r.hi = a.hi + b.hi + (r.lo < a.lo ? 1 : 0);
    return r;
}
uint256_t s_sub(uint256_t a, uint256_t b)  // wraps below zero
{
    // The borrow is read from the operands: when a.lo is smaller than b.lo, the low half wraps and
    // the high half gives up one. Callers that need a true difference make sure first that a is
    // not below b.
    uint256_t r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}
uint256_t s_mul_u64(uint256_t a, uint64_t m)  // wraps at 2^256
{
    // Doubles and adds from the top bit down. For m = 5, binary 101, r becomes a, then 2a, then 4a
    // + a = 5a; the leading zero bits only double zero.
    uint256_t r = uint256_0;
    for (int i = 63; i >= 0; i--) {
        r = s_add(r, r);
        if ((m >> i) & 1)
            r = s_add(r, a);
    }
    return r;
}

// Returns an owned string, so the c_str() taken from it inside a logging call stays valid until
// that whole statement ends.
std::string s_fingerprint(const zyr_hash_fast_t &h)
{
    char l_text[67] = {};
    zyr_chain_hash_fast_to_hex_str(&h, l_text);
    return l_text;
}
std::string s_coins(uint256_t v)
{
    const char *l_coins = nullptr;
    zyr_uint256_to_char(v, &l_coins);
    return l_coins ? l_coins : "";
}

stake_net *s_find(uint64_t net_id)
{
    // The caller must hold s_lock, and may use the returned pointer only while it does, because
    // removing the network destroys the context.
    for (auto &n : s_srv_stake_list)
        if (n->net_id == net_id)
            return n.get();
    return nullptr;
}

zyr_pkey_t *s_pkey_copy(const zyr_pkey_t *pkey)
{
    // Null comes back both for a null key and for a failed allocation. A caller that must tell
    // them apart tests its own argument first, as the delegation does.
    if (!pkey)
        return nullptr;
    size_t l_size = zyr_pkey_get_size(pkey);
    auto *l_copy = (zyr_pkey_t *)malloc(l_size);
    if (l_copy)
        memcpy(l_copy, pkey, l_size);
    return l_copy;
}

void s_item_free(zyr_chain_net_srv_stake_item_t *item)
{
    if (!item)
        return;
    // The item owns its public key copy, and both blocks come from the C allocator, hence free
    // rather than delete.
    free(item->pkey);
    free(item);
}

// The weight cap: effective values from the locked ones so that no key carries more than the
// share of the total. A value below the tolerance is skipped (logged); a pass whose
// denominator is not positive ends the recalculation with the weights of the pass before.
void s_stake_recalculate_weights(uint64_t net_id)
{
    // Runs with s_lock already held and looks the context up again by id. It starts from the
    // locked values each time, so earlier cuts do not pile up.
    stake_net *l_srv = s_find(net_id);
    if (!l_srv) {
        zyr_log_sanity();
        return;
    }
    // Without a cap the effective values are left alone, and an empty registry would make the
    // equal share below a division by zero.
    if (s_is_zero(l_srv->delegate_percent_max) || l_srv->order.empty())
        return;
    // The share is never less than an equal split, as n keys cannot each stay under less than 1/n
    // of the total. Three keys with a maximum of 0.2 are therefore capped at about 0.333, while a
    // maximum of 0.5 is used as it stands.
    uint256_t l_share = uint256_0;
    divmod_impl_256(c_coin, uint256_t{0, (uint128_t)l_srv->order.size()}, &l_share, nullptr);
    if (s_cmp(l_srv->delegate_percent_max, l_share) > 0)
        l_share = l_srv->delegate_percent_max;
    for (auto *it : l_srv->order)
        it->effective_value = it->locked_value;
    // Every pass either cuts at least one more item or stops; an item once cut is no longer
    // above any later limit by more than the tolerance, so the passes are bounded by the items.
    for (size_t l_pass = 0; l_pass <= l_srv->order.size(); l_pass++) {
        // Take locked values of 80, 10 and 10 coins and a share of 0.5. The total is 100 and the
        // limit 50, so only the 80 is cut; the next pass sees a total of 40 and a limit of 20,
        // finds nothing to cut and returns.
        uint256_t l_total = uint256_0;
        for (auto *it : l_srv->order)
            l_total = s_add(l_total, it->effective_value);
        uint256_t l_limit = uint256_0;
        (void)_MULT_256_COIN(l_total, l_share, &l_limit);
        uint256_t l_remaining = l_total;
        uint64_t l_cut = 0;
        std::vector<zyr_chain_net_srv_stake_item_t *> l_cut_items;
        for (auto *it : l_srv->order) {
            uint256_t l_delta = {0, (uint128_t)_zyr_config_get_item_uint(g_config, "stake", "weight_limit_delta",
                                                                         c_weight_limit_delta_default)};
            // The subtraction below would wrap to a huge number for a value under the tolerance
            // and make the smallest key look like the largest. Skipped keys still count in the
            // total and in the remaining weight.
            if (s_cmp(it->effective_value, l_delta) < 0) {
                log_it(ZYR_LOG_ERROR, "Weight limit delta calculation overflow in stake weights truncate");
                continue;
            }
            // Only items above the limit by more than the tolerance are cut, so a key that an
            // earlier pass put on the limit is not cut again for a rounding difference.
            if (s_cmp(s_sub(it->effective_value, l_delta), l_limit) > 0) {
                l_remaining = s_sub(l_remaining, it->effective_value);
                l_cut_items.push_back(it);
                l_cut++;
            }
        }
        if (!l_cut)
            return;
        // With k keys cut to weight w and R left in the others, w must equal share * (R + k * w),
        // which gives w = R / (1/share - k). For 80, 10, 10 and 0.5 that is 20 / (2 - 1) = 20
        // coins, half of the new total of 40.
        uint256_t l_inverse = uint256_0;
        DIV_256_COIN(c_coin, l_share, &l_inverse);
        uint256_t l_cut_coins = s_mul_u64(c_coin, l_cut);
        // The subtraction for the divisor would reach zero or wrap when the cut keys alone fill
        // the whole share: two keys at 0.5 give 2 - 2. Returning here leaves the weights from
        // before this pass.
        if (s_cmp(l_inverse, l_cut_coins) <= 0) {
            log_it(ZYR_LOG_ERROR, "Stake weights truncate: %llu keys cut in one pass leave no weight to share",
                   (unsigned long long)l_cut);
            return;
        }
        uint256_t l_weight = uint256_0;
        DIV_256_COIN(l_remaining, s_sub(l_inverse, l_cut_coins), &l_weight);
        // Weights are written only after the whole pass has been measured, so that all items are
        // compared with the same total and limit.
        for (auto *it : l_cut_items)
            it->effective_value = l_weight;
    }
}

// The sovereign fields that the stake transaction's delegation output names, read from the
// ledger before the registry's lock is taken (the ledger's own checks ask the registry).
struct sovereign_read {
    bool found = false;  // a delegation output with the expected TSD size
    zyr_chain_addr_t addr = {};
    uint256_t tax = uint256_0;
};

sovereign_read s_read_sovereign(zyr_chain_net_t *net, const zyr_hash_fast_t &tx_hash, const zyr_pkey_t *pkey)
{
    sovereign_read l_read;
    // Without a ledger, or for a key delegated with a blank transaction hash, there is nothing to
    // look up and found stays false.
    if (!net->ledger || s_is_blank(tx_hash))
        return l_read;
    zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(net->ledger, &tx_hash, nullptr, false);
    zyr_chain_tx_out_cond_t *l_cond =
        l_tx ? zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, nullptr)
             : nullptr;
    // The size must match exactly. When the caller supplies a public key, the output's TSD data
    // must also have room for that key with its header, so an output of a different shape is
    // ignored as a whole.
    size_t l_expected = 121 + (pkey ? ZYR_TSD_HEADER_SIZE + zyr_pkey_get_size(pkey) : 0);
    if (!l_cond || l_cond->tsd_size != l_expected)
        return l_read;
    l_read.found = true;
    // A missing or too short section leaves its field at zero although found is already true, so a
    // found result may still carry a blank address or no tax.
    const zyr_tsd_t *l_addr = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR);
    if (l_addr && l_addr->size >= sizeof(zyr_chain_addr_t))
        memcpy(&l_read.addr, l_addr->data, sizeof(zyr_chain_addr_t));
    const zyr_tsd_t *l_tax = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE);
    if (l_tax && l_tax->size >= sizeof(uint256_t))
        memcpy(&l_read.tax, l_tax->data, sizeof(uint256_t));
    // A tax is a fraction and cannot exceed the whole: 1.5 becomes 1.0.
    if (s_cmp(l_read.tax, c_coin) > 0)
        l_read.tax = c_coin;
    return l_read;
}

uint256_t s_amount_text(const char *text)
{
    if (!text || !*text)
        return uint256_0;
    // The point picks the parser: "10.0" is read as a decimal, while "10" and an exponent form
    // such as "1.0e+19" go to the integer parser. The plus sign keeps that last form out of the
    // decimal branch.
    if (strchr(text, '.') && !strchr(text, '+'))
        return zyr_uint256_scan_decimal(text);
    return zyr_uint256_scan_uninteger(text);
}

void s_stake_net_clear(stake_net *srv)
{
    // The items are freed through order, which holds each of them once, and the maps merely drop
    // their pointers. The network id and both settings survive, so a cleared context can be filled
    // again. Cluster hooks are not called. The caller holds s_lock.
    for (auto *it : srv->order)
        s_item_free(it);
    srv->order.clear();
    srv->by_key.clear();
    srv->by_tx.clear();
    srv->cache.clear();
    srv->revoked.clear();
    srv->revoked_in_block.clear();
}

// The time of the block whose datums this thread applies (0: none), and its place.
thread_local uint64_t s_apply_time = 0;
thread_local bool s_apply_placed = false;
thread_local uint64_t s_apply_chain = 0, s_apply_number = 0;

block_place s_apply_place()
{
    return {s_apply_placed, s_apply_chain, s_apply_number, s_apply_time};
}

} // namespace

int zyr_chain_net_srv_stake_net_add(uint64_t net_id, uint256_t allowed_min, uint256_t percent_max)
{
    std::lock_guard l_guard(s_lock);
    // An existing context keeps its settings and keys; the result 1 tells the caller that the
    // values passed were not used.
    if (s_find(net_id))
        return 1;
    try {
        auto l_srv = std::make_unique<stake_net>();
        l_srv->net_id = net_id;
        l_srv->delegate_allowed_min = allowed_min;
        l_srv->delegate_percent_max = percent_max;
        // If the list cannot grow, the new context is destroyed on the way out and the list stays
        // as it was.
        s_srv_stake_list.push_back(std::move(l_srv));
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -1;
    }
    return 0;
}

int zyr_chain_net_srv_stake_net_add_from_config(const zyr_chain_net_t *net)
{
    if (!net)
        return -2;
    // Missing settings stay zero: no minimum, and no weight cap.
    uint256_t l_min = uint256_0, l_max = uint256_0;
    if (net->config) {
        l_min = s_amount_text(zyr_config_get_item_str_default(net->config, "stake", "delegate_allowed_min", nullptr));
        // The share is a fraction, so it goes straight to the decimal parser instead of letting
        // s_amount_text choose by the form of the text.
        const char *l_share = zyr_config_get_item_str_default(net->config, "stake", "delegate_percent_max", nullptr);
        if (l_share && *l_share)
            l_max = zyr_uint256_scan_decimal(l_share);
    }
    return zyr_chain_net_srv_stake_net_add(net->id, l_min, l_max);
}

void zyr_chain_net_srv_stake_net_remove(uint64_t net_id)
{
    std::lock_guard l_guard(s_lock);
    for (auto it = s_srv_stake_list.begin(); it != s_srv_stake_list.end(); ++it)
        if ((*it)->net_id == net_id) {
            // The context holds its items as raw pointers, which its destructor would not free, so
            // it is emptied before being erased.
            s_stake_net_clear(it->get());
            s_srv_stake_list.erase(it);
            // Erasing has invalidated the iterator, so the loop must not go on; ids are unique and
            // there is nothing more to find.
            return;
        }
}

bool zyr_chain_net_srv_stake_net_exists(uint64_t net_id)
{
    std::lock_guard l_guard(s_lock);
    return s_find(net_id) != nullptr;
}

namespace {
// Atomic because the hooks are read after s_lock has been released. A null pointer means no hook,
// which both callers test on the value they loaded.
std::atomic<zyr_chain_net_srv_stake_clusters_t> s_clusters_add{nullptr}, s_clusters_remove{nullptr};
}  // namespace

void zyr_chain_net_srv_stake_set_validator_clusters(zyr_chain_net_srv_stake_clusters_t add,
                                                    zyr_chain_net_srv_stake_clusters_t remove)
{
    s_clusters_add.store(add);
    s_clusters_remove.store(remove);
}

void zyr_chain_net_srv_stake_key_delegate(zyr_chain_net_t *net, const zyr_chain_addr_t *signing_addr,
                                          const zyr_hash_fast_t *tx_hash, uint256_t value,
                                          const zyr_stream_node_addr_t *node_addr, const zyr_pkey_t *pkey)
{
    if (!net || !signing_addr || !tx_hash || !node_addr) {
        zyr_log_sanity();
        return;
    }
    const sovereign_read l_sovereign = s_read_sovereign(net, *tx_hash, pkey);
    std::unique_lock l_guard(s_lock);
    stake_net *l_srv = s_find(net->id);
    if (!l_srv) {
        log_it(ZYR_LOG_ERROR, "Can't delegate key: no stake service found by net id %llu from address %s",
               (unsigned long long)signing_addr->net_id, zyr_chain_addr_to_str_static_(signing_addr).s);
        return;
    }
    const key32 l_key = s_key(signing_addr->hash);
    // Applies only while a block is being applied. If a decree in block 120 revoked the key, an
    // approval from block 100 of the same chain is refused; one from block 130 goes ahead, and so
    // does one from block 120 itself, as the comparison is strict.
    if (auto l_rev = l_srv->revoked_in_block.find(l_key);
        l_rev != l_srv->revoked_in_block.end() && s_apply_time && s_before(l_rev->second, s_apply_place(), true)) {
        // A block already read revoked the key after this approval: it stays revoked, and
        // signed as a validator until then.
        const bool l_had = l_srv->revoked.count(l_key);
        s_keep_later(l_srv->revoked[l_key], l_rev->second, l_had);
        log_it(ZYR_LOG_NOTICE, "Key with fingerprint %s not added: a decree revoked it after this approval",
               s_fingerprint(signing_addr->hash).c_str());
        return;
    }
    zyr_chain_net_srv_stake_item_t *l_item = nullptr;
    auto l_found = l_srv->by_key.find(l_key);
    bool l_new = l_found == l_srv->by_key.end();
    try {
        // Room first, so that a failure leaves the registry as it was.
        if (l_new) {
            l_srv->order.reserve(l_srv->order.size() + 1);
            l_srv->by_key.reserve(l_srv->by_key.size() + 1);
        }
        l_srv->by_tx.reserve(l_srv->by_tx.size() + 1);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return;
    }
    zyr_pkey_t *l_pkey = nullptr;
    // Copied before the registered item is touched, so that a failed allocation leaves the old
    // item with its old key.
    if (pkey && !(l_pkey = s_pkey_copy(pkey))) {
        zyr_log_alloc_error();
        return;
    }
    if (l_new) {
        // calloc leaves the sovereign address and tax at zero, and they stay so if the transaction
        // yielded none.
        l_item = (zyr_chain_net_srv_stake_item_t *)calloc(1, sizeof(zyr_chain_net_srv_stake_item_t));
        if (!l_item) {
            free(l_pkey);
            zyr_log_alloc_error();
            return;
        }
    } else {
        l_item = l_found->second;
        // The old hash has to leave by_tx while the item still carries it. Once overwritten it
        // could not be found, and the stale entry would outlive the item.
        if (!s_is_blank(l_item->tx_hash))
            l_srv->by_tx.erase(s_key(l_item->tx_hash));
        free(l_item->pkey);
        l_item->pkey = nullptr;
    }
    l_item->net = net;
    // Both values start equal; the recalculation below lowers the effective one if the cap
    // applies. With the cap off, this assignment is what gives the key its weight.
    l_item->locked_value = l_item->effective_value = value;
    l_item->signing_addr = *signing_addr;
    l_item->tx_hash = *tx_hash;
    l_item->node_addr = *node_addr;
    // Delegating a known key again also makes it active, even if it had been switched off before.
    l_item->is_active = true;
    l_item->pkey = l_pkey;
    if (l_new) {
        l_srv->order.push_back(l_item);
        l_srv->by_key.emplace(l_key, l_item);
    }
    if (!s_is_blank(*tx_hash)) {
        l_srv->by_tx.emplace(s_key(*tx_hash), l_item);
        if (l_sovereign.found) {
            l_item->sovereign_addr = l_sovereign.addr;
            l_item->sovereign_tax = l_sovereign.tax;
        }
    }
    log_it(ZYR_LOG_NOTICE, "Added key with fingerprint %s and locked value %s for node %s",
           s_fingerprint(signing_addr->hash).c_str(), s_coins(value).c_str(),
           zyr_stream_node_addr_to_str_static_(*node_addr).s);
    s_stake_recalculate_weights(signing_addr->net_id);
    // The hook runs unlocked so that it may ask the registry itself; under the non-recursive mutex
    // such a call would block for good.
    l_guard.unlock();
    if (zyr_chain_net_srv_stake_clusters_t l_add = s_clusters_add.load())
        (void)l_add(net->id, node_addr);
}

void zyr_chain_net_srv_stake_key_invalidate(const zyr_chain_addr_t *signing_addr)
{
    // Removes the key and its item entirely, in contrast to marking it inactive. The address is
    // read again after the item has been freed, so it must not point into that item.
    if (!signing_addr) {
        zyr_log_sanity();
        return;
    }
    std::unique_lock l_guard(s_lock);
    stake_net *l_srv = s_find(signing_addr->net_id);
    if (!l_srv) {
        log_it(ZYR_LOG_ERROR, "Can't invalidate key: no stake service found by net id%llu from address %s",
               (unsigned long long)signing_addr->net_id, zyr_chain_addr_to_str_static_(signing_addr).s);
        return;
    }
    auto l_found = l_srv->by_key.find(s_key(signing_addr->hash));
    if (l_found == l_srv->by_key.end()) {
        log_it(ZYR_LOG_INFO, "No delegated stake found by addr %s to invalidate",
               zyr_chain_addr_to_str_static_(signing_addr).s);
        return;
    }
    zyr_chain_net_srv_stake_item_t *l_item = l_found->second;
    // Copied out now because the item is freed before the hook needs them.
    const uint64_t l_item_net = l_item->signing_addr.net_id;
    const zyr_stream_node_addr_t l_item_node = l_item->node_addr;
    l_srv->by_key.erase(l_found);
    if (!s_is_blank(l_item->tx_hash))
        l_srv->by_tx.erase(s_key(l_item->tx_hash));
    // Erasing from the middle keeps the insertion order of the others, on which the indexes from
    // zyr_chain_net_srv_stake_get_validators depend.
    for (auto it = l_srv->order.begin(); it != l_srv->order.end(); ++it)
        if (*it == l_item) {
            l_srv->order.erase(it);
            break;
        }
    log_it(ZYR_LOG_NOTICE, "Removed key with fingerprint %s and locked value %s for node %s",
           s_fingerprint(signing_addr->hash).c_str(), s_coins(l_item->locked_value).c_str(),
           zyr_stream_node_addr_to_str_static_(l_item->node_addr).s);
    s_item_free(l_item);
    // The total and the number of keys have both changed, so a key capped until now may regain
    // weight, or the equal split may rise above the configured share.
    s_stake_recalculate_weights(signing_addr->net_id);
    l_guard.unlock();
    if (zyr_chain_net_srv_stake_clusters_t l_remove = s_clusters_remove.load())
        (void)l_remove(l_item_net, &l_item_node);
}

uint64_t zyr_chain_net_srv_stake_apply_time_set(uint64_t ts)
{
    // Returning the former value lets a caller restore it afterwards, which makes nested use
    // possible; zero means that no block is being applied.
    const uint64_t l_was = s_apply_time;
    s_apply_time = ts;
    return l_was;
}

void zyr_chain_net_srv_stake_key_revoke(const zyr_chain_addr_t *signing_addr)
{
    if (!signing_addr) {
        zyr_log_sanity();
        return;
    }
    {
        // This scope ends before the invalidation below, which takes the same mutex.
        std::lock_guard l_guard(s_lock);
        stake_net *l_srv = s_find(signing_addr->net_id);
        revocation l_new;
        // Inside a block its own time counts, so a node replaying the chain later records the same
        // moment; outside one only the wall clock is left.
        l_new.time = s_apply_time ? s_apply_time : (uint64_t)zyr_clock_wall_s();
        // A place is trusted only along with a block time, so a place left over from an earlier
        // block is not attached to a revocation made outside one.
        l_new.placed = s_apply_time && s_apply_placed;
        l_new.chain = s_apply_chain;
        l_new.number = s_apply_number;
        const key32 l_key = s_key(signing_addr->hash);
        // Only a key delegated at this moment can have signed as a validator until now. The test
        // must come before the invalidation, which takes the key out of by_key.
        if (l_srv && l_srv->by_key.count(l_key)) {
            const bool l_had = l_srv->revoked.count(l_key);
            s_keep_later(l_srv->revoked[l_key], l_new, l_had);
        }
        // Recorded even for a key that is not delegated, since its approval may sit in another
        // chain that is read later; zyr_chain_net_srv_stake_key_delegate checks this map.
        if (l_srv && s_apply_time) {  // its approval may be read after it
            const bool l_had = l_srv->revoked_in_block.count(l_key);
            s_keep_later(l_srv->revoked_in_block[l_key], l_new, l_had);
        }
    }
    zyr_chain_net_srv_stake_key_invalidate(signing_addr);
}

void zyr_chain_net_srv_stake_apply_place_set(bool placed, uint64_t chain_id, uint64_t number)
{
    // Set together with the block time on the same thread. Unlike the time setter it does not
    // return the former values, so a caller that nests must keep them itself.
    s_apply_placed = placed;
    s_apply_chain = chain_id;
    s_apply_number = number;
}

void zyr_chain_net_srv_stake_block_joined(uint64_t net_id, uint64_t chain_id, uint64_t number, uint64_t ts)
{
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net_id);
    if (!l_srv)
        return;
    try {
        // Both maps are followed, because an entry of revoked_in_block can later be copied into
        // revoked together with the numbers collected here.
        for (auto *l_map : {&l_srv->revoked, &l_srv->revoked_in_block})
            for (auto &[l_key, r] : *l_map)
                if (r.placed && r.chain != chain_id && ts > r.time && !r.from.count(chain_id))
                    r.from.emplace(chain_id, number);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();  // judged by the block's time there meanwhile
    }
}

bool zyr_chain_net_srv_stake_key_valid_at(const zyr_chain_addr_t *signing_addr, bool placed, uint64_t chain_id,
                                          uint64_t number, uint64_t ts, bool loading)
{
    // Answers only for keys with a recorded revocation: a key that was never revoked gets false
    // even while it is delegated, so this complements zyr_chain_net_srv_stake_key_delegated and
    // does not replace it.
    if (!signing_addr)
        return false;
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(signing_addr->net_id);
    if (!l_srv)
        return false;
    auto l_found = l_srv->revoked.find(s_key(signing_addr->hash));
    if (l_found == l_srv->revoked.end())
        return false;
    const revocation &r = l_found->second;
    // A revocation made outside a block, or a block whose place is not known, is judged by time,
    // and only for the node's own stored blocks.
    if (!r.placed || !placed)
        return loading && ts <= r.time;
    // Not strict: the block that enacted the revocation may still be signed by the revoked key.
    // With a revocation in block 120, block 120 passes and block 121 of the same chain does not.
    return s_before(r, {true, chain_id, number, ts}, false);
}

int zyr_chain_net_srv_stake_key_delegated(const zyr_chain_addr_t *signing_addr)
{
    if (!signing_addr) {
        zyr_log_sanity();
        return 0;
    }
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(signing_addr->net_id);
    if (!l_srv) {
        zyr_log_sanity();
        return 0;
    }
    auto l_found = l_srv->by_key.find(s_key(signing_addr->hash));
    if (l_found == l_srv->by_key.end())
        return 0;
    // Three answers: 1 for an active key, -1 for one that is delegated but switched off, 0 for an
    // unknown one. Used as a plain truth value, the result counts an inactive key as delegated.
    return l_found->second->is_active ? 1 : -1;
}

int zyr_chain_net_srv_stake_verify_key_and_node(const zyr_chain_addr_t *signing_addr,
                                                const zyr_stream_node_addr_t *node_addr)
{
    if (!signing_addr || !node_addr) {
        zyr_log_sanity();
        return -100;
    }
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(signing_addr->net_id);
    if (!l_srv) {
        zyr_log_sanity();
        return -104;
    }
    if (zyr_chain_addr_is_blank(signing_addr) || !node_addr->uint64) {
        log_it(ZYR_LOG_WARNING, "Trying to approve bad delegating TX. Node or key addr is blank");
        return -103;
    }
    // Keeps keys and nodes one to one, inactive items included. The first conflict in insertion
    // order decides the code: if the first item holds the node and the third the key, the result
    // is -102 and not -101.
    for (auto *it : l_srv->order) {
        // The whole address is compared here, not only the hash by which the maps are keyed.
        if (!memcmp(&it->signing_addr, signing_addr, sizeof(zyr_chain_addr_t))) {
            if (s_debug_more)
                log_it(ZYR_LOG_WARNING, "Key %s already active for node %s", s_fingerprint(signing_addr->hash).c_str(),
                       zyr_stream_node_addr_to_str_static_(it->node_addr).s);
            return -101;
        }
        if (it->node_addr.uint64 == node_addr->uint64) {
            if (s_debug_more)
                log_it(ZYR_LOG_WARNING, "Node %s already have active key %s",
                       zyr_stream_node_addr_to_str_static_(*node_addr).s, s_fingerprint(it->signing_addr.hash).c_str());
            return -102;
        }
    }
    return 0;
}

int zyr_chain_net_srv_stake_mark_validator_active(const zyr_chain_addr_t *signing_addr, bool on)
{
    if (!signing_addr) {
        zyr_log_sanity();
        return -1;
    }
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(signing_addr->net_id);
    if (!l_srv) {
        zyr_log_sanity();
        return -3;
    }
    // A blank hash stands for all keys of the network.
    if (s_is_blank(signing_addr->hash)) {
        for (auto *it : l_srv->order)
            it->is_active = on;
        return 0;
    }
    auto l_found = l_srv->by_key.find(s_key(signing_addr->hash));
    if (l_found == l_srv->by_key.end())
        return -2;
    // Only the flag changes. The item keeps its place and its weight, and
    // zyr_chain_net_srv_stake_get_total_weight goes on counting it.
    l_found->second->is_active = on;
    return 0;
}

void zyr_chain_net_srv_stake_pkey_update(zyr_chain_net_t *net, const zyr_pkey_t *pkey)
{
    if (!net || !pkey) {
        log_it(ZYR_LOG_ERROR, "Invalid input parameters");
        return;
    }
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net->id);
    if (!l_srv) {
        log_it(ZYR_LOG_ERROR, "Can't update pkey: no stake service found by net id %llu", (unsigned long long)net->id);
        return;
    }
    // The item is found by the hash of the public key itself, which is the same hash that its
    // signing address carries.
    zyr_hash_fast_t l_hash = {};
    (void)zyr_pkey_get_hash(pkey, &l_hash);
    auto l_found = l_srv->by_key.find(s_key(l_hash));
    if (l_found == l_srv->by_key.end()) {
        log_it(ZYR_LOG_WARNING, "No delegated found to update pkey %s", s_fingerprint(l_hash).c_str());
        return;
    }
    zyr_chain_net_srv_stake_item_t *l_item = l_found->second;
    // The old key goes first, so a failed copy leaves the item delegated but without a public key.
    free(l_item->pkey);
    l_item->pkey = s_pkey_copy(pkey);
    if (!l_item->pkey)
        log_it(ZYR_LOG_ERROR, "Failed to allocate memory for pkey %s", s_fingerprint(l_hash).c_str());
    else
        log_it(ZYR_LOG_INFO, "Successfully updated pkey %s", s_fingerprint(l_hash).c_str());
}

zyr_chain_net_srv_stake_item_t *zyr_chain_net_srv_stake_check_pkey_hash(uint64_t net_id, const zyr_hash_fast_t *pkey_hash)
{
    if (!pkey_hash)
        return nullptr;
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net_id);
    if (!l_srv)
        return nullptr;
    // Returns the registry's own item, active or not, and not a copy; the caller must not free it.
    for (auto *it : l_srv->order)
        if (!memcmp(it->signing_addr.hash.raw, pkey_hash->raw, sizeof(pkey_hash->raw)))
            return it;
    return nullptr;
}

zyr_pkey_t *zyr_chain_net_srv_stake_get_pkey_by_hash(uint64_t net_id, const zyr_hash_fast_t *pkey_hash)
{
    if (!pkey_hash)
        return nullptr;
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net_id);
    if (!l_srv)
        return nullptr;
    auto l_found = l_srv->by_key.find(s_key(*pkey_hash));
    // The key still belongs to the item and the caller must not free it; it is released when the
    // key is updated, delegated again or removed. Null also comes back for a delegated key that
    // has no public key yet.
    return l_found == l_srv->by_key.end() ? nullptr : l_found->second->pkey;
}

bool zyr_chain_net_srv_stake_get_sovereign(uint64_t net_id, const zyr_hash_fast_t *pkey_hash, uint256_t *sovereign_tax,
                                           zyr_chain_addr_t *sovereign_addr)
{
    if (!pkey_hash)
        return false;
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net_id);
    if (!l_srv)
        return false;
    auto l_found = l_srv->by_key.find(s_key(*pkey_hash));
    if (l_found == l_srv->by_key.end())
        return false;
    // Either output may be null, and neither is written unless the key is found.
    if (sovereign_tax)
        *sovereign_tax = l_found->second->sovereign_tax;
    if (sovereign_addr)
        *sovereign_addr = l_found->second->sovereign_addr;
    return true;
}

zyr_list_t *zyr_chain_net_srv_stake_get_validators(uint64_t net_id, bool only_active, uint16_t **indexes_out)
{
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net_id);
    if (!l_srv) {
        zyr_log_sanity();
        return nullptr;
    }
    // Null covers an empty registry, a missing context and a failure alike, and in these cases
    // indexes_out is left unwritten.
    if (l_srv->order.empty())
        return nullptr;
    size_t l_cap = 64, l_pos = 0;
    uint16_t *l_indexes = nullptr;
    if (indexes_out && !(l_indexes = (uint16_t *)calloc(l_cap, sizeof(uint16_t)))) {
        zyr_log_alloc_error();
        return nullptr;
    }
    zyr_list_t *l_list = nullptr;
    // Captures by reference, so it releases the list and the index array as they are at the moment
    // of failure, even after the array has moved.
    auto l_fail = [&]() {
        zyr_log_alloc_error();
        zyr_list_free_full(l_list, nullptr);
        free(l_indexes);
        return nullptr;
    };
    uint16_t l_num = 0;
    for (auto *it : l_srv->order) {
        if (!only_active || it->is_active) {
            auto *l_copy = (zyr_chain_net_srv_stake_item_t *)malloc(sizeof(zyr_chain_net_srv_stake_item_t));
            if (!l_copy)
                return l_fail();
            *l_copy = *it;
            zyr_list_t *l_next = zyr_list_append(l_list, l_copy);
            if (!l_next) {
                free(l_copy);
                return l_fail();
            }
            l_list = l_next;
        }
        // Inactive positions are collected whatever only_active says. For the items active,
        // inactive, active, inactive the array starts 0, 1, 3.
        if (!it->is_active && l_indexes) {
            // Incremented before use, so the first inactive position lands in slot 1 and slot 0
            // keeps the zero from calloc.
            if (++l_pos >= l_cap) {
                // Grows by 64 when the next slot would be the first one past the end. Only the
                // added part is cleared, and if realloc fails the old block is still valid for
                // l_fail to free.
                auto *l_grown = (uint16_t *)realloc(l_indexes, (l_cap + 64) * sizeof(uint16_t));
                if (!l_grown)
                    return l_fail();
                memset(l_grown + l_cap, 0, 64 * sizeof(uint16_t));
                l_indexes = l_grown;
                l_cap += 64;
            }
            l_indexes[l_pos] = l_num;
        }
        // Counts every item, listed or not, so the indexes refer to the full insertion order and
        // not to positions in a filtered list.
        l_num++;
    }
    // Handed over even when the filter left the list empty and the result is null, so the caller
    // must release the array in that case too.
    if (indexes_out)
        *indexes_out = l_indexes;
    return l_list;
}

bool zyr_chain_net_srv_stake_key_hash_known(uint64_t net_id, const zyr_hash_fast_t *pkey_hash)
{
    if (!pkey_hash)
        return false;
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net_id);
    // Unlike zyr_chain_net_srv_stake_key_delegated it makes no difference between active and
    // inactive keys, and a network without a context is a plain false with no log entry.
    return l_srv && l_srv->by_key.count(s_key(*pkey_hash));
}

bool zyr_chain_net_srv_stake_node_delegated(uint64_t net_id, uint64_t node_addr, size_t *keys_out)
{
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net_id);
    // The number of keys in the whole network, not of this node, and written before the early
    // return. It lets a caller tell a registry with no keys from one that lacks this node.
    if (keys_out)
        *keys_out = l_srv ? l_srv->order.size() : 0;
    if (!l_srv || !node_addr)
        return false;
    for (const auto *it : l_srv->order)
        if (it->node_addr.uint64 == node_addr)
            return true;
    return false;
}

uint64_t zyr_chain_net_srv_stake_get_total_keys(uint64_t net_id, uint64_t *inactive_out)
{
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net_id);
    if (!l_srv)
        return 0;
    uint64_t l_count = 0, l_inactive = 0;
    for (auto *it : l_srv->order) {
        // Items are counted by the network object they were delegated with, and one that has none
        // is left out of both counts.
        if (!it->net || it->net->id != net_id)
            continue;
        l_count++;
        if (!it->is_active)
            l_inactive++;
    }
    // Written only when the context exists, so a caller should initialise it.
    if (inactive_out)
        *inactive_out = l_inactive;
    return l_count;
}

uint256_t zyr_chain_net_srv_stake_get_total_weight(uint64_t net_id, uint256_t *locked_sum)
{
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net_id);
    if (!l_srv) {
        zyr_log_sanity();
        return uint256_0;
    }
    uint256_t l_total = uint256_0;
    for (auto *it : l_srv->order) {
        if (it->signing_addr.net_id != net_id)
            continue;
        l_total = s_add(l_total, it->effective_value);
        // Added to what the caller passed in, not assigned, so it has to start at zero unless sums
        // over several networks are wanted.
        if (locked_sum)
            *locked_sum = s_add(*locked_sum, it->locked_value);
    }
    return l_total;
}

namespace {

// One of the network's two settings, the minimum value and the maximum share, read under the
// lock; 0 without a context (a caller's fault, logged).
uint256_t s_setting(uint64_t net_id, uint256_t stake_net::*field)
{
    // The member pointer chooses the setting, so both getters share one locked lookup. The value
    // is returned as a copy and stays usable after the unlock.
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net_id);
    if (!l_srv) {
        zyr_log_sanity();
        return uint256_0;
    }
    return l_srv->*field;
}

// Stores the setting and lets the keys follow it (then), under the lock; without a context
// nothing changes (logged).
void s_set_setting(uint64_t net_id, uint256_t stake_net::*field, uint256_t value, void (*then)(stake_net &))
{
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net_id);
    if (!l_srv) {
        zyr_log_sanity();
        return;
    }
    l_srv->*field = value;
    // The callback runs before the lock is released, so no reader sees the new setting with keys
    // that do not follow it yet. It must not call anything that takes s_lock.
    then(*l_srv);
}

} // namespace

void zyr_chain_net_srv_stake_set_allowed_min_value(uint64_t net_id, uint256_t value)
{
    s_set_setting(net_id, &stake_net::delegate_allowed_min, value, [](stake_net &srv) {
        for (auto *it : srv.order)
            if (s_is_blank(it->tx_hash))
                it->locked_value = it->effective_value = srv.delegate_allowed_min;
    });
}

uint256_t zyr_chain_net_srv_stake_get_allowed_min_value(uint64_t net_id)
{
    return s_setting(net_id, &stake_net::delegate_allowed_min);
}

void zyr_chain_net_srv_stake_set_percent_max(uint64_t net_id, uint256_t fraction)
{
    // The recalculation may be used as the callback because it expects the lock to be held and
    // does not take it.
    s_set_setting(net_id, &stake_net::delegate_percent_max, fraction,
                  [](stake_net &srv) { s_stake_recalculate_weights(srv.net_id); });
}

uint256_t zyr_chain_net_srv_stake_get_percent_max(uint64_t net_id)
{
    return s_setting(net_id, &stake_net::delegate_percent_max);
}

void zyr_chain_net_srv_stake_purge(zyr_chain_net_t *net)
{
    if (!net) {
        zyr_log_sanity();
        return;
    }
    if (net->ledger && net->name && *net->name) {
        // The cached table is erased before the lock is taken, so the registry is not blocked by
        // database work; it goes even when the network has no context.
        std::string l_group = std::string("local.ledger-cache.") + net->name + ".delegate_keys";
        (void)zyr_global_db_erase_table_sync(l_group.c_str());
    }
    std::lock_guard l_guard(s_lock);
    stake_net *l_srv = s_find(net->id);
    if (!l_srv) {
        zyr_log_sanity();
        return;
    }
    // Revocations go as well as keys, so approvals read afterwards are not refused on account of
    // an earlier decree. The context stays registered with its two settings.
    s_stake_net_clear(l_srv);
}

void zyr_chain_net_srv_stake_set_debug(bool on)
{
    // A plain flag, written under the lock because zyr_chain_net_srv_stake_verify_key_and_node
    // reads it under the same lock.
    std::lock_guard l_guard(s_lock);
    s_debug_more = on;
}
