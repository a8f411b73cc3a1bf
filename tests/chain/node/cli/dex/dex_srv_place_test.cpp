// The "srv_dex" subcommands that manage a seller's orders: order create, update and remove,
// migrate and cancel_all_by_seller, over a real ledger. Unsigned replies are read back, signed
// by the keeper's wallet key and accepted by the ledger; without "-unsigned" the transaction
// lands in the chain's mempool under the "tx_hash" of the reply.
#include "dex_srv_compose_support.h"
#include "tests/support/zyr_test_packed.h"

#include <algorithm>
#include <map>

namespace {

using namespace dex_test;

// Drives the commands that create, change, close, migrate and cancel a seller's orders, and checks
// what they do to the ledger. Most tests ask for an unsigned transaction for the keeper's address,
// rebuild it from the reply, and in the lifecycle tests sign it and add it to the ledger, so that
// a later command sees the changed state. Another path lets the command sign with the wallet and
// looks for the result in the mempool. Tables of bad words pin the return codes: negative for
// refused words or wallets, positive for codes from the composer.
class DexPlaceTest : public DexComposeFixture {
public:
    // A valid order selling KELP for ZORB at 2.5, except that it has no source of funds: callers
    // add "-w" or go through keeper_words. A null a_value leaves "-value" out, for the row that
    // checks its absence.
    std::vector<std::string> create_words(std::vector<std::string> a_extra, const char *a_value = "3.0")
    {
        std::vector<std::string> w = {"order", "create", "-net", "testnet", "-token_sell", "KELP", "-token_buy",
                                      "ZORB", "-rate", "2.5", "-fee", "0.01"};
        if (a_value)
            w.insert(w.end(), {"-value", a_value});
        w.insert(w.end(), a_extra.begin(), a_extra.end());
        return w;
    }
    // Asks for the unsigned form on the keeper's address, the form read_back expects. The words
    // are taken by value, so the caller's list is not changed.
    std::vector<std::string> keeper_words(std::vector<std::string> a_words)
    {
        for (const std::string &s : as_keeper())
            a_words.push_back(s);
        return a_words;
    }
};

TEST_F(DexPlaceTest, CreateFillOptionsIntoTheStoredByte)
{
    // One funding serves the whole table: the rows only compose transactions and never add them to
    // the ledger, so nothing is spent between them.
    fund(coins(100), "KELP", &m_keeper);
    // "byte" is what the order stores and "pct" what the reply shows. The low seven bits hold the
    // percent and 0x80 marks it as taken from the original value. A minimum value is turned into a
    // percent, rounded up and capped: 1.0 of 3.0 is 33.3, stored as 0x80 | 34 = 0xA2; 5.0 of 3.0
    // ends at 100, 0xE4; "1", one smallest unit, still gives 1. With a minimum value the policy
    // word is ignored, even "nonsense"; otherwise the reply repeats it as typed.
    struct row {
        std::vector<std::string> options;
        const char *value;
        int rc;
        std::string error;
        int byte, pct;
        std::string policy;
    } rows[] = {
        {{"-fill_policy", "AON", "-min_fill_pct", "50"}, "3.0", -2, "incompatible -fill_policy and -min_fill_pct", 0, 0, ""},
        {{"-fill_policy", "aon", "-min_fill_pct", "100"}, "3.0", 0, "", 100, 100, "aon"},
        {{"-fill_policy", "AON"}, "3.0", 0, "", 100, 100, "AON"},
        {{"-fill_policy", "min", "-min_fill_pct", "150"}, "3.0", 0, "", 100, 100, "min"},
        {{"-fill_policy", "min", "-min_fill_pct", "-5"}, "3.0", 0, "", 0, 0, "min"},
        {{"-fill_policy", "min"}, "3.0", 0, "", 0, 0, "min"},
        {{"-fill_policy", "MIN_from_origin", "-min_fill_pct", "25"}, "3.0", 0, "", 0x80 | 25, 25, "MIN_from_origin"},
        {{}, "3.0", 0, "", 0, 0, "PARTIAL_OK"},
        {{"-min_fill_value", "3.0"}, "3.0", 0, "", 0xE4, 100, "min_from_origin"},
        {{"-min_fill_value", "5.0"}, "3.0", 0, "", 0xE4, 100, "min_from_origin"},
        {{"-min_fill_value", "1.0", "-fill_policy", "nonsense"}, "3.0", 0, "", 0xA2, 34, "min_from_origin"},
        {{"-min_fill_value", "1"}, "3.0", 0, "", 0x81, 1, "min_from_origin"},
        {{"-min_fill_pct", "20"}, "3.0", -2, "unspecified -fill_policy for -min_fill_pct", 0, 0, ""},
        {{"-fill_policy", "some"}, "3.0", -2, "invalid -fill_policy", 0, 0, ""},
        {{"-min_fill_pct", "20", "-min_fill_value", "1.0"}, "3.0", -2,
         "-min_fill_pct and -min_fill_value are mutually exclusive", 0, 0, ""},
        {{"-min_fill_value", "1.0"}, "0", -2, "invalid -value \"0\"", 0, 0, ""},
        {{"-min_fill_value", "0.0"}, "3.0", -2, "invalid -min_fill_value \"0.0\"", 0, 0, ""},
        {{"-fill_policy", "AON"}, nullptr, -2, "missing -value", 0, 0, ""},
    };
    for (const row &r : rows) {
        std::string label = testing::PrintToString(r.options);
        cli_result c = cli(keeper_words(create_words(r.options, r.value)));
        ASSERT_EQ(c.rc, r.rc) << label << c.text();
        // Refused options leave just the error object, so there is no transaction to read back.
        if (r.rc) {
            EXPECT_EQ(c.error(), r.error) << label;
            EXPECT_EQ(json_object_array_length(c.reply), 1u) << label;
            continue;
        }
        json_object *o = reply_with(c, "tx");
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(str(o, "min_fill_pct"), std::to_string(r.pct)) << label;
        EXPECT_EQ(str(o, "fill_policy"), r.policy) << label;
        EXPECT_EQ(str(o, "command"), "order");
        tx_ptr t = read_back(c);
        ASSERT_NE(t.tx, nullptr);
        // The byte comes from the transaction rebuilt from JSON, which checks the order itself and
        // not only the reply's description of it.
        EXPECT_EQ(order_of(t.tx).min_fill, r.byte) << label;
        // 2.5 is 250 hundredths; the fill options must leave the rate alone.
        EXPECT_EQ(compare256(order_of(t.tx).rate, cents(250)), 0);
    }
}

TEST_F(DexPlaceTest, OrderActionsAndTheirOwnChecks)
{
    // A well-formed hash of an existing order, so that the rows using it get past the hash check
    // and fail on the next missing word.
    const std::string root_text = hex(keeper_order());
    // Where several words are missing, the error shows which check comes first: create asks for
    // "-value", "-fee", the sold token, the bought token and then "-rate". A "-fee" of 0 counts as
    // missing for migrate, even ahead of a bad "-from". For remove, "-addr" without "-unsigned"
    // does not replace "-w", since a wallet has to sign.
    struct row {
        std::vector<std::string> words;
        int rc;
        std::string error;
    } rows[] = {
        // The first of create, remove, update among the words wins; none of them is -1.
        {{"order", "bogus", "-net", "testnet"}, -1, "unknown subcommand bogus"},
        {{"order", "-net", "testnet", "update"}, -2, "missing -order"},
        {{"order", "create", "-net", "testnet", "-value", "1.0"}, -2, "missing -fee"},
        {{"order", "create", "-net", "testnet", "-value", "1.0", "-fee", "1", "-token_buy", "ZORB", "-rate", "1.0"}, -2,
         "missing -token_sell"},
        {{"order", "create", "-net", "testnet", "-value", "1.0", "-fee", "1", "-token_sell", "KELP", "-rate", "1.0"}, -2,
         "missing -token_buy"},
        {{"order", "create", "-net", "testnet", "-value", "1.0", "-fee", "1", "-token_sell", "KELP", "-token_buy", "ZORB"},
         -2, "missing -rate"},
        // An option written right after the subcommand name is not one of its own.
        {{"order", "-token_sell", "KELP", "create", "-net", "testnet", "-value", "1.0", "-fee", "1", "-token_buy", "ZORB",
          "-rate", "1.0"},
         -2, "missing -token_sell"},
        {{"order", "remove", "-net", "testnet", "-order", "0x12"}, -2, "invalid -order \"0x12\""},
        {{"order", "update", "-net", "testnet", "-order", root_text}, -2, "missing -value"},
        {{"order", "remove", "-net", "testnet", "-order", root_text, "-fee", "1"}, -2, "missing -w"},
        {{"order", "remove", "-net", "testnet", "-order", root_text, "-addr", m_keeper_text}, -2, "missing -w"},
        {{"order", "create", "-net", "testnet", "-value", "1.0", "-fee", "1", "-token_sell", "KELP", "-token_buy", "ZORB",
          "-rate", "1.0", "-w", "nosuch"},
         -3, "wallet open failed"},
        {{"order", "update", "-net", "testnet", "-order", root_text, "-value", "1.0", "-w", "nosuch"}, -3,
         "wallet \"nosuch\" open failed"},
        {{"migrate", "-net", "testnet", "-fee", "0", "-from", "nonsense"}, -2, "missing -fee"},
        {{"migrate", "-net", "testnet", "-fee", "1"}, -2, "missing -from"},
        {{"migrate", "-net", "testnet", "-fee", "1", "-from", "0xZZ"}, -2, "bad -from 0xZZ"},
        {{"migrate", "-net", "testnet", "-fee", "1", "-from", root_text}, -2, "missing -rate"},
        {{"migrate", "-net", "testnet", "-fee", "1", "-from", root_text, "-rate", "0.0"}, -2, "invalid -rate"},
    };
    for (const row &r : rows) {
        cli_result c = cli(r.words);
        EXPECT_EQ(c.rc, r.rc) << r.error << c.text();
        EXPECT_EQ(c.error(), r.error);
        // These failures come before the composer runs, so the reply has no second object, unlike
        // in the next table.
        EXPECT_EQ(json_object_array_length(c.reply), 1u) << r.error;
    }

    // Composer codes come back through the tail, the reply object naming "order".
    struct code_row {
        std::vector<std::string> words;
        int rc;
        std::string error;
    } codes[] = {
        {{"order", "update", "-net", "testnet", "-order", root_text, "-value", "0", "-fee", "1"}, 1,
         "error 1: invalid argument"},
        {{"order", "remove", "-net", "testnet", "-order", root_text}, 2, "error 2: fee is zero"},
        {{"order", "create", "-net", "testnet", "-value", "1.0", "-fee", "1", "-token_sell", "KELP", "-token_buy", "TKN",
          "-rate", "1.0"},
         4, "error 4: pair not allowed"},
        {{"order", "create", "-net", "testnet", "-value", "1.0", "-fee", "1", "-token_sell", "KELP", "-token_buy", "ZORB",
          "-rate", "nonsense"},
         5, "error 5: rate is zero"},
    };
    // The loop variable is not const because the unsigned words are appended to the row itself.
    // They remove the need for a wallet, so the call gets as far as the composer. Some bad words
    // are caught only there: a rate that does not parse arrives as zero and gives code 5, and a
    // remove without "-fee" gives code 2.
    for (code_row &r : codes) {
        r.words.insert(r.words.end(), {"-unsigned", "-addr", m_keeper_text});
        cli_result c = cli(r.words);
        EXPECT_EQ(c.rc, r.rc) << c.text();
        EXPECT_EQ(c.error(), r.error);
        // The error comes first, then the subcommand's own object, which names the command but
        // holds no transaction.
        ASSERT_EQ(json_object_array_length(c.reply), 2u);
        EXPECT_EQ(str(json_object_array_get_idx(c.reply, 1), "command"), "order");
        EXPECT_FALSE(has(json_object_array_get_idx(c.reply, 1), "tx"));
    }

    // "update" before "create" among the words still runs create.
    fund(coins(5), "KELP", &m_keeper);
    // There is no "-order" among the words, so running update would have ended with "missing
    // -order".
    cli_result both = cli(keeper_words({"order", "update", "create", "-net", "testnet", "-token_sell", "KELP",
                                        "-token_buy", "ZORB", "-value", "1.0", "-rate", "1.0", "-fee", "0.01"}));
    ASSERT_EQ(both.rc, 0) << both.text();
    // A create without fill options reports this policy, which confirms the action that was run.
    EXPECT_EQ(str(reply_with(both, "tx"), "fill_policy"), "PARTIAL_OK");
}

// Takes one order through create, update and remove. Each transaction has to be in the ledger
// before the next command, because the commands compose from the ledger's current state.
TEST_F(DexPlaceTest, UnsignedLifecycleSignedByTheWalletAndAcceptedByTheLedger)
{
    // The hash of the creating transaction becomes the order's root and names the order through
    // its later changes. keeper_order returns a blank hash if nothing could be read back.
    zyr_hash_fast_t root = keeper_order("3.0");
    ASSERT_FALSE(blank(root));
    EXPECT_EQ(order_of(zyr_ledger_tx_find_datum_by_hash(ledger(), &root, nullptr, false)).seller.hash.raw[0],
              m_keeper.hash.raw[0]);

    // Raising the value from 3.0 to 4.5 takes another 1.5 KELP from the keeper; the native fee is
    // covered by the coins funded in setup.
    fund(coins(10), "KELP", &m_keeper);
    cli_result up = cli(keeper_words({"order", "update", "-net", "testnet", "-order", hex(root), "-value", "4.5",
                                      "-fee", "0.01"}));
    ASSERT_EQ(up.rc, 0) << up.text();
    tx_ptr t_up = read_back(up);
    ASSERT_NE(t_up.tx, nullptr);
    ASSERT_EQ(sign_and_add(t_up), 0) << m_log.dump();
    // The update has a hash of its own but still points at the first transaction, so the order
    // keeps its identity.
    EXPECT_TRUE(same(order_of(t_up.tx).root, root));
    EXPECT_EQ(order_of(t_up.tx).tx_type, ZYR_DEX_TX_TYPE_UPDATE);

    // The root is given again, although the open output now belongs to the update; the command
    // finds the latest one from the root.
    cli_result rm = cli(keeper_words({"order", "remove", "-net", "testnet", "-order", hex(root), "-fee", "0.01"}));
    ASSERT_EQ(rm.rc, 0) << rm.text();
    tx_ptr t_rm = read_back(rm);
    ASSERT_NE(t_rm.tx, nullptr);
    // Only once the ledger holds the removal is the order closed, which the second attempt below
    // depends on.
    ASSERT_EQ(sign_and_add(t_rm), 0) << m_log.dump();
    // The order is closed: a second removal finds no open output.
    cli_result again = cli(keeper_words({"order", "remove", "-net", "testnet", "-order", hex(root), "-fee", "0.01"}));
    // Any positive code will do: the words are valid and the refusal comes from the composer.
    EXPECT_GT(again.rc, 0) << again.text();
}

TEST_F(DexPlaceTest, WithoutUnsignedTheTransactionGoesToTheMempool)
{
    fund(coins(10), "KELP", &m_keeper);
    // With "-w" and no "-unsigned", the command signs with the wallet and submits the transaction
    // itself.
    cli_result c = cli(create_words({"-w", keeper_name()}));
    ASSERT_EQ(c.rc, 0) << c.text() << m_log.dump();
    json_object *o = reply_with(c, "tx_hash");
    ASSERT_NE(o, nullptr);
    // A placed order is reported by hash only; the transaction body is part of the unsigned reply.
    EXPECT_FALSE(has(o, "tx"));
    // Keys in order: the subcommand's own, "command", "tx_hash".
    std::vector<std::string> keys;
    // json-c walks an object in insertion order, so the collected keys show the order in which the
    // reply was built. The macro declares both k and v, and the cast keeps the unused v from
    // raising a warning.
    json_object_object_foreach(o, k, v)
    {
        (void)v;
        keys.push_back(k);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"min_fill_pct", "fill_policy", "command", "tx_hash"}));
    // Looks the transaction up by the hash in the reply, which ties the reply to what is really in
    // the mempool. The caller owns the entry.
    zyr_chain_datum_t *d = mempool_entry(c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(zyr_test::value_of(d->header.type_id), ZYR_CHAIN_DATUM_TX);
    // tx points into the entry, so the entry may be freed only after the last check on tx.
    zyr_chain_datum_tx_t *tx = (zyr_chain_datum_tx_t *)d->data;
    // Signed by the wallet: the ledger takes it as it stands.
    EXPECT_EQ(check_tx(tx), 0) << m_log.dump();
    EXPECT_EQ(order_of(tx).seller.hash.raw[0], m_keeper.hash.raw[0]);
    free(d);
}

TEST_F(DexPlaceTest, MigrateAnExchangeOrder)
{
    // An exchange-service order put straight into the ledger with the test's own builder, as these
    // commands do not create that kind.
    zyr_hash_fast_t x = keeper_xchange("KELP", "ZORB", 40);
    // "-from" names the exchange order by its transaction hash. The rate is given anew in the
    // words, and the 2.0 is checked below as 200 hundredths.
    cli_result c = cli(keeper_words({"migrate", "-net", "testnet", "-from", hex(x), "-rate", "2.0", "-fee", "0.01"}));
    ASSERT_EQ(c.rc, 0) << c.text() << m_log.dump();
    EXPECT_EQ(str(reply_with(c, "tx"), "command"), "migrate");
    tx_ptr t = read_back(c);
    ASSERT_NE(t.tx, nullptr);
    EXPECT_EQ(compare256(order_of(t.tx).rate, cents(200)), 0);
    // Acceptance by the ledger shows that the composed transaction may spend the exchange order
    // with the keeper's signature alone.
    EXPECT_EQ(sign_and_add(t), 0) << m_log.dump();
    // Someone else's address is not the order's owner.
    cli_result other = cli({"migrate", "-net", "testnet", "-from", hex(x), "-rate", "2.0", "-fee", "0.01", "-unsigned",
                            "-addr", m_seller_text});
    EXPECT_GT(other.rc, 0) << other.text();
}

TEST_F(DexPlaceTest, CancelAllBySeller)
{
    // Different values keep the two orders apart in the listing. Both stay open until the composed
    // transaction is added near the end.
    zyr_hash_fast_t a = keeper_order("3.0"), b = keeper_order("1.5");
    // The pair is written the other way round on purpose: the command accepts "ZORB/KELP" and the
    // listing still shows "KELP/ZORB". The seller and side are left to the caller.
    auto words = [&](std::vector<std::string> a_extra) {
        std::vector<std::string> w = {"cancel_all_by_seller", "-net", "testnet", "-pair", "ZORB/KELP", "-fee", "0.01"};
        w.insert(w.end(), a_extra.begin(), a_extra.end());
        return w;
    };
    // The owner is the address or the wallet's address, and either has to equal "-seller". An
    // address alone is enough for a dry run or an unsigned reply, but not for placing the
    // transaction, which ends with "wallet required for signing".
    struct row {
        std::vector<std::string> extra;
        int rc;
        std::string error;
    } rows[] = {
        {{"-seller", m_keeper_text, "-side", "ask", "-dry-run", "-unsigned", "-addr", m_keeper_text}, -2,
         "-dry-run and -unsigned are mutually exclusive"},
        {{"-side", "ask"}, -2, "missing -seller or -fee"},
        {{"-seller", m_keeper_text, "-addr", m_keeper_text}, -2, "missing -side"},
        {{"-seller", m_keeper_text, "-side", "up"}, -2, "bad -side \"up\" (use ask|bid)"},
        {{"-seller", m_keeper_text, "-side", "ask"}, -2, "missing -w or -addr"},
        {{"-seller", m_keeper_text, "-side", "ask", "-addr", m_seller_text, "-dry-run"}, -2, "seller addr != owner addr"},
        {{"-seller", m_seller_text, "-side", "ask", "-w", keeper_name(), "-dry-run"}, -2, "seller addr != owner addr"},
        {{"-seller", m_keeper_text, "-side", "ask", "-addr", m_keeper_text}, -3, "wallet required for signing"},
        {{"-seller", m_keeper_text, "-side", "ask", "-w", "nosuch"}, -3, "wallet open failed"},
    };
    for (const row &r : rows) {
        cli_result c = cli(words(r.extra));
        EXPECT_EQ(c.rc, r.rc) << r.error << c.text();
        EXPECT_EQ(c.error(), r.error);
    }
    // Neither call gives a seller, so these errors show that the pair and the fee are checked
    // before it.
    cli_result no_pair = cli({"cancel_all_by_seller", "-net", "testnet", "-fee", "1"});
    EXPECT_EQ(no_pair.error(), "missing -pair");
    cli_result no_fee = cli({"cancel_all_by_seller", "-net", "testnet", "-pair", "KELP/ZORB"});
    EXPECT_EQ(no_fee.error(), "missing -fee");

    // The dry run lists the orders, with the seller's address or with the wallet.
    for (std::vector<std::string> source : {std::vector<std::string>{"-addr", m_keeper_text},
                                            std::vector<std::string>{"-w", keeper_name()}}) {
        // "ASK" in capitals is accepted, while the listing below shows the side in lower case.
        std::vector<std::string> extra = {"-seller", m_keeper_text, "-side", "ASK", "-dry-run"};
        extra.insert(extra.end(), source.begin(), source.end());
        cli_result c = cli(words(extra));
        ASSERT_EQ(c.rc, 0) << c.text();
        json_object *o = reply_with(c, "result");
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(str(o, "count"), "2");
        EXPECT_EQ(str(o, "command"), "cancel_all_by_seller");
        // A dry run places nothing, so both sources see the same two orders and the later steps
        // still find them open.
        EXPECT_FALSE(has(o, "tx_hash"));
        json_object *list = json_object_object_get(o, "result");
        ASSERT_EQ(json_object_array_length(list), 2u);
        // Keyed by root, so the comparison does not depend on the order in which the command lists
        // the orders.
        std::map<std::string, std::string> seen;
        for (size_t i = 0; i < 2; i++) {
            json_object *e = json_object_array_get_idx(list, i);
            // Neither order has been updated, so the latest transaction of each is still its
            // first.
            EXPECT_EQ(str(e, "tail"), str(e, "root"));
            EXPECT_EQ(str(e, "pair"), "KELP/ZORB");
            EXPECT_EQ(str(e, "side"), "ask");
            seen[str(e, "root")] = str(e, "value");
        }
        EXPECT_EQ(seen, (std::map<std::string, std::string>{{hex(a), "3.0"}, {hex(b), "1.5"}}));
    }
    // "-limit -5" is 5; the bid side has none of the keeper's orders.
    cli_result bids = cli(words({"-seller", m_keeper_text, "-side", "BID", "-dry-run", "-addr", m_keeper_text}));
    // An empty selection is an error with the composer's code 3, not a reply with a count of zero.
    EXPECT_EQ(bids.rc, 3) << bids.text();
    EXPECT_EQ(bids.error(), "error 3: no orders to cancel");
    // A negative limit counts by its size: -1 lists one of the two orders, while -5 leaves room
    // for both.
    cli_result one = cli(words({"-seller", m_keeper_text, "-side", "ask", "-dry-run", "-addr", m_keeper_text,
                                "-limit", "-1"}));
    EXPECT_EQ(str(reply_with(one, "result"), "count"), "1") << one.text();
    cli_result five = cli(words({"-seller", m_keeper_text, "-side", "ask", "-dry-run", "-addr", m_keeper_text,
                                 "-limit", "-5"}));
    EXPECT_EQ(str(reply_with(five, "result"), "count"), "2") << five.text();

    // Composed unsigned, the one transaction closes both orders.
    cli_result c = cli(words({"-seller", m_keeper_text, "-side", "ask", "-unsigned", "-addr", m_keeper_text}));
    ASSERT_EQ(c.rc, 0) << c.text();
    tx_ptr t = read_back(c);
    ASSERT_NE(t.tx, nullptr);
    std::vector<item_t> items = items_of(t.tx);
    // Each order is closed by spending its conditional output, so two orders need two conditional
    // inputs in the one transaction.
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const item_t &i) { return i.type == IN_COND; }), 2);
    EXPECT_EQ(sign_and_add(t), 0) << m_log.dump();
    cli_result after = cli(words({"-seller", m_keeper_text, "-side", "ask", "-dry-run", "-addr", m_keeper_text}));
    // With both orders closed the keeper's ask side is empty, and the same dry run that listed
    // them now ends with code 3.
    EXPECT_EQ(after.rc, 3);
}

} // namespace
