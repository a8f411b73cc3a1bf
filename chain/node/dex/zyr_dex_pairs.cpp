/*
 * The DEX service's tables (the pair whitelist in insertion order, the per-network fee
 * settings), the canonical pair form, the whitelist query, and the order hooks the lifecycle
 * operations share. Both tables live for the process and are guarded by s_dex_cache_rwlock.
 */
#include "chain/node/dex/zyr_dex_srv.h"

#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_strfuncs.h"
#include "sdk/crypto/zyr_enc_key.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

// Holds the service's shared tables and the helpers that the order operations build on. A pair
// given in either direction is brought to one canonical key, whose bytes look up the whitelist
// entry; fee settings are found by network id. The table functions take no lock, so callers hold
// s_dex_cache_rwlock, shared for reading and exclusive for changes, while the whitelist query, the
// tail lookup and the full clear lock for themselves. The remaining helpers resolve an order's
// tail, owner, fee and signature, or turn result codes into text.
#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

std::shared_mutex s_dex_cache_rwlock;
bool s_dex_cache_enabled = false;
bool s_debug_more = false;

namespace {

// The whitelist: entries in insertion order, found by their 36-byte key.
struct pair_index {
    // This vector owns the entries and the map only points at them. Holding them by unique_ptr
    // keeps each address stable when the vector grows, so the map's pointers stay valid.
    std::vector<std::unique_ptr<zyr_dex_pair_t>> order;
    std::unordered_map<std::string, zyr_dex_pair_t *> by_key;
};
pair_index s_pairs;
std::unordered_map<uint64_t, zyr_dex_net_fee_t> s_dex_net_fee_tbl;

std::string s_key_bytes(const zyr_dex_pair_key_t *a_key)
{
    // Copies raw bytes with an explicit length because the key contains zero bytes. Two keys match
    // only if every one of these bytes agrees, padding of the tickers included.
    return std::string((const char *)a_key, ZYR_DEX_PAIR_KEY_SIZE);
}

} // namespace

bool s_dex_args_check(const char *func, int line, const char *conds_text, const bool *conds, size_t count)
{
    // Every triggered condition is logged, not just the first, and a single one makes the result
    // true.
    bool l_any = false;
    const char *p = conds_text;
    for (size_t l_index = 1; l_index <= count; l_index++) {
        bool c = conds[l_index - 1];
        const char *l_start = p;
        int l_depth = 0;
        // Finds the end of this condition's text: a comma separates conditions only outside round
        // brackets. In "!a, f(b, c)" the second piece is "f(b, c)", because its inner comma is met
        // at depth 1.
        while (*p && !(*p == ',' && l_depth == 0)) {
            l_depth += *p == '(' ? 1 : *p == ')' ? -1 : 0;
            p++;
        }
        const char *l_end = p;
        if (*p == ',')
            p++;
        // Conditions that hold false are skipped only after their text has been passed over;
        // otherwise text and index would drift apart.
        if (!c)
            continue;
        l_any = true;
        while (l_start < l_end && (*l_start == ' ' || *l_start == '\t'))
            l_start++;
        while (l_end > l_start && (l_end[-1] == ' ' || l_end[-1] == '\t'))
            l_end--;
        if (l_end > l_start)
            _log_it(ZYR_LOG_WARNING, " [WRN] [zyr_chain_net_srv_dex] %s():%d; Assertion #%zu triggered: \"%.*s\"", func,
                    line, l_index, (int)(l_end - l_start), l_start);
        else
            _log_it(ZYR_LOG_WARNING, " [WRN] [zyr_chain_net_srv_dex] %s():%d; Assertion #%zu triggered", func, line,
                    l_index);
    }
    return l_any;
}

const char *s_coins(uint256_t a_value)
{
    const char *l_coins = nullptr;
    zyr_uint256_to_char(a_value, &l_coins);
    // Falls back to a fixed text so that log formats do not receive a null pointer.
    return l_coins ? l_coins : "0.0";
}

int s_compose_failed(const char *a_func, int a_code, int a_line)
{
    log_it(ZYR_LOG_ERROR, "%s(); Error %d at line %d", a_func, a_code, a_line);
    // Returning the code unchanged lets a caller log and leave in a single return statement.
    return a_code;
}

zyr_dex_pair_key_t s_dex_pair_key_make(const char *a_base, uint64_t a_net_base, const char *a_quote,
                                       uint64_t a_net_quote)
{
    zyr_dex_pair_key_t l_key;
    // The key is compared byte by byte, so the unused tail of each ticker must be zero. Without
    // this, equal pairs could differ in leftover bytes and miss each other in the map.
    memset(&l_key, 0, sizeof l_key);
    l_key.net_id_base = a_net_base;
    l_key.net_id_quote = a_net_quote;
    // The limit leaves the last byte of the field at zero, so a longer ticker is cut and still
    // terminated.
    zyr_strncpy(l_key.token_base, a_base, sizeof l_key.token_base - 1);
    zyr_strncpy(l_key.token_quote, a_quote, sizeof l_key.token_quote - 1);
    return l_key;
}

bool s_dex_pair_normalize(const char *a_sell_tok, uint64_t a_sell_net_id, const char *a_buy_tok, uint64_t a_buy_net_id,
                          zyr_dex_pair_key_t *a_canon_key, int *a_side)
{
    if (ZYR_DEX_ARGS_FAILED(!a_sell_tok || !*a_sell_tok, !a_buy_tok || !*a_buy_tok, !a_canon_key))
        return false;
    // The byte-wise smaller ticker becomes the base. Selling "AAA" for "BBB" and selling "BBB" for
    // "AAA" give the same key, with side 0 for the first and 1 for the second.
    bool l_sell_is_base = strcmp(a_sell_tok, a_buy_tok) < 0;
    *a_canon_key = l_sell_is_base ? s_dex_pair_key_make(a_sell_tok, a_sell_net_id, a_buy_tok, a_buy_net_id)
                                  : s_dex_pair_key_make(a_buy_tok, a_buy_net_id, a_sell_tok, a_sell_net_id);
    if (a_side)
        *a_side = l_sell_is_base ? 0 : 1;
    return true;
}

zyr_dex_pair_t *s_dex_pair_index_get(const zyr_dex_pair_key_t *a_key)
{
    // The returned pointer is owned by the index and valid only while the caller's lock keeps the
    // entry from being removed.
    auto l_it = s_pairs.by_key.find(s_key_bytes(a_key));
    return l_it == s_pairs.by_key.end() ? nullptr : l_it->second;
}

void s_dex_pair_index_remove(const zyr_dex_pair_key_t *a_key)
{
    // A null key empties the whole whitelist. The cache goes first, while the pair entries still
    // exist, and the map goes before the vector that owns what it points at.
    if (!a_key) {
        s_dex_cache_clear();
        s_pairs.by_key.clear();
        s_pairs.order.clear();
        return;
    }
    auto l_it = s_pairs.by_key.find(s_key_bytes(a_key));
    zyr_dex_pair_t *l_entry = l_it == s_pairs.by_key.end() ? nullptr : l_it->second;
    if (ZYR_DEX_ARGS_FAILED(!l_entry))
        return;
    // The cache is told to drop the pair while the entry is still alive, because it receives the
    // pointer itself.
    s_dex_cache_drop_pair(l_entry);
    s_pairs.by_key.erase(l_it);
    // A linear search is needed since the map does not know the position. Erasing from the vector
    // frees the entry, keeps the order of the others and moves later ones down by one index.
    for (auto i = s_pairs.order.begin(); i != s_pairs.order.end(); ++i)
        if (i->get() == l_entry) {
            s_pairs.order.erase(i);
            break;
        }
}

zyr_dex_pair_t *s_dex_pair_index_at(size_t a_index)
{
    // An index past the end gives null, so a caller can count upwards until that happens.
    // Positions hold only as long as nothing is removed.
    return a_index < s_pairs.order.size() ? s_pairs.order[a_index].get() : nullptr;
}

int s_dex_pair_index_add(const zyr_dex_pair_key_t *a_key)
{
    // Returns 1 for a pair already listed and leaves its entry, fee setting included, as it was. A
    // new pair gives 0, and running out of memory gives -2.
    if (s_dex_pair_index_get(a_key))
        return 1;
    try {
        auto l_pair = std::make_unique<zyr_dex_pair_t>();
        l_pair->key = *a_key;
        zyr_dex_pair_t *l_raw = l_pair.get();
        s_pairs.order.push_back(std::move(l_pair));
        try {
            // If the map cannot take the entry, the vector's last element is removed again. Both
            // containers then agree, and the rethrown exception becomes the error code outside.
            s_pairs.by_key.emplace(s_key_bytes(a_key), l_raw);
        } catch (const std::bad_alloc &) {
            s_pairs.order.pop_back();
            throw;
        }
    } catch (const std::bad_alloc &) {
        return -2;
    }
    return 0;
}

int s_dex_pair_index_fee_set_all(uint64_t a_net_id, uint8_t a_fee_config)
{
    int l_count = 0;
    // A pair counts once even if both of its sides are on the given network. Zero means that no
    // listed pair touches it.
    for (auto &l_pair : s_pairs.order)
        if (l_pair->key.net_id_base == a_net_id || l_pair->key.net_id_quote == a_net_id) {
            l_pair->key.fee_config = a_fee_config;
            l_count++;
        }
    return l_count;
}

size_t s_dex_pair_index_count()
{
    return s_pairs.order.size();
}

zyr_dex_net_fee_t *s_dex_net_fee_get(uint64_t a_net_id)
{
    auto l_it = s_dex_net_fee_tbl.find(a_net_id);
    // Elements of an unordered_map keep their address when it grows, so the pointer survives later
    // insertions but not a clear of the table.
    return l_it == s_dex_net_fee_tbl.end() ? nullptr : &l_it->second;
}

zyr_dex_net_fee_t *s_dex_net_fee_get_or_create(uint64_t a_net_id)
{
    if (zyr_dex_net_fee_t *l_fee = s_dex_net_fee_get(a_net_id))
        return l_fee;
    try {
        // A new entry starts with all settings zero. A zero divisor then selects the default of
        // 1000, and the fee amount is nothing until it is set.
        zyr_dex_net_fee_t l_new;
        memset(&l_new, 0, sizeof l_new);
        l_new.net_id = a_net_id;
        return &s_dex_net_fee_tbl.emplace(a_net_id, l_new).first->second;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return nullptr;
    }
}

void s_dex_tables_clear()
{
    // The exclusive lock is held across the cache and history clears, so those functions must not
    // lock this mutex again: it is not recursive.
    std::unique_lock l_lock(s_dex_cache_rwlock);
    s_dex_cache_clear();
    s_dex_history_clear();
    s_pairs.by_key.clear();
    s_pairs.order.clear();
    s_dex_net_fee_tbl.clear();
}

uint16_t s_dex_net_pct_divisor(uint64_t a_net_id)
{
    const zyr_dex_net_fee_t *l_fee = s_dex_net_fee_get(a_net_id);
    return l_fee && l_fee->pct_divisor ? l_fee->pct_divisor : 1000;
}

void s_dex_fee_config_to_val(uint256_t *a_out, uint8_t a_fee_config, uint64_t a_net_id)
{
    if (!a_out)
        return;
    *a_out = uint256_0;
    // The top bit selects the percent form and the low seven bits carry the number, so each form
    // reaches at most 127 steps.
    uint8_t l_low = a_fee_config & 0x7F;
    if (a_fee_config & 0x80) {
        // s steps of 100 / divisor percent, as a coin value of percent.
        uint128_t l_div = s_dex_net_pct_divisor(a_net_id) / 100;
        // With the default divisor of 1000, l_div is 10, so 5 steps give 5 x 10^18 / 10, which is
        // 0.5 percent. A divisor below 100 would make l_div zero, hence the replacement by 1.
        a_out->lo = (uint128_t)l_low * (uint128_t)1000000000000000000ULL / (l_div ? l_div : 1);
    } else if (l_low) {
        // Absolute form in hundredths of a coin: 5 gives 0.05. A configuration byte of zero falls
        // through to the network's own amount, while the percent form with zero steps stays zero.
        a_out->lo = (uint128_t)l_low * (uint128_t)10000000000000000ULL;
    } else if (const zyr_dex_net_fee_t *l_fee = s_dex_net_fee_get(a_net_id)) {
        *a_out = l_fee->fee_amount;
    }
}

int s_dex_resolve_order_tail(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_hash, zyr_hash_fast_t *a_out_tail)
{
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_hash || zyr_hash_fast_is_blank(a_hash), !a_out_tail))
        return -1;
    if (s_dex_cache_enabled) {
        std::shared_lock l_lock(s_dex_cache_rwlock);
        // The hash may name the order's first transaction or its latest, so both indexes are
        // tried. The tail is copied out while the lock is held.
        const zyr_dex_order_cache_entry_t *e = s_dex_cache_find_root(a_hash);
        if (!e)
            e = s_dex_cache_find_tail(a_hash);
        if (e) {
            *a_out_tail = e->tail_hash;
            return 0;
        }
    }
    // Reached when the cache is off or does not know the hash, so a cache miss alone does not mean
    // that the order is absent.
    zyr_hash_fast_t l_tail =
        zyr_ledger_get_final_chain_tx_hash(a_net->ledger, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, a_hash, false);
    if (zyr_hash_fast_is_blank(&l_tail))
        return -2;
    *a_out_tail = l_tail;
    return 0;
}

int s_dex_sign_tx(zyr_chain_datum_tx_t **a_tx, zyr_chain_wallet_t *a_wallet)
{
    zyr_enc_key_t *l_key = zyr_chain_wallet_get_key(a_wallet, 0);
    if (!l_key) {
        log_it(ZYR_LOG_ERROR, "Failed to get wallet key");
        return -2;
    }
    int l_rc = zyr_chain_datum_tx_add_sign_item(a_tx, l_key);
    // The key obtained from the wallet is released before the result is examined, so success and
    // failure both free it.
    zyr_enc_key_delete(l_key);
    if (l_rc != 1) {
        log_it(ZYR_LOG_ERROR, "Failed to sign TX");
        return -3;
    }
    return 0;
}

order_text s_order_hashes_str(const zyr_hash_fast_t *a_root, const zyr_hash_fast_t *a_tail)
{
    order_text l_text = {};
    char l_root[ZYR_HASH_FAST_STR_SIZE] = "", l_tail[ZYR_HASH_FAST_STR_SIZE] = "";
    if (a_root)
        zyr_chain_hash_fast_to_hex_str(a_root, l_root);
    if (a_tail)
        zyr_chain_hash_fast_to_hex_str(a_tail, l_tail);
    // An order that has not moved past its first transaction shows one hash instead of the same
    // one twice. A missing hash leaves its side of the arrow empty.
    if (a_root && a_tail && !memcmp(a_root, a_tail, sizeof *a_root))
        snprintf(l_text.s, sizeof l_text.s, "%s", l_root);
    else
        snprintf(l_text.s, sizeof l_text.s, "%s \u2192 %s", l_root, l_tail);
    return l_text;
}

zyr_chain_addr_t *s_dex_owner_addr(zyr_chain_net_t *a_net, zyr_chain_wallet_t *a_wallet,
                                   const zyr_chain_addr_t *a_owner_addr)
{
    zyr_chain_addr_t *l_addr = nullptr;
    // The wallet takes precedence over an explicit address. Either way the caller receives its own
    // allocation and must free it; the address is copied so that both sources can be released
    // alike.
    if (a_wallet) {
        l_addr = zyr_chain_wallet_get_addr(a_wallet, a_net->id);
    } else if (a_owner_addr) {
        l_addr = (zyr_chain_addr_t *)malloc(sizeof *l_addr);
        if (l_addr)
            *l_addr = *a_owner_addr;
    }
    // A blank address is treated like a missing one, so callers need just a null check.
    if (l_addr && zyr_chain_addr_is_blank(l_addr)) {
        free(l_addr);
        l_addr = nullptr;
    }
    return l_addr;
}

bool s_dex_net_fee(const zyr_chain_net_t *a_net, uint256_t *a_fee, zyr_chain_addr_t *a_addr)
{
    *a_fee = uint256_0;
    // Both outputs are set before the query, and the fee is zeroed again if it fails. Callers may
    // therefore add the fee without testing the result.
    memset(a_addr, 0, sizeof *a_addr);
    if (zyr_chain_net_tx_get_fee(a_net->id, a_fee, a_addr))
        return true;
    *a_fee = uint256_0;
    return false;
}

} // namespace zyr_dex

using namespace zyr_dex;

extern "C" bool zyr_chain_net_srv_dex_pair_is_whitelisted(const char *a_token_sell, uint64_t a_net_id_sell,
                                                          const char *a_token_buy, uint64_t a_net_id_buy)
{
    if (ZYR_DEX_ARGS_FAILED(!a_token_sell, a_token_sell && !*a_token_sell, !a_token_buy, a_token_buy && !*a_token_buy))
        return false;
    zyr_dex_pair_key_t l_key;
    // No side is requested, because a pair is allowed in both directions once it is listed.
    if (!s_dex_pair_normalize(a_token_sell, a_net_id_sell, a_token_buy, a_net_id_buy, &l_key, nullptr))
        return false;
    std::shared_lock l_lock(s_dex_cache_rwlock);
    return s_dex_pair_index_get(&l_key) != nullptr;
}

namespace {

const char *s_text(const char *const *a_table, size_t a_count, int a_code)
{
    // The sign is tested before the cast, since a negative code would turn into a huge index.
    // Codes outside the table give a fixed text.
    return a_code >= 0 && (size_t)a_code < a_count ? a_table[a_code] : "unknown error";
}
template <size_t N> const char *s_text(const char *const (&a_table)[N], int a_code)
{
    return s_text(a_table, N, a_code);
}

// The position is the return code, so these texts must stay in step with the returns of the create
// function: 4 is its whitelist refusal and 11 a failed composition.
const char *const s_create_error_str[] = {"order created",       "invalid argument",   "sell token not found",
                                          "buy token not found", "pair not allowed",   "rate is zero",
                                          "fee is zero",         "sell value is zero", "integer overflow",
                                          "not enough funds for fee", "not enough funds", "TX compose failed"};
const char *const s_update_error_str[] = {"order updated", "invalid argument", "order not found", "not order owner",
                                          "TX compose failed"};
const char *const s_remove_error_str[] = {"order removed",   "invalid argument",     "fee is zero",
                                          "order not found", "invalid order output", "not order owner",
                                          "TX compose failed"};
const char *const s_cancel_all_error_str[] = {"orders cancelled", "invalid argument", "wallet error",
                                              "no orders to cancel", "wallet mismatch", "not enough funds for fee",
                                              "TX compose failed"};
// Code 6 stands after the composition failure here, although the pair is checked before composing;
// the index has to follow the code, not the order of the checks.
const char *const s_migrate_error_str[] = {"migrate succeed",     "invalid argument", "XCHANGE order not found",
                                           "not an XCHANGE order", "not order owner", "TX compose failed",
                                           "pair not allowed"};
const char *const s_tx_type_str[] = {"undefined", "new order", "trade", "update", "cancellation"};

} // namespace

extern "C" {

const char *zyr_dex_create_error_str(int code) { return s_text(s_create_error_str, code); }
const char *zyr_dex_update_error_str(int code) { return s_text(s_update_error_str, code); }
const char *zyr_dex_remove_error_str(int code) { return s_text(s_remove_error_str, code); }
const char *zyr_dex_cancel_all_error_str(int code) { return s_text(s_cancel_all_error_str, code); }
const char *zyr_dex_migrate_error_str(int code) { return s_text(s_migrate_error_str, code); }

const char *zyr_dex_tx_type_str(uint8_t tx_type)
{
    // The bound is the number of entries in the table and must grow with it.
    return tx_type < 5 ? s_tx_type_str[tx_type] : "unknown";
}

const char *zyr_dex_min_fill_policy_str(uint8_t min_fill)
{
    uint8_t l_pct = min_fill & ZYR_CHAIN_DEX_FILL_PCT_MASK;
    // A zero percentage means no minimum, so the origin flag has no effect on it, nor on 100. For
    // 50 percent the flag decides whether the original or the current amount is the base.
    if (!l_pct)
        return "PARTIAL_OK";
    if (l_pct == 100)
        return "AON (all-or-none)";
    return min_fill & ZYR_CHAIN_DEX_FILL_FROM_ORIGIN ? "MIN_FROM_ORIGIN" : "MIN_FROM_CURRENT";
}

void zyr_dex_cancel_list_free(zyr_dex_cancel_entry_t *list)
{
    while (list) {
        // The link is read before its node is freed. An empty list is accepted, and the nodes must
        // come from malloc.
        zyr_dex_cancel_entry_t *l_next = list->next;
        free(list);
        list = l_next;
    }
}

} // extern "C"
