/*
 * Token datums entering the ledger: the declaration and update check, adding (a new record,
 * or an update recorded in its token's table, then the TSD sections applied), the token's
 * cache record, supply, and the lookups by ticker.
 *
 * A check takes its locks one at a time; adding takes the tokens lock for writing and looks
 * the ticker up again under it, so two declarations of one ticker that both passed the check
 * cannot both enter the table.
 */
#include "chain/node/ledger/zyr_ledger_token_pvt.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <json-c/json.h>

#include <ctime>
#include <mutex>
#include <new>

#define LOG_TAG "zyr_ledger"

using namespace zyr_ledger_detail;

namespace {

constexpr size_t c_hdr = ZYR_CHAIN_DATUM_TOKEN_SIZE;
// Upper bound of one cache record: 32 bytes of current supply plus the token datum, so a datum of
// up to 32735 bytes still fits.
constexpr size_t c_cache_value_max = 32767;

// The datum copies and signature arrays held here are released with free(), so the default delete
// of unique_ptr would not match them.
struct free_deleter {
    void operator()(void *a_ptr) const { free(a_ptr); }
};
using datum_ptr = std::unique_ptr<zyr_chain_datum_token_t, free_deleter>;

const char *s_subtype_word(uint16_t a_subtype)
{
    switch (a_subtype) {
    case ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_SIMPLE: return "Simple";
    case ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE: return "Private";
    case ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE: return "VL20";
    case ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PUBLIC: return "Public";
    default: return "Unknown";
    }
}

// Gates new declarations as well as updates: the check refuses every other subtype in both
// branches, so a subtype added here becomes declarable too.
bool s_subtype_updatable(uint16_t a_subtype)
{
    return a_subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE || a_subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE;
}

// Returns an owned copy, which lets two values be formatted in one log call, as the supply checks
// do.
std::string s_dec(uint256_t a_value)
{
    return zyr_uint256_to_char(a_value, nullptr);
}

std::string s_coins(uint256_t a_value)
{
    const char *l_coins = nullptr;
    zyr_uint256_to_char(a_value, &l_coins);
    return l_coins ? l_coins : "";
}

// Tests ASCII ranges directly, so the locale has no influence. It needs a terminated ticker and
// accepts an empty one; the check therefore rejects an empty or unterminated ticker before calling
// it.
bool s_ticker_alnum(const char *a_ticker)
{
    for (const char *c = a_ticker; *c; c++)
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z')))
            return false;
    return true;
}

// The irreversible-flag test of an update: the first UTXO_FLAGS section inside the area.
bool s_irreversible_flags_hold(const zyr_ledger_token_item_t *a_token, const zyr_chain_datum_token_t *a_datum,
                               size_t a_datum_size)
{
    // Bits of the mask that are already set on the token must all be present in the new value,
    // which is the header flags OR the section's value. With old bits 0x6 and header flags 0x2, a
    // section value of 0x4 gives 0x6 and passes; 0x1 gives 0x3, and 0x3 & 0x6 = 0x2 differs from
    // 0x6, so the update is refused.
    uint32_t l_old = a_token->flags & ZYR_LEDGER_TOKEN_IRREVERSIBLE_FLAGS_MASK;
    // The declared area size is clamped to the bytes present because the caller runs this test
    // before it has compared that size with the datum.
    uint64_t l_area = a_datum->header_private_decl.tsd_total_size;
    if (l_area > a_datum_size - c_hdr)
        l_area = a_datum_size - c_hdr;
    const uint8_t *l_tsd = (const uint8_t *)a_datum + c_hdr;
    // The offset cannot pass the area's end, since each step was measured against the remaining
    // bytes first, so the unsigned subtraction does not wrap. Type and size are copied out with
    // memcpy because sections can start at any alignment.
    for (uint64_t l_off = 0; l_area - l_off >= sizeof(zyr_tsd_t) && l_off < l_area;) {
        uint16_t l_type;
        uint32_t l_size;
        memcpy(&l_type, l_tsd + l_off, 2);
        memcpy(&l_size, l_tsd + l_off + 2, 4);
        // A section that claims more bytes than remain ends the walk with no verdict on the flags;
        // the TSD parse later in the check judges the sections themselves.
        if (l_size > l_area - l_off - sizeof(zyr_tsd_t))
            break;
        if (l_type == ZYR_LEDGER_TOKEN_TSD_UTXO_FLAGS && l_size == 4) {
            uint32_t l_value;
            memcpy(&l_value, l_tsd + l_off + sizeof(zyr_tsd_t), 4);
            uint32_t l_new = a_datum->header_private_decl.flags | l_value;
            if ((l_new & l_old) != l_old) {
                log_it(ZYR_LOG_WARNING,
                       "Attempt to unset irreversible flags for token '%s': old=0x%08X new=0x%08X (bitwise check "
                       "failed: 0x%08X & 0x%08X = 0x%08X != 0x%08X)",
                       a_datum->ticker, l_old, l_new & ZYR_LEDGER_TOKEN_IRREVERSIBLE_FLAGS_MASK,
                       l_new & ZYR_LEDGER_TOKEN_IRREVERSIBLE_FLAGS_MASK, l_old, l_new & l_old, l_old);
                return false;
            }
            return true;
        }
        l_off += sizeof(zyr_tsd_t) + l_size;
    }
    return true;
}

// Is the signature's key one of the record's owner keys (kinds mapped to key types)?
bool s_sign_by_auth_key(const zyr_ledger_token_item_t *a_token, const zyr_sign_t *a_sign)
{
    // Reads auth_pkeys, which an update can change, so the caller holds the tokens lock at least
    // shared.
    for (const zyr_pkey_t *l_key : a_token->auth_pkeys)
        if (zyr_ledger_pvt_pkey_sign_compare(l_key, a_sign) == 0)
            return true;
    return false;
}

void s_cache_write(zyr_ledger_t *a_ledger, const char *a_ticker, const std::vector<uint8_t> &a_value,
                   uint256_t a_supply)
{
    // The cache is best effort: a disabled cache, a network without a name, an oversized record or
    // a failed write leaves the token in memory untouched, and the caller is not told.
    if (!a_ledger->priv->cache_enabled)
        return;
    const char *l_net = a_ledger->net && a_ledger->net->name ? a_ledger->net->name : "";
    if (!*l_net)
        return;
    if (a_value.size() > c_cache_value_max) {
        zyr_log_alloc_error();
        return;
    }
    // For a network named "alpha" the group is "local.ledger-cache.alpha.tokens", with the ticker
    // as the key; a later write for the same ticker goes to the same key.
    std::string l_group = std::string("local.ledger-cache.") + l_net + ".tokens";
    if (zyr_global_db_set(l_group.c_str(), a_ticker, a_value.data(), a_value.size(), false, nullptr, nullptr) != 0)
        log_it(ZYR_LOG_WARNING, "Ledger cache mismatch, can't add token [%s] with supply %s", a_ticker,
               s_dec(a_supply).c_str());
}

} // namespace

/* ---- the record ---- */

std::string zyr_ledger_detail::hash_text(const zyr_hash_fast_t &a_hash)
{
    char l_text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&a_hash, l_text);
    return l_text;
}

// The record owns everything released here: its declaration, each update with its datum, current
// and retired keys, blocklist items and description texts. Memory from malloc goes to free() and
// objects made with new go to delete, so a new member has to follow the allocator it came from.
zyr_ledger_token_item::~zyr_ledger_token_item()
{
    free(datum_token);
    for (auto &[l_hash, l_update] : updates) {
        free(l_update->datum);
        delete l_update;
    }
    for (zyr_pkey_t *l_key : auth_pkeys)
        free(l_key);
    for (auto &l_keys : retired_pkeys)
        for (zyr_pkey_t *l_key : l_keys)
            free(l_key);
    for (zyr_ledger_utxo_block_item_t *l_item : blocklist_order)
        delete l_item;
    free(description);
    for (char *l_text : retired_descriptions)
        free(l_text);
}

// The public entry borrows the key array of the vector and does not own it. Run this after every
// change to the keys, the flags or the signature threshold, because a growing vector moves its
// storage and would leave entry.auth_pkeys pointing at freed memory.
void zyr_ledger_pvt_token_entry_refresh(zyr_ledger_token_item_t *token)
{
    zyr_chain_token_entry_t &e = token->entry;
    memcpy(e.ticker, token->ticker, sizeof e.ticker);
    e.auth_pkeys = token->auth_pkeys.data();
    e.auth_pkeys_count = token->auth_pkeys.size();
    e.auth_signs_valid = token->auth_signs_valid;
    e.flags = token->flags;
}

// Both containers hold the same pointers, so records are deleted through one of them and the other
// is just cleared. Record, datum, description and entry pointers handed out earlier are invalid
// afterwards.
void zyr_ledger_pvt_tokens_free(zyr_ledger_t *ledger)
{
    std::unique_lock l_lock(ledger->priv->tokens_rwlock);
    for (zyr_ledger_token_item_t *l_token : ledger->priv->tokens)
        delete l_token;
    ledger->priv->tokens.clear();
    ledger->priv->tokens_by_ticker.clear();
}

// The caller holds the tokens lock, shared or exclusive. The key is cut at the width of the ticker
// field, so a ticker that fills the field without a terminator is not read past its end.
zyr_ledger_token_item_t *zyr_ledger_pvt_find_token_locked(zyr_ledger_t *ledger, const char *ticker)
{
    auto &l_map = ledger->priv->tokens_by_ticker;
    auto l_it = l_map.find(std::string(ticker, strnlen(ticker, sizeof(((zyr_ledger_token_item_t *)0)->ticker))));
    return l_it == l_map.end() ? nullptr : l_it->second;
}

// Takes the tokens lock itself, so code that already holds it must use the _locked form. The lock
// is released on return, and the record's changing fields need it taken again.
zyr_ledger_token_item_t *zyr_ledger_pvt_find_token(zyr_ledger_t *ledger, const char *ticker)
{
    if (!ledger || !ticker) {
        zyr_log_sanity();
        return nullptr;
    }
    std::shared_lock l_lock(ledger->priv->tokens_rwlock);
    return zyr_ledger_pvt_find_token_locked(ledger, ticker);
}

// Copies the tickers in the order the tokens were added, so a caller can walk them without holding
// the lock and look each one up again.
std::vector<std::string> zyr_ledger_pvt_token_tickers(zyr_ledger_t *ledger)
{
    std::vector<std::string> l_tickers;
    std::shared_lock l_lock(ledger->priv->tokens_rwlock);
    l_tickers.reserve(ledger->priv->tokens.size());
    for (const zyr_ledger_token_item_t *l_token : ledger->priv->tokens)
        l_tickers.emplace_back(l_token->ticker);
    return l_tickers;
}

/* ---- the check ---- */

int zyr_ledger_pvt_token_add_check(zyr_ledger_t *ledger, const void *datum, size_t datum_size,
                                   zyr_ledger_token_item_t **out_token, zyr_chain_datum_token_t **out_datum,
                                   size_t *out_datum_size, size_t *out_tsd_size, size_t *out_signs_size,
                                   zyr_hash_fast_t *out_update_hash)
{
    size_t l_size = datum_size;
    // Reading produces a private heap copy and updates l_size to the copy's length. A legacy
    // layout is converted on the way and comes out with another length, which is how it is
    // recognised below.
    datum_ptr l_copy(zyr_chain_datum_token_read(datum, &l_size));
    if (!l_copy)
        return ZYR_LEDGER_CHECK_BAD_SIZE;
    zyr_chain_datum_token_t *t = l_copy.get();
    const bool l_converted = l_size != datum_size;
    // Legacy layouts pass just when the caller asks for the token, as adding does; the public
    // check passes no outputs and so refuses them.
    if (l_converted && !out_token) {
        log_it(ZYR_LOG_WARNING, "Legacy token type %hu isn't supported for a new declaration", t->type);
        return ZYR_LEDGER_TOKEN_LEGACY_TYPE;
    }
    if (t->type != ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL && t->type != ZYR_CHAIN_DATUM_TOKEN_TYPE_UPDATE) {
        log_it(ZYR_LOG_WARNING, "Unknown token type %hu", t->type);
        return ZYR_LEDGER_CHECK_BAD_STRUCTURE;
    }
    // The field has ten bytes and the last must be zero, so a ticker has one to nine characters.
    // Everything after this point may treat it as a C string.
    if (!t->ticker[0] || t->ticker[9]) {
        log_it(ZYR_LOG_WARNING, "Unreadable token ticker");
        return ZYR_LEDGER_CHECK_BAD_STRUCTURE;
    }
    if (!s_ticker_alnum(t->ticker)) {
        log_it(ZYR_LOG_WARNING, "Token ticker is not alpha-numeric");
        return ZYR_LEDGER_CHECK_BAD_STRUCTURE;
    }
    if (!t->signs_total) {
        log_it(ZYR_LOG_WARNING, "No auth signs in token '%s' datum!", t->ticker);
        return ZYR_LEDGER_TOKEN_SIGNS_NOT_UNIQUE;
    }
    const bool l_decl = t->type == ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL;
    const uint64_t l_tsd_size = t->header_private_decl.tsd_total_size;
    zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token(ledger, t->ticker);
    zyr_hash_fast_t l_update_hash = {};
    bool l_have_update_hash = false;
    // A declaration has no known owners yet, so every signature it carries must verify: with 3
    // signatures and a threshold of 2, all 3 are needed. An update replaces this with the token's
    // own threshold.
    uint64_t l_needed = t->signs_total;
    if (l_token) {
        if (l_decl) {
            log_it(ZYR_LOG_WARNING, "Duplicate token declaration for ticker '%s'", t->ticker);
            return ZYR_LEDGER_TX_ALREADY_CACHED;
        }
        {
            // The threshold and the flags can be changed by an update being added under the write
            // lock, so both are read under one shared hold.
            std::shared_lock l_lock(ledger->priv->tokens_rwlock);
            l_needed = l_token->auth_signs_valid;
            if (t->signs_total < l_token->auth_signs_valid) {
                log_it(ZYR_LOG_WARNING, "Datum token for ticker '%s' has only %hu signatures out of %zu", t->ticker,
                       t->signs_total, (size_t)l_token->auth_signs_valid);
                return ZYR_LEDGER_TOKEN_SIGNS_NOT_UNIQUE;
            }
            if (s_subtype_updatable(t->subtype) && !s_irreversible_flags_hold(l_token, t, l_size))
                return ZYR_LEDGER_TOKEN_IRREVERSIBLE_FLAGS;
        }
        // The hash covers the whole copy, signatures and signs_total included, and identifies the
        // update in the token's table. It must be taken before signs_total is zeroed for
        // verification.
        SHA3_256(l_update_hash.raw, (const unsigned char *)t, l_size);
        l_have_update_hash = true;
        {
            std::shared_lock l_lock(l_token->updates_rwlock);
            if (l_token->updates.count(l_update_hash)) {
                log_it(ZYR_LOG_WARNING, "This update for token '%s' was already applied", t->ticker);
                return ZYR_LEDGER_TX_ALREADY_CACHED;
            }
        }
        // Written as soon as it is known, so the caller's hash is filled even if a later step
        // refuses the update; the other outputs are written on acceptance.
        if (out_update_hash)
            *out_update_hash = l_update_hash;
        if (!s_subtype_updatable(t->subtype)) {
            log_it(ZYR_LOG_WARNING,
                   "Unsupported token subtype '0x%0hX' update! Ticker: %s, total_supply: %s, signs_valid: %hu, "
                   "signs_total: %hu",
                   t->subtype, t->ticker, s_dec(t->total_supply).c_str(), t->signs_valid, t->signs_total);
            return ZYR_LEDGER_CHECK_BAD_STRUCTURE;
        }
    } else {
        if (!l_decl) {
            log_it(ZYR_LOG_WARNING, "Can't update token that doesn't exist for ticker '%s'", t->ticker);
            return ZYR_LEDGER_CHECK_UNKNOWN_TICKER;
        }
        // A declaration whose threshold exceeds its owners, such as 3 required of 2 signatures,
        // could never collect enough signatures for an update.
        if (t->signs_total < t->signs_valid) {
            log_it(ZYR_LOG_WARNING, "Datum token for ticker '%s' has only %hu signatures out of %hu", t->ticker,
                   t->signs_total, t->signs_valid);
            return ZYR_LEDGER_TOKEN_SIGNS_NOT_UNIQUE;
        }
        if (!s_subtype_updatable(t->subtype)) {
            log_it(ZYR_LOG_WARNING,
                   "Unsupported token subtype '0x%0hX' declaration! Ticker: %s, total_supply: %s, signs_valid: %hu, "
                   "signs_total: %hu",
                   t->subtype, t->ticker, s_dec(t->total_supply).c_str(), t->signs_valid, t->signs_total);
            return ZYR_LEDGER_CHECK_BAD_STRUCTURE;
        }
    }

    // Sizes: header, TSD area and the signature records fill the copy exactly.
    if (l_tsd_size > l_size - c_hdr) {
        log_it(ZYR_LOG_WARNING, "Incorrect size %zu of datum token, expected at least %zu", l_size,
               (size_t)(l_tsd_size > SIZE_MAX - c_hdr ? SIZE_MAX : c_hdr + l_tsd_size));
        return ZYR_LEDGER_CHECK_BAD_SIZE;
    }
    // The test above bounds the TSD size by the bytes after the header, so this sum neither
    // overflows nor passes the end of the copy.
    const uint64_t l_signs_off = c_hdr + l_tsd_size;
    uint64_t l_signs_size = 0;
    // Each signature's length comes from its own header, so that header must lie inside the copy
    // before it is read. With a 40-byte TSD area and signatures of 100 and 120 bytes, they start
    // 40 and 140 bytes after the token header and end at 260.
    for (uint16_t i = 0; i < t->signs_total; i++) {
        uint64_t l_off = l_signs_off + l_signs_size;
        // The offset is compared first because the subtraction would wrap if an earlier signature
        // claimed to reach past the end.
        if (l_off > l_size || l_size - l_off < ZYR_SIGN_HEADER_SIZE) {
            log_it(ZYR_LOG_WARNING, "Incorrect size %zu of datum token, expected at least %llu", l_size,
                   (unsigned long long)(l_off + ZYR_SIGN_HEADER_SIZE));
            return ZYR_LEDGER_CHECK_BAD_SIZE;
        }
        uint64_t l_sign_size = zyr_sign_get_size((const zyr_sign_t *)((const uint8_t *)t + l_off));
        // A zero length would leave the walk in place, and a huge one could wrap the 64-bit sum
        // back to a small value.
        if (!l_sign_size || l_signs_size + l_sign_size < l_signs_size) {
            log_it(ZYR_LOG_WARNING, "Incorrect size %llu of datum token sign", (unsigned long long)l_sign_size);
            return ZYR_LEDGER_CHECK_BAD_SIZE;
        }
        l_signs_size += l_sign_size;
    }
    // A last signature running past the end and spare bytes after it both fail here; one extra
    // byte is enough.
    if (l_signs_size > l_size - l_signs_off || l_signs_off + l_signs_size != l_size) {
        log_it(ZYR_LOG_WARNING, "Incorrect size %zu of datum token, expected %llu", l_size,
               (unsigned long long)(l_signs_off + l_signs_size));
        return ZYR_LEDGER_CHECK_BAD_SIZE;
    }

    // The count goes in as the declared total and comes back as the number of distinct signatures.
    // Three signatures with one repeated give 2 and are refused, so a repeat cannot count twice
    // towards the threshold.
    size_t l_unique = t->signs_total;
    std::unique_ptr<zyr_sign_t *, free_deleter> l_signs(
        zyr_sign_get_unique_signs((uint8_t *)t + l_signs_off, l_signs_size, &l_unique));
    if (!l_signs || l_unique != t->signs_total) {
        log_it(ZYR_LOG_WARNING, "The number of unique token signs %zu is less than total token signs set to %hu",
               l_signs ? l_unique : (size_t)0, t->signs_total);
        return ZYR_LEDGER_TOKEN_SIGNS_NOT_UNIQUE;
    }

    // Signatures cover the header and the TSD area with signs_total 0 (a legacy layout: the
    // first 302 bytes as received).
    size_t l_valid = 0;
    const uint16_t l_signs_total = t->signs_total;
    if (!l_converted)
        t->signs_total = 0;
    {
        // The lock is taken for an update alone, where the loop reads the token's owner keys; a
        // declaration has no record to protect.
        std::shared_lock l_lock(ledger->priv->tokens_rwlock, std::defer_lock);
        if (l_token)
            l_lock.lock();
        for (size_t i = 0; i < l_unique; i++) {
            const zyr_sign_t *l_sign = l_signs.get()[i];
            int l_rc = l_converted ? zyr_sign_verify_by_pkey(l_sign, datum, ZYR_CHAIN_DATUM_TOKEN_OLD_SIZE - 2, nullptr)
                                   : zyr_sign_verify_by_pkey(l_sign, t, l_signs_off, nullptr);
            // For a declaration a signature that verifies is enough, as its signers become the
            // owners. For an update it must also come from an existing owner key; other valid
            // signatures are ignored and do not cause a refusal by themselves.
            if (l_rc == 0 && (!l_token || s_sign_by_auth_key(l_token, l_sign)))
                l_valid++;
        }
    }
    // Restored before the copy is parsed or handed out: the record and its signature count are
    // built from this field.
    t->signs_total = l_signs_total;
    // With a token threshold of 2, an update with three signatures passes if two belong to owners
    // and verify, and fails if just one does.
    if (l_valid < l_needed) {
        log_it(ZYR_LOG_WARNING, "Datum token for ticker '%s' has only %zu valid signatures out of %zu", t->ticker,
               l_valid, (size_t)l_needed);
        return ZYR_LEDGER_CHECK_FEW_VALID_SIGNS;
    }

    // A trial pass over the sections: the flag given as false here is true when adding, which runs
    // the same parser to apply them.
    int l_rc;
    {
        std::shared_lock l_lock(ledger->priv->tokens_rwlock);
        l_rc = zyr_ledger_pvt_token_tsd_parse(l_token, t, l_size, ledger, (const uint8_t *)t + c_hdr, l_tsd_size,
                                              false, &l_update_hash);
    }
    // A refusal by the section parser can be overridden by hash: the update hash for an update,
    // the hash of the datum as received for a declaration. Failures of the earlier steps return
    // before this point and cannot be overridden.
    if (l_rc) {
        zyr_hash_fast_t l_hal_hash = l_update_hash;
        if (!l_have_update_hash)
            SHA3_256(l_hal_hash.raw, (const unsigned char *)datum, datum_size);
        if (!zyr_ledger_pvt_check_hal(ledger, &l_hal_hash))
            return l_rc;
        l_rc = ZYR_LEDGER_CHECK_HARD_ACCEPTED;
    }
    // Reached on acceptance alone. A null token tells the caller that this is a new declaration.
    if (out_token)
        *out_token = l_token;
    if (out_tsd_size)
        *out_tsd_size = l_tsd_size;
    if (out_signs_size)
        *out_signs_size = l_signs_size;
    if (out_datum_size)
        *out_datum_size = l_size;
    // Ownership passes to the caller, who frees it; without this output the copy is freed on
    // return.
    if (out_datum)
        *out_datum = l_copy.release();
    return l_rc;
}

int zyr_ledger_token_add_check(zyr_ledger_t *ledger, const void *datum, size_t datum_size)
{
    if (!ledger || !datum || !datum_size) {
        zyr_log_sanity();
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    }
    int l_rc = zyr_ledger_pvt_token_add_check(ledger, datum, datum_size, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr);
    // Callers of the public check see an overridden datum as plain OK, whereas adding returns the
    // distinct code.
    return l_rc == ZYR_LEDGER_CHECK_HARD_ACCEPTED ? ZYR_LEDGER_TX_CHECK_OK : l_rc;
}

/* ---- adding ---- */

namespace {

// A new record from a checked declaration (the copy moves into it on success).
zyr_ledger_token_item_t *s_token_new(datum_ptr &a_datum, size_t a_size, size_t a_tsd_size, size_t a_signs_size)
{
    zyr_chain_datum_token_t *t = a_datum.get();
    std::unique_ptr<zyr_ledger_token_item_t> l_token(new (std::nothrow) zyr_ledger_token_item_t);
    if (!l_token)
        return nullptr;
    try {
        memcpy(l_token->ticker, t->ticker, sizeof l_token->ticker);
        l_token->subtype = t->subtype;
        // Nothing is emitted yet, so the whole declared supply is available; emissions lower
        // current_supply and leave total_supply alone.
        l_token->total_supply = l_token->current_supply = t->total_supply;
        l_token->auth_signs_total = t->signs_total;
        l_token->auth_signs_valid = t->signs_valid;
        l_token->flags = t->header_private_decl.flags;
        size_t l_count = t->signs_total;
        std::unique_ptr<zyr_sign_t *, free_deleter> l_signs(
            zyr_sign_get_unique_signs((uint8_t *)t + c_hdr + a_tsd_size, a_signs_size, &l_count));
        // Every signer becomes an owner, and keys and key hashes are pushed in step so that one
        // index serves both lists. A key that cannot be extracted or hashed abandons the record,
        // whose destructor frees the keys gathered so far.
        for (size_t i = 0; l_signs && i < l_count; i++) {
            zyr_pkey_t *l_key = zyr_pkey_get_from_sign(l_signs.get()[i]);
            zyr_hash_fast_t l_hash = {};
            if (!l_key || !zyr_pkey_get_hash(l_key, &l_hash)) {
                free(l_key);
                return nullptr;
            }
            l_token->auth_pkeys.push_back(l_key);
            l_token->auth_pkey_hashes.push_back(l_hash);
        }
        l_token->auth_signs_total = l_token->auth_pkeys.size();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    (void)a_size;
    // The sum equals the copy's length because the check required the three parts to fill it
    // exactly.
    l_token->datum_token_size = c_hdr + a_tsd_size + a_signs_size;
    // The copy changes owner after the last step that can fail, so on a null return the caller
    // still holds it and frees it.
    l_token->datum_token = a_datum.release();
    zyr_ledger_pvt_token_entry_refresh(l_token.get());
    return l_token.release();
}

} // namespace

int zyr_ledger_token_add(zyr_ledger_t *ledger, const void *datum, size_t datum_size)
{
    if (!ledger || !datum || !datum_size) {
        zyr_log_sanity();
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    }
    zyr_ledger_token_item_t *l_token = nullptr;
    zyr_chain_datum_token_t *l_raw = nullptr;
    size_t l_size = 0, l_tsd_size = 0, l_signs_size = 0;
    zyr_hash_fast_t l_update_hash = {};
    int l_check = zyr_ledger_pvt_token_add_check(ledger, datum, datum_size, &l_token, &l_raw, &l_size, &l_tsd_size,
                                                 &l_signs_size, &l_update_hash);
    // Owned from here on, so each early return frees it; after a failed check the pointer is still
    // null.
    datum_ptr l_copy(l_raw);
    if (l_check != ZYR_LEDGER_TX_CHECK_OK && l_check != ZYR_LEDGER_CHECK_HARD_ACCEPTED)
        return l_check;
    const bool l_update = l_token != nullptr;
    // These values are read now because the copy moves into the record or the update item below,
    // leaving l_copy null.
    const uint16_t l_subtype = l_copy->subtype;
    const uint256_t l_total = l_copy->total_supply;
    // A local ticker stays usable in the log lines after the lock is dropped or a losing record is
    // deleted.
    char l_ticker[10];
    memcpy(l_ticker, l_copy->ticker, sizeof l_ticker);

    std::unique_lock l_lock(ledger->priv->tokens_rwlock, std::defer_lock);
    const zyr_chain_datum_token_t *l_applied = nullptr; // the copy the sections are read from
    if (l_update) {
        l_lock.lock();
        std::unique_lock l_updates(l_token->updates_rwlock);
        // The same update may have been added by another thread between the check and this lock,
        // so the table is searched again.
        if (l_token->updates.count(l_update_hash)) {
            l_updates.unlock();
            l_lock.unlock();
            log_it(ZYR_LOG_ERROR, "Token update with hash %s already exist in token %s hash-table",
                   hash_text(l_update_hash).c_str(), l_ticker);
            return ZYR_LEDGER_CHECK_NOT_APPLICABLE;
        }
        auto *l_item = new (std::nothrow) zyr_ledger_token_update_item_t{};
        bool l_ok = l_item != nullptr;
        if (l_ok) {
            l_item->datum_hash = l_update_hash;
            // The item borrows the datum until the table has accepted it. If the insertion throws,
            // deleting the item leaves the datum with l_copy, and it is freed once.
            l_item->datum = l_copy.get();
            l_item->datum_size = c_hdr + l_tsd_size + l_signs_size;
            l_item->applied_time = (uint64_t)zyr_clock_wall_s();
            try {
                l_token->updates.emplace(l_update_hash, l_item);
            } catch (const std::bad_alloc &) {
                l_ok = false;
            }
        }
        if (!l_ok) {
            delete l_item;
            l_updates.unlock();
            l_lock.unlock();
            zyr_log_alloc_error();
            return ZYR_LEDGER_CHECK_NO_MEMORY;
        }
        // From here the token's destructor is responsible for the datum, reached through the
        // update table.
        l_applied = l_copy.release();
        l_updates.unlock();
        l_token->last_update_time = l_item->applied_time;
    } else {
        // Built before the write lock is taken, so key extraction and hashing do not hold up
        // readers.
        l_token = s_token_new(l_copy, l_size, l_tsd_size, l_signs_size);
        if (!l_token) {
            zyr_log_alloc_error();
            return ZYR_LEDGER_CHECK_NO_MEMORY;
        }
        l_applied = l_token->datum_token;
        l_lock.lock();
        // The check ran without the write lock: another declaration of the ticker may have
        // entered since.
        if (zyr_ledger_pvt_find_token_locked(ledger, l_ticker)) {
            l_lock.unlock();
            delete l_token;
            log_it(ZYR_LOG_WARNING, "Duplicate token declaration for ticker '%s'", l_ticker);
            return ZYR_LEDGER_TX_ALREADY_CACHED;
        }
        try {
            ledger->priv->tokens.push_back(l_token);
            // The list and the ticker map must hold the same records: if the map insertion throws,
            // the list entry is removed again before the record is deleted.
            try {
                ledger->priv->tokens_by_ticker.emplace(l_token->ticker, l_token);
            } catch (...) {
                ledger->priv->tokens.pop_back();
                throw;
            }
        } catch (const std::bad_alloc &) {
            l_lock.unlock();
            delete l_token;
            zyr_log_alloc_error();
            return ZYR_LEDGER_CHECK_NO_MEMORY;
        }
    }

    int l_rc = l_check;
    // A datum accepted by override enters the table without its sections being applied, since the
    // parser has already refused them.
    if (l_check != ZYR_LEDGER_CHECK_HARD_ACCEPTED) {
        static const zyr_hash_fast_t s_blank = {};
        l_rc = zyr_ledger_pvt_token_tsd_parse(l_token, l_applied, l_size, ledger, (const uint8_t *)l_applied + c_hdr,
                                              l_tsd_size, true, l_update ? &l_update_hash : &s_blank);
    }
    // Applying the sections can change keys, flags and the threshold, so the public entry is
    // rebuilt before readers get the lock.
    zyr_ledger_pvt_token_entry_refresh(l_token);
    // The cache bytes and the logged numbers are copied under the lock and used after it, so the
    // database write does not block readers. If memory runs out here the token stays added and its
    // cache record is not written.
    std::vector<uint8_t> l_cache;
    uint256_t l_supply = l_token->current_supply;
    uint64_t l_valid = l_token->auth_signs_valid, l_total_signs = l_token->auth_signs_total;
    try {
        if (ledger->priv->cache_enabled)
            l_cache = zyr_ledger_pvt_token_cache_value(l_token);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
    }
    l_lock.unlock();

    if (zyr_ledger_pvt_debug_more())
        log_it(ZYR_LOG_INFO, "%s token %s has been %s, total_supply: %s, signs_valid: %zu, signs_total: %zu",
               s_subtype_word(l_subtype), l_ticker, l_update ? "updated" : "declared", s_coins(l_total).c_str(),
               (size_t)l_valid, (size_t)l_total_signs);
    if (!l_cache.empty())
        s_cache_write(ledger, l_ticker, l_cache, l_supply);
    return l_rc;
}

/* ---- cache record and supply ---- */

std::vector<uint8_t> zyr_ledger_pvt_token_cache_value(const zyr_ledger_token_item_t *token)
{
    // Layout: current supply first, then the token datum. The supply is kept apart because the
    // datum carries the declared total, not what remains.
    std::vector<uint8_t> l_value(sizeof(uint256_t) + token->datum_token_size);
    memcpy(l_value.data(), &token->current_supply, sizeof(uint256_t));
    if (token->datum_token_size)
        memcpy(l_value.data() + sizeof(uint256_t), token->datum_token, token->datum_token_size);
    return l_value;
}

// Takes no lock, so the caller must keep the record from changing while its supply and datum are
// copied.
void zyr_ledger_pvt_token_cache_update(zyr_ledger_t *ledger, const zyr_ledger_token_item_t *token)
{
    if (!ledger || !token || !ledger->priv->cache_enabled)
        return;
    try {
        s_cache_write(ledger, token->ticker, zyr_ledger_pvt_token_cache_value(token), token->current_supply);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
    }
}

bool zyr_ledger_pvt_token_supply_check(zyr_ledger_token_item_t *token, uint256_t value)
{
    // A declared total of zero means an unlimited supply, so no emission is refused. Otherwise,
    // with 100 left, an emission of 100 passes and 101 does not.
    if (u256_is_zero(token->total_supply) || u256_is_zero(value))
        return true;
    if (u256_cmp(value, token->current_supply) <= 0)
        return true;
    log_it(ZYR_LOG_WARNING, "Token current supply %s < emission value %s", s_dec(token->current_supply).c_str(),
           s_dec(value).c_str());
    return false;
}

// An emission subtracts from the remaining supply, and removing one adds its value back. Tokens
// with a zero total are not tracked and their current_supply stays as it is.
bool zyr_ledger_pvt_token_supply_check_update(zyr_ledger_t *ledger, zyr_ledger_token_item_t *token, uint256_t value,
                                              bool for_removing)
{
    if (u256_is_zero(token->total_supply) || u256_is_zero(value))
        return true;
    if (u256_cmp(value, token->current_supply) > 0) {
        log_it(ZYR_LOG_WARNING, "Token current supply %s < emission value %s", s_dec(token->current_supply).c_str(),
               s_dec(value).c_str());
        // When removing, a value above the remaining supply is no obstacle: of 1000 declared with
        // 700 emitted, 300 remain, and removing that emission brings the supply back to 1000
        // although 700 exceeds 300.
        if (!for_removing)
            return false;
    }
    token->current_supply =
        for_removing ? u256_add(token->current_supply, value) : u256_sub(token->current_supply, value);
    log_it(ZYR_LOG_NOTICE, "New current supply %s for token %s", s_coins(token->current_supply).c_str(),
           token->ticker);
    zyr_ledger_pvt_token_cache_update(ledger, token);
    return true;
}

/* ---- lookups ---- */

const zyr_chain_datum_token_t *zyr_ledger_token_ticker_check(zyr_ledger_t *ledger, const char *ticker)
{
    // The returned datum belongs to the record; callers must not free it or keep it past the
    // ledger's token table.
    zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token(ledger, ticker);
    return l_token ? l_token->datum_token : nullptr;
}

const char *zyr_ledger_get_description_by_ticker(zyr_ledger_t *ledger, const char *ticker)
{
    if (!ledger || !ticker)
        return nullptr;
    std::shared_lock l_lock(ledger->priv->tokens_rwlock);
    zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token_locked(ledger, ticker);
    // The pointer outlives the lock but belongs to the record, so callers must not free it.
    return l_token ? l_token->description : nullptr;
}

const zyr_chain_token_entry_t *zyr_ledger_token_entry_find(zyr_ledger_t *ledger, const char *ticker)
{
    if (!ledger || !ticker)
        return nullptr;
    std::shared_lock l_lock(ledger->priv->tokens_rwlock);
    zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token_locked(ledger, ticker);
    // Points into the record itself, so a later refresh rewrites the entry in place and its key
    // array may then be a different one.
    return l_token ? &l_token->entry : nullptr;
}

struct json_object *zyr_ledger_token_info_by_name(zyr_ledger_t *ledger, const char *ticker, int version,
                                                  size_t history_limit)
{
    if (!ledger || !ticker) {
        zyr_log_sanity();
        return nullptr;
    }
    // Held while the JSON is built, since the converter reads the record's changing fields.
    std::shared_lock l_lock(ledger->priv->tokens_rwlock);
    zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token_locked(ledger, ticker);
    // json-c represents JSON null as a null pointer, so an unknown ticker and bad arguments look
    // the same to the caller; bad arguments also leave a log line.
    if (!l_token)
        return json_object_new_null();
    return zyr_ledger_pvt_token_item_to_json(l_token, version, history_limit);
}
