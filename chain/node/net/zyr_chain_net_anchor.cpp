/*
 * Anchor verification, loading and unloading, and the per-network anchor table.
 */
#include "chain/node/net/zyr_chain_net_anchor.h"

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/net/zyr_chain_net_decree.h"
#include "chain/node/net/zyr_chain_net_decree_pvt.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

// Checks that an anchor carries a valid owner signature and points to a registered decree, then
// applies that decree or undoes it. Load and unload both run the same check first, read the decree
// hash out of the anchor and act on the decree that the hash names. A table keyed by network id
// and anchor hash records which anchors were loaded. It is guarded by one mutex that is held only
// for the table access itself, not while a decree is applied or reset.
#define LOG_TAG "chain_net_anchor"

namespace {

bool s_debug_more = false;

// Raw byte order serves only to give std::map a strict ordering; two hashes with equal bytes
// compare false both ways and so share one entry.
struct hash_less {
    bool operator()(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) const
    {
        return memcmp(a.raw, b.raw, sizeof a.raw) < 0;
    }
};

std::mutex s_lock;
// Network id → anchor hash → the anchor (borrowed from the chain that holds it).
std::map<uint64_t, std::map<zyr_hash_fast_t, const zyr_chain_datum_anchor_t *, hash_less>> s_anchors;

// A null hash is accepted and removes nothing, because unload may be called without one. Erasing a
// hash that is not in the table has no effect either.
void s_delete_anchor(const zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_hash)
{
    if (!a_net || !a_hash)
        return;
    std::lock_guard l_lock(s_lock);
    // Using find instead of operator[] keeps a network that never loaded an anchor from gaining an
    // empty inner map.
    auto l_it = s_anchors.find(a_net->id);
    if (l_it != s_anchors.end())
        l_it->second.erase(*a_hash);
}

// Checks run in order: sizes, signatures, owner match, decree hash, decree registry. With
// a_load_mode true the registry step is skipped; unload passes true, while load and the public
// verify pass false. The anchor is not const because signs_size may be changed in place during the
// signature loop.
int s_anchor_verify(zyr_chain_net_t *a_net, zyr_chain_datum_anchor_t *a_anchor, size_t a_data_size, bool a_load_mode)
{
    using namespace zyr_decree_pvt;
    if (a_data_size < ZYR_CHAIN_DATUM_ANCHOR_HEADER_SIZE) {
        log_it(ZYR_LOG_WARNING, "Anchor size is too small");
        return -120;
    }
    // The cast makes the addition 64 bits wide, so large size fields do not wrap to a small sum.
    // The match must be exact: with data_size 100 and signs_size 50, only the header size plus 150
    // passes. Later steps rely on this to find the data and signatures inside the buffer.
    const size_t l_expected =
        ZYR_CHAIN_DATUM_ANCHOR_HEADER_SIZE + (uint64_t)a_anchor->data_size + a_anchor->signs_size;
    if (a_data_size != l_expected) {
        log_it(ZYR_LOG_WARNING, "Anchor size is invalid, %zu != %zu", l_expected, a_data_size);
        return -121;
    }
    if (!a_anchor->signs_size) {
        log_it(ZYR_LOG_WARNING, "Anchor data sign not found");
        return -100;
    }
    // Kept aside because signs_size is overwritten below; it also serves as the limit for the
    // signature checks and as the value to restore.
    const uint32_t l_signs_total = a_anchor->signs_size;
    size_t l_count = 0;
    // Signatures start right after the data bytes. Only the returned array is freed here, on each
    // path out.
    zyr_sign_t **l_signs = zyr_sign_get_unique_signs(a_anchor->data_n_sign + a_anchor->data_size, l_signs_total,
                                                     &l_count);
    if (!l_signs || !l_count) {
        free(l_signs);
        log_it(ZYR_LOG_WARNING, "No unique signatures!");
        return -106;
    }
    zyr_chain_datum_anchor_t *l_work = a_anchor;
    // When first_chain_mapped holds, signs_size is altered on a private copy and the caller's
    // anchor is not written. Otherwise the anchor itself is altered and put back after the loop.
    if (first_chain_mapped(a_net)) {
        l_work = (zyr_chain_datum_anchor_t *)malloc(a_data_size);
        if (!l_work) {
            free(l_signs);
            log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
            return -2;
        }
        memcpy(l_work, a_anchor, a_data_size);
    }
    // The signed bytes include this field, so it must hold the value it had when each signature
    // was made. Unique signatures of 300, 200 and 400 bytes are checked with it at 0, 300 and 500.
    l_work->signs_size = 0;
    const size_t l_signed = ZYR_CHAIN_DATUM_ANCHOR_HEADER_SIZE + a_anchor->data_size;
    bool l_verified = false;
    zyr_chain_net_decree_t *l_state = zyr_chain_net_get_net_decree(a_net);
    for (size_t i = 0; i < l_count && !l_verified; i++) {
        const zyr_sign_t *l_sign = l_signs[i];
        // Owner keys come from the network's decree state. Without that state the list is empty,
        // no signature can match and the result is -108.
        for (zyr_list_t *it = l_state ? l_state->pkeys : nullptr; it && !l_verified; it = it->next) {
            const zyr_pkey_t *l_owner = (const zyr_pkey_t *)it->data;
            // The order matters: the key comparison and the format check come first, so the
            // verification runs only on a well-formed signature of this owner. A verification
            // result of 0 means success.
            if (pkey_matches_sign(l_owner, l_sign) && sign_well_formed(l_sign, l_signs_total) &&
                !zyr_sign_verify_by_pkey(l_sign, l_work, l_signed, l_owner))
                l_verified = true;
        }
        // Only a signature that failed moves the total forward; after a success the loop ends and
        // the value is no longer used.
        if (!l_verified)
            l_work->signs_size += (uint32_t)zyr_sign_get_size(l_sign);
    }
    free(l_signs);
    // This has to come before the returns below, since the caller goes on using the anchor and
    // needs its true signs_size.
    if (l_work != a_anchor)
        free(l_work);
    else
        a_anchor->signs_size = l_signs_total;
    if (!l_verified) {
        log_it(ZYR_LOG_WARNING, "Anchor signs verify failed");
        return -108;
    }
    zyr_hash_fast_t l_decree_hash;
    if (zyr_chain_datum_anchor_get_hash_from_data(a_anchor, &l_decree_hash)) {
        log_it(ZYR_LOG_WARNING, "Can't get hash from anchor data");
        return -106;
    }
    if (a_load_mode)
        return 0;
    bool l_applied = false;
    if (!zyr_chain_net_decree_get_by_hash(a_net, &l_decree_hash, &l_applied)) {
        char l_text[ZYR_HASH_FAST_STR_SIZE];
        zyr_chain_hash_fast_to_hex_str(&l_decree_hash, l_text);
        log_it(ZYR_LOG_WARNING, "Can't get decree by hash %s", l_text);
        return -1113;
    }
    // While the registry reports the decree as applied, loading its anchor again ends here with
    // -109 instead of applying it a second time.
    if (l_applied) {
        log_it(ZYR_LOG_WARNING, "The decree referred to by the anchor has already been applied");
        return -109;
    }
    return 0;
}

} // namespace

int zyr_chain_net_anchor_init(void)
{
    // The current value is passed as the default, so a missing setting leaves the flag as it was.
    s_debug_more = zyr_config_get_item_bool_default(g_config, "chain_net", "debug_more", s_debug_more);
    return 0;
}

int zyr_chain_net_anchor_verify(zyr_chain_net_t *net, zyr_chain_datum_anchor_t *anchor, size_t data_size)
{
    if (!net || !anchor)
        return -107;
    return s_anchor_verify(net, anchor, data_size, false);
}

bool zyr_chain_net_anchor_is_loaded(const zyr_chain_net_t *net, const zyr_hash_fast_t *anchor_hash)
{
    if (!net || !anchor_hash)
        return false;
    std::lock_guard l_lock(s_lock);
    auto l_it = s_anchors.find(net->id);
    return l_it != s_anchors.end() && l_it->second.count(*anchor_hash);
}

// Only table entries go: the anchors are borrowed and not freed, and their decrees stay applied.
void zyr_chain_net_anchor_purge(const zyr_chain_net_t *net)
{
    if (!net)
        return;
    std::lock_guard l_lock(s_lock);
    s_anchors.erase(net->id);
}

// The table keeps the anchor pointer itself, so the anchor must outlive its entry.
int zyr_chain_net_anchor_load(zyr_chain_datum_anchor_t *anchor, zyr_chain_t *chain, const zyr_hash_fast_t *anchor_hash)
{
    if (!anchor || !chain || !anchor_hash)
        return -107;
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(chain->net_id);
    if (!l_net || !zyr_chain_net_get_net_decree(l_net))
        return -108;
    // The size is taken from the anchor, so the whole anchor must already be in memory.
    int l_rc = s_anchor_verify(l_net, anchor, zyr_chain_datum_anchor_get_size(anchor), false);
    if (l_rc)
        return l_rc;
    zyr_hash_fast_t l_decree_hash;
    if (zyr_chain_datum_anchor_get_hash_from_data(anchor, &l_decree_hash))
        return -110;
    // Applying comes before recording, so an anchor whose decree fails does not show up as loaded.
    // The decree's code is returned unchanged.
    if ((l_rc = zyr_chain_net_decree_apply(l_net, &l_decree_hash))) {
        if (s_debug_more)
            log_it(ZYR_LOG_WARNING, "The decree of the anchor is not applied: %d", l_rc);
        return l_rc;
    }
    // Inserting into the maps allocates memory; the exception is turned into -2 so that it does
    // not leave a function declared extern "C". An existing entry for the same hash is
    // overwritten.
    try {
        std::lock_guard l_lock(s_lock);
        s_anchors[l_net->id][*anchor_hash] = anchor;
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
        return -2;
    }
    return 0;
}

int zyr_chain_net_anchor_unload(zyr_chain_datum_anchor_t *anchor, zyr_chain_t *chain, const zyr_hash_fast_t *anchor_hash)
{
    if (!anchor || !chain) {
        log_it(ZYR_LOG_WARNING, "Invalid arguments. a_decree and a_chain must be not NULL");
        return -107;
    }
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(chain->net_id);
    if (!l_net || !zyr_chain_net_get_net_decree(l_net)) {
        log_it(ZYR_LOG_WARNING, "Decree is not inited!");
        return -108;
    }
    // The registry check is skipped because the decree of a loaded anchor is normally applied
    // already, which would give -109.
    int l_rc = s_anchor_verify(l_net, anchor, zyr_chain_datum_anchor_get_size(anchor), true);
    if (l_rc) {
        log_it(ZYR_LOG_WARNING, "Decree is not pass verification!");
        return l_rc;
    }
    zyr_hash_fast_t l_decree_hash;
    if (zyr_chain_datum_anchor_get_hash_from_data(anchor, &l_decree_hash))
        return -110;
    zyr_chain_datum_decree_t *l_decree = zyr_chain_net_decree_get_by_hash(l_net, &l_decree_hash, nullptr);
    if (!l_decree)
        return -111;
    // Other decree types and later subtypes count as nothing to undo: the result is 0, and neither
    // the applied flag nor the table is touched.
    if (l_decree->type != ZYR_CHAIN_DATUM_DECREE_TYPE_COMMON ||
        l_decree->sub_type > ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_REWARD)
        return 0;
    // Only logs. A missing anchor_hash does not stop the undo; s_delete_anchor then simply does
    // nothing.
    auto l_no_hash = [&] {
        if (!anchor_hash)
            log_it(ZYR_LOG_ERROR, "Params are NULL");
    };
    switch (l_decree->sub_type) {
    case ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_FEE: {
        l_no_hash();
        (void)zyr_chain_net_decree_reset_applied(l_net, &l_decree_hash);
        s_delete_anchor(l_net, anchor_hash);
        // The fee goes to zero with a blank address; the fee that was in force before the decree
        // is not brought back.
        zyr_chain_addr_t l_blank = {};
        if (!zyr_chain_net_tx_set_fee(chain->net_id, uint256_0, &l_blank)) {
            log_it(ZYR_LOG_ERROR, "Can't set fee value for network %s", l_net->name);
            return -100;
        }
        return 0;
    }
    // Refused before anything changes, so the applied flag and the table entry stay in step with
    // the decree that remains in force.
    case ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_OWNERS:
    case ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_OWNERS_MIN:
    case ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_BAN:
    case ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_UNBAN:
        return -1;
    case ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_APPROVE: {
        zyr_chain_addr_t l_addr;
        // The address is read before any state is changed, so a failure with -105 leaves the
        // decree applied and the anchor in the table.
        if (zyr_chain_datum_decree_get_stake_signing_addr(l_decree, &l_addr)) {
            log_it(ZYR_LOG_WARNING, "Can't get signing address from decree.");
            return -105;
        }
        zyr_decree_pvt::stake_key_invalidate(&l_addr);
        (void)zyr_chain_net_decree_reset_applied(l_net, &l_decree_hash);
        s_delete_anchor(l_net, anchor_hash);
        return 0;
    }
    case ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_INVALIDATE:
    case ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALUE:
    case ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALIDATORS_COUNT:
        l_no_hash();
        (void)zyr_chain_net_decree_reset_applied(l_net, &l_decree_hash);
        s_delete_anchor(l_net, anchor_hash);
        // Two of the three subtypes also put a setting back to a fixed value: 1.0 for the minimum
        // stake, 0 for the validator count. For the invalidate subtype only the flag and the table
        // entry are reset; no key is approved again here.
        if (l_decree->sub_type == ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALUE)
            zyr_decree_pvt::stake_set_allowed_min_value(chain->net_id, zyr_uint256_scan_decimal("1.0"));
        else if (l_decree->sub_type == ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALIDATORS_COUNT)
            (void)zyr_chain_tessal_set_min_validators_count(chain, 0);
        return 0;
    case ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_REWARD:
        (void)zyr_chain_net_decree_reset_applied(l_net, &l_decree_hash);
        // The call receives only the network, not the decree, so it removes the latest reward.
        // Reward anchors therefore need to be unloaded newest first.
        zyr_chain_net_remove_last_reward(l_net);
        s_delete_anchor(l_net, anchor_hash);
        return 0;
    default:
        return 0;
    }
}
