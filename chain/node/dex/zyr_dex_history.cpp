/*
 * The market-history store: per canonical pair, time buckets of events and one record per
 * order chaining its events; and the recorder that turns a ledger transaction into events.
 *
 * Events are owned by their pair record (a list, so their addresses stay put); buckets and
 * orders point into it. Amounts are in the pair's base, prices quote per base.
 */
#include "chain/node/dex/zyr_dex_history.h"

#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/zyr_log.h"

#include <algorithm>
#include <ctime>
#include <list>
#include <map>
#include <new>
#include <string>
#include <unordered_map>

// Keeps the market history in memory and fills it from ledger transactions. s_dex_history_on_tx
// works out what a transaction did to the orders it spends or opens and passes an event for each
// to s_dex_history_append, which files it under its pair, its order and a time bucket. The
// look-ups return pointers into this store, and s_dex_history_clear invalidates them. No function
// here takes a lock, so callers must keep readers and writers apart.
#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

bool s_dex_history_enabled = false;
// Read each time an event is filed. Changing it while events are stored would mix buckets of two
// lengths within one pair.
uint32_t s_dex_history_bucket_sec = 86400;
// Set from the configuration when the service starts (zyr_dex_cli.cpp), read by the history.
int s_cross_net_policy = 2;

namespace {

// The pair records are held by pointer, so their addresses survive a rehash of the map.
std::unordered_map<std::string, std::unique_ptr<dex_hist_pair_t>> s_dex_history;

std::string s_bytes(const void *a_data, size_t a_size) { return std::string((const char *)a_data, a_size); }

std::string s_pair_bytes(const zyr_dex_pair_key_t &a_key)
{
    zyr_dex_pair_key_t l_key = a_key;
    // With the fee byte cleared, a fee change does not split a pair's history in two. The key is
    // compared as raw bytes, so bytes after a ticker's terminator count as well.
    l_key.fee_config = 0;
    return s_bytes(&l_key, ZYR_DEX_PAIR_KEY_SIZE);
}

uint64_t s_day_start(uint64_t a_ts) { return a_ts - a_ts % 86400; }

} // namespace

// Gives the UTC start of the bucket holding a_ts. Lengths under a day and runs of whole days count
// from the epoch, and a week starts on Monday. From 28 days up to 365 the bucket is a calendar
// month, and from there on a calendar year, whatever the exact length. Other lengths fall back to
// one day.
uint64_t s_hist_bucket_ts(uint64_t a_ts, uint64_t a_len)
{
    if (!a_len)
        return 0;
    if (a_len < 86400)
        return a_ts - a_ts % a_len;
    if (a_len == 86400)
        return s_day_start(a_ts);
    if (a_len == 604800) {
        // 1970-01-05 was the first Monday.
        const uint64_t l_monday = 4 * 86400;
        // Time 1000000 lies 654400 seconds after that Monday, 49600 into its week, so its bucket
        // starts at 950400. Earlier times share bucket 0, since the subtraction would wrap.
        return a_ts < l_monday ? 0 : a_ts - (a_ts - l_monday) % 604800;
    }
    time_t l_t = (time_t)a_ts;
    struct tm l_tm;
    if ((a_len >= 2419200 && a_len <= 31535999) || a_len >= 31536000) {
        if (!gmtime_r(&l_t, &l_tm))
            return s_day_start(a_ts);
        l_tm.tm_mday = 1;
        if (a_len >= 31536000)
            l_tm.tm_mon = 0;
        l_tm.tm_hour = l_tm.tm_min = l_tm.tm_sec = 0;
        // The fields were broken down in UTC, so they must be put together with timegm; mktime
        // would shift the start by the local time zone.
        time_t l_start = timegm(&l_tm);
        return l_start < 0 ? 0 : (uint64_t)l_start;
    }
    if (a_len % 86400 == 0) {
        uint64_t l_days = a_len / 86400, l_day = a_ts / 86400;
        // With buckets of three days, day 11 belongs to the one that starts on day 9.
        return (l_day - l_day % l_days) * 86400;
    }
    return s_day_start(a_ts);
}

// Events of the same second are ordered by transaction hash and then by the hash before it, which
// makes the order independent of arrival. The comparison reads from the start of the event, so
// these two must stay its first members.
int s_cmp_event_ptr_ts(const dex_hist_event_t *a, const dex_hist_event_t *b)
{
    if (a->ts() != b->ts())
        return a->ts() < b->ts() ? -1 : 1;
    return memcmp(a, b, sizeof a->tx_hash + sizeof a->prev_tail);
}

// The kind is a set of bits, and the order of the tests is the precedence: cancellation and update
// hide the rest, and a new order also names the trade made in the same transaction.
const char *s_dex_hist_type_str(uint8_t a_kind)
{
    if (a_kind & ZYR_DEX_HIST_CANCEL)
        return "cancellation";
    if (a_kind & ZYR_DEX_HIST_UPDATE)
        return "update";
    if (a_kind & ZYR_DEX_HIST_NEW) {
        if (a_kind & ZYR_DEX_HIST_MARKET)
            return "market trade | new order";
        if (a_kind & ZYR_DEX_HIST_TARGETED)
            return "targeted trade | new order";
        return "new order";
    }
    if (a_kind & ZYR_DEX_HIST_MARKET)
        return "market trade";
    if (a_kind & ZYR_DEX_HIST_TARGETED)
        return "targeted trade";
    return "undefined";
}

// Returns 0 when the event is stored, 1 when this order already has one from the same transaction,
// -1 for bad arguments and -2 when memory runs out. One transaction may still add events to
// several orders.
int s_dex_history_append(const zyr_dex_hist_append_t *a_ev)
{
    if (ZYR_DEX_ARGS_FAILED(!a_ev, a_ev && zyr_hash_fast_is_blank(&a_ev->root), a_ev && !*a_ev->pair.token_base,
                            a_ev && !*a_ev->pair.token_quote))
        return -1;
    try {
        auto &l_slot = s_dex_history[s_pair_bytes(a_ev->pair)];
        if (!l_slot) {
            l_slot = std::make_unique<dex_hist_pair_t>();
            l_slot->key = a_ev->pair;
            l_slot->key.fee_config = 0;
        }
        dex_hist_pair_t *p = l_slot.get();
        auto &l_order = p->orders[s_bytes(&a_ev->root, sizeof a_ev->root)];
        if (!l_order) {
            // The first event seen creates the order, even if it is a trade, so each event has to
            // bring the rate, side and original value. The original value is not changed
            // afterwards.
            l_order = std::make_unique<dex_hist_order_t>();
            memset((void *)l_order.get(), 0, sizeof *l_order);
            l_order->rate = a_ev->rate;
            l_order->original_value = a_ev->original_value;
            l_order->side = a_ev->side;
            p->order_seq.push_back(l_order.get());
        }
        dex_hist_order_t *o = l_order.get();
        for (const dex_hist_event_t *e = o->first; e; e = e->order_next)
            if (!memcmp(&e->tx_hash, &a_ev->tx_hash, sizeof e->tx_hash)) {
                if (s_debug_more) {
                    char l_text[ZYR_HASH_FAST_STR_SIZE];
                    zyr_chain_hash_fast_to_hex_str(&a_ev->tx_hash, l_text);
                    log_it(ZYR_LOG_DEBUG, "%s(); Event already exists, skip tx %s", __func__, l_text);
                }
                return 1;
            }
        p->events.emplace_back();
        dex_hist_event_t *e = &p->events.back();
        memset((void *)e, 0, sizeof *e);
        e->tx_hash = a_ev->tx_hash;
        e->prev_tail = a_ev->prev_tail;
        e->order = o;
        e->value = a_ev->value;
        uint16_t l_pct = a_ev->filled_pct > 10000 ? 10000 : a_ev->filled_pct;
        // Packs three numbers into 64 bits: the time in the low 42, the kind in the next 8 and the
        // fill in the top 14. The fill is in hundredths of a percent, and its cap of 10000 fits
        // below 16384.
        e->packed = (a_ev->ts & ((1ULL << 42) - 1)) | ((uint64_t)a_ev->kind << 42) | ((uint64_t)l_pct << 50);
        if (a_ev->seller) {
            // The address is copied because the caller's may be a local variable, as the buyer in
            // s_dex_history_on_tx is. The event keeps a pointer to the copy, so elements of addrs
            // must never move.
            p->addrs.push_back(*a_ev->seller);
            e->seller = &p->addrs.back();
        }
        if (a_ev->buyer) {
            p->addrs.push_back(*a_ev->buyer);
            e->buyer = &p->addrs.back();
        }
        p->buckets[s_hist_bucket_ts(e->ts(), s_dex_history_bucket_sec)].push_back(e);
        if (o->last)
            o->last->order_next = e;
        else
            o->first = e;
        o->last = e;
        // ref_event is the latest event that set the order's terms, its opening or an update;
        // trades and cancellations leave it alone.
        if (a_ev->kind & (ZYR_DEX_HIST_NEW | ZYR_DEX_HIST_UPDATE))
            o->ref_event = e;
        if (a_ev->kind & ZYR_DEX_HIST_UPDATE)
            o->rate = a_ev->rate;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -2;
    }
    return 0;
}

// The tokens may be given in either order, as they are normalised first. s_dex_history_pair_get
// takes a key as it stands, which must already be canonical.
dex_hist_pair_t *s_dex_history_pair_find(const char *a_tok_a, uint64_t a_net_a, const char *a_tok_b, uint64_t a_net_b)
{
    zyr_dex_pair_key_t l_key;
    if (!s_dex_pair_normalize(a_tok_a, a_net_a, a_tok_b, a_net_b, &l_key, nullptr))
        return nullptr;
    auto l_it = s_dex_history.find(s_pair_bytes(l_key));
    return l_it == s_dex_history.end() ? nullptr : l_it->second.get();
}

const dex_hist_pair_t *s_dex_history_pair_get(const zyr_dex_pair_key_t *a_pair_key)
{
    if (!a_pair_key)
        return nullptr;
    auto l_it = s_dex_history.find(s_pair_bytes(*a_pair_key));
    return l_it == s_dex_history.end() ? nullptr : l_it->second.get();
}

dex_hist_order_t *s_dex_history_order_find(const zyr_dex_pair_key_t *a_pair, const zyr_hash_fast_t *a_root)
{
    auto l_it = s_dex_history.find(s_pair_bytes(*a_pair));
    if (l_it == s_dex_history.end())
        return nullptr;
    auto l_order = l_it->second->orders.find(s_bytes(a_root, sizeof *a_root));
    return l_order == l_it->second->orders.end() ? nullptr : l_order->second.get();
}

// The root alone does not tell the pair, so the pairs are searched one after another; with the
// pair known, s_dex_history_order_find is cheaper.
const zyr_dex_pair_key_t *s_dex_history_pair_of_order(const zyr_hash_fast_t *a_root)
{
    if (!a_root)
        return nullptr;
    const std::string l_root = s_bytes(a_root, sizeof *a_root);
    for (const auto &l_it : s_dex_history)
        if (l_it.second->orders.count(l_root))
            return &l_it.second->key;
    return nullptr;
}

std::vector<const dex_hist_event_t *> s_dex_history_events(const dex_hist_pair_t *a_pair)
{
    std::vector<const dex_hist_event_t *> l_out;
    if (!a_pair)
        return l_out;
    for (const dex_hist_event_t &e : a_pair->events)
        l_out.push_back(&e);
    // The list holds events in order of arrival, which need not be the order of their times.
    std::stable_sort(l_out.begin(), l_out.end(),
                     [](const dex_hist_event_t *a, const dex_hist_event_t *b) { return s_cmp_event_ptr_ts(a, b) < 0; });
    return l_out;
}

size_t s_dex_history_bucket_count(const dex_hist_pair_t *a_pair) { return a_pair ? a_pair->buckets.size() : 0; }

void s_dex_history_clear() { s_dex_history.clear(); }

// Records an event for each order the transaction spends, then one for the order it opens. A spent
// order either goes on in the transaction's own DEX output, when that names the same root, or ends
// here.
void s_dex_history_on_tx(zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_hash)
{
    zyr_ledger_t *l_ledger = a_net->ledger;
    int l_own_idx = 0;
    const zyr_chain_tx_out_cond_t *l_own =
        zyr_chain_datum_tx_out_cond_get(a_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_own_idx);
    const zyr_hash_fast_t *l_own_root = l_own ? &l_own->subtype_body.srv_dex.order_root_hash : nullptr;
    struct spent {
        const zyr_chain_tx_out_cond_t *out;
        const zyr_chain_datum_tx_t *tx;
        zyr_hash_fast_t tail;
    };
    std::vector<spent> l_spent;
    s_dex_for_each_consumed(l_ledger, a_tx, [&](const auto *a_in, const auto *a_prev, const auto *a_prev_tx) {
        l_spent.push_back({a_prev, a_prev_tx, a_in->prev_hash});
    });
    zyr_chain_addr_t l_buyer = s_dex_extract_buyer_addr(a_tx, a_net->id);
    // Spending more than one order makes it a market trade, spending a single one a targeted
    // trade.
    uint8_t l_trade_kind = l_spent.size() > 1 ? ZYR_DEX_HIST_MARKET : ZYR_DEX_HIST_TARGETED;
    bool l_traded = false;
    for (const spent &s : l_spent) {
        zyr_dex_cache_order_t l_prev;
        if (s_dex_order_from_tx(a_net, s.tx, &s.tail, &l_prev))
            continue;
        const zyr_chain_tx_out_cond_srv_dex_t &d = s.out->subtype_body.srv_dex;
        bool l_continues = l_own_root && !zyr_hash_fast_is_blank(l_own_root) &&
                           !memcmp(l_own_root, &l_prev.root_hash, sizeof l_prev.root_hash);
        char l_buy[sizeof d.buy_token + 1] = {};
        memcpy(l_buy, d.buy_token, sizeof d.buy_token);
        zyr_dex_hist_append_t ev = {};
        ev.pair = l_prev.pair;
        ev.root = l_prev.root_hash;
        ev.tx_hash = a_hash;
        ev.prev_tail = s.tail;
        ev.ts = a_tx->header.ts_created;
        ev.rate = l_prev.rate;
        ev.side = (uint8_t)l_prev.side;
        ev.seller = &d.seller_addr;
        uint256_t l_left = l_continues ? l_own->value : uint256_0, l_quote = uint256_0;
        bool l_is_update = l_continues && l_own->subtype_body.srv_dex.tx_type == ZYR_DEX_TX_TYPE_UPDATE;
        // The update test comes first, because an updated order also continues and would otherwise
        // pass for a trade.
        if (l_is_update) {
            ev.kind = ZYR_DEX_HIST_UPDATE;
            ev.rate = l_own->subtype_body.srv_dex.rate;
            s_exec_to_canon_base_quote(&ev.value, &l_quote, l_own->value, ev.rate, l_prev.side == 1);
        } else if (l_continues || s_dex_verify_payout(a_tx, a_net, l_buy, &d.seller_addr)) {
            ev.kind = l_trade_kind;
            ev.buyer = &l_buyer;
            // What was traded is the drop in the order's value: 100 before and 60 left gives 40.
            // The comparison keeps the subtraction from wrapping.
            uint256_t l_exec = compare256(s.out->value, l_left) > 0 ? s_sub(s.out->value, l_left) : uint256_0;
            s_exec_to_canon_base_quote(&ev.value, &l_quote, l_exec, ev.rate, l_prev.side == 1);
            l_traded = true;
        } else {
            // The order neither goes on nor pays its seller, so it was cancelled, and the event
            // shows the amount withdrawn.
            ev.kind = ZYR_DEX_HIST_CANCEL;
            s_exec_to_canon_base_quote(&ev.value, &l_quote, s.out->value, ev.rate, l_prev.side == 1);
        }
        uint8_t l_pct = 0;
        uint256_t l_initial = uint256_0;
        s_dex_calc_order_fill_pct_ledger(a_net, &l_prev.root_hash, &l_pct, &l_initial, &ev.original_value);
        // Whole percent become hundredths, the unit the store uses: 75 turns into 7500.
        ev.filled_pct = (uint16_t)(l_pct * 100);
        s_dex_history_append(&ev);
    }
    // A blank root marks a newly opened order. An output that names a root continues an older
    // order, which the loop above has dealt with.
    if (l_own && zyr_hash_fast_is_blank(l_own_root)) {
        zyr_dex_cache_order_t l_new;
        if (s_dex_order_from_tx(a_net, a_tx, &a_hash, &l_new))
            return;
        zyr_dex_hist_append_t ev = {};
        ev.pair = l_new.pair;
        ev.root = a_hash;
        ev.tx_hash = a_hash;
        ev.ts = a_tx->header.ts_created;
        // When the transaction also traded, the kinds are combined, giving for example "targeted
        // trade | new order".
        ev.kind = (uint8_t)(ZYR_DEX_HIST_NEW | (l_traded ? l_trade_kind : 0));
        ev.rate = l_new.rate;
        ev.side = (uint8_t)l_new.side;
        ev.original_value = l_new.value;
        ev.seller = &l_new.seller;
        uint256_t l_quote = uint256_0;
        s_exec_to_canon_base_quote(&ev.value, &l_quote, l_new.value, l_new.rate, l_new.side == 1);
        // Only an event actually stored is logged; a repeated one returns 1 and stays silent here.
        if (s_dex_history_append(&ev) == 0 && s_debug_more && zyr_log_level_get() <= ZYR_LOG_DEBUG) {
            char l_text[ZYR_HASH_FAST_STR_SIZE];
            zyr_chain_hash_fast_to_hex_str(&a_hash, l_text);
            // Copies: s_coins() reuses one buffer, so two of its texts in one call would be alike.
            std::string l_rate = s_coins(l_new.rate), l_value = s_coins(ev.value);
            log_it(ZYR_LOG_DEBUG, "%s(); Added %s event %s, type: %s, pair: %s/%s @ %s, value: %s, seller: %s",
                   __func__, "order", l_text, s_dex_hist_type_str(ev.kind), l_new.pair.token_base,
                   l_new.pair.token_quote, l_rate.c_str(), l_value.c_str(),
                   zyr_chain_addr_to_str_static_(&l_new.seller).s);
        }
    }
}

} // namespace zyr_dex
