// Arbitrary "-from", "-to", "-bucket", "-type", "-limit" and "-offset" texts (the input split
// at newlines) given to "srv_dex history" in its four views over a small fixed history store
// of a registered network, and to "ohlc" and "volume" once more with the store off (the rebuild
// then scans the network's empty ledger). No crash; no series longer than the candle cap (a
// fill over a huge window with one-second buckets included), and no listing longer than the
// store.
#include "chain/node/dex/zyr_dex_history.h"

#include "fuzz/common/srv_dex_fuzz_calls.h"

#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using zyr_fuzz::s_len;
using zyr_fuzz::s_run;
using zyr_fuzz::s_texts;

constexpr uint64_t c_net_id = 0xF0B1;
constexpr size_t c_orders = 4, c_events_per_order = 3;
constexpr uint64_t c_coin = 1000000000000000000ULL;

zyr_chain_net_t *s_setup()
{
    static zyr_chain_net_t s_net = {};
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    s_net.id = c_net_id;
    s_net.name = "Dunmoor";
    s_net.native_ticker = "TKN";
    s_net.state = NET_STATE_ONLINE;
    s_net.ledger = zyr_ledger_create(&s_net, 0x0101);
    if (!s_net.ledger || zyr_chain_net_register(&s_net))
        abort();
    const zyr_dex_pair_key_t l_key = zyr_dex::s_dex_pair_key_make("KELP", c_net_id, "ZORB", c_net_id);
    std::unique_lock l_lock(zyr_dex::s_dex_cache_rwlock);
    // Four orders over ten days: each opened, traded (market and targeted in turn) and closed.
    for (size_t i = 0; i < c_orders; i++) {
        zyr_chain_addr_t l_seller = {}, l_buyer = {};
        l_seller.net_id = l_buyer.net_id = c_net_id;
        l_seller.hash.raw[0] = (uint8_t)(i + 1);
        l_buyer.hash.raw[0] = 0x42;
        zyr_dex::zyr_dex_hist_append_t ev = {};
        ev.pair = l_key;
        ev.root.raw[0] = (uint8_t)(i + 1);
        ev.rate = {0, (uint128_t)(c_coin / 2) * (i + 1)};
        ev.original_value = {0, (uint128_t)c_coin * 4};
        ev.side = (uint8_t)(i % 2);
        ev.seller = &l_seller;
        const uint8_t l_kinds[c_events_per_order] = {
            zyr_dex::ZYR_DEX_HIST_NEW, i % 2 ? zyr_dex::ZYR_DEX_HIST_TARGETED : zyr_dex::ZYR_DEX_HIST_MARKET,
            zyr_dex::ZYR_DEX_HIST_CANCEL};
        for (size_t k = 0; k < c_events_per_order; k++) {
            ev.tx_hash = ev.root;
            ev.tx_hash.raw[1] = (uint8_t)k;
            ev.prev_tail = k ? ev.root : zyr_hash_fast_t{};
            ev.ts = 86400 * (1 + 3 * i) + 3600 * k;
            ev.kind = l_kinds[k];
            ev.value = {0, (uint128_t)c_coin * (k == 1 ? 1 : 3)};
            ev.filled_pct = k ? 2500 : 0;
            ev.buyer = k == 1 ? &l_buyer : nullptr;
            if (zyr_dex::s_dex_history_append(&ev))
                abort();
        }
    }
    return &s_net;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *a_data, size_t a_size)
{
    static zyr_chain_net_t *s_net = s_setup();
    static bool s_checked = false;
    zyr_dex::s_dex_cache_enabled = true;
    zyr_dex::s_dex_history_enabled = true;
    if (!s_checked) {
        // The fixed store is reachable: every event is listed.
        s_run({"srv_dex", "history", "-net", s_net->name, "-pair", "KELP/ZORB"}, [](json_object *o) {
            if (s_len(o, "events") != c_orders * c_events_per_order)
                abort();
            s_checked = true;
        });
        if (!s_checked)
            abort();
    }
    const std::vector<std::string> l_texts = s_texts(a_data, a_size, 6);
    const std::string &l_from = l_texts[0], &l_to = l_texts[1], &l_bucket = l_texts[2], &l_type = l_texts[3],
                      &l_limit = l_texts[4], &l_offset = l_texts[5];
    const std::vector<std::string> l_common = {"srv_dex", "history", "-net", "Dunmoor", "-pair", "KELP/ZORB",
                                               "-from",   l_from,    "-to",  l_to,      "-type", l_type};
    auto l_words = [&](const char *a_view, std::vector<std::string> a_more) {
        std::vector<std::string> w = l_common;
        w.push_back("-view");
        w.push_back(a_view);
        w.insert(w.end(), a_more.begin(), a_more.end());
        return w;
    };
    auto l_listing = [](json_object *o) {
        for (const char *k : {"events", "orders", "trades", "summary"})
            if (s_len(o, k) > c_orders * c_events_per_order)
                abort();
    };
    auto l_series = [](json_object *o) {
        for (const char *k : {"ohlc", "volume"})
            if (s_len(o, k) > (size_t)zyr_dex::ZYR_DEX_HIST_MAX_CANDLES)
                abort();
    };
    s_run(l_words("events", {"-limit", l_limit, "-offset", l_offset}), l_listing);
    s_run(l_words("summary", {"-limit", l_limit, "-offset", l_offset}), l_listing);
    for (bool l_store : {true, false}) {
        zyr_dex::s_dex_history_enabled = l_store;
        for (const char *l_view : {"ohlc", "volume"}) {
            s_run(l_words(l_view, {"-bucket", l_bucket}), l_series);
            s_run(l_words(l_view, {"-bucket", l_bucket, "-fill"}), l_series);
        }
    }
    zyr_dex::s_dex_history_enabled = false;
    zyr_dex::s_dex_cache_enabled = false;
    return 0;
}
