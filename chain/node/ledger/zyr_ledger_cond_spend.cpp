// The shared rules of conditional outputs that read the ledger (zyr_ledger_cond_spend.h).
#include "chain/node/ledger/zyr_ledger_cond_spend.h"

#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"

#include <string.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#define LOG_TAG "chain_node_cli_cmd"  // the tag these lines had in the command files

const zyr_chain_tx_out_cond_t *zyr_node::tx_spent_cond(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx, int n,
                                                       zyr_hash_fast_t *prev_hash, bool *found)
{
    auto *l_in = tx ? (const zyr_chain_tx_in_cond_t *)zyr_chain_datum_tx_item_get_nth(tx, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, n)
                    : nullptr;
    if (found)
        *found = l_in != nullptr;
    if (!l_in)
        return nullptr;
    if (prev_hash)
        *prev_hash = l_in->prev_hash;
    zyr_chain_datum_tx_t *l_prev =
        ledger ? zyr_ledger_tx_find_datum_by_hash(ledger, &l_in->prev_hash, nullptr, false) : nullptr;
    const uint8_t *l_out =
        l_prev ? zyr_chain_datum_tx_item_get_nth(l_prev, ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL, (int)l_in->prev_idx) : nullptr;
    return l_out && *l_out == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND ? (const zyr_chain_tx_out_cond_t *)l_out : nullptr;
}

namespace {

// The ticker the spent order locks: that of the ledger's transaction whose output it is (the
// one an input of the transaction names), NULL when the ledger holds none.
const char *s_order_sell_ticker(zyr_ledger_t *a_ledger, const zyr_chain_datum_tx_t *a_tx,
                                const zyr_chain_tx_out_cond_t *a_cond)
{
    bool l_found = false;
    for (int l_n = 0;; l_n++) {
        zyr_hash_fast_t l_prev;
        const zyr_chain_tx_out_cond_t *l_out = zyr_node::tx_spent_cond(a_ledger, a_tx, l_n, &l_prev, &l_found);
        if (!l_found)
            return nullptr;
        if (l_out && zyr_node::same_cond(l_out, a_cond))
            return zyr_ledger_tx_get_token_ticker_by_hash(a_ledger, &l_prev);
    }
}

// The key of the owner the ledger gives the transaction's outputs of the subtype, the key its
// check asks of whoever spends one: the first signer of the first transaction of their
// conditional chain (the chain through the first conditional input; for DEX outputs, the root
// the first one names), the transaction's own first signer when the chain begins with it. NULL
// when the ledger cannot tell.
const zyr_sign_t *s_owner_of(zyr_ledger_t *a_ledger, const zyr_chain_datum_tx_t *a_tx, uint8_t a_subtype)
{
    if (!a_ledger || !a_tx)
        return nullptr;
    const zyr_hash_fast_t l_first =
        zyr_ledger_get_first_chain_tx_hash_ex(a_ledger, a_tx, (zyr_chain_tx_out_cond_subtype_t)a_subtype, nullptr);
    static const zyr_hash_fast_t s_blank = {};
    if (!memcmp(&l_first, &s_blank, sizeof s_blank))
        return zyr_chain_datum_tx_get_sign(a_tx, 0);
    const zyr_chain_datum_tx_t *l_ref = zyr_ledger_tx_find_datum_by_hash(a_ledger, &l_first, nullptr, false);
    return l_ref ? zyr_chain_datum_tx_get_sign(l_ref, 0) : nullptr;
}

bool s_same_owner(const zyr_sign_t *a, const zyr_sign_t *b)
{
    return a == b || (a && b && zyr_sign_compare_pkeys(a, b));
}

bool s_same_address(const zyr_node::order_terms &a, const zyr_node::order_terms &b)
{
    return a.seller && b.seller && !memcmp(a.seller, b.seller, sizeof *a.seller);
}

bool s_same_seller(const zyr_node::order_terms &a, const zyr_node::order_terms &b)
{
    return s_same_address(a, b) && a.buy_token == b.buy_token;
}

bool s_same_terms(const zyr_node::order_terms &a, const zyr_node::order_terms &b)
{
    return s_same_seller(a, b) && !compare256(a.rate, b.rate);
}

// The spent orders of one seller and kind that share one buy token, one rate, one sell ticker and
// one pair of networks: priced together, out of the one payment to the seller in that buy token.
struct seller_part {
    const zyr_node::order_kind *kind;
    zyr_node::order_terms terms;
    std::string sell;        // the ticker the orders sell, empty when the ledger does not know it
    const zyr_sign_t *owner; // the key the ledger asks of their spender, NULL when it cannot tell
    uint256_t left = {};     // their value less what stays the seller's
    uint64_t orders = 0;
};

// The kinds of orders every order check judges together (zyr_node::order_kind_add).
constexpr size_t c_kinds_max = 8;
std::atomic<const zyr_node::order_kind *> s_kinds[c_kinds_max];

uint256_t s_take(uint256_t *a_from, uint256_t a_most)
{
    const uint256_t l_take = compare256(*a_from, a_most) < 0 ? *a_from : a_most;
    a_from->hi -= l_take.hi + (a_from->lo < l_take.lo);
    a_from->lo -= l_take.lo;
    return l_take;
}

}  // namespace

bool zyr_node::order_kind_add(const order_kind *kind)
{
    if (!kind)
        return false;
    for (std::atomic<const order_kind *> &l_slot : s_kinds) {
        const order_kind *l_had = nullptr;
        if (l_slot.compare_exchange_strong(l_had, kind) || l_had->subtype == kind->subtype)
            return true;
    }
    log_it(ZYR_LOG_ERROR, "No room for the %s orders among the kinds judged together", kind->name);
    return false;
}

int zyr_node::order_check(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx, const zyr_chain_tx_out_cond_t *cond,
                          bool owner, const order_kind &own)
{
    const uint8_t subtype = own.subtype;
    const char *kind = own.name;
    auto terms_of = own.terms_of;
    zyr_chain_net_t *l_net = ledger ? ledger->net : nullptr;
    if (!l_net || !tx)
        return -1;
    if (!cond) {
        for (int l_idx = 0;; l_idx++) {
            const zyr_chain_tx_out_cond_t *l_new = zyr_chain_datum_tx_out_cond_get(tx, subtype, &l_idx);
            if (!l_new)
                return 0;
            const order_terms l_terms = terms_of(l_new);
            if ((!l_new->value.hi && !l_new->value.lo) || !l_terms.has_rate || l_terms.buy_token.empty()) {
                log_it(ZYR_LOG_WARNING, "%s order without a value, a rate or a buy token", kind);
                return -2;
            }
        }
    }
    if (owner)
        return 0;
    const uint64_t l_now = zyr_ledger_get_blockchain_time(ledger);
    if (cond->ts_expires && l_now >= cond->ts_expires) {
        log_it(ZYR_LOG_WARNING, "%s order expired", kind);
        return -3;
    }
    const order_terms l_terms = terms_of(cond);
    // The kinds judged together: this order's and every other known one.
    std::vector<const order_kind *> l_kinds = {&own};
    for (const std::atomic<const order_kind *> &l_slot : s_kinds)
        if (const order_kind *k = l_slot.load(); k && k->subtype != own.subtype)
            l_kinds.push_back(k);
    auto l_kind_of = [&](uint8_t a_subtype) -> const order_kind * {
        for (const order_kind *k : l_kinds)
            if (k->subtype == a_subtype)
                return k;
        return nullptr;
    };
    // Every order of this seller the transaction spends, of every kind, shares the one payment to the seller in
    // each token: each order is one part of the price, never paid for by the others' payment, and
    // what is paid in a token is counted once, as a price or as a payback.
    std::vector<seller_part> l_parts;
    bool l_seen = false;
    auto l_add = [&](const order_kind *a_kind, const zyr_chain_tx_out_cond_t *a_out, const char *a_sell,
                     const zyr_sign_t *a_owner) {
        const order_terms l_t = a_kind->terms_of(a_out);
        const std::string l_sell = a_sell ? a_sell : "";
        for (seller_part &p : l_parts)
            if (p.kind == a_kind && p.terms.buy_token == l_t.buy_token && !compare256(p.terms.rate, l_t.rate) && p.sell == l_sell &&
                p.terms.sell_net == l_t.sell_net && p.terms.buy_net == l_t.buy_net && s_same_owner(p.owner, a_owner)) {
                p.orders++;
                return zyr_dex_sum_fits(p.left, a_out->value, &p.left);
            }
        l_parts.push_back({a_kind, l_t, l_sell, a_owner, a_out->value, 1});
        return true;
    };
    bool l_found = false;
    for (int l_n = 0;; l_n++) {
        zyr_hash_fast_t l_prev;
        const zyr_chain_tx_out_cond_t *l_out = tx_spent_cond(ledger, tx, l_n, &l_prev, &l_found);
        if (!l_found)
            break;
        const order_kind *l_kind = l_out ? l_kind_of(l_out->subtype) : nullptr;
        if (!l_kind || !s_same_address(l_kind->terms_of(l_out), l_terms))
            continue;
        l_seen = l_seen || same_cond(l_out, cond);
        const zyr_chain_datum_tx_t *l_prev_tx = zyr_ledger_tx_find_datum_by_hash(ledger, &l_prev, nullptr, false);
        if (!l_add(l_kind, l_out, zyr_ledger_tx_get_token_ticker_by_hash(ledger, &l_prev),
                   s_owner_of(ledger, l_prev_tx, l_out->subtype)))
            return -4;
    }
    // An order the ledger does not hold has no owner it can tell: nothing new stays its seller's.
    if (!l_seen && !l_add(&own, cond, s_order_sell_ticker(ledger, tx, cond), nullptr))
        return -4;
    // What stays the seller's: the remainder in new orders on the same terms that hold the token
    // the orders sell (the ledger gives an order's output the ticker its rules choose from the
    // inputs, whatever the order names) and that the ledger will give the spent orders' owner
    // (whatever seller they name, a new order is its owner's to take back), and the sell token
    // paid back (a remainder too small to stay an order), each counted once over the parts; a
    // token one of the parts is bought with is that part's price, never a payback.
    // The tickers the ledger gives the outputs: a walk that stops leaves the rest without one.
    std::vector<std::string> l_held;
    tx_out_tickers(ledger, tx, &l_held);
    for (const order_kind *l_kind : l_kinds) {
        const zyr_sign_t *l_new_owner = s_owner_of(ledger, tx, l_kind->subtype);
        for (int l_idx = 0;; l_idx++) {
            const zyr_chain_tx_out_cond_t *l_new =
                zyr_chain_datum_tx_out_cond_get(tx, l_kind->subtype, &l_idx);
            if (!l_new)
                break;
            const std::string l_holds = (size_t)l_idx < l_held.size() ? l_held[(size_t)l_idx] : std::string();
            const order_terms l_t = l_kind->terms_of(l_new);
            uint256_t l_kept = l_new->value;
            for (seller_part &p : l_parts)
                if (p.kind == l_kind && s_same_terms(l_t, p.terms) && !l_holds.empty() && l_holds == p.sell &&
                    p.owner && l_new_owner && s_same_owner(p.owner, l_new_owner))
                    s_take(&l_kept, s_take(&p.left, l_kept));
        }
    }
    for (size_t i = 0; i < l_parts.size(); i++) {
        const std::string &l_sell = l_parts[i].sell;
        bool l_first = !l_sell.empty();
        for (size_t j = 0; l_first && j < l_parts.size(); j++)
            l_first = l_parts[j].terms.buy_token != l_sell && (j >= i || l_parts[j].sell != l_sell);
        if (!l_first)
            continue;
        uint256_t l_back = tx_paid(tx, l_held, l_sell.c_str(), l_terms.seller);
        for (size_t j = i; j < l_parts.size(); j++)
            if (l_parts[j].sell == l_sell)
                s_take(&l_back, s_take(&l_parts[j].left, l_back));
    }
    // The price of what is taken, part by part, the parts of each buy token out of the payment in
    // it. A composer prices each order on its own and truncates each price, so n orders of one
    // part may be paid up to n - 1 units less than the price of their sum.
    std::vector<std::pair<std::string, uint256_t>> l_dues;  // by buy token
    bool l_takes = false;
    for (const seller_part &p : l_parts) {
        if (!p.left.hi && !p.left.lo)
            continue;
        l_takes = true;
        uint256_t l_price;
        if (!p.terms.has_rate) {
            log_it(ZYR_LOG_WARNING, "%s order without a rate cannot be bought", p.kind->name);
            return -4;
        }
        if (!p.kind->price(p.terms, p.sell.empty() ? nullptr : p.sell.c_str(), p.left, &l_price))
            return -4;
        uint256_t l_slack = {0, (uint128_t)(p.orders - 1)};
        s_take(&l_price, l_slack);
        auto l_due = std::find_if(l_dues.begin(), l_dues.end(), [&](const auto &d) { return d.first == p.terms.buy_token; });
        if (l_due == l_dues.end())
            l_dues.emplace_back(p.terms.buy_token, l_price);
        else if (!zyr_dex_sum_fits(l_due->second, l_price, &l_due->second))
            return -4;
    }
    if (!l_takes) {
        log_it(ZYR_LOG_WARNING, "%s order spent by another than its seller takes nothing from it", kind);
        return -4;
    }
    for (const auto &[l_buy, l_due] : l_dues)
        if (compare256(tx_paid(tx, l_held, l_buy.c_str(), l_terms.seller), l_due) < 0) {
            log_it(ZYR_LOG_WARNING, "%s purchase pays the seller less than the price in %s of what it takes", kind,
                   l_buy.c_str());
            return -4;
        }
    return 0;
}
