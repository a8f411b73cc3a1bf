// Arbitrary "-depth", "-tick", "-tick_price", "-value", "-max_slippage_pct" and "-top" texts
// (the input split at newlines) given to the "srv_dex" book subcommands over a fixed book of
// a registered network, read once from the order cache and once by the (empty) ledger scan.
// No crash; at most 1000 levels per side and 1000 rows of groups, and never more levels than
// the book has orders.
#include "chain/node/dex/zyr_dex_srv.h"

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

constexpr uint64_t c_net_id = 0xF0B0;
constexpr size_t c_orders_per_side = 6;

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
    zyr_dex_pair_key_t l_key = zyr_dex::s_dex_pair_key_make("KELP", c_net_id, "ZORB", c_net_id);
    std::unique_lock l_lock(zyr_dex::s_dex_cache_rwlock);
    if (zyr_dex::s_dex_pair_index_add(&l_key) < 0)
        abort();
    // Asks and bids at rates from 0.5 to 3.0, one coin each (one expires at 1, still live at
    // the empty ledger's time 0).
    for (int l_side = 0; l_side < 2; l_side++)
        for (size_t i = 0; i < c_orders_per_side; i++) {
            zyr_dex::zyr_dex_cache_order_t o = {};
            o.pair = l_key;
            o.side = l_side;
            o.value = {0, (uint128_t)1000000000000000000ULL};
            o.rate = {0, (uint128_t)500000000000000000ULL * (i + 1)};
            o.locked_initial = o.value;
            o.root_hash.raw[0] = (uint8_t)(l_side * 16 + i + 1);
            o.tail_hash = o.root_hash;
            o.tail_out_idx = 0;
            o.ts_expires = i == 3 ? 1 : 0;
            o.seller.net_id = c_net_id;
            o.seller.hash.raw[0] = (uint8_t)i;
            if (zyr_dex::s_dex_cache_upsert(&o))
                abort();
        }
    return &s_net;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *a_data, size_t a_size)
{
    static zyr_chain_net_t *s_net = s_setup();
    static bool s_checked = false;
    if (!s_checked) {
        // The fixed book is reachable: every order is a level of its own.
        zyr_dex::s_dex_cache_enabled = true;
        s_run({"srv_dex", "orderbook", "-net", s_net->name, "-pair", "KELP/ZORB"}, [](json_object *o) {
            if (s_len(o, "asks") != c_orders_per_side || s_len(o, "bids") != c_orders_per_side)
                abort();
            s_checked = true;
        });
        if (!s_checked)
            abort();
    }
    const std::vector<std::string> l_texts = s_texts(a_data, a_size, 6);
    const std::string &l_depth = l_texts[0], &l_tick = l_texts[1], &l_tick_price = l_texts[2], &l_value = l_texts[3],
                      &l_max = l_texts[4], &l_top = l_texts[5];
    auto l_book_check = [](json_object *o) {
        for (const char *l_side : {"asks", "bids"})
            if (s_len(o, l_side) > 1000 || s_len(o, l_side) > c_orders_per_side)
                abort();
    };
    for (bool l_cached : {true, false}) {
        zyr_dex::s_dex_cache_enabled = l_cached;
        s_run({"srv_dex", "orderbook", "-net", "Dunmoor", "-pair", "ZORB/KELP", "-depth", l_depth, "-tick", l_tick,
               "-cumulative"},
              l_book_check);
        s_run({"srv_dex", "orderbook", "-net", "Dunmoor", "-pair", "KELP/ZORB", "-depth", l_depth, "-tick_price",
               l_tick_price},
              l_book_check);
        for (const char *l_side : {"buy", "sell"})
            for (const char *l_unit : {"base", "quote"})
                s_run({"srv_dex", "slippage", "-net", "Dunmoor", "-pair", "KELP/ZORB", "-value", l_value, "-side",
                       l_side, "-unit", l_unit, "-max_slippage_pct", l_max},
                      [](json_object *o) {
                          json_object *l_levels = nullptr;
                          if (json_object_object_get_ex(o, "levels_used", &l_levels) &&
                              json_object_get_int(l_levels) > (int)c_orders_per_side)
                              abort();
                      });
        for (const char *l_token : {"KELP", "ZORB"})
            s_run({"srv_dex", "tvl", "-net", "Dunmoor", "-token", l_token, "-by", "pair", "-top", l_top},
                  [](json_object *o) {
                      if (s_len(o, "by_pair") > 1)
                          abort();
                  });
    }
    zyr_dex::s_dex_cache_enabled = false;
    return 0;
}
