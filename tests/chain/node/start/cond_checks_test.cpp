// The services' checks of spent conditional outputs, as the node's start registers them, judged
// on real transactions and a real ledger: who may spend each subtype, when, and for what.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/dex/zyr_dex.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/mempool/shared/zyr_chain_wallet_shared.h"
#include "chain/node/services/order/zyr_chain_net_srv.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/services/xchange/zyr_chain_net_srv_xchange.h"
#include "sdk/crypto/zyr_pkey.h"
#include "tests/chain/node/ledger/ledger_test_support.h"

namespace {

using namespace node_test;
using ledger_test::add_owned;
using ledger_test::c_ledger_net;
using cond_ptr = std::unique_ptr<zyr_chain_tx_out_cond_t, decltype(&free)>;

// A rate of whole coins (rates carry 18 fractional digits).
uint256_t coins(uint64_t a_coins) { return {0, (uint128_t)a_coins * 1000000000000000000ULL}; }

class CondChecks : public ledger_test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        ASSERT_NE(create(), nullptr);
        // As the node's start joins them: one seller's exchange and DEX orders judged together.
        ASSERT_TRUE(zyr_chain_net_srv_xchange_orders_join());
        ASSERT_TRUE(zyr_chain_net_srv_dex_orders_join());
        for (int i = 0; i < 3; i++) {
            keys[i] = gdb_test::sign_key(("cond-check-" + std::to_string(i)).c_str());
            ASSERT_EQ(zyr_chain_addr_fill_from_key(&addrs[i], keys[i], c_ledger_net), 0);
            zyr_pkey_t *pk = zyr_pkey_from_enc_key(keys[i]);
            ASSERT_TRUE(pk && zyr_pkey_get_hash(pk, &hashes[i]));
            free(pk);
        }
    }
    void TearDown() override
    {
        for (zyr_enc_key_t *k : keys)
            zyr_enc_key_delete(k);
        LedgerFixture::TearDown();
    }
    // A transaction with those items, signed in turn by the keys given.
    static void sign(tx_builder &a_tx, std::initializer_list<zyr_enc_key_t *> a_keys)
    {
        for (zyr_enc_key_t *k : a_keys)
            EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&a_tx.tx, k), 1);
    }
    void chain_time(uint64_t a_time) { zyr_chain_timer_notify(m_chain, a_time, false); }
    cond_ptr dex(uint64_t a_rate, const char *a_buy, uint64_t a_expires = 0)
    {
        zyr_hash_fast_t root = {};
        cond_ptr c(zyr_chain_datum_tx_item_out_cond_create_srv_dex(ZYR_DEX_SRV_UID, c_ledger_net, u(100), c_ledger_net,
                                                                   a_buy, coins(a_rate), &addrs[0], &root, 0, 1, 0, 0,
                                                                   nullptr, 0),
                   free);
        EXPECT_NE(c, nullptr);
        if (c)
            c->ts_expires = a_expires;
        return c;
    }
    using check_fn = int (*)(zyr_ledger_t *, zyr_chain_tx_out_cond_t *, zyr_chain_datum_tx_t *, bool, bool);
    // Whether a purchase by another than the seller is accepted: each spent order judged as the
    // ledger judges it (its check called with the output the ledger holds), every one accepted.
    bool accepted(check_fn a_check, const tx_builder &a_tx)
    {
        bool ok = true;
        for (int n = 0;; n++) {
            auto *in = (const zyr_chain_tx_in_cond_t *)zyr_chain_datum_tx_item_get_nth(a_tx.tx,
                                                                                        ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, n);
            if (!in)
                return ok && n > 0;
            zyr_chain_datum_tx_t *prev = zyr_ledger_tx_find_datum_by_hash(ledger(), &in->prev_hash, nullptr, false);
            auto *out = prev ? (zyr_chain_tx_out_cond_t *)zyr_chain_datum_tx_item_get_nth(
                                   prev, ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL, (int)in->prev_idx)
                             : nullptr;
            EXPECT_NE(out, nullptr);
            ok = ok && out && a_check(ledger(), out, a_tx.tx, false, false) == 0;
        }
    }
    zyr_enc_key_t *keys[3] = {};
    zyr_chain_addr_t addrs[3] = {};
    zyr_hash_fast_t hashes[3] = {};
};

TEST_F(CondChecks, OrdersAreTheSellersOrAPayingBuyersBeforeTheyExpire)
{
    chain_time(1000);
    cond_ptr order = dex(2, "VEX", 2000);
    tx_builder paying, empty, late;
    paying.out_ext(addrs[0], 200, "VEX");
    sign(paying, {keys[1]});
    sign(empty, {keys[1]});
    struct {
        const char *what;
        zyr_chain_datum_tx_t *tx;
        bool owner;
        uint64_t time;
        bool accepted;
    } cases[] = {
        {"the seller's update", empty.tx, true, 1000, true},
        {"a buyer paying the seller in VEX", paying.tx, false, 1000, true},
        {"a buyer paying nothing", empty.tx, false, 1000, false},
        {"a buyer after the order expired", paying.tx, false, 2000, false},
        {"the seller after it expired", empty.tx, true, 2000, true},
    };
    for (auto &c : cases) {
        chain_time(c.time);
        EXPECT_EQ(zyr_chain_net_srv_dex_verificator(ledger(), order.get(), c.tx, c.owner, false) == 0, c.accepted)
            << c.what;
    }
    // A new order (no spent output) needs a rate and a buy token in every order output.
    tx_builder fresh, no_rate;
    cond_ptr good = dex(2, "VEX"), rateless = dex(2, "VEX");
    ASSERT_TRUE(good && rateless);
    rateless->subtype_body.srv_dex.rate = u(0);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&fresh.tx, good.get()), 1);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&no_rate.tx, rateless.get()), 1);
    EXPECT_EQ(zyr_chain_net_srv_dex_verificator(ledger(), nullptr, fresh.tx, false, false), 0);
    EXPECT_NE(zyr_chain_net_srv_dex_verificator(ledger(), nullptr, no_rate.tx, false, false), 0);
    // The exchange service's orders follow the same rule.
    cond_ptr x(zyr_chain_datum_tx_item_out_cond_create_srv_xchange(ZYR_CHAIN_NET_SRV_XCHANGE_UID, c_ledger_net, u(100),
                                                                   c_ledger_net, "VEX", coins(2), &addrs[0], nullptr, 0),
               free);
    chain_time(1000);
    EXPECT_EQ(zyr_chain_net_srv_xchange_verificator(ledger(), x.get(), paying.tx, false, false), 0);
    EXPECT_NE(zyr_chain_net_srv_xchange_verificator(ledger(), x.get(), empty.tx, false, false), 0);
}

// A buyer pays the price of what it takes: the order's value less what stays on the same terms
// in a new order, at the order's rate; a remainder on other terms counts as taken.
// Seller 0's order of 100 KELT for VEX at 2, stored in the ledger, bought by another.
TEST_F(CondChecks, PurchasesPayThePriceOfWhatTheyTake)
{
    chain_time(1000);
    auto xchange = [&](uint64_t a_value, uint64_t a_rate) {
        return cond_ptr(zyr_chain_datum_tx_item_out_cond_create_srv_xchange(ZYR_CHAIN_NET_SRV_XCHANGE_UID, c_ledger_net,
                                                                            u(a_value), c_ledger_net, "VEX",
                                                                            coins(a_rate), &addrs[0], nullptr, 0),
                        free);
    };
    cond_ptr order = dex(2, "VEX"), x = xchange(100, 2);
    cond_ptr dex_rest = dex(2, "VEX"), dex_other = dex(1, "VEX");
    ASSERT_TRUE(order && x && dex_rest && dex_other);
    dex_rest->value = dex_other->value = u(60);
    cond_ptr x_rest = xchange(60, 2), x_other = xchange(60, 1);
    auto stored = [&](const cond_ptr &a_order) {
        tx_builder t;
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&t.tx, a_order.get()), 1);
        sign(t, {keys[0]});
        return store(t, "KELT");
    };
    const zyr_hash_fast_t dex_order = stored(order), x_order = stored(x);
    // A DEX remainder stays the seller's under the order's root.
    dex_rest->subtype_body.srv_dex.order_root_hash = dex_order;
    dex_other->subtype_body.srv_dex.order_root_hash = dex_order;
    struct {
        const char *what;
        uint64_t paid;
        int rest;  // 0 none, 1 on the order's terms, 2 at another rate
        bool accepted;
    } cases[] = {
        {"the whole order at its price", 200, 0, true},
        {"the whole order for a coin less", 199, 0, false},
        {"40 taken and 60 left on its terms for 80", 80, 1, true},
        {"40 taken and 60 left on its terms for 79", 79, 1, false},
        {"60 left at another rate, 80 paid", 80, 2, false},
    };
    for (const auto &c : cases) {
        tx_builder by_dex, by_x;
        by_dex.in_cond(dex_order, 0);
        by_x.in_cond(x_order, 0);
        by_dex.out_ext(addrs[0], c.paid, "VEX");
        by_x.out_ext(addrs[0], c.paid, "VEX");
        if (c.rest) {
            EXPECT_EQ(zyr_chain_datum_tx_add_item(&by_dex.tx, (c.rest == 1 ? dex_rest : dex_other).get()), 1);
            EXPECT_EQ(zyr_chain_datum_tx_add_item(&by_x.tx, (c.rest == 1 ? x_rest : x_other).get()), 1);
        }
        sign(by_dex, {keys[1]});
        sign(by_x, {keys[1]});
        EXPECT_EQ(accepted(zyr_chain_net_srv_dex_verificator, by_dex), c.accepted) << "DEX: " << c.what;
        EXPECT_EQ(accepted(zyr_chain_net_srv_xchange_verificator, by_x), c.accepted) << "exchange: " << c.what;
    }
}

// A remainder order is the seller's only when it holds the token the spent order sells and the
// ledger gives it the seller as its owner, whatever the order names: an exchange output the
// ticker of the last conditional input and the owner of the chain through the first one, a DEX
// output the first input ticker neither native nor the buy token and the owner of the root the
// transaction's first DEX output names (its own signer when blank). Seller 0's order of 100 KELT
// for VEX at 1, bought by buyer 1 (alone, or with buyer 1's own order of 60 MZORB), 60 left in a
// new order naming seller 0 on the same terms and 40 VEX paid. An accepted remainder, stored,
// is spent by the seller's key only.
TEST_F(CondChecks, ARemainderOrderIsTheSellersAsTheLedgerGivesItTokenAndOwner)
{
    chain_time(1000);
    zyr_hash_fast_t seller_orders[2], buyer_orders[2];  // exchange, DEX
    auto make = [&](bool a_dex, const zyr_chain_addr_t *a_seller, uint64_t a_value, const zyr_hash_fast_t *a_root) {
        zyr_hash_fast_t blank = {};
        return a_dex ? zyr_chain_datum_tx_item_out_cond_create_srv_dex(ZYR_DEX_SRV_UID, c_ledger_net, u(a_value),
                                                                       c_ledger_net, "VEX", coins(1), a_seller,
                                                                       a_root ? a_root : &blank, 0, 1, 0, 0, nullptr, 0)
                     : zyr_chain_datum_tx_item_out_cond_create_srv_xchange(ZYR_CHAIN_NET_SRV_XCHANGE_UID, c_ledger_net,
                                                                           u(a_value), c_ledger_net, "VEX", coins(1),
                                                                           a_seller, nullptr, 0);
    };
    enum spent { SELLERS_ALONE, BUYERS_FIRST, SELLERS_FIRST };
    struct {
        const char *what;
        bool dex;
        spent ins;
        bool names_root;     // the remainder names the seller's order as its root (DEX)
        bool leftover_first; // the buyer's own new DEX order before the remainder
        bool accepted;
    } cases[] = {
        {"exchange, an honest partial purchase", false, SELLERS_ALONE, false, false, true},
        {"exchange, the buyer's order first: the rest holds KELT but is the buyer's", false, BUYERS_FIRST, false,
         false, false},
        {"exchange, the seller's order first: the rest holds MZORB", false, SELLERS_FIRST, false, false, false},
        {"DEX, an honest partial purchase under the order's root", true, SELLERS_ALONE, true, false, true},
        {"DEX, the remainder's root left blank: the buyer's", true, SELLERS_ALONE, false, false, false},
        {"DEX, the buyer's own order first among the new ones: the buyer's", true, SELLERS_FIRST, true, true, false},
        {"DEX, the buyer's order spent first: the rest holds MZORB", true, BUYERS_FIRST, true, false, false},
    };
    for (bool dex : {false, true}) {
        tx_builder sellers, buyers;
        add_owned(sellers, make(dex, &addrs[0], 100, nullptr));
        sign(sellers, {keys[0]});
        add_owned(buyers, make(dex, &addrs[1], 60, nullptr));
        sign(buyers, {keys[1]});
        seller_orders[dex] = store(sellers, "KELT");
        buyer_orders[dex] = store(buyers, "MZORB");
    }
    tx_builder seller_spend, buyer_spend;  // their first signatures, as a spender's
    sign(seller_spend, {keys[0]});
    sign(buyer_spend, {keys[1]});
    for (const auto &c : cases) {
        const zyr_hash_fast_t &seller_order = seller_orders[c.dex], &buyer_order = buyer_orders[c.dex];
        tx_builder t;
        if (c.ins == BUYERS_FIRST)
            t.in_cond(buyer_order, 0);
        t.in_cond(seller_order, 0);
        if (c.ins == SELLERS_FIRST)
            t.in_cond(buyer_order, 0);
        if (c.leftover_first)
            add_owned(t, make(c.dex, &addrs[1], 10, nullptr));
        add_owned(t, make(c.dex, &addrs[0], 60, c.names_root ? &seller_order : nullptr));
        t.out_ext(addrs[0], 40, "VEX").out_ext(addrs[1], c.ins == SELLERS_ALONE ? 40 : 100, "KELT");
        sign(t, {keys[1]});
        EXPECT_EQ(accepted(c.dex ? zyr_chain_net_srv_dex_verificator : zyr_chain_net_srv_xchange_verificator, t),
                  c.accepted)
            << c.what;
        if (!c.accepted)
            continue;
        const zyr_hash_fast_t bought = store(t, "KELT");
        const auto subtype = c.dex ? ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX : ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE;
        EXPECT_TRUE(zyr_ledger_check_condition_owner(ledger(), &bought, subtype, 0,
                                                     zyr_chain_datum_tx_get_sign(seller_spend.tx, 0)))
            << c.what;
        EXPECT_FALSE(zyr_ledger_check_condition_owner(ledger(), &bought, subtype, 0,
                                                      zyr_chain_datum_tx_get_sign(buyer_spend.tx, 0)))
            << c.what;
    }
}

// Orders of one seller bought in one transaction share the one payment to that seller: the
// orders stored in the ledger, each spent order judged as the ledger judges it (its check
// called with the output the ledger holds), the purchase accepted only when every check is.
TEST_F(CondChecks, OrdersOfOneSellerBoughtTogetherShareTheOnePayment)
{
    chain_time(1000);
    // Two orders of seller 0, 100 KELT each for VEX at `rate`, and one of seller 2 (outputs 0, 1, 2).
    auto make_orders = [&](bool a_dex, uint64_t a_rate) {
        tx_builder orders;
        for (int k = 0; k < 3; k++) {
            const zyr_chain_addr_t *seller = k < 2 ? &addrs[0] : &addrs[2];
            zyr_hash_fast_t root = {};
            zyr_chain_tx_out_cond_t *o =
                a_dex ? zyr_chain_datum_tx_item_out_cond_create_srv_dex(ZYR_DEX_SRV_UID, c_ledger_net, u(100),
                                                                         c_ledger_net, "VEX", coins(a_rate), seller,
                                                                         &root, 0, 1, 0, 0, nullptr, 0)
                      : zyr_chain_datum_tx_item_out_cond_create_srv_xchange(ZYR_CHAIN_NET_SRV_XCHANGE_UID, c_ledger_net,
                                                                            u(100), c_ledger_net, "VEX",
                                                                            coins(a_rate), seller, nullptr, 0);
            if (o)
                o->ts_expires = 5000 + k;  // the orders differ, as orders of one seller made apart do
            add_owned(orders, o);
        }
        sign(orders, {keys[0]});
        return store(orders, "KELT");
    };
    struct {
        const char *what;
        std::vector<uint32_t> bought;
        uint64_t paid;      // VEX to seller 0
        uint64_t rest = 0;  // a new order of seller 0 on the orders' terms
        uint64_t back = 0;  // KELT paid back to seller 0
        uint64_t other = 0; // VEX to seller 2
        bool accepted;
    } cases[] = {
        {"one order, its price", {0}, 100, 0, 0, 0, true},
        {"two orders, the price of one", {0, 1}, 100, 0, 0, 0, false},
        {"two orders, the price of both less two", {0, 1}, 198, 0, 0, 0, false},
        {"two orders, the price of both less one", {0, 1}, 199, 0, 0, 0, true},  // each price truncated on its own
        {"two orders, 60 left in one new order, 140 paid", {0, 1}, 140, 60, 0, 0, true},
        {"two orders, 60 left in one new order, the price of one", {0, 1}, 100, 60, 0, 0, false},
        {"two orders, 60 paid back, 140 paid", {0, 1}, 140, 0, 60, 0, true},
        {"two orders, 60 paid back, the price of one", {0, 1}, 100, 0, 60, 0, false},
        {"an order of each seller, each paid", {0, 2}, 100, 0, 0, 100, true},
        {"an order of each seller, only the other paid twice", {0, 2}, 0, 0, 0, 200, false},
    };
    for (bool dex : {false, true}) {
        // At rate 1 both DEX sides cost what they take, whichever side the pair puts KELT on.
        const uint64_t rate = 1;
        const zyr_hash_fast_t orders = make_orders(dex, rate);
        for (const auto &c : cases) {
            tx_builder t;
            for (uint32_t o : c.bought)
                t.in_cond(orders, o);
            if (c.paid)
                t.out_ext(addrs[0], c.paid, "VEX");
            if (c.other)
                t.out_ext(addrs[2], c.other, "VEX");
            if (c.back)
                t.out_ext(addrs[0], c.back, "KELT");
            if (c.rest) {
                // A DEX remainder stays the seller's under the orders' root.
                add_owned(t, dex ? (void *)zyr_chain_datum_tx_item_out_cond_create_srv_dex(
                                       ZYR_DEX_SRV_UID, c_ledger_net, u(c.rest), c_ledger_net, "VEX", coins(rate),
                                       &addrs[0], &orders, 0, 1, 0, 0, nullptr, 0)
                                 : (void *)zyr_chain_datum_tx_item_out_cond_create_srv_xchange(
                                       ZYR_CHAIN_NET_SRV_XCHANGE_UID, c_ledger_net, u(c.rest), c_ledger_net, "VEX",
                                       coins(rate), &addrs[0], nullptr, 0));
            }
            sign(t, {keys[1]});
            EXPECT_EQ(accepted(dex ? zyr_chain_net_srv_dex_verificator : zyr_chain_net_srv_xchange_verificator, t),
                      c.accepted)
                << (dex ? "DEX: " : "exchange: ") << c.what;
        }
    }
}

// Orders of one seller are priced as one part (each order's price truncated on its own, so two
// orders of 100 at rate 1 go for 199) only when they share the buy token, the rate, the sell
// ticker and the pair of networks; a new order is their remainder only on their buy token.
// Seller 0's orders of 100 for VEX at 1, each in a stored transaction of its own.
TEST_F(CondChecks, PartsAndRemaindersKeepTheirTermsApart)
{
    chain_time(1000);
    const uint64_t other_net = c_ledger_net + 1;
    struct order_def {
        const char *sell;
        uint64_t sell_net, buy_net;
    };
    auto make = [&](bool a_dex, const order_def &a_def, uint64_t a_value, const char *a_buy,
                    const zyr_hash_fast_t &a_root) {
        return a_dex ? (void *)zyr_chain_datum_tx_item_out_cond_create_srv_dex(
                           ZYR_DEX_SRV_UID, a_def.sell_net, u(a_value), a_def.buy_net, a_buy, coins(1), &addrs[0],
                           &a_root, 0, 1, 0, 0, nullptr, 0)
                     : (void *)zyr_chain_datum_tx_item_out_cond_create_srv_xchange(
                           ZYR_CHAIN_NET_SRV_XCHANGE_UID, a_def.sell_net, u(a_value), a_def.buy_net, a_buy, coins(1),
                           &addrs[0], nullptr, 0);
    };
    const order_def kelt = {"KELT", c_ledger_net, c_ledger_net};
    struct {
        const char *what;
        bool dex_only;  // the exchange's orders name no networks it reads
        order_def second;
        bool accepted;  // 199 VEX for both
    } pairs[] = {
        {"one sell ticker and pair of networks", false, kelt, true},
        {"KELT and MZORB orders", false, {"MZORB", c_ledger_net, c_ledger_net}, false},
        {"orders selling on two networks", true, {"KELT", other_net, c_ledger_net}, false},
        {"orders buying on two networks", true, {"KELT", c_ledger_net, other_net}, false},
    };
    const zyr_hash_fast_t blank = {};
    int marker = 0;
    auto stored = [&](bool a_dex, const order_def &a_def) {
        tx_builder t;
        t.tsd(0x7003, "order " + std::to_string(marker++));
        add_owned(t, make(a_dex, a_def, 100, "VEX", blank));
        sign(t, {keys[0]});
        return store(t, a_def.sell);
    };
    for (bool dex : {false, true}) {
        const char *kind = dex ? "DEX: " : "exchange: ";
        for (const auto &c : pairs) {
            if (c.dex_only && !dex)
                continue;
            tx_builder t;
            t.in_cond(stored(dex, kelt), 0).in_cond(stored(dex, c.second), 0);
            t.out_ext(addrs[0], 199, "VEX");
            sign(t, {keys[1]});
            EXPECT_EQ(accepted(dex ? zyr_chain_net_srv_dex_verificator : zyr_chain_net_srv_xchange_verificator, t),
                      c.accepted)
                << kind << c.what << ", 199 VEX for both";
        }
        // 40 taken and 60 left in a new order of the seller: on the order's buy token it is the
        // remainder and 40 VEX pay; on another it is taken too.
        for (const char *rest_buys : {"VEX", "ORRIN"}) {
            const zyr_hash_fast_t order = stored(dex, kelt);
            tx_builder t;
            t.in_cond(order, 0);
            add_owned(t, make(dex, kelt, 60, rest_buys, order));
            t.out_ext(addrs[0], 40, "VEX");
            sign(t, {keys[1]});
            EXPECT_EQ(accepted(dex ? zyr_chain_net_srv_dex_verificator : zyr_chain_net_srv_xchange_verificator, t),
                      !strcmp(rest_buys, "VEX"))
                << kind << "60 left for " << rest_buys << ", 40 VEX paid";
        }
    }
}

// The one payment to a seller is shared by all of that seller's orders the transaction spends,
// whatever they buy: a sell token paid back to the seller is counted once, and never where one
// of those orders is bought with that token. Seller 0's orders (100 each, rate 1): KELT for VEX,
// KELT for ORRIN, VEX for KELT.
TEST_F(CondChecks, OneSellersPaymentsAreSharedByOrdersOfEveryBuyToken)
{
    chain_time(1000);
    struct order_def {
        const char *sell, *buy;
    };
    const order_def defs[] = {{"KELT", "VEX"}, {"KELT", "ORRIN"}, {"VEX", "KELT"}};
    auto make_order = [&](bool a_dex, const char *a_buy, uint64_t a_value) {
        zyr_hash_fast_t root = {};
        zyr_chain_tx_out_cond_t *o =
            a_dex ? zyr_chain_datum_tx_item_out_cond_create_srv_dex(ZYR_DEX_SRV_UID, c_ledger_net, u(a_value),
                                                                     c_ledger_net, a_buy, coins(1), &addrs[0], &root, 0,
                                                                     1, 0, 0, nullptr, 0)
                  : zyr_chain_datum_tx_item_out_cond_create_srv_xchange(ZYR_CHAIN_NET_SRV_XCHANGE_UID, c_ledger_net,
                                                                        u(a_value), c_ledger_net, a_buy, coins(1),
                                                                        &addrs[0], nullptr, 0);
        return o;
    };
    struct pay {
        const char *token;
        uint64_t value;
    };
    struct {
        const char *what;
        std::vector<uint32_t> bought;  // indexes into defs
        std::vector<pay> paid;         // to seller 0
        bool accepted;
    } cases[] = {
        {"two buy tokens, each order's price", {0, 1}, {{"VEX", 100}, {"ORRIN", 100}}, true},
        {"two buy tokens, one price", {0, 1}, {{"VEX", 100}}, false},
        {"two buy tokens, one payback of 99 counted for both", {0, 1}, {{"KELT", 99}, {"VEX", 1}, {"ORRIN", 1}}, false},
        {"two buy tokens, 99 paid back, the rest of both paid", {0, 1}, {{"KELT", 99}, {"VEX", 1}, {"ORRIN", 100}}, true},
        {"crossed orders, each order's price", {0, 2}, {{"VEX", 100}, {"KELT", 100}}, true},
        {"crossed orders, a payment counted as payback and as price", {0, 2}, {{"KELT", 99}, {"VEX", 1}}, false},
    };
    for (bool dex : {false, true}) {
        std::vector<zyr_hash_fast_t> orders;
        for (const order_def &d : defs) {
            tx_builder t;
            add_owned(t, make_order(dex, d.buy, 100));
            sign(t, {keys[0]});
            orders.push_back(store(t, d.sell));
        }
        for (const auto &c : cases) {
            tx_builder t;
            for (uint32_t o : c.bought)
                t.in_cond(orders[o], 0);
            for (const pay &p : c.paid)
                t.out_ext(addrs[0], p.value, p.token);
            sign(t, {keys[1]});
            EXPECT_EQ(accepted(dex ? zyr_chain_net_srv_dex_verificator : zyr_chain_net_srv_xchange_verificator, t),
                      c.accepted)
                << (dex ? "DEX: " : "exchange: ") << c.what;
        }
    }
}

// An exchange order and a DEX order of seller 0, 100 KELT each for VEX at 1, in one stored
// transaction, bought together: each spent order judged by its own kind's check, the one
// payment to the seller shared by both.
TEST_F(CondChecks, OrdersOfOneSellerUnderBothKindsShareTheOnePayment)
{
    chain_time(1000);
    zyr_hash_fast_t root = {};
    auto dex_order = [&](uint64_t a_value) {
        return zyr_chain_datum_tx_item_out_cond_create_srv_dex(ZYR_DEX_SRV_UID, c_ledger_net, u(a_value), c_ledger_net,
                                                               "VEX", coins(1), &addrs[0], &root, 0, 1, 0, 0, nullptr, 0);
    };
    auto x_order = [&](uint64_t a_value) {
        return zyr_chain_datum_tx_item_out_cond_create_srv_xchange(ZYR_CHAIN_NET_SRV_XCHANGE_UID, c_ledger_net,
                                                                   u(a_value), c_ledger_net, "VEX", coins(1),
                                                                   &addrs[0], nullptr, 0);
    };
    tx_builder orders;
    add_owned(orders, x_order(100));
    add_owned(orders, dex_order(100));
    sign(orders, {keys[0]});
    const zyr_hash_fast_t stored = store(orders, "KELT");
    struct {
        const char *what;
        uint64_t paid;
        int rest;  // 0 none, 1 60 left in a new DEX order, 2 60 left in a new exchange order
        bool accepted;
    } cases[] = {
        {"both orders, the price of one", 100, 0, false},
        {"both orders, the price of both", 200, 0, true},
        {"60 left in a new DEX order, 140 paid", 140, 1, true},
        {"60 left in a new exchange order, 140 paid", 140, 2, true},
        {"60 left in a new DEX order, the price of one", 100, 1, false},
    };
    for (const auto &c : cases) {
        tx_builder t;
        t.in_cond(stored, 0).in_cond(stored, 1);
        t.out_ext(addrs[0], c.paid, "VEX").out_ext(addrs[1], 200 - (c.rest ? 60 : 0), "KELT");
        root = stored;  // a DEX remainder stays the seller's under the orders' root
        if (c.rest)
            add_owned(t, c.rest == 1 ? dex_order(60) : x_order(60));
        root = {};
        sign(t, {keys[1]});
        bool ok = true;
        zyr_chain_datum_tx_t *held = zyr_ledger_tx_find_datum_by_hash(ledger(), &stored, nullptr, false);
        ASSERT_NE(held, nullptr);
        for (int k = 0; k < 2; k++) {
            auto *spent = (zyr_chain_tx_out_cond_t *)zyr_chain_datum_tx_item_get_nth(held,
                                                                                    ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL, k);
            ASSERT_NE(spent, nullptr);
            const check_fn check = spent->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX
                                       ? zyr_chain_net_srv_dex_verificator
                                       : zyr_chain_net_srv_xchange_verificator;
            ok = check(ledger(), spent, t.tx, false, false) == 0 && ok;
        }
        EXPECT_EQ(ok, c.accepted) << c.what;
    }
}

// A plain "out" names no ticker: it pays the seller the one the ledger gives it (here the spent
// order's KELT, the main ticker), not the native TKN. Seller 0's order of 100 KELT for TKN at 1.
TEST_F(CondChecks, APlainOutPaysTheTickerTheLedgerGivesIt)
{
    chain_time(1000);
    for (bool dex : {false, true}) {
        zyr_hash_fast_t root = {};
        tx_builder stored;
        add_owned(stored, dex ? zyr_chain_datum_tx_item_out_cond_create_srv_dex(ZYR_DEX_SRV_UID, c_ledger_net, u(100),
                                                                                c_ledger_net, "TKN", coins(1),
                                                                                &addrs[0], &root, 0, 1, 0, 0, nullptr, 0)
                              : zyr_chain_datum_tx_item_out_cond_create_srv_xchange(ZYR_CHAIN_NET_SRV_XCHANGE_UID,
                                                                                    c_ledger_net, u(100), c_ledger_net,
                                                                                    "TKN", coins(1), &addrs[0],
                                                                                    nullptr, 0));
        sign(stored, {keys[0]});
        const zyr_hash_fast_t order = store(stored, "KELT");
        tx_builder plain, named;
        plain.in_cond(order, 0).out(addrs[0], 100).out_ext(addrs[1], 100, "KELT");
        named.in_cond(order, 0).out_ext(addrs[0], 100, "TKN").out_ext(addrs[1], 100, "KELT");
        sign(plain, {keys[1]});
        sign(named, {keys[1]});
        const check_fn check = dex ? zyr_chain_net_srv_dex_verificator : zyr_chain_net_srv_xchange_verificator;
        EXPECT_FALSE(accepted(check, plain)) << (dex ? "DEX" : "exchange") << ": 100 in a plain out";
        EXPECT_TRUE(accepted(check, named)) << (dex ? "DEX" : "exchange") << ": 100 TKN";
    }
}

TEST_F(CondChecks, StakeLocksOpenToTheirHolderAtTheUnlockTime)
{
    cond_ptr lock(zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(0x12, u(50), 5000, u(0)), free);
    tx_builder take;
    sign(take, {keys[0]});
    chain_time(4999);
    EXPECT_NE(zyr_chain_net_srv_stake_lock_verificator(ledger(), lock.get(), take.tx, true, false), 0);
    chain_time(5000);
    EXPECT_EQ(zyr_chain_net_srv_stake_lock_verificator(ledger(), lock.get(), take.tx, true, false), 0);
    EXPECT_NE(zyr_chain_net_srv_stake_lock_verificator(ledger(), lock.get(), take.tx, false, false), 0);
}

TEST_F(CondChecks, SharedFundsTakesNeedTheMinimumOfOwnersAndRefillsNone)
{
    const zyr_hash_fast_t owners[2] = {hashes[0], hashes[1]};
    cond_ptr hold(zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(7, u(100), 2, nullptr, 0, owners, 2, "t"),
                  free);
    ASSERT_NE(hold, nullptr);
    const size_t hold_size = sizeof(zyr_chain_tx_out_cond_t) + hold->tsd_size;
    tx_builder one, two, stranger_twice, refill;
    sign(one, {keys[0]});
    sign(two, {keys[0], keys[1]});
    sign(stranger_twice, {keys[0], keys[2]});
    EXPECT_EQ(zyr_chain_wallet_shared_verificator(ledger(), hold.get(), one.tx, true, false), 8);
    EXPECT_EQ(zyr_chain_wallet_shared_verificator(ledger(), hold.get(), two.tx, true, false), 0);
    EXPECT_EQ(zyr_chain_wallet_shared_verificator(ledger(), hold.get(), stranger_twice.tx, true, false), 8);
    // A refill: the same hold worth more, with its "refill" section, signed by a stranger.
    cond_ptr more((zyr_chain_tx_out_cond_t *)malloc(hold_size), free);
    memcpy(more.get(), hold.get(), hold_size);
    more->value = u(150);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&refill.tx, more.get()), 1);
    refill.tsd(ZYR_WALLET_SHARED_TX_TSD_REFILL, std::string(32, '\1'));
    sign(refill, {keys[2]});
    EXPECT_EQ(zyr_chain_wallet_shared_verificator(ledger(), hold.get(), refill.tx, false, false), 0);
}

// A refill is judged as a whole: the holds it spends on one rule, each once, against its new
// holds on that rule together.
TEST_F(CondChecks, RefillsOfSeveralHoldsAddToThemAll)
{
    const zyr_hash_fast_t owners[2] = {hashes[0], hashes[1]}, others[2] = {hashes[0], hashes[2]};
    cond_ptr hold(zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(7, u(100), 2, nullptr, 0, owners, 2, "t"),
                  free);
    cond_ptr other(zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(7, u(100), 2, nullptr, 0, others, 2, "t"),
                   free);
    ASSERT_TRUE(hold && other);
    tx_builder first, second;
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&first.tx, hold.get()), 1);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&second.tx, hold.get()), 1);
    second.out(addrs[0], 1);
    const zyr_hash_fast_t h1 = store(first), h2 = store(second);
    auto worth = [&](const cond_ptr &a_rule, uint64_t a_value) {
        const size_t l_size = sizeof(zyr_chain_tx_out_cond_t) + a_rule->tsd_size;
        cond_ptr l_out((zyr_chain_tx_out_cond_t *)malloc(l_size), free);
        memcpy(l_out.get(), a_rule.get(), l_size);
        l_out->value = u(a_value);
        return l_out;
    };
    struct {
        const char *what;
        std::vector<std::pair<bool, uint64_t>> outs;  // (on the holds' owners, value)
        bool accepted;
    } cases[] = {
        {"one new hold worth both and more", {{true, 201}}, true},
        {"one new hold worth both", {{true, 200}}, false},
        {"one new hold worth one and more", {{true, 101}}, false},
        {"two new holds worth both and more together", {{true, 101}, {true, 100}}, true},
        {"the rest in a hold of other owners", {{true, 101}, {false, 100}}, false},
    };
    for (const auto &c : cases) {
        tx_builder refill;
        refill.in_cond(h1, 0).in_cond(h2, 0);
        for (const auto &o : c.outs)
            EXPECT_EQ(zyr_chain_datum_tx_add_item(&refill.tx, worth(o.first ? hold : other, o.second).get()), 1);
        refill.tsd(ZYR_WALLET_SHARED_TX_TSD_REFILL, std::string(32, '\1'));
        sign(refill, {keys[2]});
        EXPECT_EQ(zyr_chain_wallet_shared_verificator(ledger(), hold.get(), refill.tx, false, false) == 0, c.accepted)
            << c.what;
    }
}

TEST_F(CondChecks, PaymentsFeesAndStakesGoToWhomTheyName)
{
    cond_ptr pay(zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(&hashes[1], 1, u(10), u(1),
                                                                           ZYR_CHAIN_SRV_UNIT_SEC, nullptr, 0),
                 free);
    tx_builder by_provider, by_stranger;
    sign(by_provider, {keys[1]});
    sign(by_stranger, {keys[2]});
    EXPECT_EQ(zyr_chain_net_srv_pay_verificator(ledger(), pay.get(), by_provider.tx, false, false), 0);
    EXPECT_EQ(zyr_chain_net_srv_pay_verificator(ledger(), pay.get(), by_stranger.tx, true, false), 0);
    EXPECT_NE(zyr_chain_net_srv_pay_verificator(ledger(), pay.get(), by_stranger.tx, false, false), 0);

    // Fees: a PoA key of the network collects them, a stranger does not.
    cond_ptr fee(zyr_chain_datum_tx_item_out_cond_create_fee(u(3)), free);
    zyr_pkey_t *poa = zyr_pkey_from_enc_key(keys[1]);
    m_net.poa_keys = &poa;
    m_net.poa_keys_count = 1;
    EXPECT_EQ(zyr_chain_net_srv_fee_verificator(ledger(), fee.get(), by_provider.tx, false, false), 0);
    EXPECT_NE(zyr_chain_net_srv_fee_verificator(ledger(), fee.get(), by_stranger.tx, false, false), 0);
    m_net.poa_keys = nullptr;
    m_net.poa_keys_count = 0;
    free(poa);

    // A delegated stake: its delegator; nobody else, even into a delegation of the same value.
    cond_ptr stake(zyr_chain_datum_tx_item_out_cond_create_srv_stake_delegate(0x13, u(40), &addrs[1], 7, nullptr, 0),
                   free);
    cond_ptr kept(zyr_chain_datum_tx_item_out_cond_create_srv_stake_delegate(0x13, u(40), &addrs[2], 8, nullptr, 0),
                  free);
    tx_builder moved;
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&moved.tx, kept.get()), 1);
    sign(moved, {keys[2]});
    EXPECT_EQ(zyr_chain_net_srv_stake_delegate_verificator(ledger(), stake.get(), by_stranger.tx, true, false), 0);
    EXPECT_NE(zyr_chain_net_srv_stake_delegate_verificator(ledger(), stake.get(), moved.tx, false, false), 0);
    EXPECT_NE(zyr_chain_net_srv_stake_delegate_verificator(ledger(), stake.get(), by_stranger.tx, false, false), 0);
}


// A staker's open offer (no validator named) is taken by a validator as it reads: its value, a
// signing address and node, the offer's sovereign address and tax; each offer by a delegation of
// its own.
TEST_F(CondChecks, StakerOffersAreTakenAsTheyRead)
{
    const zyr_chain_addr_t none = {};
    zyr_pkey_t *pk = zyr_pkey_from_enc_key(keys[2]);
    ASSERT_NE(pk, nullptr);
    auto delegation = [&](const zyr_chain_addr_t *a_signing, uint64_t a_node, uint64_t a_value, uint64_t a_tax,
                          const zyr_pkey_t *a_key) {
        return cond_ptr(zyr_chain_datum_tx_item_out_cond_create_srv_stake(0x13, u(a_value), a_signing, a_node, &addrs[0],
                                                                         u(a_tax), a_key),
                        free);
    };
    cond_ptr offer = delegation(&none, 0, 40, 5, nullptr);
    ASSERT_NE(offer, nullptr);
    struct {
        const char *what;
        cond_ptr out;
        bool accepted;
    } cases[] = {
        {"taken as offered", delegation(&addrs[2], 8, 40, 5, pk), true},
        {"taken at another tax", delegation(&addrs[2], 8, 40, 6, pk), false},
        {"taken for less", delegation(&addrs[2], 8, 39, 5, pk), false},
        {"taken for more", delegation(&addrs[2], 8, 41, 5, pk), false},
        {"no validator named", delegation(&none, 0, 40, 5, nullptr), false},
        {"no validator node", delegation(&addrs[2], 0, 40, 5, pk), false},
    };
    for (const auto &c : cases) {
        tx_builder take;
        ASSERT_NE(c.out, nullptr);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&take.tx, c.out.get()), 1);
        sign(take, {keys[2]});
        EXPECT_EQ(zyr_chain_net_srv_stake_delegate_verificator(ledger(), offer.get(), take.tx, false, false) == 0,
                  c.accepted)
            << c.what;
    }
    // A delegation with a validator's node but no signing address is no open offer: it is its
    // delegator's alone.
    cond_ptr half = delegation(&none, 8, 40, 5, nullptr);
    ASSERT_NE(half, nullptr);
    {
        tx_builder take;
        cond_ptr out = delegation(&addrs[2], 8, 40, 5, pk);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&take.tx, out.get()), 1);
        sign(take, {keys[2]});
        EXPECT_NE(zyr_chain_net_srv_stake_delegate_verificator(ledger(), half.get(), take.tx, false, false), 0)
            << "a delegation naming a node but no signing address taken by a stranger";
    }
    // Two offers of different values, spent together, each taken by a delegation of its own
    // value: neither is like the other, each has its take.
    {
        cond_ptr of40 = delegation(&none, 0, 40, 5, nullptr), of50 = delegation(&none, 0, 50, 5, nullptr);
        cond_ptr take40 = delegation(&addrs[2], 8, 40, 5, pk), take50 = delegation(&addrs[2], 8, 50, 5, pk);
        tx_builder a, b, take;
        a.tsd(0x7004, "offer of 40");
        b.tsd(0x7004, "offer of 50");
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&a.tx, of40.get()), 1);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&b.tx, of50.get()), 1);
        const zyr_hash_fast_t ha = store(a), hb = store(b);
        take.in_cond(ha, 0).in_cond(hb, 0);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&take.tx, take40.get()), 1);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&take.tx, take50.get()), 1);
        sign(take, {keys[2]});
        EXPECT_EQ(zyr_chain_net_srv_stake_delegate_verificator(ledger(), of40.get(), take.tx, false, false), 0);
        EXPECT_EQ(zyr_chain_net_srv_stake_delegate_verificator(ledger(), of50.get(), take.tx, false, false), 0);
    }
    // Two like offers on the ledger, spent together: one delegation takes one of them only.
    tx_builder first, second;
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&first.tx, offer.get()), 1);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&second.tx, offer.get()), 1);
    second.out(addrs[0], 1);
    const zyr_hash_fast_t h1 = store(first), h2 = store(second);
    cond_ptr taken = delegation(&addrs[2], 8, 40, 5, pk);
    tx_builder one, both;
    one.in_cond(h1, 0).in_cond(h2, 0);
    both.in_cond(h1, 0).in_cond(h2, 0);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&one.tx, taken.get()), 1);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&both.tx, taken.get()), 1);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&both.tx, taken.get()), 1);
    one.out(addrs[2], 40);
    sign(one, {keys[2]});
    sign(both, {keys[2]});
    EXPECT_NE(zyr_chain_net_srv_stake_delegate_verificator(ledger(), offer.get(), one.tx, false, false), 0)
        << "two offers taken by one delegation, the other's value to the validator";
    EXPECT_EQ(zyr_chain_net_srv_stake_delegate_verificator(ledger(), offer.get(), both.tx, false, false), 0);
    free(pk);
}

// A hostile buyer or staker against the checks: a purchase must pay the order's price, not just
// some coin; a delegated stake is not re-delegated by a stranger; one refill output does not
// cover two holds spent together.
TEST_F(CondChecks, HostileSpendsOfOrdersStakesAndHoldsAreRefused)
{
    chain_time(1000);
    cond_ptr order = dex(2, "VEX");  // 100 for VEX at 2: the whole order costs 200 VEX
    tx_builder token_payment;
    token_payment.out_ext(addrs[0], 1, "VEX");
    sign(token_payment, {keys[1]});
    EXPECT_NE(zyr_chain_net_srv_dex_verificator(ledger(), order.get(), token_payment.tx, false, false), 0)
        << "a DEX order of 100 taken for 1 VEX";
    cond_ptr x(zyr_chain_datum_tx_item_out_cond_create_srv_xchange(ZYR_CHAIN_NET_SRV_XCHANGE_UID, c_ledger_net, u(100),
                                                                   c_ledger_net, "VEX", coins(2), &addrs[0], nullptr, 0),
               free);
    EXPECT_NE(zyr_chain_net_srv_xchange_verificator(ledger(), x.get(), token_payment.tx, false, false), 0)
        << "an exchange order of 100 taken for 1 VEX";

    // A stake already delegated to addrs[1], spent by a stranger into its own delegation (whose
    // owner it then is, so it may invalidate it and take the coins).
    cond_ptr stake(zyr_chain_datum_tx_item_out_cond_create_srv_stake_delegate(0x13, u(40), &addrs[1], 7, nullptr, 0),
                   free);
    cond_ptr mine(zyr_chain_datum_tx_item_out_cond_create_srv_stake_delegate(0x13, u(40), &addrs[2], 8, nullptr, 0),
                  free);
    tx_builder redelegate;
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&redelegate.tx, mine.get()), 1);
    sign(redelegate, {keys[2]});
    EXPECT_NE(zyr_chain_net_srv_stake_delegate_verificator(ledger(), stake.get(), redelegate.tx, false, false), 0)
        << "a stranger moved a delegated stake into its own delegation";

    // Two holds of 100 with the same owners, spent in one "refill" by a stranger whose one new
    // hold is worth 101: each input's check sees 101 > 100, and 99 leave the hold.
    const zyr_hash_fast_t owners[2] = {hashes[0], hashes[1]};
    cond_ptr hold(zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(7, u(100), 2, nullptr, 0, owners, 2, "t"),
                  free);
    ASSERT_NE(hold, nullptr);
    const size_t hold_size = sizeof(zyr_chain_tx_out_cond_t) + hold->tsd_size;
    cond_ptr next((zyr_chain_tx_out_cond_t *)malloc(hold_size), free);
    memcpy(next.get(), hold.get(), hold_size);
    next->value = u(101);
    tx_builder drain;
    const zyr_hash_fast_t prev = hashes[2];
    drain.in_cond(prev, 0).in_cond(prev, 1);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&drain.tx, next.get()), 1);
    drain.out(addrs[2], 99);
    drain.tsd(ZYR_WALLET_SHARED_TX_TSD_REFILL, std::string(32, '\1'));
    sign(drain, {keys[2]});
    const bool first = zyr_chain_wallet_shared_verificator(ledger(), hold.get(), drain.tx, false, false) == 0;
    const bool second = zyr_chain_wallet_shared_verificator(ledger(), hold.get(), drain.tx, false, false) == 0;
    EXPECT_FALSE(first && second) << "two holds of 100 refilled by one of 101, 99 taken by a stranger";
}

}  // namespace
