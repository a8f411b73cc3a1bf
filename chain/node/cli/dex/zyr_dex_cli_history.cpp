/*
 * "srv_dex history": the past of a pair or of one order in four views. "events" and "summary"
 * read the market-history store (which needs the order cache too); "ohlc" and "volume" read
 * the store when it is on and rebuild the trades from the ledger when it is off.
 *
 * Options are read from the word after the subcommand on, the first occurrence winning. The
 * case keeps nothing between calls; it takes s_dex_cache_rwlock for reading around each of its
 * own cache and store lookups only (the store's views lock for themselves), never across a
 * ledger call.
 */
#include "chain/node/cli/dex/zyr_dex_cli_frame.h"

#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_cli_server.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

enum hist_view { HV_EVENTS, HV_SUMMARY, HV_OHLC, HV_VOLUME };

const char *hs_opt(const dex_cli_frame_t *f, const char *a_name)
{
    const char *l_value = nullptr;
    zyr_cli_server_cmd_find_option_val(f->argv, 2, f->argc, a_name, &l_value);
    return l_value;
}
bool hs_given(const dex_cli_frame_t *f, const char *a_name)
{
    return zyr_cli_server_cmd_check_option(f->argv, 2, f->argc, a_name) >= 0;
}

// Unsigned decimal; a text that is no number reads as 0, one past the range as the maximum.
uint64_t hs_unsigned(const char *a_text)
{
    if (!a_text || !isdigit((unsigned char)*a_text))
        return 0;
    errno = 0;
    unsigned long long l_value = strtoull(a_text, nullptr, 10);
    return errno == ERANGE ? UINT64_MAX : (uint64_t)l_value;
}
// Signed decimal kept to the int range; a text that is no number reads as 0.
int hs_signed(const char *a_text)
{
    if (!a_text)
        return 0;
    long long l_value = strtoll(a_text, nullptr, 10);
    return l_value > INT_MAX ? INT_MAX : l_value < INT_MIN ? INT_MIN : (int)l_value;
}

struct kind_name {
    const char *name;
    uint8_t mask;
};
const kind_name c_kinds[] = {{"market", 4}, {"trade", 6}, {"targeted", 2}, {"order", 1},
                             {"update", 16}, {"cancel", 8}, {"all", 255}};

// The mask of a -type name a view takes, or -1.
int hs_kind_mask(hist_view a_view, const char *a_type)
{
    for (const kind_name &k : c_kinds) {
        if (strcmp(k.name, a_type))
            continue;
        bool l_ok = a_view == HV_EVENTS || a_view == HV_SUMMARY || k.mask == 4 || k.mask == 6 ||
                    (a_view == HV_VOLUME && k.mask == 2);
        return l_ok ? k.mask : -1;
    }
    return -1;
}

int hs_fail(json_object *a_reply, int a_code, const char *a_fmt, const char *a_arg = nullptr,
            const char *a_arg2 = nullptr)
{
    zyr_json_rpc_error_add(a_reply, a_code, a_fmt, a_arg, a_arg2);
    return a_code;
}

// The first transaction of the DEX order the transaction belongs to; false when none is found.
bool s_dex_ledger_resolve_order_root(zyr_ledger_t *a_ledger, const zyr_chain_datum_tx_t *a_tx,
                                     const zyr_hash_fast_t *a_hash, zyr_hash_fast_t *a_root)
{
    if (ZYR_DEX_ARGS_FAILED(!a_ledger, !a_tx, !a_hash || zyr_hash_fast_is_blank(a_hash)))
        return false;
    zyr_chain_tx_out_cond_t *l_own = nullptr;
    zyr_hash_fast_t l_first =
        zyr_ledger_get_first_chain_tx_hash_ex(a_ledger, a_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_own);
    if (!zyr_hash_fast_is_blank(&l_first)) {
        *a_root = l_first;
        return true;
    }
    if (l_own || zyr_chain_datum_tx_out_cond_get(a_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, nullptr)) {
        *a_root = *a_hash;
        return true;
    }
    for (int n = 0;; n++) {
        const auto *l_in =
            (const zyr_chain_tx_in_cond_t *)zyr_chain_datum_tx_item_get_nth(a_tx, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, n);
        if (!l_in)
            return false;
        if (zyr_hash_fast_is_blank(&l_in->prev_hash))
            continue;
        const zyr_chain_datum_tx_t *l_prev = zyr_ledger_tx_find_datum_by_hash(a_ledger, &l_in->prev_hash, nullptr, false);
        if (!l_prev)
            continue;
        zyr_hash_fast_t l_start =
            zyr_ledger_get_first_chain_tx_hash(a_ledger, l_prev, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX);
        if (!zyr_hash_fast_is_blank(&l_start)) {
            *a_root = l_start;
            return true;
        }
        if (zyr_chain_datum_tx_out_cond_get(l_prev, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, nullptr)) {
            *a_root = l_in->prev_hash;
            return true;
        }
    }
}

// The order's canonical pair from the first source that knows its root.
bool hs_order_pair(zyr_chain_net_t *a_net, const zyr_hash_fast_t &a_root, zyr_dex_pair_key_t *a_key)
{
    {
        std::shared_lock l_lock(s_dex_cache_rwlock);
        if (s_dex_cache_enabled)
            if (const zyr_dex_order_cache_entry_t *e = s_dex_cache_find_root(&a_root); e && e->pair) {
                *a_key = e->pair->key;
                return true;
            }
        if (s_dex_history_enabled)
            if (const zyr_dex_pair_key_t *k = s_dex_history_pair_of_order(&a_root)) {
                *a_key = *k;
                return true;
            }
    }
    zyr_ledger_t *l_ledger = a_net->ledger;
    const zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &a_root, nullptr, false);
    const zyr_chain_tx_out_cond_t *l_out =
        l_tx ? zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, nullptr) : nullptr;
    const char *l_sell = l_out ? zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &a_root) : nullptr;
    if (!l_sell)
        return false;
    const zyr_chain_tx_out_cond_srv_dex_t &d = l_out->subtype_body.srv_dex;
    char l_buy[sizeof d.buy_token + 1] = {};
    memcpy(l_buy, d.buy_token, sizeof d.buy_token);
    return *l_sell && *l_buy && s_dex_pair_normalize(l_sell, d.sell_net_id, l_buy, d.buy_net_id, a_key, nullptr);
}

void s_add_units(json_object *o, const char *a_base, const char *a_quote)
{
    json_object *l_units = json_object_new_object();
    char l_price[20];
    snprintf(l_price, sizeof l_price, "%s/%s", a_quote, a_base);
    json_object_object_add(l_units, "price", json_object_new_string(l_price));
    json_object_object_add(l_units, "volume_base", json_object_new_string(a_base));
    json_object_object_add(l_units, "volume_quote", json_object_new_string(a_quote));
    json_object_object_add(o, "units", l_units);
}

json_object *hs_totals_json(const dex_hist_totals_t &t)
{
    json_object *o = json_object_new_object();
    json_object_object_add(o, "trades", json_object_new_int(t.trades));
    json_object_object_add(o, "sum_base", json_object_new_string(s_coins(t.sum_base)));
    json_object_object_add(o, "sum_quote", json_object_new_string(s_coins(t.sum_quote)));
    if (!IS_ZERO_256(t.last_price))
        json_object_object_add(o, "spot", json_object_new_string(s_coins(t.last_price)));
    if (!IS_ZERO_256(t.sum_base)) {
        uint256_t l_vwap = uint256_0;
        DIV_256_COIN(t.sum_quote, t.sum_base, &l_vwap);
        json_object_object_add(o, "vwap", json_object_new_string(s_coins(l_vwap)));
    }
    return o;
}

} // namespace

int s_dex_cli_history(dex_cli_frame_t *f, json_object *a_reply)
{
    const char *l_order_str = hs_opt(f, "-order");
    if (!f->has_pair && !l_order_str)
        return hs_fail(a_reply, -2, "missing -pair | -order");

    // Step 1: options.
    const bool l_fill = hs_given(f, "-fill");
    uint64_t l_bucket = hs_unsigned(hs_opt(f, "-bucket"));
    if (!l_bucket && l_fill)
        l_bucket = s_dex_history_bucket_sec ? s_dex_history_bucket_sec : 86400;
    uint64_t l_from = 0, l_to = 0;
    s_parse_natural_time(hs_opt(f, "-from"), &l_from);
    s_parse_natural_time(hs_opt(f, "-to"), &l_to);
    if (l_from && l_to && l_to < l_from)
        std::swap(l_from, l_to);
    const int l_limit = hs_signed(hs_opt(f, "-limit")), l_offset = hs_signed(hs_opt(f, "-offset"));
    zyr_chain_addr_t l_buyer = {};
    const char *l_buyer_str = hs_opt(f, "-buyer");
    if (l_buyer_str) {
        zyr_chain_addr_t *l_parsed = zyr_chain_addr_from_str(l_buyer_str);
        if (!l_parsed)
            return hs_fail(a_reply, -2, "bad buyer addr %s", l_buyer_str);
        l_buyer = *l_parsed;
        free(l_parsed);
    }
    const char *l_view_str = hs_opt(f, "-view");
    hist_view l_view = HV_EVENTS;
    if (l_view_str) {
        static const char *const s_views[] = {"events", "summary", "ohlc", "volume"};
        int l_found = -1;
        for (int i = 0; i < 4; i++)
            if (!strcmp(l_view_str, s_views[i]))
                l_found = i;
        if (l_found < 0)
            return hs_fail(a_reply, -2, "bad view %s, use: events | summary | ohlc | volume", l_view_str);
        l_view = (hist_view)l_found;
    }
    const bool l_store_view = l_view == HV_EVENTS || l_view == HV_SUMMARY;
    const char *l_type = hs_opt(f, "-type");
    int l_mask = l_store_view ? (l_order_str ? 255 : 0) : l_view == HV_OHLC ? 4 : 6;
    if (l_type) {
        l_mask = hs_kind_mask(l_view, l_type);
        if (l_mask < 0)
            return hs_fail(a_reply, -2,
                           l_store_view      ? "bad type %s, use: all | trade | market | targeted | order | update | cancel"
                           : l_view == HV_OHLC ? " wrong type %s for view ohlc, use: market | trade"
                                               : " wrong type %s for view volume, use: market | targeted | trade",
                           l_type);
    }
    if (l_store_view) {
        const bool l_events = l_view == HV_EVENTS;
        if (hs_given(f, "-bucket") || l_fill)
            return hs_fail(a_reply, -2,
                           l_events ? "-bucket/-fill are invalid for -view events" : "-bucket/-fill are invalid for -view summary");
        if (!s_dex_history_enabled || !s_dex_cache_enabled)
            return hs_fail(a_reply, -1,
                           l_events ? "events view requires both history_cache and cache_enabled"
                                    : "summary view requires both history_cache and cache_enabled");
    } else {
        if (hs_given(f, "-limit") || hs_given(f, "-offset"))
            return hs_fail(a_reply, -2, "-limit/-offset are valid only for -view events");
        if (!s_dex_history_enabled)
            l_mask = 6;
    }

    // Steps 2 and 3: the order's root and pair.
    zyr_hash_fast_t l_root = {};
    if (l_order_str) {
        zyr_hash_fast_t l_hash;
        if (zyr_chain_hash_fast_from_str(l_order_str, &l_hash))
            return hs_fail(a_reply, -2, "bad order hash %s", l_order_str);
        bool l_known = false;
        if (s_dex_cache_enabled) {
            std::shared_lock l_lock(s_dex_cache_rwlock);
            if (const zyr_dex_order_cache_entry_t *e = s_dex_cache_find_tail(&l_hash)) {
                l_root = e->root_hash;
                l_known = true;
            }
        }
        if (!l_known) {
            zyr_ledger_t *l_ledger = f->net->ledger;
            const zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_hash, nullptr, false);
            if (!l_tx)
                return hs_fail(a_reply, -2, "order hash %s not found", l_order_str);
            if (!s_dex_ledger_resolve_order_root(l_ledger, l_tx, &l_hash, &l_root))
                return hs_fail(a_reply, -2, "ambiguous order root for tx %s", l_order_str);
        }
        zyr_dex_pair_key_t l_order_pair;
        if (!hs_order_pair(f->net, l_root, &l_order_pair))
            return hs_fail(a_reply, -2,
                           f->has_pair ? "pair not resolved for order %s" : "pair not resolved for order %s, use -pair",
                           l_order_str);
        if (!f->has_pair) {
            snprintf(f->base_buf, sizeof f->base_buf, "%.9s", l_order_pair.token_base);
            snprintf(f->quote_buf, sizeof f->quote_buf, "%.9s", l_order_pair.token_quote);
            f->base = f->base_buf;
            f->quote = f->quote_buf;
            snprintf(f->pair_str, sizeof f->pair_str, "%.*s/%.*s", 9, f->base, 9, f->quote);
        } else if (strcmp(l_order_pair.token_base, f->base) || strcmp(l_order_pair.token_quote, f->quote)) {
            return hs_fail(a_reply, -2, "order %s does not match pair %s", l_order_str, f->pair_str);
        }
    }
    zyr_dex_pair_key_t l_key = s_dex_pair_key_make(f->base, f->net->id, f->quote, f->net->id);
    const zyr_hash_fast_t *l_root_arg = l_order_str ? &l_root : nullptr;
    const zyr_chain_addr_t *l_seller = f->has_seller ? &f->seller : nullptr;
    const zyr_chain_addr_t *l_buyer_arg = l_buyer_str ? &l_buyer : nullptr;
    const uint64_t l_to_store = l_to ? l_to : UINT64_MAX;

    // Steps 4 to 7: the view.
    json_object *o = json_object_new_object();
    json_object_object_add(o, "pair", json_object_new_string(f->pair_str));
    json_object_object_add(o, "request_ts", json_object_new_int64((int64_t)zyr_clock_wall_s()));
    if (l_order_str) {
        char l_text[ZYR_HASH_FAST_STR_SIZE];
        zyr_chain_hash_fast_to_hex_str(&l_root, l_text);
        json_object_object_add(o, "order_root", json_object_new_string(l_text));
    }
    json_object *l_arr = json_object_new_array();
    if (l_view == HV_EVENTS) {
        int l_count = s_history_get_raw_events(&l_key, l_from, l_to_store, (uint8_t)l_mask, l_limit, l_offset, l_seller,
                                               l_buyer_arg, l_root_arg, l_arr);
        const char *l_name = l_order_str                                       ? "history"
                             : l_mask == 1                                     ? "orders"
                             : l_type && (l_mask == 6 || l_mask == 4 || l_mask == 2) ? "trades"
                                                                               : "events";
        json_object_object_add(o, l_name, l_arr);
        json_object_object_add(o, "count", json_object_new_int(l_count < 0 ? 0 : l_count));
        s_add_units(o, f->base, f->quote);
    } else if (l_view == HV_SUMMARY) {
        int l_count = s_history_get_summary(&l_key, (uint8_t)l_mask, l_limit > 0 ? (uint32_t)l_limit : 0, l_offset,
                                            l_seller, l_root_arg, l_arr);
        json_object_object_add(o, "summary", l_arr);
        json_object_object_add(o, "count", json_object_new_int(l_count < 0 ? 0 : l_count));
        s_add_units(o, f->base, f->quote);
    } else {
        const bool l_ohlc = l_view == HV_OHLC;
        dex_hist_totals_t l_totals = {};
        if (s_dex_history_enabled) {
            l_totals.trades = s_history_get_totals(&l_key, l_from, l_to_store, l_seller, l_buyer_arg, l_root_arg,
                                                   (uint8_t)l_mask, &l_totals.sum_base, &l_totals.sum_quote,
                                                   &l_totals.last_price);
            if (l_bucket)
                s_history_build_ohlcv_series(&l_key, l_from, l_to_store, l_bucket, l_ohlc, l_fill, l_seller,
                                             l_buyer_arg, l_root_arg, (uint8_t)l_mask, l_arr);
        } else {
            dex_hist_ledger_req_t q = {f->net, f->base,     f->quote,    &l_key, l_root_arg, l_from, l_to,
                                       l_seller, l_buyer_arg, l_bucket, l_fill, l_ohlc};
            if (s_history_from_ledger(&q, l_arr, &l_totals)) {
                json_object_put(l_arr);
                json_object_put(o);
                return hs_fail(a_reply, -3, "ledger iterator failed");
            }
        }
        json_object_object_add(o, "market_only", json_object_new_boolean(s_dex_history_enabled));
        const int l_count = (int)json_object_array_length(l_arr);
        json_object_object_add(o, l_ohlc ? "ohlc" : "volume", l_arr);
        if (l_bucket)
            json_object_object_add(o, "count", json_object_new_int(l_count));
        json_object_object_add(o, "totals", hs_totals_json(l_totals));
        s_add_units(o, f->base, f->quote);
    }
    f->reply_obj = o;
    return s_dex_cli_tail(f, a_reply);
}

} // namespace zyr_dex
