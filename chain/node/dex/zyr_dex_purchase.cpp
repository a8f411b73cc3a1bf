/*
 * The three purchases: resolve the buyer, have a match builder make the table, compose the
 * trade from it and release the table (or hand it to the caller of the automatic purchase).
 * The table and a wallet address made here are released on every path.
 */
#include "chain/node/dex/zyr_dex_match.h"

#include "chain/node/dex/zyr_dex_trade.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_log.h"

#include <memory>
#include <string>

// Three entry points share one path: check the arguments, resolve the buyer, let a builder fill a
// match table, then compose a transaction from that table and the leftover the builder reported.
// The purchase by one hash first moves to the order's current tail in the ledger, while the one by
// several hashes hands its list to the builder as it came. The automatic one searches by criteria
// instead and may stop before composing. Ownership sits in smart pointers local to each call, so
// an early return needs no cleanup. Failures come back as small integers that index the message
// table.
#define LOG_TAG "zyr_chain_net_srv_dex"

using namespace zyr_dex;

namespace {

// The position is the result code, so a new text goes at the end and the order must stay: entry 3
// is "order already spent" because the purchases return 3 for it.
const char *const s_purchase_error_str[] = {"trade succeed",        "invalid argument",         "order not found",
                                            "order already spent",  "no orders specified",      "orders pair mismatch",
                                            "orders side mismatch", "no matching orders found", "TX compose failed"};

// Lets unique_ptr release the whole list through the service's own function, which also frees the
// pair key buffer shared by the entries; a plain delete of the head would miss both.
struct table_free {
    void operator()(zyr_dex_match_table_entry_t *a_table) const { s_dex_match_table_free(a_table); }
};
using table_ptr = std::unique_ptr<zyr_dex_match_table_entry_t, table_free>;

// The buyer: the given address, else the wallet's address on the network (kept in a_made and
// released with it). NULL when there is none or it is blank.
const zyr_chain_addr_t *s_buyer_resolve(zyr_chain_net_t *a_net, zyr_chain_wallet_t *a_wallet,
                                        const zyr_chain_addr_t *a_buyer_addr, addr_ptr &a_made)
{
    // A given address wins outright. If it is blank the wallet is not tried as a fallback, and the
    // call fails below.
    const zyr_chain_addr_t *l_buyer = a_buyer_addr;
    if (!l_buyer && a_wallet) {
        // The result may point into a_made, so the caller must keep that holder alive for as long
        // as it uses the buyer.
        a_made.reset(zyr_chain_wallet_get_addr(a_wallet, a_net->id));
        l_buyer = a_made.get();
    }
    if (!l_buyer || zyr_chain_addr_is_blank(l_buyer)) {
        log_it(ZYR_LOG_ERROR, "No buyer address: neither a wallet address nor a buyer address is given");
        return nullptr;
    }
    return l_buyer;
}

// Tested before the log texts are built, so that hashes and amounts are not formatted when the
// line would not be wanted.
bool s_debug_at(zyr_log_level a_level) { return s_debug_more && zyr_log_level_get() <= a_level; }

// Passing the same hash as root and tail yields the single-hash form. The text is copied into a
// string because the returned struct is a temporary.
std::string s_hash_text(const zyr_hash_fast_t &a_hash) { return s_order_hashes_str(&a_hash, &a_hash).s; }

// "; Buyer-leftover requested with rate: <rate>" or nothing.
std::string s_leftover_text(bool a_create_leftover, uint256_t a_leftover_rate)
{
    return a_create_leftover ? std::string("; Buyer-leftover requested with rate: ") + s_coins(a_leftover_rate)
                             : std::string();
}

// A null pointer must not reach a %s conversion, so a network without a ticker prints as empty.
const char *s_native(const zyr_chain_net_t *a_net) { return a_net->native_ticker ? a_net->native_ticker : ""; }

// Names the token the budget is counted in, as seen by the buyer, for log lines.
const char *s_unit(bool a_is_budget_buy) { return a_is_budget_buy ? "buy" : "sell"; }

} // namespace

int zyr_chain_net_srv_dex_purchase(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_order_hash, uint256_t a_value,
                                   bool a_is_budget_buy, uint256_t a_fee, zyr_chain_wallet_t *a_wallet,
                                   const zyr_chain_addr_t *a_buyer_addr, bool a_create_leftover,
                                   uint256_t a_leftover_rate, uint8_t a_leftover_min_fill, zyr_chain_datum_tx_t **a_tx)
{
    // The conditions are all evaluated before the check runs, so each must be valid on its own;
    // the hash test therefore guards its pointer with || inside one condition. A zero budget is
    // let through here.
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_order_hash || zyr_hash_fast_is_blank(a_order_hash), !a_tx))
        return 1;
    *a_tx = nullptr;
    if (s_debug_at(ZYR_LOG_DEBUG)) {
        // Each coin text is copied: s_coins() reuses one buffer, and the leftover text calls it too.
        std::string l_budget = s_coins(a_value), l_fee = s_coins(a_fee);
        log_it(ZYR_LOG_DEBUG, "%s(); Args: order_hash = %s; budget = %s in %s tokens; fee = %s %s%s%s", __func__,
               s_hash_text(*a_order_hash).c_str(), l_budget.c_str(), s_unit(a_is_budget_buy), l_fee.c_str(),
               s_native(a_net), "", s_leftover_text(a_create_leftover, a_leftover_rate).c_str());
    }

    zyr_hash_fast_t l_tail = {};
    // Accepts the root or any later hash of the order and gives the tail the next step starts
    // from.
    if (s_dex_resolve_order_tail(a_net, a_order_hash, &l_tail))
        return 2;
    // Follows the order's conditional output to its last transaction. A blank answer is reported
    // as already spent, code 3, distinct from the not found of code 2.
    l_tail = zyr_ledger_get_final_chain_tx_hash(a_net->ledger, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_tail, true);
    if (zyr_hash_fast_is_blank(&l_tail))
        return 3;
    // The tail must exist in the ledger and still carry a DEX conditional output; otherwise there
    // is nothing to buy from.
    const zyr_chain_datum_tx_t *l_tail_tx = zyr_ledger_tx_find_datum_by_hash(a_net->ledger, &l_tail, nullptr, false);
    if (!l_tail_tx || !zyr_chain_datum_tx_out_cond_get(l_tail_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, nullptr))
        return 2;

    addr_ptr l_made;
    const zyr_chain_addr_t *l_buyer = s_buyer_resolve(a_net, a_wallet, a_buyer_addr, l_made);
    if (!l_buyer)
        return 1;
    if (s_debug_at(ZYR_LOG_DEBUG))
        log_it(ZYR_LOG_DEBUG, "%s(); Resolved purchase tail: %s", __func__, s_hash_text(l_tail).c_str());

    int l_builder_code = 0;
    uint256_t l_leftover = {};
    // The single order goes through the same builder as a list, with a count of 1. Without a table
    // composition is skipped, l_tx stays null and the result is 8.
    table_ptr l_table{s_dex_matches_build_by_hashes(a_net, &l_tail, 1, a_value, a_is_budget_buy, l_buyer,
                                                    &l_builder_code, &l_leftover)};
    zyr_chain_datum_tx_t *l_tx = nullptr;
    if (l_table) {
        if (s_debug_at(ZYR_LOG_DEBUG)) {
            std::string l_left = s_coins(l_leftover);
            log_it(ZYR_LOG_DEBUG, "%s(); After match found, leftover in Q: %s; Budget in %s token%s%s", __func__,
                   l_left.c_str(), s_unit(a_is_budget_buy), "",
                   s_leftover_text(a_create_leftover, a_leftover_rate).c_str());
        }
        l_tx = s_dex_compose_from_match_table(a_net, a_wallet, l_buyer, a_fee, l_leftover, a_is_budget_buy,
                                              a_create_leftover, a_leftover_rate, a_leftover_min_fill, l_table.get());
    }
    *a_tx = l_tx;
    if (s_debug_at(ZYR_LOG_INFO))
        log_it(ZYR_LOG_INFO, "%s(); Purchase %s; Tail: %s", __func__, l_tx ? "composed" : "failed",
               s_hash_text(l_tail).c_str());
    return l_tx ? 0 : 8;
}

int zyr_chain_net_srv_dex_purchase_multi(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_order_hashes,
                                         size_t a_orders_count, uint256_t a_value, bool a_is_budget_buy,
                                         uint256_t a_fee, zyr_chain_wallet_t *a_wallet,
                                         const zyr_chain_addr_t *a_buyer_addr, bool a_create_leftover,
                                         uint256_t a_leftover_rate, uint8_t a_leftover_min_fill,
                                         zyr_chain_datum_tx_t **a_tx)
{
    // Unlike the purchase of one order, a zero budget is refused here.
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_order_hashes, !a_orders_count, !a_tx, IS_ZERO_256(a_value)))
        return 1;
    *a_tx = nullptr;
    if (s_debug_at(ZYR_LOG_DEBUG)) {
        std::string l_budget = s_coins(a_value), l_fee = s_coins(a_fee);
        log_it(ZYR_LOG_DEBUG, "%s(); Args: orders count = %zu; budget = %s in %s tokens; fee = %s %s%s%s", __func__,
               a_orders_count, l_budget.c_str(), s_unit(a_is_budget_buy), l_fee.c_str(), s_native(a_net), "",
               s_leftover_text(a_create_leftover, a_leftover_rate).c_str());
        for (size_t i = 0; i < a_orders_count; i++)
            log_it(ZYR_LOG_DEBUG, "%s();   order[%zu/%zu]: %s", __func__, i + 1, a_orders_count,
                   s_hash_text(a_order_hashes[i]).c_str());
    }

    addr_ptr l_made;
    const zyr_chain_addr_t *l_buyer = s_buyer_resolve(a_net, a_wallet, a_buyer_addr, l_made);
    if (!l_buyer)
        return 1;

    int l_code = 0;
    uint256_t l_leftover = {};
    // The builder's code and leftover are filled in the same call; the code matters most when no
    // table comes back.
    table_ptr l_table{s_dex_matches_build_by_hashes(a_net, a_order_hashes, a_orders_count, a_value, a_is_budget_buy,
                                                    l_buyer, &l_code, &l_leftover)};
    if (!l_table)
        // The builder answers 0 without a table when the budget fills none of the orders: that
        // is no match, not a trade.
        return l_code ? l_code : 7;

    zyr_chain_datum_tx_t *l_tx =
        s_dex_compose_from_match_table(a_net, a_wallet, l_buyer, a_fee, l_leftover, a_is_budget_buy, a_create_leftover,
                                       a_leftover_rate, a_leftover_min_fill, l_table.get());
    *a_tx = l_tx;
    if (s_debug_at(ZYR_LOG_DEBUG)) {
        std::string l_left = s_coins(l_leftover);
        log_it(ZYR_LOG_DEBUG, "%s(); Purchase %s; Orders count: %zu; Matches: %u; Leftover in Q: %s", __func__,
               l_tx ? "composed" : "failed", a_orders_count, (unsigned)s_dex_match_table_count(l_table.get()),
               l_left.c_str());
    }
    // With a trade composed, the builder's own code is passed on as the result.
    return l_tx ? l_code : 8;
}

int zyr_chain_net_srv_dex_purchase_auto_ex(zyr_chain_net_t *a_net, const char *a_sell_token, const char *a_buy_token,
                                           uint256_t a_value, bool a_is_budget_buy, uint256_t a_fee,
                                           uint256_t a_rate_cap, zyr_chain_wallet_t *a_wallet,
                                           const zyr_chain_addr_t *a_buyer_addr, bool a_create_leftover,
                                           uint256_t a_leftover_rate, uint8_t a_leftover_min_fill,
                                           zyr_chain_datum_tx_t **a_tx, zyr_dex_match_table_entry_t **a_out_matches)
{
    // a_tx is not checked because a null one selects the dry run; a zero budget or rate cap is
    // also accepted, as no limit.
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_sell_token, !a_buy_token, IS_ZERO_256(a_fee)))
        return 1;
    // Both outputs are cleared before the buyer is resolved, so results 1 for a missing buyer and
    // 7 leave them null. A failed argument check returns earlier and leaves them untouched.
    if (a_tx)
        *a_tx = nullptr;
    if (a_out_matches)
        *a_out_matches = nullptr;
    addr_ptr l_made;
    const zyr_chain_addr_t *l_buyer = s_buyer_resolve(a_net, a_wallet, a_buyer_addr, l_made);
    if (!l_buyer)
        return 1;
    if (s_debug_at(ZYR_LOG_DEBUG)) {
        std::string l_cap = s_coins(a_rate_cap), l_budget = s_coins(a_value), l_fee = s_coins(a_fee);
        log_it(ZYR_LOG_DEBUG,
               "%s(); Args: sell = %s; buy = %s; rate_cap = %s; budget = %s in %s tokens; fee = %s %s%s%s%s", __func__,
               a_sell_token, a_buy_token, l_cap.c_str(), l_budget.c_str(), s_unit(a_is_budget_buy), l_fee.c_str(),
               s_native(a_net), "", s_leftover_text(a_create_leftover, a_leftover_rate).c_str(),
               a_tx ? "" : " [DRY-RUN]");
    }

    // Both sides use this network's id, so the search stays within one network. The criteria only
    // borrow the tokens and the buyer address, which outlive the call.
    zyr_dex_match_criteria_t l_criteria = {};
    l_criteria.sell_token = a_sell_token;
    l_criteria.buy_token = a_buy_token;
    l_criteria.sell_net_id = a_net->id;
    l_criteria.buy_net_id = a_net->id;
    l_criteria.rate_cap = a_rate_cap;
    l_criteria.budget = a_value;
    l_criteria.buyer_addr = l_buyer;
    l_criteria.is_budget_buy = a_is_budget_buy;
    uint256_t l_leftover = {};
    table_ptr l_table{s_dex_matches_build_by_criteria(a_net, &l_criteria, &l_leftover)};
    if (!l_table)
        return 7;

    int l_rc = 0;
    // In a dry run this block is skipped and l_rc stays 0, so finding matches is enough for
    // success.
    if (a_tx) {
        *a_tx = s_dex_compose_from_match_table(a_net, a_wallet, l_buyer, a_fee, l_leftover, a_is_budget_buy,
                                               a_create_leftover, a_leftover_rate, a_leftover_min_fill, l_table.get());
        l_rc = *a_tx ? 0 : 8;
    }
    // Comes after composition, which still reads the table. Ownership passes to the caller even
    // when composing failed, so a result of 8 can come with a table to free.
    if (a_out_matches)
        *a_out_matches = l_table.release();
    return l_rc;
}

const char *zyr_dex_purchase_error_str(int a_code)
{
    constexpr int l_count = (int)(sizeof s_purchase_error_str / sizeof *s_purchase_error_str);
    // The bound follows the array's size: with nine texts, 8 gives "TX compose failed", while 9
    // and -1 give "unknown error".
    return a_code >= 0 && a_code < l_count ? s_purchase_error_str[a_code] : "unknown error";
}
