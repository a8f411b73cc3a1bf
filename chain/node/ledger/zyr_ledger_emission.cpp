/*
 * Emissions: the check an emission datum passes before a node accepts it, adding a checked
 * emission to its token, the emission and stake-lock lookups of the transaction check, the
 * first emission of a token and the cache records of both kinds.
 *
 * Emission datums come from the network: every size is checked before the bytes behind it
 * are read, sums that could pass 64 bits are tested first, and the signature walk stays
 * inside the signature area of the ledger's own copy.
 *
 * Locks, in the ledger's order: tokens_rwlock, then the token's emissions_rwlock;
 * stake_locks_rwlock alone. The check holds the emissions lock only around its duplicate
 * lookup.
 */
#include "chain/node/ledger/zyr_ledger_emission_pvt.h"

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <new>

// Turns raw emission datums into entries of a token's emission list, and answers later lookups of
// those entries and of stake locks. A datum is first read into a private copy, which the check
// judges for value, supply, address, sizes and signatures; the add path then takes over that same
// copy instead of parsing again. What the check learned under short shared locks may be stale by
// the time of adding, so the add path repeats the duplicate and supply tests under exclusive locks
// before it changes the token. Cache records are written after the in-memory change, and a failed
// write is only logged.
#define LOG_TAG "zyr_ledger"

using zyr_ledger_detail::hash_text;

// The item comes from new but its datum from a C allocation, so the two are released differently.
// An item may be destroyed before a datum is attached, as when an addition is refused; free
// accepts the null pointer.
void zyr_ledger_detail::emission_item_free::operator()(zyr_ledger_emission_item *a_item) const noexcept
{
    if (a_item) {
        free(a_item->datum);
        delete a_item;
    }
}

namespace {

// The part before the TSD and signature bytes. A whole datum must measure this plus
// data.type_auth.size: with 300 bytes of TSD and signatures, exactly 613.
constexpr size_t c_emission_fixed = ZYR_CHAIN_DATUM_EMISSION_SIZE; // 313
constexpr size_t c_legacy_signed_size = 185;                       // header and reserved area

// Pairs the copy made by zyr_chain_datum_emission_read with free, so that every early return of
// the check releases it.
struct emission_free {
    void operator()(zyr_chain_datum_token_emission_t *a_e) const noexcept { free(a_e); }
};
using emission_ptr = std::unique_ptr<zyr_chain_datum_token_emission_t, emission_free>;

// Releases the array of pointers only; the signatures it points to are not freed one by one.
struct signs_free {
    void operator()(zyr_sign_t **a_list) const noexcept { free(a_list); }
};

std::string s_dec(uint256_t a_value)
{
    return zyr_uint256_to_char(a_value, nullptr);
}

// True only when the ledger's extra debugging is on and the log level lets messages of a_level
// through. Callers test it first so that hashes and numbers are not turned into text for nothing.
bool s_debug_at(zyr_log_level a_level)
{
    return zyr_ledger_pvt_debug_more() && g_zyr_log_level <= a_level;
}

// The emission's ticker as a zero-terminated text (the field need not be terminated).
struct ticker_text {
    // One byte longer than the field and zeroed first: a ticker that fills all ten bytes still
    // ends at s[10].
    char s[11] = {};
    explicit ticker_text(const zyr_chain_datum_token_emission_t *a_e) { memcpy(s, a_e->hdr.ticker, 10); }
};

// Keeps the records of each network apart: table "emissions" of a network named "net1" gives
// "local.ledger-cache.net1.emissions". A ledger without a network or a name gets an empty middle
// part.
std::string s_cache_group(zyr_ledger_t *a_ledger, const char *a_table)
{
    const char *l_net = a_ledger->net && a_ledger->net->name ? a_ledger->net->name : "";
    return std::string("local.ledger-cache.") + l_net + "." + a_table;
}

// The key is the text of the hash. A failed write gives the caller no sign of it, so the ledger in
// memory stands whatever becomes of the record.
void s_cache_set(zyr_ledger_t *a_ledger, const char *a_table, const zyr_hash_fast_t &a_key, const void *a_value,
                 size_t a_size)
{
    if (zyr_global_db_set(s_cache_group(a_ledger, a_table).c_str(), hash_text(a_key).c_str(), a_value, a_size, false,
                          nullptr, nullptr) != 0)
        log_it(ZYR_LOG_WARNING, "Ledger cache mismatch");
}

// Counts the distinct signatures that verify with one of the token's keys (steps 12 and 13).
size_t s_count_approvals(zyr_chain_datum_token_emission_t *a_e, size_t a_tsd_size, zyr_sign_t **a_signs,
                         size_t a_signs_count, const zyr_ledger_token_item_t *a_token, const char *a_ticker)
{
    // What was signed depends on the version. From version 3 on it is the fixed part and the TSD,
    // with the size and count fields at zero; before that, only the first 185 bytes with the
    // fields as they stand. With 40 bytes of TSD, a current emission is verified over 313 + 40 =
    // 353 bytes.
    const bool l_current = a_e->hdr.version >= 3;
    uint64_t l_saved_size = a_e->data.type_auth.size;
    uint16_t l_saved_count = a_e->data.type_auth.signs_count;
    size_t l_signed_size = c_legacy_signed_size;
    if (l_current) {
        // The emission itself is changed for the time of the verification, because these two
        // fields lie inside the signed bytes. The saved values have to go back before anyone else
        // reads the copy.
        a_e->data.type_auth.size = 0;
        a_e->data.type_auth.signs_count = 0;
        l_signed_size = c_emission_fixed + a_tsd_size;
    }
    const bool l_trace = s_debug_at(ZYR_LOG_DEBUG);
    if (l_trace)
        log_it(ZYR_LOG_DEBUG,
               "=== Emission signature validation for %s: %zu unique signs, need to match with %zu token auth_pkeys ===",
               a_ticker, a_signs_count, (size_t)a_token->auth_signs_total);
    // Each signature adds at most one approval, since its search ends at the first key that
    // matches. Together with the list of unique signatures this keeps a repeated signature from
    // counting twice towards the token's threshold.
    size_t l_approves = 0;
    for (size_t i = 0; i < a_signs_count; i++) {
        const zyr_sign_t *l_sign = a_signs[i];
        if (l_trace) {
            zyr_hash_fast_t l_hash = {};
            (void)zyr_sign_get_pkey_hash(l_sign, &l_hash);
            log_it(ZYR_LOG_DEBUG, "  Sign[%u] pkey hash: %s", (unsigned)i, hash_text(l_hash).c_str());
        }
        bool l_matched = false;
        for (size_t k = 0; k < a_token->auth_pkeys.size() && !l_matched; k++) {
            const zyr_pkey_t *l_key = a_token->auth_pkeys[k];
            if (!l_key)
                continue;
            uint64_t l_sig_key_size = 0;
            const uint8_t *l_sig_key = zyr_sign_get_pkey(l_sign, &l_sig_key_size);
            // Token keys and signatures number their types differently, so both are brought to the
            // key type before they are compared. A negative result has no such type and never
            // matches.
            int l_key_type = zyr_ledger_pvt_pkey_kind_to_key_type(l_key->header.type);
            int l_sig_type = (int)zyr_sign_type_to_key_type(l_sign->header.type);
            // The sizes are compared first so that memcmp never runs past the shorter key; -999
            // only shows in the trace that no comparison was made.
            bool l_same_size = l_sig_key && l_sig_key_size == l_key->header.size;
            int l_cmp = l_same_size ? memcmp(l_sig_key, l_key->pkey, l_sig_key_size) : -999;
            if (l_trace) {
                const uint8_t *p = l_key->pkey, *q = l_sig_key;
                uint8_t z[4] = {};
                // The trace prints the first four bytes of each key; a missing or shorter key is
                // shown as zeros instead of being read past its end.
                if (l_key->header.size < 4)
                    p = z;
                if (!q || l_sig_key_size < 4)
                    q = z;
                log_it(ZYR_LOG_DEBUG, "    Comparing with token auth_pkey[%u]: type=%u, size=%u, data_start=0x%02X%02X%02X%02X",
                       (unsigned)k, (unsigned)l_key->header.type, (unsigned)l_key->header.size, p[0], p[1], p[2], p[3]);
                log_it(ZYR_LOG_DEBUG, "    Sign pkey: type=%u, size=%u, data_start=0x%02X%02X%02X%02X",
                       (unsigned)l_sig_type, (unsigned)l_sig_key_size, q[0], q[1], q[2], q[3]);
            }
            if (l_key_type < 0 || l_key_type != l_sig_type || !l_same_size || l_cmp != 0) {
                if (l_trace)
                    log_it(ZYR_LOG_DEBUG, "    ✗ NO MATCH (types=%d vs %d, sizes=%u vs %u, memcmp=%d)", l_key_type,
                           l_sig_type, (unsigned)l_key->header.size, (unsigned)l_sig_key_size, l_cmp);
                continue;
            }
            // Set before the verification: once the key is found, a signature that fails is not
            // tried against the remaining keys.
            l_matched = true;
            if (l_trace)
                log_it(ZYR_LOG_DEBUG, "    ✓ MATCH! Verifying signature...");
            // Zero means the signature holds over the l_signed_size bytes chosen above.
            if (zyr_sign_verify_by_pkey(l_sign, a_e, l_signed_size, l_key) == 0) {
                l_approves++;
                if (l_trace)
                    log_it(ZYR_LOG_DEBUG, "    ✓ Signature VALID (l_aproves=%zu)", l_approves);
            } else if (l_trace) {
                log_it(ZYR_LOG_DEBUG, "    ✗ Signature INVALID");
            }
        }
        if (!l_matched && l_trace)
            log_it(ZYR_LOG_DEBUG, "  ✗ Sign[%u] did NOT match any token auth_pkey", (unsigned)i);
    }
    if (l_trace)
        log_it(ZYR_LOG_DEBUG, "=== Emission validation result: %zu aproves out of %zu required ===", l_approves,
               (size_t)a_token->auth_signs_valid);
    if (l_current) {
        // The copy outlives this call: the add path stores it in the token and writes it to the
        // cache, so it must carry its real size and count again.
        a_e->data.type_auth.size = l_saved_size;
        a_e->data.type_auth.signs_count = l_saved_count;
    }
    return l_approves;
}

// A hash found here turns three refusals below into acceptance: a datum too short for its TSD, too
// few unique signatures and too few approvals. The other refusals stand regardless.
bool s_hal(zyr_ledger_t *a_ledger, const zyr_hash_fast_t *a_hash)
{
    return zyr_ledger_pvt_check_hal(a_ledger, a_hash) != nullptr;
}

// Steps 6 to 13, on the copy of an emission of a found token; 0 or a refusal code.
int s_check_value_and_signs(zyr_ledger_t *a_ledger, zyr_chain_datum_token_emission_t *a_e, size_t a_size,
                            const zyr_hash_fast_t *a_hash, zyr_ledger_token_item_t *a_token, const char *a_ticker)
{
    // The order of these steps decides which code a datum with several faults gets, and the cheap
    // tests come before the signature work.
    if (zyr_ledger_detail::u256_is_zero(a_e->hdr.value)) {
        log_it(ZYR_LOG_ERROR, "Emission check: zero %s emission value", a_ticker);
        return ZYR_LEDGER_CHECK_ZERO_VALUE;
    }
    bool l_supply_ok;
    {
        // An addition on another thread changes the supply under the exclusive lock.
        std::shared_lock l_lock(a_ledger->priv->tokens_rwlock);
        // Only a forecast, since the lock is dropped right after it. The supply is tested again
        // and changed in one step when the emission is added.
        l_supply_ok = zyr_ledger_pvt_token_supply_check(a_token, a_e->hdr.value);
    }
    if (!l_supply_ok)
        return ZYR_LEDGER_EMISSION_OVER_SUPPLY;
    // Only tokens of these two subtypes have the receiving address checked here, and only the
    // forbidden code refuses; other results let the check go on.
    if (a_token->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE || a_token->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE) {
        int l_addr;
        {
            std::shared_lock l_lock(a_ledger->priv->tokens_rwlock);
            l_addr = zyr_ledger_pvt_addr_check(a_ledger, a_token, &a_e->hdr.address, true);
        }
        if (l_addr == ZYR_LEDGER_CHECK_ADDR_FORBIDDEN) {
            log_it(ZYR_LOG_WARNING, "Address %s is not in allowed to receive for emission of token %s",
                   zyr_chain_addr_to_str_static_(&a_e->hdr.address).s, a_ticker);
            return ZYR_LEDGER_CHECK_ADDR_FORBIDDEN;
        }
    }
    // The steps below read data.type_auth, which has meaning only for this type, so other types
    // must stop here.
    if (a_e->hdr.type != ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_AUTH) {
        log_it(ZYR_LOG_ERROR, "Checking emission of type %s not implemented",
               zyr_chain_datum_emission_type_to_str(a_e->hdr.type));
        return ZYR_LEDGER_CHECK_BAD_STRUCTURE;
    }
    const uint64_t l_tsd = a_e->data.type_auth.tsd_total_size, l_all = a_e->data.type_auth.size;
    // Both sizes come from the datum as 64-bit numbers, so the sum with the fixed part is tested
    // for wrapping before it is made. A wrapped sum would look small and pass the comparison.
    const bool l_tsd_fits = l_tsd <= UINT64_MAX - c_emission_fixed;
    // For example, a datum of 400 bytes that declares 100 bytes of TSD needs at least 313 + 100 =
    // 413 and stops here.
    if (l_tsd_fits && a_size < c_emission_fixed + l_tsd) {
        if (s_hal(a_ledger, a_hash))
            return ZYR_LEDGER_TX_CHECK_OK;
        log_it(ZYR_LOG_WARNING, "Incorrect size %zu of datum emission, expected at least %zu", a_size,
               (size_t)(c_emission_fixed + l_tsd));
        return ZYR_LEDGER_CHECK_BAD_SIZE;
    }
    // An area size that would overflow the sum gives 0, which no emission with a header can
    // measure, so the comparison below refuses it.
    size_t l_expected = l_all <= UINT64_MAX - c_emission_fixed ? (size_t)(c_emission_fixed + l_all) : 0;
    if (a_size != l_expected) {
        log_it(ZYR_LOG_WARNING, "Incorrect size %zu of datum emission, must be %zu", a_size, l_expected);
        return ZYR_LEDGER_CHECK_BAD_SIZE;
    }
    // Past the first test only an overflowing TSD size can still exceed the whole area.
    if (!l_tsd_fits || l_tsd > l_all) {
        log_it(ZYR_LOG_WARNING, "Incorrect size %zu of datum emission, TSD size %llu passes its signatures area", a_size,
               (unsigned long long)l_tsd);
        return ZYR_LEDGER_CHECK_BAD_SIZE;
    }
    // Cannot wrap, as the TSD was just shown to be no larger than the whole area. With an area of
    // 300 bytes and 100 of TSD, the signatures take the 200 bytes that start at tsd_n_signs + 100.
    size_t l_signs_size = (size_t)(l_all - l_tsd);
    // Goes in as the count the header declares and comes back as the number of unique signatures
    // found. Without a list it is set to 0, so the declared count alone can never satisfy the
    // threshold.
    size_t l_count = a_e->data.type_auth.signs_count;
    std::unique_ptr<zyr_sign_t *, signs_free> l_signs;
    if (l_signs_size)
        l_signs.reset(zyr_sign_get_unique_signs(a_e->tsd_n_signs + l_tsd, l_signs_size, &l_count));
    if (!l_signs)
        l_count = 0;
    // Too few signatures can never give enough approvals, so no verification is spent on them.
    if (l_count < a_token->auth_signs_valid) {
        if (s_hal(a_ledger, a_hash))
            return ZYR_LEDGER_TX_CHECK_OK;
        log_it(ZYR_LOG_WARNING, "The number of unique token signs %zu is less than total token signs set to %zu",
               l_count, (size_t)a_token->auth_signs_total);
        return ZYR_LEDGER_CHECK_FEW_VALID_SIGNS;
    }
    size_t l_approves = s_count_approvals(a_e, (size_t)l_tsd, l_signs.get(), l_count, a_token, a_ticker);
    // Having enough signatures is not enough: those by foreign keys or that fail to verify are not
    // counted. Three unique signatures of which one verifies fall short of a threshold of two.
    if (l_approves < a_token->auth_signs_valid) {
        if (s_hal(a_ledger, a_hash))
            return ZYR_LEDGER_TX_CHECK_OK;
        log_it(ZYR_LOG_WARNING, "Emission of %s mivanto of %s:%s is wrong: only %zu valid aproves when %zu need",
               s_dec(a_e->hdr.value).c_str(), a_ledger->net && a_ledger->net->name ? a_ledger->net->name : "",
               a_ticker, l_approves, (size_t)a_token->auth_signs_valid);
        if (s_debug_at(ZYR_LOG_ATTENTION))
            log_it(ZYR_LOG_ATTENTION, "!!! Datum hash for HAL: %s", hash_text(*a_hash).c_str());
        return ZYR_LEDGER_CHECK_FEW_VALID_SIGNS;
    }
    return ZYR_LEDGER_TX_CHECK_OK;
}

} // namespace

// Serves both the plain check and the add path, and token_out tells them apart: null means a new
// emission is being judged, and legacy versions are refused. The outputs are written only on
// success. The caller then owns *emission_out and must release it with free.
int zyr_ledger_pvt_emission_add_check(zyr_ledger_t *ledger, const void *datum, size_t datum_size,
                                      const zyr_hash_fast_t *datum_hash, zyr_chain_datum_token_emission_t **emission_out,
                                      size_t *emission_size_out, zyr_ledger_token_item_t **token_out)
{
    if (!ledger || !datum || !datum_size || !datum_hash) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_emission_add_check", __LINE__, c_error_sanity_check);
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    }
    // The reader may change the size along with the copy it returns, so later steps measure the
    // copy by l_size and not by datum_size.
    size_t l_size = datum_size;
    emission_ptr l_e(zyr_chain_datum_emission_read(datum, &l_size));
    if (!l_e)
        return ZYR_LEDGER_CHECK_BAD_SIZE;
    // Versions 1 and 2 pass only when the caller asks for the token, as the add path does.
    if (!token_out && l_e->hdr.version <= 2) {
        log_it(ZYR_LOG_WARNING, "Legacy emission version %hhu isn't supported for a new emissions", l_e->hdr.version);
        return ZYR_LEDGER_EMISSION_LEGACY_TYPE;
    }
    ticker_text l_ticker(l_e.get());
    zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token(ledger, l_ticker.s);
    if (!l_token) {
        log_it(ZYR_LOG_ERROR, "Check emission: token %s was not found", l_ticker.s);
        return ZYR_LEDGER_CHECK_UNKNOWN_TICKER;
    }
    bool l_known;
    {
        // The answer holds only while the lock does; the add path looks again before it inserts.
        std::shared_lock l_lock(l_token->emissions_rwlock);
        l_known = l_token->emissions.count(*datum_hash) != 0;
    }
    if (l_known) {
        if (s_debug_at(ZYR_LOG_WARNING))
            log_it(ZYR_LOG_WARNING, "Can't add token emission datum of %s %s ( %s ): already present in cache",
                   s_dec(l_e->hdr.value).c_str(), l_ticker.s, hash_text(*datum_hash).c_str());
        return ZYR_LEDGER_TX_ALREADY_CACHED;
    }
    // With the setting off, value, address, sizes and signatures go untested here. The ticker and
    // duplicate tests have already run, and the add path still tests the supply.
    if (ledger->priv->check_emissions) {
        if (int l_ret = s_check_value_and_signs(ledger, l_e.get(), l_size, datum_hash, l_token, l_ticker.s))
            return l_ret;
    }
    if (token_out)
        *token_out = l_token;
    // Without emission_out the copy is freed on return and the size is not reported either.
    if (emission_out) {
        *emission_out = l_e.release();
        if (emission_size_out)
            *emission_size_out = l_size;
    }
    return ZYR_LEDGER_TX_CHECK_OK;
}

// Judges a datum without changing the ledger. All outputs are null, so legacy versions are
// refused. A null ledger or hash is left to the inner check.
int zyr_ledger_token_emission_add_check(zyr_ledger_t *ledger, const void *datum, size_t datum_size,
                                        const zyr_hash_fast_t *datum_hash)
{
    if (!datum || !datum_size) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_emission_add_check", __LINE__, c_error_sanity_check);
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    }
    return zyr_ledger_pvt_emission_add_check(ledger, datum, datum_size, datum_hash, nullptr, nullptr, nullptr);
}

// Checks, then inserts. Any refusal returns its code with the token and its supply unchanged.
int zyr_ledger_token_emission_add(zyr_ledger_t *ledger, const void *datum, size_t datum_size,
                                  const zyr_hash_fast_t *datum_hash)
{
    zyr_chain_datum_token_emission_t *l_copy = nullptr;
    size_t l_copy_size = 0;
    zyr_ledger_token_item_t *l_token = nullptr;
    int l_ret = zyr_ledger_pvt_emission_add_check(ledger, datum, datum_size, datum_hash, &l_copy, &l_copy_size, &l_token);
    // The check frees its copy when it refuses, so the datum is read once more just to name its
    // value and ticker in the log.
    if (l_ret == ZYR_LEDGER_TX_ALREADY_CACHED) {
        size_t l_size = datum_size;
        emission_ptr l_e(zyr_chain_datum_emission_read(datum, &l_size));
        if (l_e) {
            ticker_text l_ticker(l_e.get());
            log_it(ZYR_LOG_WARNING, "Duplicate token emission datum of %s %s ( %s )", s_dec(l_e->hdr.value).c_str(),
                   l_ticker.s, hash_text(*datum_hash).c_str());
        }
    }
    if (l_ret)
        return l_ret;
    // Takes ownership at once, so that each return below frees the copy until it is handed to the
    // item.
    emission_ptr l_e(l_copy);
    ticker_text l_ticker(l_e.get());
    // Made before the locks are taken, with no datum yet; the copy stays with l_e until nothing
    // can refuse the addition any more.
    std::unique_ptr<zyr_ledger_emission_item, zyr_ledger_detail::emission_item_free> l_item(
        new (std::nothrow) zyr_ledger_emission_item{});
    if (!l_item) {
        zyr_log_alloc_error();
        return ZYR_LEDGER_CHECK_NO_MEMORY;
    }
    l_item->emission_hash = *datum_hash;
    l_item->datum_size = l_copy_size;
    // Kept because l_item gives up its pointer when it moves into the list, while the item itself
    // stays at the same address.
    zyr_ledger_token_emission_item_t *l_added = l_item.get();
    {
        // Exclusive because the token's supply changes below, and taken before the emissions lock
        // as the ledger's order asks.
        std::unique_lock l_tokens(ledger->priv->tokens_rwlock);
        std::unique_lock l_emissions(l_token->emissions_rwlock);
        // Two additions of one emission may both pass the check: the second stops here.
        if (l_token->emissions.count(*datum_hash)) {
            log_it(ZYR_LOG_WARNING, "Duplicate token emission datum of %s %s ( %s )", s_dec(l_e->hdr.value).c_str(),
                   l_ticker.s, hash_text(*datum_hash).c_str());
            return ZYR_LEDGER_TX_ALREADY_CACHED;
        }
        try {
            // Room is made before the supply is touched: if memory runs out here, the token is as
            // it was, and the push_back below needs no new storage.
            l_token->emissions_order.reserve(l_token->emissions_order.size() + 1);
            l_token->emissions.reserve(l_token->emissions.size() + 1);
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
            return ZYR_LEDGER_CHECK_NO_MEMORY;
        }
        // Tests and changes the supply in one step under the exclusive lock. With 100 left, two
        // emissions of 60 can both pass the earlier check, but only the first gets through here.
        // It comes after the duplicate test and the reservations, so that a refused addition never
        // uses up supply.
        if (!zyr_ledger_pvt_token_supply_check_update(ledger, l_token, l_e->hdr.value, false))
            return ZYR_LEDGER_EMISSION_OVER_SUPPLY;
        l_item->datum = l_e.release();
        // The map holds a plain pointer for lookup by hash, while emissions_order owns the item
        // and keeps the order of arrival. Whoever removes an entry must take it out of both.
        l_token->emissions.emplace(*datum_hash, l_added);
        l_token->emissions_order.push_back(std::move(l_item));
    }
    // Runs after both locks are released, so that the database write does not hold up other
    // threads.
    zyr_ledger_pvt_emission_cache_update(ledger, l_added);
    if (g_zyr_log_level <= ZYR_LOG_INFO)
        log_it(ZYR_LOG_INFO, "Added token emission datum to emissions cache: type=%s value=%s token=%s to_addr=%s",
               zyr_chain_datum_emission_type_to_str(l_added->datum->hdr.type), s_dec(l_added->datum->hdr.value).c_str(),
               l_ticker.s, zyr_chain_addr_to_str_static_(&l_added->datum->hdr.address).s);
    return ZYR_LEDGER_TX_CHECK_OK;
}

// Null stands for a bad argument, an unknown ticker or an unknown emission. token_out is filled as
// soon as the ticker is found, so a caller that clears it first can tell the last two apart. The
// item stays the token's and must not be freed.
zyr_ledger_token_emission_item_t *zyr_ledger_pvt_emission_item_find(zyr_ledger_t *ledger, const char *ticker,
                                                                    const zyr_hash_fast_t *emission_hash,
                                                                    zyr_ledger_token_item_t **token_out)
{
    if (!ledger || !ticker || !emission_hash)
        return nullptr;
    zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token(ledger, ticker);
    if (!l_token)
        return nullptr;
    if (token_out)
        *token_out = l_token;
    // Covers the search in the map, not what the caller later does with the item.
    std::shared_lock l_lock(l_token->emissions_rwlock);
    auto l_it = l_token->emissions.find(*emission_hash);
    return l_it == l_token->emissions.end() ? nullptr : l_it->second;
}

// Takes the front of emissions_order, the emission added earliest, since the map by hash keeps no
// order. False means a bad argument, an unknown ticker or a token without emissions, and hash_out
// is then untouched.
bool zyr_ledger_token_get_first_emission_hash(zyr_ledger_t *ledger, const char *ticker, zyr_hash_fast_t *hash_out)
{
    if (!ledger || !ticker || !hash_out)
        return false;
    std::shared_lock l_tokens(ledger->priv->tokens_rwlock);
    // The variant for callers that already hold tokens_rwlock; locking it twice on one thread is
    // not allowed.
    zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token_locked(ledger, ticker);
    if (!l_token)
        return false;
    std::shared_lock l_emissions(l_token->emissions_rwlock);
    if (l_token->emissions_order.empty())
        return false;
    *hash_out = l_token->emissions_order.front()->emission_hash;
    return true;
}

/* ---- stake-lock emissions ---- */

zyr_ledger_stake_lock_item_t *zyr_ledger_pvt_stake_lock_item_find(zyr_ledger_t *ledger,
                                                                  const zyr_hash_fast_t *stake_lock_tx_hash)
{
    if (!ledger || !stake_lock_tx_hash)
        return nullptr;
    zyr_ledger_private_t *l_priv = ledger->priv;
    // Guards the search only; the item returned still belongs to the map.
    std::shared_lock l_lock(l_priv->stake_locks_rwlock);
    auto l_it = l_priv->stake_locks.find(*stake_lock_tx_hash);
    return l_it == l_priv->stake_locks.end() ? nullptr : l_it->second.get();
}

// Returns 0 when added, -1 for a missing argument or a hash already present, -2 when memory runs
// out. An existing entry is never replaced: adding the same hash twice gives 0, then -1, and the
// first tx_used_out stays.
int zyr_ledger_pvt_stake_lock_item_add(zyr_ledger_t *ledger, const zyr_hash_fast_t *stake_lock_tx_hash,
                                       const zyr_hash_fast_t *tx_used_out)
{
    if (!ledger || !stake_lock_tx_hash)
        return -1;
    zyr_ledger_private_t *l_priv = ledger->priv;
    auto l_item = std::unique_ptr<zyr_ledger_stake_lock_item_t>(new (std::nothrow) zyr_ledger_stake_lock_item_t{});
    if (!l_item) {
        zyr_log_alloc_error();
        return -2;
    }
    // Without tx_used_out the field keeps the zeros of the new item.
    l_item->stake_lock_tx_hash = *stake_lock_tx_hash;
    if (tx_used_out)
        l_item->tx_used_out = *tx_used_out;
    try {
        // One emplace under the exclusive lock both looks for the hash and inserts, so two threads
        // adding the same lock cannot both succeed.
        std::unique_lock l_lock(l_priv->stake_locks_rwlock);
        return l_priv->stake_locks.emplace(*stake_lock_tx_hash, std::move(l_item)).second ? 0 : -1;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -2;
    }
}

/* ---- cache records ---- */

void zyr_ledger_pvt_emission_cache_update(zyr_ledger_t *ledger, const zyr_ledger_token_emission_item_t *item)
{
    // An item without a datum has nothing to store, and with the cache off no record is built.
    if (!ledger || !item || !ledger->priv->cache_enabled || !item->datum)
        return;
    std::vector<uint8_t> l_value;
    try {
        // The record is the hash in tx_used_out followed directly by the datum. There is no length
        // field, so the datum's size is the record's size less that of the hash.
        l_value.resize(sizeof item->tx_used_out + item->datum_size);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return;
    }
    // Copied into one buffer because the store takes a single value; a reader of the record must
    // expect this order.
    memcpy(l_value.data(), &item->tx_used_out, sizeof item->tx_used_out);
    memcpy(l_value.data() + sizeof item->tx_used_out, item->datum, item->datum_size);
    s_cache_set(ledger, "emissions", item->emission_hash, l_value.data(), l_value.size());
}

// The value is just tx_used_out; the hash of the lock transaction is the key and is not repeated
// in the value.
void zyr_ledger_pvt_stake_lock_cache_update(zyr_ledger_t *ledger, const zyr_ledger_stake_lock_item_t *item)
{
    if (!ledger || !item)
        return;
    s_cache_set(ledger, "stake_lock", item->stake_lock_tx_hash, &item->tx_used_out, sizeof item->tx_used_out);
}
