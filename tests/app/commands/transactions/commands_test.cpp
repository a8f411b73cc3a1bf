// The composition frame and the commands on it: parameter checks and their labels, the node
// address, values reaching the composition unchanged (composed against the fake node), and
// the refused, retired and caller-supplied transactions.
#include "app/commands/transactions/zyr_transaction_commands.h"
#include "tests/app/commands/transactions/transaction_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <memory>

using namespace txtest;

namespace {

// Composes transactions with the commands in process and compares either the exact error text or
// the transaction read back from the result. make, prepare and failure build on each other and
// call preparationJson directly, so their errors are the bare words; answerMessage goes through
// executeCommand, whose refusals by the wallet carry the prefix that own adds. The fixture clears
// the fake node before each test and seeds the fee and outputs replies that composing draws on.
// Presence checks come first, then the node address, then the composition, and a test that expects
// a late error has to satisfy the earlier checks.
template <class Command>
std::unique_ptr<Command> make(const std::string& nodeUrl, const char* name)
{
    auto c = std::make_unique<Command>(name);
    CommandExecution::OperationContext context;
    // preparationJson takes the node address from the context, so an empty one here is how the
    // tests reach the -sourceUrl refusal.
    context.nodeUrl = nodeUrl;
    context.needsSign = false;
    c->setOperationContext(context);
    return c;
}

// preparationJson of a fresh command: (text, error).
template <class Command>
std::pair<std::string, std::string> prepare(const std::string& nodeUrl, const char* name, const std::string& params)
{
    auto c = make<Command>(nodeUrl, name);
    std::string error;
    std::string tx = c->preparationJson(obj(params), error);
    return {tx, error};
}

// Requires an empty transaction beside the error. The check is non-fatal, so the error is still
// returned for the caller to compare, and the printed params tell which case broke.
template <class Command>
std::string failure(const std::string& nodeUrl, const char* name, const std::string& params)
{
    const auto [tx, error] = prepare<Command>(nodeUrl, name, params);
    EXPECT_EQ(tx, "") << params;
    return error;
}

// Gives each test a cleared fake node, its address in url, and three distinct addresses: from is
// the sender, a and b are recipients.
class TransactionCommandsTest : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        ensureReactor();
        // Tests below compare the number of records, so requests from an earlier test must not be
        // left over.
        s_node->clear();
        s_node->setMempoolMode(true, "NODEADDR");
        url = "127.0.0.1:" + std::to_string(s_node->rpcPort());
        from = addr_str(make_addr(1));
        a = addr_str(make_addr(2));
        b = addr_str(make_addr(3));
        // The network fee goes to address 9, which differs from the sender and both recipients, so
        // its output cannot be taken for one of theirs. The 100.0 of outputs covers the largest
        // transfer below: 3.0 + 4.0 + 0.5 fee + 0.2 network fee = 7.7.
        s_node->setRawFixture("net get fee", QString::fromStdString(fee_reply("0.2", make_addr(9))));
        s_node->setRawFixture("wallet outputs", QString::fromStdString(outs_reply({"100.0"})));
    }
    // Splices extra in after the token and closes the object, so extra must be empty or begin with
    // a comma and hold whole members, such as ,"fee":"0.1".
    std::string transfer(const std::string& extra) const
    {
        return R"({"network":"Dunmoor","wallet_address":")" + from + R"(","token":"ZORB")" + extra + "}";
    }
    std::string url, from, a, b;
};

TEST_F(TransactionCommandsTest, TransferChecks)
{
    // "X" is no address, yet the cases using this text expect node address errors: the address is
    // judged before the recipient.
    const std::string full = transfer(R"(,"fee":"0.1","addr_to":"X","amount":"1")");
    // The nodeUrl member is present in the parameters and still does not count, because the
    // context's address is empty.
    EXPECT_EQ(failure<ZyrTxCreate>("", "ZyrTxCreate", R"({"nodeUrl":"127.0.0.1:1","network":"Dunmoor"})"),
              "ZyrTxCreate requires parameter -sourceUrl");
    // Each row breaks one thing. The wallet "A" and token "T" need not be real, since these checks
    // run before anything is composed. A null fee counts as missing, and network names are
    // case-sensitive, so "dunmoor" is unknown. The label in the message is not the member's name:
    // token is reported as -ticker.
    struct Row {
        const char* params;
        const char* error;
    } rows[] = {
        {R"({"wallet_address":"A","token":"T","fee":"1"})", "ZyrTxCreate requires parameter -network"},
        {R"({"network":"Dunmoor","token":"T","fee":"1"})", "ZyrTxCreate requires parameter -wallet address"},
        {R"({"network":"Dunmoor","wallet_address":"A","fee":"1"})", "ZyrTxCreate requires parameter -ticker"},
        {R"({"network":"Dunmoor","wallet_address":"A","token":"T","fee":null})", "ZyrTxCreate requires parameter -fee"},
        {R"({"network":"dunmoor","wallet_address":"A","token":"T","fee":"1"})", "Unknown network: dunmoor"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(failure<ZyrTxCreate>(url, "ZyrTxCreate", r.params), r.error) << r.params;

    // The node address: split, and a port the composition could not reach refused with a reason.
    // A TLS address is taken (its name kept, port 443 unless named) and reached over TLS.
    EXPECT_EQ(failure<ZyrTxCreate>("https://127.0.0.1:1", "ZyrTxCreate",
                                   transfer(R"(,"fee":"0.1","addr_to":")" + a + R"(","amount":"1")")),
              "Error code: -5 message: Response error code: 10061");  // refused: nothing listens
    // 70000 is above 65535, the largest 16-bit port. The message quotes the port, so the address
    // had been split by then and only the range check failed.
    EXPECT_EQ(failure<ZyrTxCreate>("10.0.0.1:70000", "ZyrTxCreate", full),
              "The node port '70000' is not a port number from 1 to 65535");
    // Zero is a number but lies just below the accepted range.
    EXPECT_EQ(failure<ZyrTxCreate>("10.0.0.1:0", "ZyrTxCreate", full),
              "The node port '0' is not a port number from 1 to 65535");
    // "local" is not a host name here: it asks for the installed node's own address, and the test
    // environment has none configured.
    EXPECT_EQ(failure<ZyrTxCreate>("local", "ZyrTxCreate", full), "Node is not configured for TCP data exchange.");
    // The rows above that used url could have left a record, so zero shows that they were refused
    // before any request. It has to stay ahead of the cases below, which get as far as the
    // composition.
    EXPECT_EQ(s_node->records().size(), 0);

    // A sender that does not parse reaches the composition as no address.
    EXPECT_EQ(failure<ZyrTxCreate>(url, "ZyrTxCreate",
                                   R"({"network":"Dunmoor","wallet_address":"garbage","token":"ZORB","fee":"0.1",)"
                                   R"("addr_to":")" +
                                       a + R"(","amount":"1.0"})"),
              "Error code: -5 message: Invalid parameters");

    // The composition judges recipients and amounts; its first error is the message.
    EXPECT_EQ(failure<ZyrTxCreate>(url, "ZyrTxCreate", transfer(R"(,"fee":"0.1","addr_to":")" + a + "\"")),
              "Error code: -3 message: tx_create requires parameter '-value' to be valid uint256 value");
}

// Reads the composed transaction back and compares outputs and fee with what was passed in,
// covering both ways of giving recipients and the number forms of the fee.
TEST_F(TransactionCommandsTest, TransferValuesReachTheCompositionUnchanged)
{
    // "A,B" and "1.0,2.0" as given; a fee of the integer 1000 is mivanto.
    {
        // Recipients and amounts pair by position: a gets 1.0 and b gets 2.0.
        const auto [tx, error] = prepare<ZyrTxCreate>(
            url, "ZyrTxCreate", transfer(R"(,"fee":1000,"addr_to":")" + a + "," + b + R"(","amount":"1.0,2.0")"));
        ASSERT_EQ(error, "");
        ReadBack rb(tx);
        ASSERT_EQ(rb.rc, 0) << tx;
        const std::vector<Out> o = outs(rb);
        // Fatal, because the next lines index the first two outputs. More outputs may follow them.
        ASSERT_GE(o.size(), 2u);
        EXPECT_EQ(o[0].addr, a);
        EXPECT_TRUE(same(o[0].value, coins("1.0")));
        EXPECT_EQ(o[1].addr, b);
        EXPECT_TRUE(same(o[1].value, coins("2.0")));
        EXPECT_EQ(o[0].ticker, "ZORB");
        // A JSON integer is taken in the smallest unit, so 1000 stays 1000 and does not become
        // 1000 coins.
        EXPECT_TRUE(same(validatorFee(rb), uint256_t{0, 1000}));
    }
    // The lists are read only when the texts are empty; empty entries are skipped, a fee of
    // the double 0.5 is coins.
    {
        // Skipping the empty entry turns the list a, "", b into a, b, which lines up with 3.0 and
        // 4.0. If the empty entry kept its place, b would be third and have no amount.
        const auto [tx, error] = prepare<ZyrTxCreate>(url, "ZyrTxCreate",
                                                      transfer(R"(,"fee":0.5,"addr_to":"","addresses_to":[")" + a +
                                                               R"(","",")" + b + R"("],"amountList":["3.0","4.0"])"));
        ASSERT_EQ(error, "");
        ReadBack rb(tx);
        const std::vector<Out> o = outs(rb);
        ASSERT_GE(o.size(), 2u);
        // The second output is the one that would shift if the empty entry were counted.
        EXPECT_EQ(o[1].addr, b);
        EXPECT_TRUE(same(o[1].value, coins("4.0")));
        // Unlike the integer above, a fraction is in coins: 0.5 is 500000000000000000 of the
        // smallest unit.
        EXPECT_TRUE(same(validatorFee(rb), coins("0.5")));
    }
    {
        // Both forms are given here: the text addr_to wins and b from the list is ignored, so the
        // single amount has a single recipient.
        const auto [tx, error] = prepare<ZyrTxCreate>(
            url, "ZyrTxCreate",
            transfer(R"(,"fee":"0.1","addr_to":")" + a + R"(","addresses_to":[")" + b + R"("],"amount":"5.0")"));
        ASSERT_EQ(error, "");
        const std::vector<Out> o = outs(ReadBack(tx));
        ASSERT_GE(o.size(), 1u);
        EXPECT_EQ(o[0].addr, a);
    }
}

// Everything a conditional payment needs except the key: a caller adds pkey_hash or certName
// through extra, which must begin with a comma, or leaves it out to provoke the refusal.
std::string condParams(const std::string& from, const std::string& extra)
{
    return R"({"network":"Dunmoor","token":"ZORB","wallet_address":")" + from +
           R"(","amount":"1.0","fee":"0.1","unit":"SEC","srv_uid":"42")" + extra + "}";
}

// The first cases leave out several members at once, so they also fix the order of the checks; the
// last part reads a composed payment back.
TEST_F(TransactionCommandsTest, ConditionalPayment)
{
    // The key is missing too, but the node address is reported first.
    EXPECT_EQ(failure<ZyrTxCond>("", "ZyrTxCond", condParams(from, "")), "ZyrTxCond requires parameter -sourceUrl");
    // The amount is missing as well, so the key is checked before the value.
    EXPECT_EQ(failure<ZyrTxCond>(url, "ZyrTxCond", R"({"network":"Dunmoor","token":"ZORB","wallet_address":"A"})"),
              "ZyrTxCond requires parameter -cert or -pkeyHash");
    // With both token and key missing, the token is named.
    EXPECT_EQ(failure<ZyrTxCond>(url, "ZyrTxCond", R"({"network":"Dunmoor","wallet_address":"A"})"),
              "ZyrTxCond requires parameter -token");
    // "h" is no hash, but it is enough for the presence check, and the next missing member,
    // amount, is reported as -value.
    EXPECT_EQ(failure<ZyrTxCond>(url, "ZyrTxCond",
                                 R"({"network":"Dunmoor","token":"Z","wallet_address":"A","pkey_hash":"h"})"),
              "ZyrTxCond requires parameter -value");
    // certName alone satisfies the "-cert or -pkeyHash" check, which leaves srv_uid as the only
    // gap.
    EXPECT_EQ(failure<ZyrTxCond>(url, "ZyrTxCond",
                                 R"({"network":"Dunmoor","token":"Z","wallet_address":"A","certName":"c",)"
                                 R"("amount":"1","fee":"1","unit":"B"})"),
              "ZyrTxCond requires parameter -srv_uid");

    // 64 hex digits, that is 32 bytes, after the 0x.
    const std::string key = "0x" + std::string(64, '5');
    const auto [tx, error] = prepare<ZyrTxCond>(url, "ZyrTxCond", condParams(from, R"(,"pkey_hash":")" + key + "\""));
    ASSERT_EQ(error, "");
    ReadBack rb(tx);
    ASSERT_EQ(rb.rc, 0) << tx;
    bool found = false;
    // The transaction may hold conditional outputs of other subtypes, so only the service payment
    // is inspected.
    for (auto* c : rb.all<zyr_chain_tx_out_cond_t>(ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND)) {
        if (c->subtype != ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY)
            continue;
        found = true;
        // The text "42" has become a number. The price limit checked next, 50000000000000 of 10^18
        // units to a coin, is 0.00005 ZORB.
        EXPECT_EQ(c->srv_uid, 42u);
        // The fixed most per unit: 50000000000000 mivanto.
        EXPECT_TRUE(same(c->subtype_body.srv_pay.unit_price_max_datoshi, uint256_t{0, 50000000000000ull}));
    }
    // Without this flag a transaction with no service payment would pass, as the loop would check
    // nothing.
    EXPECT_TRUE(found);

    // The composition refuses another token than the native one.
    EXPECT_EQ(failure<ZyrTxCond>(url, "ZyrTxCond",
                                 R"({"network":"Dunmoor","token":"OTHER","wallet_address":")" + from +
                                     R"(","amount":"1.0","fee":"0.1","unit":"SEC","srv_uid":"42","pkey_hash":")" + key +
                                     "\"}"),
              "Error code: 8 message: Pay for service should be only in native token_ticker\n");
}

// Both commands check their parameters and the node address and then refuse with fixed words, even
// when nothing is missing.
TEST_F(TransactionCommandsTest, RefillAndRemovalAreRefused)
{
    // Both texts are complete, so the refusals cannot come from a missing parameter.
    const std::string refill = R"({"network":"Dunmoor","wallet_address":"A","amount":"1","fee":"1","tx_hash":"0x1"})";
    const std::string remove = R"({"network":"Dunmoor","wallet_address":"A","tx_hash":"0x1","fee":"1","srv_uid":"4"})";
    EXPECT_EQ(failure<ZyrTxCondRefill>(url, "ZyrTxCondRefill", refill),
              "Failed to create conditional transaction refill");
    EXPECT_EQ(failure<ZyrTxCondRemove>(url, "ZyrTxCondRemove", remove),
              "Failed to create conditional transaction removal");
    // The port is never converted here, so an unreachable one changes nothing.
    EXPECT_EQ(failure<ZyrTxCondRefill>("h:70000", "ZyrTxCondRefill", refill),
              "Failed to create conditional transaction refill");
    // The address is still split before the fixed refusal, so "local" fails with its own reason.
    EXPECT_EQ(failure<ZyrTxCondRefill>("local", "ZyrTxCondRefill", refill),
              "Node is not configured for TCP data exchange.");
    // The missing member is tx_hash, which this command labels -tx; the removal below labels the
    // same member -hashes.
    EXPECT_EQ(failure<ZyrTxCondRefill>(url, "ZyrTxCondRefill",
                                       R"({"network":"Dunmoor","wallet_address":"A","amount":"1","fee":"1"})"),
              "ZyrTxCondRefill requires parameter -tx");
    // fee and srv_uid are absent too, so the hash is checked ahead of them.
    EXPECT_EQ(failure<ZyrTxCondRemove>(url, "ZyrTxCondRemove", R"({"network":"Dunmoor","wallet_address":"A"})"),
              "ZyrTxCondRemove requires parameter -hashes");
}

// The first two cases test presence, with the wallet ahead of the hash; the last two pass those
// checks and get the composition's numbered errors.
TEST_F(TransactionCommandsTest, ExchangeOrderRemoval)
{
    EXPECT_EQ(failure<ZyrTxDexOrderRemove>(url, "ZyrTxDexOrderRemove", R"({"network":"Dunmoor","fee":"1"})"),
              "ZyrTxDexOrderRemove requires parameter -wallet address");
    EXPECT_EQ(failure<ZyrTxDexOrderRemove>(url, "ZyrTxDexOrderRemove",
                                           R"({"network":"Dunmoor","wallet_address":"A","fee":"1"})"),
              "ZyrTxDexOrderRemove requires parameter -txHash");
    // A well-formed hash, so that the zero fee is the only thing left to refuse in the next case.
    const std::string hash = "0x" + std::string(64, 'A');
    // A fee of "0" is present, so it passes the presence check and is refused by value, with code
    // 4.
    EXPECT_EQ(failure<ZyrTxDexOrderRemove>(url, "ZyrTxDexOrderRemove",
                                           R"({"network":"Dunmoor","wallet_address":")" + from + R"(","tx_hash":")" +
                                               hash + R"(","fee":"0"})"),
              "Error code: 4 message: Format -fee <256 bit integer>");
    // Here the fee is good and the hash is not, which gives code 5 instead of 4.
    EXPECT_EQ(failure<ZyrTxDexOrderRemove>(url, "ZyrTxDexOrderRemove",
                                           R"({"network":"Dunmoor","wallet_address":")" + from +
                                               R"(","tx_hash":"nohash","fee":"0.1"})"),
              "Error code: 5 message: Invalid order hash");
}

// A failure the wallet met itself, before anything reached the node, as the answer words it.
std::string own(const std::string& words)
{
    // The prefix comes from the class, so the expected texts follow it if its wording changes.
    return ZyrAbstractTransactionCommand::kRefusedByWallet + words;
}

// Through executeCommand: the answer's error message.
template <class Command>
std::string answerMessage(const std::string& nodeUrl, const char* name, const std::string& params)
{
    auto c = make<Command>(nodeUrl, name);
    return c->executeCommand(obj(params)).toObject().value("error").toObject().value("message").toString();
}

TEST_F(TransactionCommandsTest, RetiredAndCallerSuppliedTransactions)
{
    // Neither the empty node address nor the unknown network "x" is reported: the retirement
    // notice comes before those checks.
    EXPECT_EQ(answerMessage<ZyrTxDexOrderCreate>("", "ZyrTxDexOrderCreate",
                                                 R"({"network":"x","fee":"1","fee_net_addr":"f"})"),
              own("Xchange order create composer removed, use srv_dex commands"));
    EXPECT_EQ(
        answerMessage<ZyrTxDexPurchase>("", "ZyrTxDexPurchase", R"({"network":"x","fee":"1","fee_net_addr":"f"})"),
        own("Xchange purchase composer removed, use srv_dex commands"));
    std::string error;
    // Called directly, without parameters or context, the command gives the bare words; the prefix
    // is added on the way through executeCommand.
    EXPECT_EQ(ZyrTxDexPurchase("ZyrTxDexPurchase").preparationJson(ZyrJsonObject(), error), "");
    EXPECT_EQ(error, "Xchange purchase composer removed, use srv_dex commands");

    // A null pointer leaves the member out, while "null" sends a JSON null, and the two get
    // different messages. A transaction given as an object is refused as well, since only text is
    // taken.
    struct Row {
        const char* json;
        const char* message;
    } rows[] = {
        {nullptr, "The json parameter is not specified"},
        {"null", "The json parameter must be the transaction as JSON text"},
        {R"({"items":[]})", "The json parameter must be the transaction as JSON text"},
        {"12", "The json parameter must be the transaction as JSON text"},
        {R"("")", "The json parameter is empty"},
    };
    for (const Row& r : rows) {
        // The row's json is inserted raw, so a row meant as text brings its own quotes.
        const std::string params = std::string(R"({"network":"Dunmoor","wallet":"W","fee":"1","fee_net_addr":"f")") +
                                   (r.json ? std::string(R"(,"json":)") + r.json : "") + "}";
        EXPECT_EQ(answerMessage<ZyrTxJson>(url, "ZyrTxJson", params), own(r.message)) << params;
    }

    // A transaction given as text is signed for the node's wallet and submitted as it is.
    auto c = make<ZyrTxJson>(url, "ZyrTxJson");
    // The transaction is escaped text inside the json member, the one form the rows above leave
    // open.
    const ZyrJsonObject answer =
        c->executeCommand(obj(R"({"network":"Dunmoor","wallet":"W","fee":"1","fee_net_addr":"f",)"
                              R"("json":"{\"items\":[{\"type\":\"data\"}]}"})"))
            .toObject();
    EXPECT_TRUE(answer.value("result").toObject().value("success").toBool()) << ZyrJsonDocument(answer).toJson();
    const QJsonArray records = s_node->records();
    // Exactly one request must have reached the node; the check is fatal because the next one
    // reads the first record.
    ASSERT_EQ(records.size(), 1);
    // The given item stays first and the sign item follows it, naming the wallet from the
    // parameters.
    EXPECT_EQ(
        obj(records[0].toObject().value("body").toString().toStdString()).value("arguments").toObject().value("tx_obj"),
        ZyrJsonDocument::fromJson(R"({"items":[{"type":"data"},{"type":"sign","wallet":"W"}]})").root());
}

}  // namespace
