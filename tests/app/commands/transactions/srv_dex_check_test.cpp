// The check of a node-composed DEX transaction against the request: what a node may put in the
// transaction for each kind of request, and what makes the wallet refuse to sign it.
#include "app/commands/transactions/zyr_srv_dex_tx_check.h"
#include "tests/app/commands/transactions/srv_dex_test_util.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dextest;
using zyr_srv_dex::TxKind;
using zyr_srv_dex::TxRequest;

namespace {

// A test takes a transaction from honest(), a request from req() and node answers from facts(),
// changes one of them and compares the text checkTx returns, where an empty text means accepted.
// These addresses tie the three together: the wallet of the request, an outsider, the owner of the
// bought order and the receiver of the network fee.
const zyr_chain_addr_t kWallet = make_addr(1);
const zyr_chain_addr_t kStranger = make_addr(2);
const zyr_chain_addr_t kSeller = make_addr(3);
const zyr_chain_addr_t kNetFee = make_addr(9);

// The seller's order the purchases buy from (10 QAV for KELP, as its first output), in the
// transaction the ledger holds.
const DexTx& sellerOrder()
{
    // Built on the first call and then shared, so the hash that honest() spends is the hash that
    // facts() answers for.
    static const DexTx* t = [] {
        auto* order = new DexTx;
        // The order is output 0 and the plain 1.0 QAV is output 1. The row that spends output 1 as
        // a conditional output relies on this sequence.
        order->in(0x55).order(kSeller, "10.0", "KELP", "2.6").out(kSeller, "1.0", "QAV");
        return order;
    }();
    return *t;
}

zyr_srv_dex::NodeFacts facts()
{
    zyr_srv_dex::NodeFacts f;
    // Only the seller's order is known to this ledger; for another hash the reply is empty.
    f.ledgerTx = [](const std::string& hash) {
        return hash == hashText(sellerOrder().hash()) ? ledgerReply(sellerOrder()) : std::string();
    };
    // False means the node gave no list for the token, which is a different answer from true with
    // an empty list; `out` is then left as it was.
    f.unspent = [](const std::string& token, std::vector<zyr_srv_dex::Unspent>& out) {
        const auto all = walletUnspent();
        const auto it = all.find(token);
        if (it == all.end())
            return false;
        out = it->second;
        return true;
    };
    // The amount and the address match the 0.002 ZORB output in honest(). Changing one of them
    // alone turns that output into a refused payment.
    f.netFee = {true, coins("0.002"), addr_str(kNetFee), "ZORB"};
    return f;
}

TxRequest req(TxKind kind)
{
    // Fields that a kind does not name stay empty, and the check then has nothing to compare: a
    // Purchase has no tokenSell here, so its honest transaction may pay in KELP without being told
    // so.
    TxRequest r;
    r.kind = kind;
    r.walletAddress = addr_str(kWallet);
    r.fee = "0.05";
    r.nativeTicker = "ZORB";
    switch (kind) {
    case TxKind::Create:
        // Together these describe the order in honest(): 10.0 KELP offered for ZORB at the rate
        // 2.5.
        r.tokenSell = "KELP";
        r.tokenBuy = "ZORB";
        r.value = "10.0";
        r.rate = "2.5";
        break;
    // An update asks for a new value only and a migration for a new rate only, so each of them has
    // one figure that the node's order must repeat.
    case TxKind::Update: r.value = "20.0"; break;
    case TxKind::Migrate: r.rate = "3.0"; break;
    // The 4.0 covers what the seller and the service get together, 3.9 + 0.1, with nothing to
    // spare.
    case TxKind::Purchase: r.value = "4.0"; break;
    // Remove and CancelAll ask for nothing beyond the common fields.
    default: break;
    }
    return r;
}

// The transactions an honest node composes for each request of req().
void honest(TxKind kind, DexTx& t)
{
    // Input 1 is the wallet's 100.0 ZORB: 100.0 - 0.05 fee - 0.002 network fee leaves 99.948 as
    // change. The kinds below add their own items after these.
    t.in(1).fee("0.05").out(kNetFee, "0.002", "ZORB").out(kWallet, "99.948", "ZORB");
    switch (kind) {
    // Input 2 brings 50.0 KELP, of which 10.0 go into the order and 40.0 return to the wallet.
    case TxKind::Create: t.in(2).order(kWallet, "10.0", "ZORB", "2.5").out(kWallet, "40.0", "KELP"); break;
    case TxKind::Update: t.inCond(1).in(2).order(kWallet, "20.0", "ZORB", "2.5").out(kWallet, "40.0", "KELP"); break;
    case TxKind::Migrate: t.inCond(1).order(kWallet, "7.0", "ZORB", "3.0"); break;
    // Both kinds only close orders, so one transaction serves them: two conditional outputs are
    // spent and the released KELP goes to the wallet.
    case TxKind::Remove:
    case TxKind::CancelAll: t.inCond(1).inCond(2).out(kWallet, "7.0", "KELP"); break;
    case TxKind::Purchase:
        // 4 KELP: 3.9 to the seller, 0.1 to the service; the seller's order goes on.
        t.in(2)
            .inCond(sellerOrder().hash())
            .out(kSeller, "3.9", "KELP")
            .out(kStranger, "0.1", "KELP")
            .out(kWallet, "46.0", "KELP");
        // 3.9 KELP at the seller's rate 2.6 buys 3.9 / 2.6 = 1.5 QAV. The seller's order is opened
        // again with the rest, 10.0 - 1.5 = 8.5 QAV, at the same rate.
        t.out(kWallet, "1.5", "QAV").order(kSeller, "8.5", "KELP", "2.6");
        break;
    }
}

// `extra` adds items behind the honest ones and cannot take one away; `change` touches the request
// alone. A row can thus set the two against each other from either side.
std::string check(TxKind kind, const std::function<void(DexTx&)>& extra = {},
                  const std::function<void(TxRequest&)>& change = {})
{
    DexTx t;
    honest(kind, t);
    // An empty std::function throws when it is called, and table rows written with {} pass exactly
    // that.
    if (extra)
        extra(t);
    TxRequest r = req(kind);
    if (change)
        change(r);
    return zyr_srv_dex::checkTx(t.json(), r, facts());
}

// The honest purchase, changed, against these facts.
std::string purchase(const std::function<void(DexTx&)>& extra, const zyr_srv_dex::NodeFacts& f = facts())
{
    DexTx t;
    honest(TxKind::Purchase, t);
    // Called without a test, unlike in check(), so callers must hand over something callable even
    // when they want no change.
    extra(t);
    return zyr_srv_dex::checkTx(t.json(), req(TxKind::Purchase), f);
}

TEST(SrvDexTxCheck, HonestTransactionsPass)
{
    // One honest transaction per kind, with the kind's number as the label of a failure. The
    // separate case after the loop raises the value from 4.0 to 9.0, which covers the 4.0 KELP
    // paid plus the 5.0 put into the leftover order.
    for (TxKind kind :
         {TxKind::Create, TxKind::Remove, TxKind::Update, TxKind::CancelAll, TxKind::Purchase, TxKind::Migrate})
        EXPECT_EQ(check(kind), "") << int(kind);
    // A leftover order of the wallet at the asked rate, within the value.
    EXPECT_EQ(check(
                  TxKind::Purchase, [](DexTx& t) { t.in(3).order(kWallet, "5.0", "QAV", "1.0"); },
                  [](TxRequest& r) { r.leftoverRate = "1.0", r.value = "9.0"; }),
              "");
}

TEST(SrvDexTxCheck, WhatIsRefused)
{
    using Extra = std::function<void(DexTx&)>;
    using Change = std::function<void(TxRequest&)>;
    // Rows are filled by position. Some of them expect an empty error: they sit beside a refused
    // row and show where the limit runs, such as 4.0 KELP given away for a value of 3.9, refused
    // by default but accepted when the unit is "buy".
    struct Row {
        TxKind kind;
        // Items added to the honest transaction. An input is known by hash and index together:
        // in(1, 1) is refused although output 0 of the same hash belongs to the wallet, and a
        // second in(1) is refused as spent twice. One payment of the network fee is expected; a
        // second one of the same amount counts as a payment nobody asked for.
        Extra extra;
        // Edits of the request while the transaction stays honest. An amount written without a
        // point counts the smallest units, 18 decimals down: the fee "50000000000000000" equals
        // 0.05 and passes, while the value "39" is 0.000000000000000039 and is exceeded by 4.0
        // KELP.
        Change change;
        // The whole text is compared, so a change in wording, in the way amounts are printed or in
        // which of two faults is reported first shows up here.
        std::string error;
    } rows[] = {
        {TxKind::Create,
         [](DexTx& t) { t.in(7); },
         {},
         "The node's transaction spends an output that is not an unspent output of the wallet: 0x"
         "0000000000000000000000000000000000000000000000000000000000000007:0"},
        {TxKind::Create,
         [](DexTx& t) { t.in(1, 1); },
         {},
         "The node's transaction spends an output that is not an unspent output of the wallet: 0x"
         "0000000000000000000000000000000000000000000000000000000000000001:1"},
        {TxKind::Remove,
         [](DexTx& t) { t.in(1); },
         {},
         "The node's transaction spends the output "
         "0x0000000000000000000000000000000000000000000000000000000000000001:0 twice"},
        {TxKind::Remove, [](DexTx& t) { t.fee("0.05"); }, {}, "The node's transaction holds more than one fee item"},
        {TxKind::Remove,
         {},
         [](TxRequest& r) { r.fee = "0.04"; },
         "The node's transaction fee (0.05) is not the fee asked for (0.04)"},
        {TxKind::Remove, {}, [](TxRequest& r) { r.fee = "50000000000000000"; }, ""},
        {TxKind::Purchase,
         {},
         [](TxRequest& r) { r.fee.clear(); },
         "The node's transaction holds a fee item, but no fee was asked for"},
        {TxKind::Remove,
         [](DexTx& t) { t.out(kNetFee, "0.002", "ZORB"); },
         {},
         "The node's transaction pays 0.002 ZORB to " + addr_str(kNetFee) + ", which the request does not ask for"},
        {TxKind::Remove,
         [](DexTx& t) { t.out(kStranger, "1.0", "KELP"); },
         {},
         "The node's transaction pays 1.0 KELP to " + addr_str(kStranger) + ", which the request does not ask for"},
        {TxKind::Create,
         [](DexTx& t) { t.order(kWallet, "1.0", "ZORB", "2.5"); },
         {},
         "The node's transaction holds 2 DEX orders; the request asks for one"},
        {TxKind::Create,
         {},
         [](TxRequest& r) { r.value = "10.5"; },
         "The node's DEX order holds 10.0, not the value asked for (10.5)"},
        {TxKind::Create,
         {},
         [](TxRequest& r) { r.rate = "2.4"; },
         "The node's DEX order has the rate 2.5, not the rate asked for (2.4)"},
        {TxKind::Create, {}, [](TxRequest& r) { r.tokenBuy = "QAV"; }, "The node's DEX order buys ZORB, not QAV"},
        {TxKind::Create,
         {},
         [](TxRequest& r) { r.tokenSell = "QAV"; },
         "The node's transaction spends the wallet's KELP, which the request does not sell"},
        {TxKind::Purchase, {}, [](TxRequest& r) { r.tokenSell = "KELP"; }, ""},
        {TxKind::Purchase,
         {},
         [](TxRequest& r) { r.tokenSell = "QAV"; },
         "The node's transaction spends the wallet's KELP, which the request does not sell"},
        {TxKind::Update,
         {},
         [](TxRequest& r) { r.value = "19.0"; },
         "The node's DEX order holds 20.0, not the value asked for (19.0)"},
        {TxKind::Migrate,
         {},
         [](TxRequest& r) { r.rate = "3.1"; },
         "The node's DEX order has the rate 3.0, not the rate asked for (3.1)"},
        {TxKind::CancelAll,
         [](DexTx& t) { t.order(kWallet, "1.0", "ZORB", "1.0"); },
         {},
         "The node's transaction opens a DEX order, which the request does not ask for"},
        // Purchases: the value bounds what the wallet's inputs give away; with "buy" units it
        // is counted in the other token and bounds nothing.
        {TxKind::Purchase,
         {},
         [](TxRequest& r) { r.value = "3.9"; },
         "The node's transaction gives away 4.0 KELP of the wallet's funds, more than the value asked for (3.9)"},
        {TxKind::Purchase,
         {},
         [](TxRequest& r) { r.value = "39"; },
         "The node's transaction gives away 4.0 KELP of the wallet's funds, more than the value asked for "
         "(0.000000000000000039)"},
        {TxKind::Purchase, {}, [](TxRequest& r) { r.value = "3.9", r.unit = "buy"; }, ""},
        {TxKind::Purchase,
         [](DexTx& t) { t.in(3).out(kStranger, "5.0", "ZORB"); },
         {},
         "The node's transaction gives away 5.0 ZORB of the wallet's funds, more than the value asked for (4.0)"},
        {TxKind::Purchase,
         [](DexTx& t) { t.in(3).order(kStranger, "5.0", "KELP", "1.0"); },
         {},
         "The node's transaction gives away 5.0 ZORB of the wallet's funds, more than the value asked for (4.0)"},
        {TxKind::Purchase,
         [](DexTx& t) { t.order(kWallet, "1.0", "KELP", "1.0"); },
         {},
         "The node's transaction opens a DEX order of the wallet, which the request does not ask for"},
        {TxKind::Purchase, [](DexTx& t) { t.order(kWallet, "1.0", "KELP", "1.0"); },
         [](TxRequest& r) { r.leftoverRate = "1.5"; },
         "The node's leftover order has the rate 1.0, not the rate asked for (1.5)"},
    };
    // Many rows share a kind, so the expected error is printed too and tells which row failed.
    for (const Row& r : rows)
        EXPECT_EQ(check(r.kind, r.extra, r.change), r.error) << int(r.kind) << " " << r.error;
}

// The bought orders are read from the ledger's transactions, and the tokens they release go to
// the wallet or back to their sellers only.
TEST(SrvDexTxCheck, BoughtOrdersAndWhereTheirTokensGo)
{
    // These texts are needed before the table, as the expected errors are put together from them.
    const std::string order = hashText(sellerOrder().hash());
    const std::string stranger = addr_str(kStranger);
    // Leaves the transaction as it is; purchase() needs a callable even for that.
    const auto wallet = [](DexTx& t) { (void)t; };
    // What returns to a seller is added up over plain outputs and reopened orders and held against
    // what the bought orders contained. The honest purchase already reopens 8.5 QAV: another 0.1
    // and 0.000001 make 8.600001 and pass, another 2.0 makes 10.5 and is more than the 10.0 held.
    struct Row {
        std::function<void(DexTx&)> extra;
        std::string error;
    } rows[] = {
        {wallet, ""},
        // The seller's dust refund and a second remaining order, within what the order held.
        {[](DexTx& t) { t.out(kSeller, "0.000001", "QAV").order(kSeller, "0.1", "KELP", "2.6"); }, ""},
        {[](DexTx& t) { t.out(kStranger, "1.5", "QAV"); },
         "The node's transaction pays 1.5 of the bought QAV to " + stranger +
             ", which is not the wallet or a seller of the bought orders"},
        {[](DexTx& t) { t.order(kStranger, "1.0", "KELP", "2.6"); },
         "The node's transaction opens a DEX order of " + stranger +
             ", which is not the wallet or a seller of the bought orders"},
        {[](DexTx& t) { t.out(kSeller, "2.0", "QAV"); },
         "The node's transaction gives the seller " + addr_str(kSeller) +
             " 10.5 back, more than the seller's bought orders held (10.0)"},
        {[](DexTx& t) { t.inCond(sellerOrder().hash(), 1); },
         "The node's transaction spends " + order + ":1, which is not a DEX order"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(purchase(r.extra), r.error) << r.error;

    // The transaction the node gives for the spent hash must be the one with that hash.
    DexTx fake;
    // The same amounts and rate as the seller's order but another owner, which is enough to give
    // the transaction another hash.
    fake.in(0x55).order(kStranger, "10.0", "KELP", "2.6");
    zyr_srv_dex::NodeFacts forged = facts();
    // The reply is made once and given for whatever hash is asked, so the check has to notice the
    // mismatch itself.
    forged.ledgerTx = [reply = ledgerReply(fake)](const std::string&) { return reply; };
    EXPECT_EQ(purchase(wallet, forged),
              "The node gives another transaction (" + hashText(fake.hash()) + ") for the bought order's " + order);

    zyr_srv_dex::NodeFacts none = facts();
    // Two failures with their own texts follow: a reply that carries errors holds no transaction
    // at all, while one with items that cannot be rebuilt is a transaction that does not read.
    none.ledgerTx = [](const std::string&) { return std::string(R"({"result":[{"errors":["not found"]}]})"); };
    EXPECT_EQ(purchase(wallet, none), "The node does not give the transaction " + order + " of a bought order");
    none.ledgerTx = [](const std::string&) { return std::string(R"({"result":[{"items":[{"type":"in"}]}]})"); };
    EXPECT_EQ(purchase(wallet, none),
              "The node's transaction " + order + " of a bought order does not read as a transaction");
    // With no function set, the check has to report unknown orders instead of calling it, as the
    // call would throw.
    none.ledgerTx = nullptr;
    EXPECT_EQ(purchase(wallet, none), "The orders the node's transaction buys are not known");
}

TEST(SrvDexTxCheck, ReadingItemsAndNodeFacts)
{
    const TxRequest create = req(TxKind::Create);
    // Empty text, a list instead of an object, a missing or empty item list and plain words all
    // end in the same refusal.
    for (const char* text : {"", "[]", "{}", R"({"items":[]})", "not json"})
        EXPECT_EQ(zyr_srv_dex::checkTx(text, create, facts()), "The node's transaction does not read as a transaction")
            << text;
    {
        DexTx t;
        honest(TxKind::Create, t);
        // The rest of the transaction is a correct order creation, so the foreign conditional
        // output alone causes the refusal.
        t.add(zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(0x12, coins("1.0"), 1, uint256_0));
        EXPECT_EQ(zyr_srv_dex::checkTx(t.json(), create, facts()),
                  "The node's transaction holds a conditional output of another kind (srv_stake_lock)");
    }
    {
        // A transaction the node already signed is not what "-unsigned" asked for.
        txtest::TestWallet wallet;
        DexTx t;
        honest(TxKind::Remove, t);
        // The wallet exists for its key: the signature added below is a real one, and the test
        // deletes the key as soon as it has signed.
        zyr_enc_key_t* key = ZyrWalletInterface::getWalletKey(wallet.name, wallet.dir);
        ASSERT_NE(key, nullptr);
        // One is the success answer of this call; without the signature the check below would see
        // an honest transaction and pass it.
        EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, key), 1);
        zyr_enc_key_delete(key);
        EXPECT_EQ(zyr_srv_dex::checkTx(t.json(), req(TxKind::Remove), facts()),
                  "The node's transaction is already signed");
    }
    // No network fee known: an output to that address is a payment like any other.
    zyr_srv_dex::NodeFacts noNetFee = facts();
    noNetFee.netFee = zyr_srv_dex::NetFee();
    // This honest creation is shared by the remaining checks of the test; from here on only the
    // facts or the request vary.
    DexTx t;
    honest(TxKind::Create, t);
    EXPECT_EQ(zyr_srv_dex::checkTx(t.json(), create, noNetFee), "The node's transaction pays 0.002 ZORB to " +
                                                                    addr_str(kNetFee) +
                                                                    ", which the request does not ask for");
    // A network fee other than the query's.
    zyr_srv_dex::NodeFacts otherFee = facts();
    // The receiver still matches, so the output is recognised as the network fee and refused for
    // its amount, not as an unasked payment.
    otherFee.netFee.value = coins("0.003");
    EXPECT_EQ(zyr_srv_dex::checkTx(t.json(), create, otherFee),
              "The node's transaction pays the network fee as 0.002 ZORB, not 0.003 ZORB");
    // The node does not list the wallet's outputs: nothing can be shown to be the wallet's.
    zyr_srv_dex::NodeFacts unlisted = facts();
    unlisted.unspent = [](const std::string&, std::vector<zyr_srv_dex::Unspent>&) { return false; };
    // rfind with position 0 can match at the very start only, so 0 means "begins with". The text
    // goes on with the output's hash and index, which this test leaves open.
    EXPECT_EQ(zyr_srv_dex::checkTx(t.json(), create, unlisted)
                  .rfind("The node's transaction spends an output that is not an unspent output of the wallet", 0),
              0u);
    TxRequest badWallet = create;
    badWallet.walletAddress = "garbage";
    EXPECT_EQ(zyr_srv_dex::checkTx(t.json(), badWallet, facts()),
              "The wallet address 'garbage' is not a valid address");
}

TEST(SrvDexTxCheck, NodeReplyReaders)
{
    std::vector<zyr_srv_dex::Unspent> list;
    ASSERT_TRUE(zyr_srv_dex::readUnspent(unspentReply(walletUnspent()["ZORB"]), list));
    // The 100.0 ZORB entry checked below is the input 1 that the honest transactions spend.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].prevHash, utxoHash(1));
    EXPECT_TRUE(txtest::same(list[0].value, coins("100.0")));
    // Entries without a hash text or a whole index are skipped; no "outs" list is no answer.
    ASSERT_TRUE(zyr_srv_dex::readUnspent(
        R"({"result":[[{"outs":[{"prev_hash":5,"out_prev_idx":0},{"prev_hash":"0x01","out_prev_idx":-1},)"
        R"({"prev_hash":"0x01","out_prev_idx":"2"}]}]]})",
        list));
    // The list still held the two entries of the first read, so finding it empty also shows that a
    // read replaces the old content.
    EXPECT_TRUE(list.empty());
    // An answer without "outs" is reported as a failure, unlike the reply above, whose list was
    // there but had no usable entry.
    EXPECT_FALSE(zyr_srv_dex::readUnspent(R"({"result":[[{}]]})", list));
    EXPECT_FALSE(zyr_srv_dex::readUnspent("", list));

    const zyr_srv_dex::NetFee fee = zyr_srv_dex::readNetFee(txtest::fee_reply("0.2", kNetFee));
    EXPECT_TRUE(fee.present);
    EXPECT_TRUE(txtest::same(fee.value, coins("0.2")));
    EXPECT_EQ(fee.address, addr_str(kNetFee));
    // A fee of zero is treated like no fee at all, as is a reply without a result.
    EXPECT_FALSE(zyr_srv_dex::readNetFee(txtest::fee_reply("0", kNetFee)).present);
    EXPECT_FALSE(zyr_srv_dex::readNetFee("{}").present);
}

}  // namespace
