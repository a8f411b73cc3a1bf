/*
 * "srv_dex purchase", "purchase_multi" and "purchase_auto": a taker's trade against resting
 * orders (one named order, several named orders of one pair and side, or the best orders of a
 * pair), optionally turning the budget no order absorbs into a leftover order of the buyer.
 * "purchase_auto -dry-run" composes nothing and lists the matches.
 *
 * The payer is the wallet of "-w" (with "-addr" the address is the buyer), or in unsigned mode
 * the frame's address, which is then buyer and payer.
 */
#include "chain/node/cli/dex/zyr_dex_cli_compose.h"

#include "chain/node/base/zyr_coin_math.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_math_convert.h"

#include <new>
#include <string>
#include <vector>

// Reads a purchase command into one options object, picks the payer and calls the matching
// purchase composer. The leftover flag has to be read before the leftover fill options, which are
// refused without it, and the payer comes last so that a bad option does not open a wallet. The
// options object owns that wallet until the composer returns. Composer results go to the frame and
// from there to the common tail. The automatic purchase also builds a match table reply and can
// fall back to creating a plain order.
#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

// The purchase options every purchase reads.
struct purchase_opts {
    // False means the budget is counted in the token being sold, true in the token being bought.
    bool budget_buy = false;
    bool create_leftover = false;
    uint256_t leftover_rate = uint256_0;
    // The byte built by s_dex_cli_fill_byte: the percent and, if chosen, the from-origin flag.
    uint8_t leftover_min_fill = 0;
    // Owned and closed by the destructor, so the early returns of the handlers need no cleanup of
    // their own.
    zyr_chain_wallet_t *wallet = nullptr;
    // Borrowed from the frame. It stays null when a wallet pays and no -addr was given.
    const zyr_chain_addr_t *buyer = nullptr;
    purchase_opts() = default;
    // Copying is barred because two objects would close the same wallet.
    purchase_opts(const purchase_opts &) = delete;
    purchase_opts &operator=(const purchase_opts &) = delete;
    ~purchase_opts() { close(); }
    void close()
    {
        if (wallet)
            zyr_chain_wallet_close(wallet);
        wallet = nullptr;
    }
};

int s_unit(dex_cli_frame_t *f, json_object *a_reply, purchase_opts *o)
{
    const char *l_unit = s_dex_cli_opt(f, "-unit");
    // Leaving the option out means "sell". The comparison is case-sensitive, unlike the one for
    // fill policies: "SELL" is refused.
    if (!l_unit || !strcmp(l_unit, "sell"))
        return 0;
    if (!strcmp(l_unit, "buy")) {
        o->budget_buy = true;
        return 0;
    }
    return s_dex_cli_usage(a_reply, "bad -unit '%.32s', expected 'sell' or 'buy'", l_unit);
}

// The leftover policy and percent into the byte (either given needs -create_leftover_order).
int s_leftover_fill(dex_cli_frame_t *f, json_object *a_reply, purchase_opts *o)
{
    const char *l_pct = s_dex_cli_opt(f, "-leftover_min_fill_pct");
    const char *l_policy = s_dex_cli_opt(f, "-leftover_fill_policy");
    // Reads create_leftover, so the caller must have set it before this call.
    if ((l_pct || l_policy) && !o->create_leftover)
        return s_dex_cli_usage(a_reply, "leftover_min_fill requires -create_leftover_order");
    int l_percent = 0;
    // With both options absent this yields byte 0 and OK. l_percent is just a required output
    // here; the byte already carries the percent.
    switch (s_dex_cli_fill_byte(l_policy, l_pct, &o->leftover_min_fill, &l_percent)) {
    case DEX_FILL_PCT_WITHOUT_POLICY:
        return s_dex_cli_usage(a_reply, "unspecified -leftover_fill_policy for -leftover_min_fill_pct");
    case DEX_FILL_INCOMPATIBLE:
        return s_dex_cli_usage(a_reply, "incompatible -leftover_fill_policy and -leftover_min_fill_pct");
    case DEX_FILL_INVALID:
        return s_dex_cli_usage(a_reply, "invalid -leftover_fill_policy");
    case DEX_FILL_OK:
        break;
    }
    return 0;
}

// The leftover options of purchase_multi and purchase_auto, then "-unit", then the rate.
int s_leftover_strict(dex_cli_frame_t *f, json_object *a_reply, purchase_opts *o)
{
    o->create_leftover = s_dex_cli_flag(f, "-create_leftover_order");
    const char *l_rate = s_dex_cli_opt(f, "-leftover_rate");
    // The flag and the rate must come together: a rate without the flag is an error, and so is the
    // flag without a rate.
    if (!o->create_leftover && l_rate)
        return s_dex_cli_usage(a_reply, "leftover_rate not allowed");
    if (o->create_leftover && !l_rate)
        return s_dex_cli_usage(a_reply, "missing -leftover_rate");
    if (int l_rc = s_leftover_fill(f, a_reply, o))
        return l_rc;
    if (int l_rc = s_unit(f, a_reply, o))
        return l_rc;
    o->leftover_rate = s_dex_parse_amount(l_rate);
    // Without a leftover order the rate plays no part, so zero is an error just when the flag is
    // set.
    if (o->create_leftover && IS_ZERO_256(o->leftover_rate))
        return s_dex_cli_usage(a_reply, "invalid -leftover_rate");
    return 0;
}

// Takes the wallet first and falls back to the unsigned address. It runs after the option checks,
// and once it has succeeded the wallet stays open until o.close().
int s_payer(dex_cli_frame_t *f, json_object *a_reply, purchase_opts *o)
{
    if (f->wallet_name) {
        o->wallet = s_dex_cli_wallet_open(f->wallet_name);
        if (!o->wallet)
            return s_dex_cli_env(a_reply, "wallet open failed");
        o->buyer = f->has_addr ? &f->addr : nullptr;
        return 0;
    }
    if (f->is_unsigned) {
        o->buyer = &f->addr;
        return 0;
    }
    return s_dex_cli_usage(a_reply, "missing -w");
}

// Takes the finished text instead of a lookup function, since callers here choose between the
// purchase and the create wording. The text is dropped when the code is 0.
int s_finish(dex_cli_frame_t *f, json_object *a_reply, int a_rc, const char *a_text)
{
    f->rc = a_rc;
    f->rc_str = a_rc ? a_text : nullptr;
    return s_dex_cli_tail(f, a_reply);
}

// Describes one match and also hands the computed buy amount back through a_buy, so that the
// caller can total it without repeating the multiplication.
json_object *s_match_json(const zyr_dex_match_table_entry_t *e, uint256_t *a_buy)
{
    json_object *o = json_object_new_object();
    const zyr_dex_pair_key_t *k = e->pair_key;
    bool l_bid = e->side();
    // The tokens are seen from the resting order: an ask sells the base for the quote, a bid sells
    // the quote for the base. An entry without a pair key gets empty names.
    json_object_object_add(o, "token_sell", json_object_new_string(k ? (l_bid ? k->token_quote : k->token_base) : ""));
    json_object_object_add(o, "token_buy", json_object_new_string(k ? (l_bid ? k->token_base : k->token_quote) : ""));
    char l_hash[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&e->root_hash, l_hash);
    json_object_object_add(o, "root", json_object_new_string(l_hash));
    zyr_chain_hash_fast_to_hex_str(&e->tail_hash, l_hash);
    json_object_object_add(o, "tail", json_object_new_string(l_hash));
    json_object_object_add(o, "rate", json_object_new_string(s_coins(e->rate)));
    json_object_object_add(o, "executed_sell", json_object_new_string(s_coins(e->exec_sell)));
    // The buy amount is the executed sell amount times the rate in coin arithmetic: 10 sold at 1.5
    // gives 15.
    if (!zyr_dex_coin_mul_fits(e->exec_sell, e->rate, a_buy))
        *a_buy = uint256_0; // the matcher never hands over such an entry
    json_object_object_add(o, "executed_buy", json_object_new_string(s_coins(*a_buy)));
    return o;
}

// The leftover order's sell amount for a budget: the budget itself, or with "-unit buy" the
// sell token worth it at the rate (quote per base): budget / rate when selling the base,
// budget x rate when selling the quote.
uint256_t s_leftover_amount(const char *a_sell, const char *a_buy, uint256_t a_budget, bool a_budget_buy,
                            uint256_t a_rate)
{
    if (!a_budget_buy)
        return a_budget;
    // The token whose name sorts first is the base. Selling AAA for a budget of 30 BBB at 2 BBB
    // per AAA needs 30 / 2 = 15 AAA; selling BBB for a budget of 10 AAA at the same rate needs 10
    // x 2 = 20 BBB.
    uint256_t l_out = uint256_0;
    // Beyond 256 bits (or a zero rate) the amount stays zero: the composer refuses a zero sell
    // value.
    if (strcmp(a_sell, a_buy) < 0 ? !zyr_dex_coin_div_fits(a_budget, a_rate, &l_out)
                                  : !zyr_dex_coin_mul_fits(a_budget, a_rate, &l_out))
        l_out = uint256_0;
    return l_out;
}

} // namespace

// Reads the leftover options itself instead of through s_leftover_strict: -unit comes before the
// order hash, and a -leftover_rate without the flag is not an error here.
int s_dex_cli_purchase(dex_cli_frame_t *f, json_object *a_reply)
{
    const char *l_order = s_dex_cli_opt(f, "-order");
    if (!l_order)
        return s_dex_cli_usage(a_reply, "missing -order");
    purchase_opts o;
    if (int l_rc = s_unit(f, a_reply, &o))
        return l_rc;
    zyr_hash_fast_t l_hash = {};
    if (zyr_chain_hash_fast_from_str(l_order, &l_hash))
        return s_dex_cli_usage(a_reply, "bad order hash %.80s", l_order);
    // Must precede s_leftover_fill, which refuses its options while this is false.
    o.create_leftover = s_dex_cli_flag(f, "-create_leftover_order");
    o.leftover_rate = s_dex_parse_amount(s_dex_cli_opt(f, "-leftover_rate"));
    if (int l_rc = s_leftover_fill(f, a_reply, &o))
        return l_rc;
    if (o.create_leftover && IS_ZERO_256(o.leftover_rate))
        return s_dex_cli_usage(a_reply, "invalid -leftover_rate");
    if (int l_rc = s_payer(f, a_reply, &o))
        return l_rc;
    int l_rc = zyr_chain_net_srv_dex_purchase(f->net, &l_hash, f->value, o.budget_buy, f->fee, o.wallet, o.buyer,
                                              o.create_leftover, o.leftover_rate, o.leftover_min_fill, &f->tx);
    // The composer has finished with the wallet, so it is released before the tail runs.
    o.close();
    return s_finish(f, a_reply, l_rc, zyr_dex_purchase_error_str(l_rc));
}

int s_dex_cli_purchase_multi(dex_cli_frame_t *f, json_object *a_reply)
{
    if (!f->value_str)
        return s_dex_cli_usage(a_reply, "missing -value");
    const char *l_orders = s_dex_cli_opt(f, "-orders");
    if (!l_orders)
        return s_dex_cli_usage(a_reply, "missing -orders");
    purchase_opts o;
    // The leftover options and -unit are judged before the list, so their errors hide a bad hash.
    if (int l_rc = s_leftover_strict(f, a_reply, &o))
        return l_rc;
    std::vector<zyr_hash_fast_t> l_hashes;
    try {
        // Every ',' ends an item; empty items count and are refused like any other bad hash.
        std::string l_list = l_orders;
        size_t l_start = 0;
        for (;;) {
            size_t l_comma = l_list.find(',', l_start);
            // With no further comma, npos as the length takes the rest of the text. "A,B" gives
            // "A" from 0 with length 1, then "B" from 2 to the end.
            std::string l_item = l_list.substr(l_start, l_comma == std::string::npos ? l_comma : l_comma - l_start);
            zyr_hash_fast_t h = {};
            if (zyr_chain_hash_fast_from_str(l_item.c_str(), &h))
                return s_dex_cli_usage(a_reply, "bad order hash %.80s", l_item.c_str());
            l_hashes.push_back(h);
            if (l_comma == std::string::npos)
                break;
            // After a trailing comma the start equals the list's length. substr accepts that and
            // returns an empty item, which then fails as a hash.
            l_start = l_comma + 1;
        }
    } catch (const std::bad_alloc &) {
        // The string and vector work can throw; catching it here turns lack of memory into an
        // ordinary command error.
        return s_dex_cli_env(a_reply, "oom");
    }
    if (int l_rc = s_payer(f, a_reply, &o))
        return l_rc;
    // The loop adds at least one hash before it can end normally, so the array passed here is not
    // empty.
    int l_rc = zyr_chain_net_srv_dex_purchase_multi(f->net, l_hashes.data(), l_hashes.size(), f->value, o.budget_buy,
                                                    f->fee, o.wallet, o.buyer, o.create_leftover, o.leftover_rate,
                                                    o.leftover_min_fill, &f->tx);
    o.close();
    return s_finish(f, a_reply, l_rc, zyr_dex_purchase_error_str(l_rc));
}

int s_dex_cli_purchase_auto(dex_cli_frame_t *f, json_object *a_reply)
{
    if (!f->value_str)
        return s_dex_cli_usage(a_reply, "missing -value");
    const char *l_sell = s_dex_cli_opt(f, "-token_sell"), *l_buy = s_dex_cli_opt(f, "-token_buy");
    if (!l_sell)
        return s_dex_cli_usage(a_reply, "missing -token_sell");
    if (!l_buy)
        return s_dex_cli_usage(a_reply, "missing -token_buy");
    purchase_opts o;
    if (int l_rc = s_leftover_strict(f, a_reply, &o))
        return l_rc;
    uint256_t l_rate_cap = s_dex_parse_amount(s_dex_cli_opt(f, "-rate_cap"));
    bool l_dry = s_dex_cli_flag(f, "-dry-run");
    // As a result a dry run needs -w here: s_payer accepts no other source once -unsigned is ruled
    // out.
    if (l_dry && f->is_unsigned)
        return s_dex_cli_usage(a_reply, "-dry-run and -unsigned are mutually exclusive");
    if (int l_rc = s_payer(f, a_reply, &o))
        return l_rc;
    // The composer fills this list for real and dry runs alike. This function has to free it on
    // the success path and on the failure path.
    zyr_dex_match_table_entry_t *l_table = nullptr;
    // A dry run is requested by passing a null transaction slot; the other arguments are the same
    // as for a real purchase.
    int l_rc = zyr_chain_net_srv_dex_purchase_auto_ex(f->net, l_sell, l_buy, f->value, o.budget_buy, f->fee,
                                                      l_rate_cap, o.wallet, o.buyer, o.create_leftover,
                                                      o.leftover_rate, o.leftover_min_fill, l_dry ? nullptr : &f->tx,
                                                      &l_table);
    if (!l_rc) {
        json_object *l_obj = json_object_new_object(), *l_matches = json_object_new_array();
        uint256_t l_sum_sell = uint256_0, l_sum_buy = uint256_0;
        int l_count = 0;
        for (const zyr_dex_match_table_entry_t *e = l_table; e; e = e->next, l_count++) {
            uint256_t l_exec_buy = uint256_0;
            // This call must come before the sums, because it is what fills l_exec_buy.
            json_object_array_add(l_matches, s_match_json(e, &l_exec_buy));
            // Sums of a table of real orders stay far below 2^256; a wrapped sum shows its cap.
            if (zyr_uint256_add_checked(l_sum_sell, e->exec_sell, &l_sum_sell))
                l_sum_sell = uint256_t{(uint128_t)-1, (uint128_t)-1};
            if (zyr_uint256_add_checked(l_sum_buy, l_exec_buy, &l_sum_buy))
                l_sum_buy = uint256_t{(uint128_t)-1, (uint128_t)-1};
        }
        json_object_object_add(l_obj, "orders", json_object_new_int(l_count));
        json_object_object_add(l_obj, "sell", json_object_new_string(s_coins(l_sum_sell)));
        json_object_object_add(l_obj, "buy", json_object_new_string(s_coins(l_sum_buy)));
        json_object_object_add(l_obj, "matches", l_matches);
        if (l_dry)
            json_object_object_add(l_obj, "dry_run", json_object_new_boolean(1));
        // The reply is complete before the table is freed, and the JSON library holds its own
        // copies of the strings.
        f->reply_obj = l_obj;
        s_dex_match_table_free(l_table);
        o.close();
        // Goes straight to the tail without s_finish, so f->rc and f->rc_str keep the values the
        // frame already had.
        return s_dex_cli_tail(f, a_reply);
    }
    s_dex_match_table_free(l_table);
    // A dry run is kept out because this branch composes a real order. Without the leftover flag
    // the same code is reported as an ordinary purchase error.
    if (l_rc == 7 && !l_dry && o.create_leftover) {
        // Nothing to buy: the whole budget rests as the buyer's own order.
        zyr_chain_datum_tx_delete(f->tx);
        // Cleared after the delete so that the frame does not keep a dangling pointer if the
        // create call below fails without setting it.
        f->tx = nullptr;
        // With -unit buy the budget is in the other token and must be converted, as an order's
        // value is stated in the token it sells.
        uint256_t l_amount = s_leftover_amount(l_sell, l_buy, f->value, o.budget_buy, o.leftover_rate);
        int l_create = zyr_chain_net_srv_dex_create(f->net, l_buy, l_sell, &l_amount, &o.leftover_rate,
                                                    o.leftover_min_fill, &f->fee, o.wallet,
                                                    f->has_addr ? &f->addr : nullptr, &f->tx);
        // The wallet has to stay open until here, since the create call signs with it after the
        // purchase attempt.
        o.close();
        // The code now comes from the create composer, so its text must come from that table; the
        // purchase table would explain a different error.
        return s_finish(f, a_reply, l_create, zyr_dex_create_error_str(l_create));
    }
    o.close();
    return s_finish(f, a_reply, l_rc, zyr_dex_purchase_error_str(l_rc));
}

} // namespace zyr_dex
