// Purchases over a real ledger: resting orders placed by the order composers, the real match
// builders, trades read back item by item and offered to the ledger's check; wallet mode with
// a test wallet in a temporary folder.
#include "dex_srv_test_support.h"

#include "chain/node/dex/zyr_dex_query.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace dex_test;
using namespace zyr_dex;

namespace {

// A million millions of base units. The log texts below print four of these as 0.000004, so one
// unit is a millionth of a coin with 18 decimals. Whole numbers of U leave room for a quarter or a
// tenth without rounding.
constexpr uint64_t U = 1000000000000ULL;
// The product is formed in 64 bits before it is widened, so the argument must stay at or below
// 18,446,744. The tests use at most 100.
uint256_t uu(uint64_t a_units) { return u(a_units * U); }
// Three base units of the native token. Paid from a funding of 10 they leave a change of 7, and a
// second trade from that change leaves 4; the expected item lists depend on these figures.
const uint256_t c_fee = u(3);

// Owns the head of a match list that a call writes through the address of t, so the list is
// released even when an ASSERT leaves the test early.
struct table_ptr {
    zyr_dex_match_table_entry_t *t = nullptr;
    ~table_ptr() { s_dex_match_table_free(t); }
};

// The wallet's address on the test network.
zyr_chain_addr_t wallet_addr(const TempWallet &a_wallet)
{
    // The returned address is a heap copy that belongs to the caller, so it is copied into a value
    // and freed here. When there is none, the EXPECT records the failure and a blank address is
    // returned, because an ASSERT cannot be used in a function that returns a value.
    zyr_chain_addr_t *a = zyr_chain_wallet_get_addr(a_wallet.get(), c_ledger_net);
    EXPECT_NE(a, nullptr);
    zyr_chain_addr_t l_ret = a ? *a : zyr_chain_addr_t{};
    free(a);
    return l_ret;
}

// The output index of the order's srv_dex output in its transaction.
uint64_t order_idx(zyr_ledger_t *a_ledger, const zyr_hash_fast_t &a_tx)
{
    // The order's place among the outputs is looked up, not assumed, as the tests need it to say
    // which output a trade must spend. With no transaction or no such output the index stays -1
    // and comes back as the largest 64-bit number, after a recorded failure.
    const zyr_chain_datum_tx_t *t = zyr_ledger_tx_find_datum_by_hash(a_ledger, &a_tx, nullptr, false);
    int l_idx = -1;
    EXPECT_TRUE(t && zyr_chain_datum_tx_out_cond_get(t, DEX, &l_idx));
    return (uint64_t)l_idx;
}

// Keeps a buyer without a wallet and the hashes of the latest funding, from which the tests build
// the inputs they expect. Orders are placed by the fixture's own address m_addr, so that address
// is the seller throughout.
class DexPurchase : public DexSrvFixture {
protected:
    void SetUp() override
    {
        DexSrvFixture::SetUp();
        m_taker = node_test::addr(0x42, c_ledger_net);
        at(1000);
    }

public:
    // One order by hash, unsigned for the taker unless a wallet is given.
    int buy(const zyr_hash_fast_t &a_order, uint64_t a_budget, tx_ptr &a_out, bool a_budget_buy = true,
            zyr_chain_wallet_t *a_wallet = nullptr, const zyr_chain_addr_t *a_buyer = nullptr)
    {
        // The condition groups as (a_wallet || a_buyer) ? a_buyer : &m_taker. With a wallet and no
        // buyer a null buyer is passed on, and the wallet's own address then receives the
        // proceeds; m_taker steps in only when neither is given. A budget of zero takes the whole
        // order.
        return zyr_chain_net_srv_dex_purchase(&m_net, &a_order, uu(a_budget), a_budget_buy, c_fee, a_wallet,
                                              a_wallet || a_buyer ? a_buyer : &m_taker, false, {}, 0, &a_out.tx);
    }
    int buy_multi(std::vector<zyr_hash_fast_t> a_orders, uint64_t a_budget, tx_ptr &a_out,
                  zyr_chain_wallet_t *a_wallet = nullptr, const zyr_chain_addr_t *a_buyer = nullptr)
    {
        // The budget here is always counted in the token being bought. Unlike in the single
        // purchase, zero does not mean everything: it is refused with code 1, as the table of
        // result codes shows.
        return zyr_chain_net_srv_dex_purchase_multi(&m_net, a_orders.data(), a_orders.size(), uu(a_budget), true,
                                                    c_fee, a_wallet, a_wallet || a_buyer ? a_buyer : &m_taker, false,
                                                    {}, 0, &a_out.tx);
    }
    // An ask order of the payer with a rate of zero, as any signer can write one on the chain.
    zyr_hash_fast_t stored_rate_zero(const char *a_sell, const char *a_buy, uint64_t a_value)
    {
        tx_builder t;
        t.in(fund(u(a_value), a_sell), 0);
        // A blank root marks a new order; an order left over from a trade carries the hash of the
        // first order instead.
        static const zyr_hash_fast_t s_blank = {};
        zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
            ZYR_DEX_SRV_UID, c_ledger_net, u(a_value), c_ledger_net, a_buy, u(1), &m_addr, &s_blank, 0,
            ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_NEW_ORDER, nullptr, 0);
        // EXPECT does not stop the function, so the null case has to return by itself before the
        // rate is written through the pointer.
        EXPECT_NE(o, nullptr);
        if (!o)
            return {};
        // The output is created with a rate of one and set to zero here, before it joins the
        // transaction and before signing, so the signature is made over the zero rate and the
        // ledger takes the order as it stands.
        o->subtype_body.srv_dex.rate = uint256_t{};
        add_owned(t, o);
        sign(t);
        EXPECT_EQ(add(t), 0) << m_log.dump();
        return t.tx_hash();
    }
    // The taker's ZORB and native funds, for the trades that spend ZORB.
    void fund_taker(const zyr_chain_addr_t &a_who, uint64_t a_zorb = 100)
    {
        // Two separate transactions, each spent through its output 0. Their hashes replace those
        // of an earlier call, so expected items must be built after the funding they refer to.
        m_zorb_in = fund(uu(a_zorb), "ZORB", &a_who);
        m_tkn_in = fund(u(10), "TKN", &a_who);
    }

    zyr_chain_addr_t m_taker;
    zyr_hash_fast_t m_zorb_in = {}, m_tkn_in = {};
};

// Pins the exact item order of a composed trade: the buyer's inputs, the order's input, the
// purchase, the seller's payout, the fee, and then the change in each token.
TEST_F(DexPurchase, OneOrderUnsignedTradeReadBackItemByItem)
{
    // 10 KELP at 2.5 ZORB each, bought whole (budget zero) by an address without a wallet.
    zyr_hash_fast_t order = compose("KELP", "ZORB", uu(10), 0);
    fund_taker(m_taker);
    const uint8_t t = m_taker.hash.raw[0];
    // For an input the second field is the output index it spends and the last one the first byte
    // of the source hash; for a standard output they are the value and the first byte of the
    // receiving address. The sums: 10 KELP at 2.5 cost 25 ZORB, 100 - 25 leaves 75, and 10 native
    // less the fee of 3 leaves 7.
    const std::vector<item_t> expected = {{IN, 0, "", m_zorb_in.raw[0]},
                                          {IN, 0, "", m_tkn_in.raw[0]},
                                          {IN_COND, order_idx(ledger(), order), "", order.raw[0]},
                                          {OUT_STD, 10 * U, "KELP", t},
                                          {OUT_STD, 25 * U, "ZORB", me()},
                                          {COND, 3, "", FEE},
                                          {OUT_STD, 75 * U, "ZORB", t},
                                          {OUT_STD, 7, "TKN", t}};
    // The trade is composed but not added to the ledger, so the order and the funds are still
    // unspent in the second pass. Both ways of finding the order must give the same items.
    for (bool l_cache : {false, true}) {
        SCOPED_TRACE(l_cache ? "order cache on" : "order cache off");
        if (l_cache)
            cache_on();
        tx_ptr trade;
        ASSERT_EQ(buy(order, 0, trade), 0) << m_log.dump();
        ASSERT_NE(trade.tx, nullptr);
        EXPECT_EQ(items_of(trade.tx), expected); // no sign item
    }
}

TEST_F(DexPurchase, WalletTradesPassTheLedgerCheck)
{
    TempWallet keeper("dex-buyer", "dex purchase buyer");
    ASSERT_TRUE(keeper.get());
    const zyr_chain_addr_t mine = wallet_addr(keeper);
    const uint8_t w = mine.hash.raw[0];

    // Ask orders: the wallet spends ZORB for KELP.
    zyr_hash_fast_t ask = compose("KELP", "ZORB", uu(10), 0);
    // The funds go to the wallet's address, because in wallet mode the inputs are collected from
    // there.
    fund_taker(mine);
    tx_ptr trade;
    // No buyer address is given, so the KELP and both changes return to the wallet. The only
    // difference from the unsigned trade is the signature at the end.
    ASSERT_EQ(buy(ask, 0, trade, true, keeper.get()), 0) << m_log.dump();
    EXPECT_EQ(items_of(trade.tx), (std::vector<item_t>{{IN, 0, "", m_zorb_in.raw[0]},
                                                       {IN, 0, "", m_tkn_in.raw[0]},
                                                       {IN_COND, order_idx(ledger(), ask), "", ask.raw[0]},
                                                       {OUT_STD, 10 * U, "KELP", w},
                                                       {OUT_STD, 25 * U, "ZORB", me()},
                                                       {COND, 3, "", FEE},
                                                       {OUT_STD, 75 * U, "ZORB", w},
                                                       {OUT_STD, 7, "TKN", w},
                                                       {SIG, 0, "", 0}}));
    EXPECT_EQ(check_tx(trade.tx), 0) << m_log.dump();
    // Adding the trade spends the order, which the next purchase must notice, and turns the
    // trade's outputs into the wallet's funds for the bid further down.
    ASSERT_EQ(add_tx(trade.tx), 0) << m_log.dump();
    // Bought out: the order's chain has ended.
    tx_ptr again;
    // A bought-out order is told apart from an unknown one: this hash is still found, but its last
    // output is spent and nothing continues it, hence 3 and not 2.
    EXPECT_EQ(buy(ask, 0, again, true, keeper.get()), 3);
    EXPECT_EQ(again.tx, nullptr);
    EXPECT_STREQ(zyr_dex_purchase_error_str(3), "order already spent");

    // A bid order: 25 ZORB for KELP at 2.5; the wallet pays with the 10 KELP and the native
    // change it just got. A given buyer address takes the proceeds and the change, the inputs
    // still come from the wallet.
    zyr_hash_fast_t bid = compose("ZORB", "KELP", uu(25), 0);
    const uint8_t first = trade.hash().raw[0];
    tx_ptr sold;
    ASSERT_EQ(buy(bid, 0, sold, true, keeper.get(), &m_taker), 0) << m_log.dump();
    // Inputs 0 and 4 are the first trade's KELP output and its native change; between them lie the
    // seller's ZORB, the fee and the ZORB change. All 10 KELP are spent, so there is no KELP
    // change, and the native change is 7 - 3 = 4.
    EXPECT_EQ(items_of(sold.tx), (std::vector<item_t>{{IN, 0, "", first},
                                                      {IN, 4, "", first},
                                                      {IN_COND, order_idx(ledger(), bid), "", bid.raw[0]},
                                                      {OUT_STD, 25 * U, "ZORB", m_taker.hash.raw[0]},
                                                      {OUT_STD, 10 * U, "KELP", me()},
                                                      {COND, 3, "", FEE},
                                                      {OUT_STD, 4, "TKN", m_taker.hash.raw[0]},
                                                      {SIG, 0, "", 0}}));
    EXPECT_EQ(check_tx(sold.tx), 0) << m_log.dump();
}

TEST_F(DexPurchase, SeveralOrdersInOneTrade)
{
    TempWallet keeper("dex-multi-buyer", "dex purchase multi buyer");
    ASSERT_TRUE(keeper.get());
    const zyr_chain_addr_t mine = wallet_addr(keeper);
    const uint8_t w = mine.hash.raw[0];
    // Listed dearer first; the trade spends the better rate first and pays the one seller once.
    zyr_hash_fast_t dear = compose("KELP", "ZORB", uu(4), 0, cents(300));
    zyr_hash_fast_t cheap = compose("KELP", "ZORB", uu(10), 0, cents(250));
    fund_taker(mine);
    tx_ptr trade;
    // The budget of 14 KELP equals both orders together, so each is emptied and no remainder order
    // appears among the items.
    ASSERT_EQ(buy_multi({dear, cheap}, 14, trade, keeper.get()), 0) << m_log.dump();
    // The cheap order is spent before the dear one although it was passed second. The payout is 10
    // * 2.5 + 4 * 3 = 37 ZORB in a single output, since both orders have the same seller, and 100
    // - 37 = 63 goes back to the wallet.
    EXPECT_EQ(items_of(trade.tx), (std::vector<item_t>{{IN, 0, "", m_zorb_in.raw[0]},
                                                       {IN, 0, "", m_tkn_in.raw[0]},
                                                       {IN_COND, order_idx(ledger(), cheap), "", cheap.raw[0]},
                                                       {IN_COND, order_idx(ledger(), dear), "", dear.raw[0]},
                                                       {OUT_STD, 14 * U, "KELP", w},
                                                       {OUT_STD, 37 * U, "ZORB", me()},
                                                       {COND, 3, "", FEE},
                                                       {OUT_STD, 63 * U, "ZORB", w},
                                                       {OUT_STD, 7, "TKN", w},
                                                       {SIG, 0, "", 0}}));
    EXPECT_EQ(check_tx(trade.tx), 0) << m_log.dump();
}

TEST_F(DexPurchase, AutomaticPurchaseAndDryRun)
{
    zyr_hash_fast_t dear = compose("KELP", "ZORB", uu(4), 0, cents(300));
    zyr_hash_fast_t cheap = compose("KELP", "ZORB", uu(10), 0, cents(250));
    fund_taker(m_taker);
    // Either out argument may be left out. A null transaction pointer asks for the matches alone,
    // and a zero cap sets no limit on the rate.
    auto l_auto = [&](uint256_t a_cap, tx_ptr *a_tx, table_ptr *a_matches) {
        return zyr_chain_net_srv_dex_purchase_auto_ex(&m_net, "ZORB", "KELP", uu(14), true, c_fee, a_cap, nullptr,
                                                      &m_taker, false, {}, 0, a_tx ? &a_tx->tx : nullptr,
                                                      a_matches ? &a_matches->t : nullptr);
    };

    // Dry run: the matches, best first, and no trade.
    table_ptr matches;
    ASSERT_EQ(l_auto({}, nullptr, &matches), 0) << m_log.dump();
    // The count must be an ASSERT, because the checks after it follow the next pointer.
    ASSERT_EQ(s_dex_match_table_count(matches.t), 2u);
    EXPECT_TRUE(same(matches.t->tail_hash, cheap));
    EXPECT_TRUE(same(matches.t->next->tail_hash, dear));
    // The matched amounts are in the token the order sells, here KELP: 10 from the better order
    // and the remaining 4 of the budget of 14 from the other.
    EXPECT_EQ(compare256(matches.t->exec_sell, uu(10)), 0);
    EXPECT_EQ(compare256(matches.t->next->exec_sell, uu(4)), 0);
    // Without an out table the matches are released here.
    EXPECT_EQ(l_auto({}, nullptr, nullptr), 0);

    // A cap below the best rate matches nothing; the out arguments say so.
    tx_ptr none;
    // Starts as a second pointer to the live list, so that a null afterwards proves the call wrote
    // to it. The list itself still belongs to matches, which frees it.
    zyr_dex_match_table_entry_t *nothing = matches.t;
    EXPECT_EQ(zyr_chain_net_srv_dex_purchase_auto_ex(&m_net, "ZORB", "KELP", uu(14), true, c_fee, cents(200), nullptr,
                                                     &m_taker, false, {}, 0, &none.tx, &nothing),
              7);
    EXPECT_EQ(none.tx, nullptr);
    EXPECT_EQ(nothing, nullptr);

    // With an out transaction the trade is composed from the same matches.
    tx_ptr trade;
    table_ptr used;
    // The dry runs spent nothing, so the same two orders are matched again and now also become
    // inputs of a trade.
    ASSERT_EQ(l_auto({}, &trade, &used), 0) << m_log.dump();
    ASSERT_NE(trade.tx, nullptr);
    EXPECT_EQ(s_dex_match_table_count(used.t), 2u);
    std::vector<item_t> l_items = items_of(trade.tx);
    // Guards the fixed indexes below. Positions 0 and 1 are the taker's own ZORB and native
    // inputs, so the orders begin at 2 and the outputs at 4.
    ASSERT_GE(l_items.size(), 6u);
    EXPECT_EQ(l_items[2], (item_t{IN_COND, order_idx(ledger(), cheap), "", cheap.raw[0]}));
    EXPECT_EQ(l_items[3], (item_t{IN_COND, order_idx(ledger(), dear), "", dear.raw[0]}));
    EXPECT_EQ(l_items[4], (item_t{OUT_STD, 14 * U, "KELP", m_taker.hash.raw[0]}));
    EXPECT_EQ(l_items[5], (item_t{OUT_STD, 37 * U, "ZORB", me()}));
}

TEST_F(DexPurchase, RemaindersPassTheLedgerCheck)
{
    TempWallet keeper("dex-rest-buyer", "dex purchase remainder buyer");
    ASSERT_TRUE(keeper.get());
    const zyr_chain_addr_t mine = wallet_addr(keeper);
    const uint8_t w = mine.hash.raw[0];

    // 4 of 10 KELP: the order goes on under its root with the other 6.
    zyr_hash_fast_t order = compose("KELP", "ZORB", uu(10), 0);
    fund_taker(mine);
    tx_ptr part;
    ASSERT_EQ(buy(order, 4, part, true, keeper.get()), 0) << m_log.dump();
    // 4 KELP cost 10 ZORB, which leaves 90 of the 100. The untaken 6 KELP go into a new DEX output
    // placed after the changes, so the ZORB and native changes are outputs 3 and 4, which the dust
    // case below spends.
    EXPECT_EQ(items_of(part.tx), (std::vector<item_t>{{IN, 0, "", m_zorb_in.raw[0]},
                                                      {IN, 0, "", m_tkn_in.raw[0]},
                                                      {IN_COND, order_idx(ledger(), order), "", order.raw[0]},
                                                      {OUT_STD, 4 * U, "KELP", w},
                                                      {OUT_STD, 10 * U, "ZORB", me()},
                                                      {COND, 3, "", FEE},
                                                      {OUT_STD, 90 * U, "ZORB", w},
                                                      {OUT_STD, 7, "TKN", w},
                                                      {COND, 6 * U, "", DEX},
                                                      {SIG, 0, "", 0}}));
    // The remainder still belongs to the first seller and not to the wallet that composed the
    // trade. Its type and its root tie it to the first order.
    order_fields o = order_of(part.tx);
    EXPECT_TRUE(same(o.root, order));
    EXPECT_TRUE(zyr_chain_addr_compare(&o.seller, &m_addr));
    EXPECT_EQ(o.tx_type, ZYR_DEX_TX_TYPE_TRADE);
    EXPECT_EQ(check_tx(part.tx), 0) << m_log.dump();
    // From here on the order's last transaction is this trade, so a purchase by the first hash has
    // to follow the chain to reach it.
    ASSERT_EQ(add_tx(part.tx), 0) << m_log.dump();
    // Bought again by its root: the rest, from the trade that continued it.
    tx_ptr rest;
    ASSERT_EQ(buy(order, 0, rest, true, keeper.get()), 0) << m_log.dump();
    std::vector<item_t> l_rest = items_of(rest.tx);
    ASSERT_GE(l_rest.size(), 4u);
    // The call was given the first order's hash, yet the input spends the DEX output of the trade
    // that continued it. A budget of zero then takes the 6 KELP that are left.
    EXPECT_EQ(l_rest[2], (item_t{IN_COND, order_idx(ledger(), part.hash()), "", part.hash().raw[0]}));
    EXPECT_EQ(l_rest[3], (item_t{OUT_STD, 6 * U, "KELP", w}));
    // This trade is only checked and not added, so the changes of the first trade remain unspent
    // for the next purchase.
    EXPECT_EQ(check_tx(rest.tx), 0) << m_log.dump();

    // An order selling the native token bought but for the fee's worth: that rest is dust and
    // goes back to the seller. The wallet pays from its change of the first trade.
    zyr_hash_fast_t native = compose("TKN", "ZORB", uu(10), 0, cents(100));
    const uint8_t p = part.hash().raw[0];
    tx_ptr dust;
    // Called directly because the helper takes whole units only and this budget is three base
    // units short of 10.
    ASSERT_EQ(zyr_chain_net_srv_dex_purchase(&m_net, &native, u(10 * U - 3), true, c_fee, keeper.get(), nullptr, false,
                                             {}, 0, &dust.tx),
              0)
        << m_log.dump();
    // At a rate of 1.0 the price equals the amount, so the ZORB change is 90 units less 10, plus 3
    // base units. The 3 native units not bought equal the fee and return to the seller as a plain
    // output, so no DEX output is made. Bought native coins and native change (7 - 3 = 4) stay in
    // separate outputs.
    EXPECT_EQ(items_of(dust.tx), (std::vector<item_t>{{IN, 3, "", p},
                                                      {IN, 4, "", p},
                                                      {IN_COND, order_idx(ledger(), native), "", native.raw[0]},
                                                      {OUT_STD, 10 * U - 3, "TKN", w},
                                                      {OUT_STD, 10 * U - 3, "ZORB", me()},
                                                      {COND, 3, "", FEE},
                                                      {OUT_STD, 80 * U + 3, "ZORB", w},
                                                      {OUT_STD, 4, "TKN", w},
                                                      {OUT_STD, 3, "TKN", me()},
                                                      {SIG, 0, "", 0}}));
    EXPECT_EQ(check_tx(dust.tx), 0) << m_log.dump();
}

// A remainder order counts for the spent order only when it holds the token the order sells, as
// the ledger gives the new order its token: for a DEX output the first input token that is
// neither native nor the buy token, the inputs in the order the buyer chose. 10 KELP at 2.5 ZORB,
// with the check that the node registers, offered to the ledger's full check.
TEST_F(DexPurchase, ARemainderInAnotherTokenIsNotTheSellers)
{
    // Both trades below must meet the real DEX check. With the accepting one still in place the
    // first of them would not be turned down.
    ASSERT_EQ(zyr_ledger_verificator_remove(DEX), 0);  // the fixture's accepting check
    ASSERT_EQ(zyr_ledger_verificator_add(DEX, zyr_chain_net_srv_dex_verificator, nullptr, nullptr), 0);
    const zyr_hash_fast_t order = compose("KELP", "ZORB", uu(10), 0);
    // The taker is the address that belongs to the m_other key, since the key that signs must own
    // the plain inputs.
    const zyr_chain_addr_t &taker = m_other_addr;
    // Multiplying before dividing keeps 9.9 units exact in whole numbers: 9,900,000,000,000. The
    // difference to 10 is 0.1 KELP, which at 2.5 costs 0.25 ZORB.
    const uint64_t rest = 99 * U / 10, paid = U / 4;  // 9.9 left, 0.1 taken for 0.25
    // Both trades get the same remainder: same value, seller, root and rate. The output does not
    // name the token it holds, so the inputs alone decide that.
    auto remainder = [&](tx_builder &t) {
        add_owned(t, zyr_chain_datum_tx_item_out_cond_create_srv_dex(
                         ZYR_DEX_SRV_UID, c_ledger_net, u(rest), c_ledger_net, "ZORB", cents(250), &m_addr, &order, 0,
                         ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_TRADE, nullptr, 0));
    };
    // 9.9 worthless MZORB first: the new order holds MZORB, and the taker takes the 10 KELP.
    const zyr_hash_fast_t mzorb = fund(u(rest), "MZORB", &taker), zorb = fund(u(U), "ZORB", &taker);
    tx_builder forged;
    // MZORB comes first and is neither native nor the buy token ZORB, so it becomes the token of
    // the new order.
    forged.in(mzorb, 0).in(zorb, 0).in_cond(order, (uint32_t)order_idx(ledger(), order));
    remainder(forged);
    // Each token still adds up: 10 KELP in and out, 9.9 MZORB into the order, and 1 ZORB split
    // into 0.25 and 0.75. The sums therefore give the ledger no reason to refuse.
    forged.out_std(taker, 10 * U, "KELP").out_std(m_addr, paid, "ZORB").out_std(taker, U - paid, "ZORB");
    sign(forged, m_other);
    // The exact code matters: it shows that the refusal came from the registered check and not
    // from another rule of the ledger.
    EXPECT_EQ(check_tx(forged.tx), ZYR_LEDGER_TX_VERIFICATOR_FAILED) << m_log.dump();
    // The same purchase with the 9.9 KELP left in the order: it holds the seller's token.
    tx_builder fair;
    // Without the MZORB input, ZORB is passed over as the buy token, and the first token that fits
    // is the order's own KELP.
    fair.in(zorb, 0).in_cond(order, (uint32_t)order_idx(ledger(), order));
    remainder(fair);
    fair.out_std(taker, 10 * U - rest, "KELP").out_std(m_addr, paid, "ZORB").out_std(taker, U - paid, "ZORB");
    sign(fair, m_other);
    EXPECT_EQ(check_tx(fair.tx), 0) << m_log.dump();
}

TEST_F(DexPurchase, UnspentBudgetBecomesTheBuyersOrder)
{
    TempWallet keeper("dex-left-buyer", "dex purchase leftover buyer");
    ASSERT_TRUE(keeper.get());
    const zyr_chain_addr_t mine = wallet_addr(keeper);
    const uint8_t w = mine.hash.raw[0];
    // 30 ZORB to spend on 10 KELP at 2.5: the other 5 ZORB bid for KELP at that rate.
    zyr_hash_fast_t order = compose("KELP", "ZORB", uu(10), 0);
    fund_taker(mine);
    tx_ptr trade;
    // The false flag counts the budget in ZORB, the token spent. The true flag asks for an order
    // over what is left, and as its rate is given as zero it takes the matched rate of 2.5.
    ASSERT_EQ(zyr_chain_net_srv_dex_purchase_auto_ex(&m_net, "ZORB", "KELP", uu(30), false, c_fee, {}, keeper.get(),
                                                     nullptr, true, {}, 0x80 | 20, &trade.tx, nullptr),
              0)
        << m_log.dump();
    // Of 100 ZORB, 25 pay the seller, 5 are locked in the new order and 70 return, so the change
    // is what the budget of 30 did not claim.
    EXPECT_EQ(items_of(trade.tx), (std::vector<item_t>{{IN, 0, "", m_zorb_in.raw[0]},
                                                       {IN, 0, "", m_tkn_in.raw[0]},
                                                       {IN_COND, order_idx(ledger(), order), "", order.raw[0]},
                                                       {OUT_STD, 10 * U, "KELP", w},
                                                       {OUT_STD, 25 * U, "ZORB", me()},
                                                       {COND, 3, "", FEE},
                                                       {OUT_STD, 70 * U, "ZORB", w},
                                                       {OUT_STD, 7, "TKN", w},
                                                       {COND, 5 * U, "", DEX},
                                                       {SIG, 0, "", 0}}));
    order_fields o = order_of(trade.tx);
    // A blank root sets this output apart from a remainder: it opens an order of its own, with the
    // wallet as seller.
    EXPECT_TRUE(blank(o.root));
    EXPECT_TRUE(zyr_chain_addr_compare(&o.seller, &mine));
    EXPECT_EQ(o.buy_token, "KELP");
    EXPECT_EQ(compare256(o.rate, cents(250)), 0);
    // The fill setting reaches the stored order unchanged, with both its high bit and the value
    // 20.
    EXPECT_EQ(o.min_fill, 0x80 | 20);
    EXPECT_EQ(check_tx(trade.tx), 0) << m_log.dump();
}

TEST_F(DexPurchase, ResultCodes)
{
    zyr_hash_fast_t order = compose("KELP", "ZORB", uu(10), 0);
    // The 100 makes this order all-or-none: a budget of 4 out of 10 KELP cannot take it.
    zyr_hash_fast_t aon = compose("KELP", "ZORB", uu(10), 100);
    zyr_hash_fast_t gone = compose("KELP", "ZORB", uu(10), 0);
    withdraw(gone);
    zyr_hash_fast_t bid = compose("ZORB", "KELP", uu(10), 0);
    zyr_hash_fast_t other_pair = compose("TKN", "ZORB", uu(10), 0);
    zyr_hash_fast_t free_rate = stored_rate_zero("KELP", "ZORB", 10 * U);
    // Must differ from a blank hash, which is refused as a bad argument with 1 before any lookup;
    // a hash that is merely absent from the ledger gives 2.
    zyr_hash_fast_t unknown = {};
    unknown.raw[0] = 0x5A;
    fund_taker(m_taker);
    const zyr_hash_fast_t blank = {};

    // Shared by all rows of the table. Each call is expected to fail, so it has to stay null from
    // one row to the next.
    tx_ptr out;
    auto one = [&](const zyr_hash_fast_t &h, uint64_t budget, const zyr_chain_addr_t *buyer) {
        return zyr_chain_net_srv_dex_purchase(&m_net, &h, uu(budget), true, c_fee, nullptr, buyer, false, {}, 0,
                                              &out.tx);
    };
    auto several = [&](std::vector<zyr_hash_fast_t> hs, uint64_t budget, const zyr_chain_addr_t *buyer) {
        return zyr_chain_net_srv_dex_purchase_multi(&m_net, hs.data(), hs.size(), uu(budget), true, c_fee, nullptr,
                                                    buyer, false, {}, 0, &out.tx);
    };
    auto autobuy = [&](const char *sell, const char *buy, uint256_t fee, const zyr_chain_addr_t *buyer) {
        return zyr_chain_net_srv_dex_purchase_auto_ex(&m_net, sell, buy, uu(5), true, fee, {}, nullptr, buyer, false,
                                                      {}, 0, &out.tx, nullptr);
    };
    const zyr_chain_addr_t *t = &m_taker, *seller = &m_addr;
    struct row {
        const char *what;
        int code;
        std::function<int()> call;
    };
    // The same cause can give different codes by entry point. An own order is a composition
    // failure (8) when named alone, but is dropped from a list, which then has no usable order
    // (4). An all-or-none order above the budget gives 8 alone and 7 in a list. For the last row,
    // selling TKN would need an order that offers ZORB for TKN, while the stored one offers TKN
    // for ZORB.
    const std::vector<row> rows = {
        {"no network", 1, [&] { return zyr_chain_net_srv_dex_purchase(nullptr, &order, {}, true, c_fee, nullptr, t,
                                                                      false, {}, 0, &out.tx); }},
        {"blank hash", 1, [&] { return one(blank, 0, t); }},
        {"no buyer", 1, [&] { return one(order, 0, nullptr); }},
        {"unknown hash", 2, [&] { return one(unknown, 0, t); }},
        {"withdrawn order", 3, [&] { return one(gone, 0, t); }},
        {"own order", 8, [&] { return one(order, 0, seller); }},
        {"all-or-none order, budget below it", 8, [&] { return one(aon, 4, t); }},
        {"order of rate zero", 8, [&] { return one(free_rate, 0, t); }},
        {"several: zero budget", 1, [&] { return several({order}, 0, t); }},
        {"several: empty list", 1, [&] { return several({}, 5, t); }},
        {"several: no buyer", 1, [&] { return several({order}, 5, nullptr); }},
        {"several: own order", 4, [&] { return several({order}, 5, seller); }},
        {"several: withdrawn and unknown", 4, [&] { return several({gone, unknown}, 5, t); }},
        {"several: all-or-none, budget below it", 7, [&] { return several({aon}, 4, t); }},
        {"several: two pairs", 5, [&] { return several({order, other_pair}, 5, t); }},
        {"several: two sides", 6, [&] { return several({order, bid}, 5, t); }},
        {"automatic: zero fee", 1, [&] { return autobuy("ZORB", "KELP", {}, t); }},
        {"automatic: no sell token", 1, [&] { return autobuy(nullptr, "KELP", c_fee, t); }},
        {"automatic: no buyer", 1, [&] { return autobuy("ZORB", "KELP", c_fee, nullptr); }},
        {"automatic: nothing on offer", 7, [&] { return autobuy("TKN", "ZORB", c_fee, t); }},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.call(), r.code) << m_log.dump();
        EXPECT_EQ(out.tx, nullptr);
    }
    // Everything but the out pointer is valid here, so the 1 comes from that pointer alone.
    EXPECT_EQ(zyr_chain_net_srv_dex_purchase(&m_net, &order, {}, true, c_fee, nullptr, t, false, {}, 0, nullptr), 1);
    EXPECT_STREQ(zyr_dex_purchase_error_str(8), "TX compose failed");
    // 9 lies just past the last known code and shows the fallback text.
    EXPECT_STREQ(zyr_dex_purchase_error_str(9), "unknown error");
}

TEST_F(DexPurchase, ExtraDebugLinesNameTheOrderAndTheOutcome)
{
    // The flag is global, so it is cleared by a destructor. Otherwise an ASSERT that ends this
    // test early would leave the extra lines on for the tests after it.
    struct debug_on {
        debug_on() { s_debug_more = true; }
        ~debug_on() { s_debug_more = false; }
    } l_on;
    zyr_hash_fast_t order = compose("KELP", "ZORB", uu(10), 0);
    fund_taker(m_taker);
    tx_ptr trade;
    // The budget of 4 is in sell tokens and the leftover order is asked for at an explicit 3.0, so
    // both choices must show up in the logged arguments.
    ASSERT_EQ(zyr_chain_net_srv_dex_purchase(&m_net, &order, uu(4), false, c_fee, nullptr, &m_taker, true, cents(300), 0,
                                             &trade.tx),
              0)
        << m_log.dump();
    const std::string h = hex(order);
    EXPECT_TRUE(m_log.has("zyr_chain_net_srv_dex_purchase(); Args: order_hash = " + h +
                          "; budget = 0.000004 in sell tokens; fee = 0.000000000000000003 TKN; Buyer-leftover "
                          "requested with rate: 3.0"))
        << m_log.dump();
    // The order has not been traded yet, so the end of its chain is the order itself and the same
    // hash is expected.
    EXPECT_TRUE(m_log.has("zyr_chain_net_srv_dex_purchase(); Resolved purchase tail: " + h));
    EXPECT_TRUE(m_log.has("zyr_chain_net_srv_dex_purchase(); Purchase composed; Tail: " + h));

    std::vector<zyr_hash_fast_t> l_orders = {order};
    tx_ptr multi;
    EXPECT_EQ(zyr_chain_net_srv_dex_purchase_multi(&m_net, l_orders.data(), 1, uu(4), true, c_fee, nullptr, &m_taker,
                                                   false, {}, 0, &multi.tx),
              0);
    EXPECT_TRUE(m_log.has("zyr_chain_net_srv_dex_purchase_multi();   order[1/1]: " + h));
    EXPECT_TRUE(m_log.has("zyr_chain_net_srv_dex_purchase_multi(); Purchase composed; Orders count: 1; Matches: 1"));

    // Null for both out arguments makes this a dry run, which the log marks at the end. The zero
    // budget is accepted here and printed as 0.0.
    EXPECT_EQ(zyr_chain_net_srv_dex_purchase_auto_ex(&m_net, "ZORB", "KELP", {}, true, c_fee, {}, nullptr, &m_taker,
                                                     false, {}, 0, nullptr, nullptr),
              0);
    EXPECT_TRUE(m_log.has("zyr_chain_net_srv_dex_purchase_auto_ex(); Args: sell = ZORB; buy = KELP; rate_cap = 0.0; "
                          "budget = 0.0 in buy tokens; fee = 0.000000000000000003 TKN [DRY-RUN]"))
        << m_log.dump();
}

TEST_F(DexPurchase, PayoutPastTwoTo256IsACompositionFailure)
{
    // In either word order this is at least 2^255 - 1. Multiplied by the order's 10^13 base units
    // it goes far beyond 256 bits, so the payout cannot be worked out without overflow.
    uint256_t l_huge = {~(uint128_t)0 >> 1, ~(uint128_t)0};
    zyr_hash_fast_t order = stored("KELP", "ZORB", 10 * U, 10, 0, 0, l_huge);
    fund_taker(m_taker);
    tx_ptr trade;
    // Such an order is never matched: nothing is composed.
    EXPECT_EQ(buy(order, 0, trade), 8);
    EXPECT_EQ(trade.tx, nullptr);
}

} // namespace
