// The node-composed DEX transaction commands against the fake node: the exact lines sent, the
// order and labels of the checks, values that would not reach the node as one argument, the
// extraction of the transaction from the reply, and a checked order creation signed by the
// wallet and sent to the mempool.
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/zyr_srv_dex_tx_commands.h"
#include "log_capture.h"
#include "tests/app/commands/transactions/srv_dex_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <memory>

using namespace dextest;

namespace {

// The address that factsFixtures() announces as the receiver of the network fee. The transactions
// of the signing test pay their 0.002 ZORB to it, so both sides must use this one constant.
const zyr_chain_addr_t kNetFee = make_addr(9);

// Makes a command the way the application does, by name through the factory, and points it at the
// given node. The result is null when the name gives no transaction command; EXPECT_NE only notes
// that and goes on, so callers test the pointer before using it.
std::unique_ptr<ZyrAbstractTransactionCommand> command(const std::string& name, const std::string& nodeUrl)
{
    // The comma expression registers the family when the static is first initialised and not again
    // on later calls.
    static const bool s_registered = (registerSrvDexTransactionCommands(ZyrWorkerFactory::instance()), true);
    (void)s_registered;
    std::unique_ptr<ZyrAbstractTransactionCommand> c(
        dynamic_cast<ZyrAbstractTransactionCommand*>(ZyrWorkerFactory::instance().createWorker(name)));
    EXPECT_NE(c, nullptr) << name;
    CommandExecution::OperationContext context;
    context.nodeUrl = nodeUrl;
    // The tests of lines, checks and replies need no key this way; the signing test turns it on in
    // its own copy of the context.
    context.needsSign = false;
    if (c)
        c->setOperationContext(context);
    return c;
}

// preparationJson of a fresh command: (text, error).
std::pair<std::string, std::string> prepare(const std::string& name, const std::string& nodeUrl,
                                            const std::string& params)
{
    // A new command per call, so no parameter or error of one table row can leak into the next.
    auto c = command(name, nodeUrl);
    std::string error;
    // Without a command both texts stay empty; the failure has then already been noted by
    // command().
    std::string tx = c ? c->preparationJson(txtest::obj(params), error) : std::string();
    return {tx, error};
}

TEST(SrvDexRegistration, EveryCommandIsMadeByItsName)
{
    // The catalogue is read before the first command() call, hence the registration here.
    // command() may register the family once more, so doing it twice must leave the names usable.
    registerSrvDexTransactionCommands(ZyrWorkerFactory::instance());
    const std::vector<std::string> catalogue = ZyrCommandRegistrar::catalogueCommands();
    for (const char* name :
         {"ZyrTxSrvDexOrderCreate", "ZyrTxSrvDexOrderRemove", "ZyrTxSrvDexOrderUpdate", "ZyrTxSrvDexCancelAll",
          "ZyrTxSrvDexPurchase", "ZyrTxSrvDexPurchaseMulti", "ZyrTxSrvDexPurchaseAuto", "ZyrTxSrvDexMigrate"}) {
        EXPECT_NE(std::find(catalogue.begin(), catalogue.end(), name), catalogue.end()) << name;
        const auto c = command(name, "local");
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->commandName(), name);
    }
}

TEST(SrvDexExtraction, ReplyShapes)
{
    // Goes into a reply as a plain object, next to a top-level error: the error wins and the
    // transaction is not returned.
    const std::string tx = R"({"items":[{"type":"in"}], "ts_created": 5})";
    // The rows follow the order in which a reply is examined: it must parse, top-level errors come
    // first, "result" must be a list with something in it, then the errors of its first entry,
    // then that entry's "tx". Later entries are not looked at, so a transaction in the second one
    // is "No 'tx' field". A "tx" object is written compact with sorted keys, {"b":1,"a":"x"}
    // becoming {"a":"x","b":1}, while a "tx" string is passed on unchanged, even when it is not
    // JSON.
    struct Row {
        std::string reply;
        const char* text;
        const char* error;
    } rows[] = {
        {"", "", "Failed to parse node response: Empty input"},
        {"nonsense", "", "Failed to parse node response: JSON parse error"},
        {"[]", "", "Failed to parse node response: "},
        {R"({"errors":[{"message":"m"}],"result":[{"tx":)" + tx + "}]}", "", "m"},
        {R"({"errors":[{"message":42}]})", "", "42"},
        {R"({"errors":[{}]})", "", "Unknown node error"},
        {R"({"errors":[null]})", "", "Unknown node error"},
        {R"({"errors":[],"result":[{"tx":{"b":1,"a":"x"}}]})", R"({"a":"x","b":1})", ""},
        {R"({"errors":"no list","result":[{"tx":"T"}]})", "T", ""},
        {R"({"result":[{"errors":[{}]}]})", "", "Unknown node error"},
        {R"({"result":[{"errors":[{"message":"own"}],"tx":"T"}]})", "", "own"},
        {R"({"result":[{"errors":[],"tx":"T"}]})", "T", ""},
        {R"({"result":{"tx":"T"}})", "", "Empty result from node"},
        {R"({"result":[]})", "", "Empty result from node"},
        {R"({"other":1})", "", "Empty result from node"},
        {R"({"result":[5]})", "", "No 'tx' field in node response"},
        {R"({"result":[{},{"tx":"T"}]})", "", "No 'tx' field in node response"},
        {R"({"result":[{"tx":17}]})", "", "Unexpected 'tx' field format"},
        {R"({"result":[{"tx":true}]})", "", "Unexpected 'tx' field format"},
        {R"({"result":[{"tx":null}]})", "", "Unexpected 'tx' field format"},
        {R"({"result":[{"tx":[]}]})", "", "Unexpected 'tx' field format"},
        {R"({"result":[{"tx":""}]})", "", "Failed to parse 'tx' field from node response"},
        {R"({"result":[{"tx":"  not json {"}]})", "  not json {", ""},
    };
    for (const Row& r : rows) {
        // A filler text, so that a successful extraction can be seen to leave the caller's error
        // alone.
        std::string error = "untouched";
        const std::string text = zyr_srv_dex::extractTxFromResponse(r.reply, error);
        EXPECT_EQ(text, r.text) << r.reply;
        // An empty expected error stands for success, in which case the filler must still be
        // there.
        EXPECT_EQ(error, *r.error ? r.error : "untouched") << r.reply;
    }

    // Order creation names the reply in its one longer message; the automatic purchase reads a
    // "tx" string as JSON and writes it compact.
    std::string error;
    // The same reply as in a row above, read in the form used for order creation; only the message
    // differs.
    EXPECT_EQ(zyr_srv_dex::extractTx(R"({"result":[{"tx":17}]})", error, zyr_srv_dex::TxForm::VerbatimCreate), "");
    EXPECT_EQ(error, "Unexpected 'tx' field format in node response");
    // In this form a "tx" string is parsed and written again: blanks and line breaks go, keys are
    // sorted, and a bare 17 is valid JSON. Text that does not parse is an error here, though the
    // table above passes it on. An empty `text` marks the rows that must fail.
    struct Compact {
        const char* reply;
        const char* text;
    } compact[] = {
        {R"({"result":[{"tx":"{\n    \"items\": [ 1, 2 ],\n    \"a\": 0.5\n}"}]})", R"({"a":0.5,"items":[1,2]})"},
        {R"({"result":[{"tx":"17"}]})", "17"},
        {R"({"result":[{"tx":"not json"}]})", ""},
        {R"({"result":[{"tx":""}]})", ""},
    };
    for (const Compact& c : compact) {
        // Needed in each turn, as a successful extraction does not reset the error left by an
        // earlier one.
        error.clear();
        EXPECT_EQ(zyr_srv_dex::extractTx(c.reply, error, zyr_srv_dex::TxForm::Compact), c.text) << c.reply;
        EXPECT_EQ(error, *c.text ? "" : "Failed to parse 'tx' field from node response") << c.reply;
    }
}

class SrvDexCommandsTest : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        txtest::ensureReactor();
        // The node is shared by the tests of the suite, so each starts by dropping the requests
        // that earlier ones recorded and by leaving mempool mode.
        s_node->clear();
        s_node->setMempoolMode(false);
        // The port is known only once the node runs, so the address is put together here and not
        // in a constant.
        url = "127.0.0.1:" + std::to_string(s_node->rpcPort());
        // Every srv_dex line is answered with a node error unless a test says otherwise.
        s_node->setRawFixture("srv_dex", R"({"result":[{"errors":[{"code":1,"message":"stop here"}]}]})");
        // These longer keys are set by single tests. Left in place, they would answer instead of
        // the general "srv_dex" error and the next test would get a transaction it did not expect.
        for (const char* key :
             {"srv_dex order create", "srv_dex order remove", "srv_dex purchase_auto", "srv_dex purchase"})
            s_node->removeFixture(key);
    }
    // The command lines the fake node received, words joined by blanks.
    std::vector<std::string> lines()
    {
        // Holds whatever reached the node in order of arrival, queries for node facts included.
        // Since words are joined by blanks, a word with a blank inside would look like two; the
        // request body checked at the end of LinesExactly shows the real separators.
        std::vector<std::string> out;
        for (const QJsonValue& r : s_node->records()) {
            QStringList words;
            for (const QJsonValue& w : r.toObject().value("words").toArray())
                words << w.toString();
            out.push_back(words.join(' ').toStdString());
        }
        return out;
    }
    std::string url;
};

TEST_F(SrvDexCommandsTest, LinesExactly)
{
    // Written without the outer braces, so that rows can append further parameters before closing
    // the object.
    const std::string create =
        R"("network":"Dunmoor","wallet_address":"W","token_sell":"KELP","token_buy":"ZORB","value":"10.0",)"
        R"("rate":"2.5","fee":"0.05")";
    const std::string createLine =
        "srv_dex order create -net Dunmoor -token_sell KELP -token_buy ZORB -unsigned -addr W -value 10.0 -rate 2.5 "
        "-fee 0.05";
    const std::string purchase = R"("network":"Dunmoor","wallet_address":"W","value":5,"fee":"0.05")";
    // Has no fee: for the automatic purchase it is optional, and the line simply leaves it out.
    // The underscore avoids the keyword.
    const std::string auto_ = R"("network":"Dunmoor","wallet_address":"W","token_sell":"KELP","token_buy":"ZORB",)"
                              R"("value":"4.0")";
    // Strings are sent as written; a whole number stays 5, while a fractional one gets six
    // decimals, 0.5 becoming 0.500000. An optional value is sent when it can be written as text,
    // so a limit of 0 appears and a limit of [] does not.
    struct Row {
        const char* name;
        // Fill policies are matched by exact spelling: "aon" adds -fill_policy AON, but "AON" or
        // "Min" adds nothing, and their min_fill_value is not even looked at, so "a b" causes no
        // refusal there. "min_percent" is sent as the policy min with -min_fill_pct. A leftover
        // order follows from leftover_rate alone; create_leftover_order by itself changes nothing.
        std::string params;
        // Some names differ between request and line: min_rate travels as -rate_cap and the
        // -create_leftover_order flag is derived. In the purchase_multi row "value" occurs twice
        // and the later 0.5 is the one sent.
        std::string line;
    } rows[] = {
        {"ZyrTxSrvDexOrderCreate", "{" + create + "}", createLine},
        {"ZyrTxSrvDexOrderCreate", "{" + create + R"(,"fill_policy":"aon","min_fill_value":5})",
         createLine + " -fill_policy AON"},
        {"ZyrTxSrvDexOrderCreate", "{" + create + R"(,"fill_policy":"min","min_fill_value":10})",
         createLine + " -fill_policy min -min_fill_value 10"},
        {"ZyrTxSrvDexOrderCreate", "{" + create + R"(,"fill_policy":"min"})", createLine + " -fill_policy min"},
        {"ZyrTxSrvDexOrderCreate", "{" + create + R"(,"fill_policy":"min_percent","min_fill_value":"25"})",
         createLine + " -fill_policy min -min_fill_pct 25"},
        {"ZyrTxSrvDexOrderCreate", "{" + create + R"(,"fill_policy":"min_from_origin","min_fill_value":25})",
         createLine + " -fill_policy min_from_origin -min_fill_pct 25"},
        {"ZyrTxSrvDexOrderCreate", "{" + create + R"(,"fill_policy":"any","min_fill_value":5})", createLine},
        {"ZyrTxSrvDexOrderCreate", "{" + create + R"(,"fill_policy":"AON"})", createLine},
        {"ZyrTxSrvDexOrderCreate", "{" + create + R"(,"fill_policy":"Min","min_fill_value":"a b"})", createLine},
        {"ZyrTxSrvDexOrderRemove", R"({"network":"Dunmoor","wallet_address":"W","order":"0xAB","fee":"0.05"})",
         "srv_dex order remove -net Dunmoor -order 0xAB -unsigned -addr W -fee 0.05"},
        {"ZyrTxSrvDexOrderUpdate",
         R"({"network":"Dunmoor","wallet_address":"A","order":"0xAB","value":5,"fee":0.5,"nodeUrl":"elsewhere"})",
         "srv_dex order update -net Dunmoor -order 0xAB -unsigned -addr A -value 5 -fee 0.500000"},
        {"ZyrTxSrvDexCancelAll",
         R"({"network":"Dunmoor","wallet_address":"A","seller":"S","pair":"KELP/ZORB","fee":"1","side":"ask"})",
         "srv_dex cancel_all_by_seller -net Dunmoor -pair KELP/ZORB -seller S -unsigned -addr A -fee 1 -side ask"},
        {"ZyrTxSrvDexCancelAll",
         R"({"network":"Dunmoor","wallet_address":"A","seller":"A","pair":"P","fee":"1","side":"bid","limit":0})",
         "srv_dex cancel_all_by_seller -net Dunmoor -pair P -seller A -unsigned -addr A -fee 1 -side bid -limit 0"},
        {"ZyrTxSrvDexCancelAll",
         R"({"network":"Dunmoor","wallet_address":"A","seller":"A","pair":"P","fee":"1","side":"bid","limit":[]})",
         "srv_dex cancel_all_by_seller -net Dunmoor -pair P -seller A -unsigned -addr A -fee 1 -side bid"},
        {"ZyrTxSrvDexPurchase", "{" + purchase + R"(,"order":"0xAB","create_leftover_order":true})",
         "srv_dex purchase -net Dunmoor -order 0xAB -unsigned -addr W -value 5 -fee 0.05"},
        {"ZyrTxSrvDexPurchase", "{" + purchase + R"(,"order":"0xAB","unit":"sell","leftover_rate":"1.5"})",
         "srv_dex purchase -net Dunmoor -order 0xAB -unsigned -addr W -value 5 -fee 0.05 -unit sell "
         "-create_leftover_order -leftover_rate 1.5"},
        {"ZyrTxSrvDexPurchaseMulti", "{" + purchase + R"(,"orders":"0xA1,0xA2","value":0.5})",
         "srv_dex purchase_multi -net Dunmoor -orders 0xA1,0xA2 -unsigned -addr W -value 0.500000 -fee 0.05"},
        {"ZyrTxSrvDexPurchaseAuto", "{" + auto_ + "}",
         "srv_dex purchase_auto -net Dunmoor -token_sell KELP -token_buy ZORB -unsigned -addr W -value 4.0"},
        {"ZyrTxSrvDexPurchaseAuto",
         "{" + auto_ + R"(,"fee":"0.05","unit":"buy","min_rate":"2.0","leftover_rate":"1.9"})",
         "srv_dex purchase_auto -net Dunmoor -token_sell KELP -token_buy ZORB -unsigned -addr W -value 4.0 -fee 0.05 "
         "-unit buy -rate_cap 2.0 -create_leftover_order -leftover_rate 1.9"},
        {"ZyrTxSrvDexMigrate", R"({"network":"Dunmoor","wallet_address":"A","from":"0xT","rate":2.5,"fee":"0.05"})",
         "srv_dex migrate -net Dunmoor -from 0xT -rate 2.500000 -fee 0.05 -unsigned -addr A"},
    };
    for (const Row& r : rows) {
        // Drops the previous row's record, so that exactly one line is expected below.
        s_node->clear();
        const auto [tx, error] = prepare(r.name, url, r.params);
        EXPECT_EQ(tx, "");
        // The node's refusal ends the command right after its first request; no queries for
        // outputs or fees follow that would add lines.
        EXPECT_EQ(error, "stop here") << r.params;
        EXPECT_EQ(lines(), std::vector<std::string>{r.line}) << r.params;
    }
    // The line travels as the node's classic request, its words joined with ';'.
    const QJsonObject body =
        QJsonDocument::fromJson(s_node->records().at(0).toObject().value("body").toString().toUtf8()).object();
    EXPECT_EQ(body.value("params").toArray().at(0).toString().toStdString(),
              "srv_dex;migrate;-net;Dunmoor;-from;0xT;-rate;2.500000;-fee;0.05;-unsigned;-addr;A");
}

TEST_F(SrvDexCommandsTest, ChecksAndLabels)
{
    // Each row leaves something out and names the check that must speak first. The creation
    // without rate and fee reports the fee, so the fee is tested before the rate. A value of the
    // wrong JSON type counts as missing, as with the network {} or the list given for "orders".
    struct Row {
        const char* name;
        // False gives the command an empty node address. The first row shows that a "nodeUrl"
        // among the parameters does not stand in for the one in the context.
        bool nodeUrl;
        const char* params;
        // The label is not always the JSON key: wallet_address is reported as "wallet address" and
        // from as "from (old tx hash)". Callers that match on these texts depend on the exact
        // wording.
        const char* error;
    } rows[] = {
        {"ZyrTxSrvDexOrderRemove", false, R"({"nodeUrl":"127.0.0.1:1"})",
         "ZyrTxSrvDexOrderRemove requires parameter -nodeUrl (from OperationContext)"},
        {"ZyrTxSrvDexPurchaseAuto", false, "{}",
         "ZyrTxSrvDexPurchaseAuto requires parameter -nodeUrl (from OperationContext)"},
        {"ZyrTxSrvDexOrderCreate", true,
         R"({"network":"N","wallet_address":"W","token_sell":"A","token_buy":"B","value":"1"})",
         "ZyrTxSrvDexOrderCreate requires parameter -fee"},
        {"ZyrTxSrvDexOrderCreate", true, R"({"network":"N","token_sell":"A"})",
         "ZyrTxSrvDexOrderCreate requires parameter -wallet address"},
        {"ZyrTxSrvDexOrderRemove", true, R"({"network":"N","wallet_address":"W"})",
         "ZyrTxSrvDexOrderRemove requires parameter -order hash"},
        {"ZyrTxSrvDexOrderUpdate", true, R"({"network":{},"wallet_address":"W","order":"H"})",
         "ZyrTxSrvDexOrderUpdate requires parameter -network"},
        {"ZyrTxSrvDexOrderUpdate", true, R"({"network":"N","wallet_address":"W","order":"H","fee":"1"})",
         "ZyrTxSrvDexOrderUpdate requires parameter -value"},
        {"ZyrTxSrvDexCancelAll", true, R"({"network":"N","wallet_address":"W","pair":"P","fee":"1"})",
         "ZyrTxSrvDexCancelAll requires parameter -seller"},
        {"ZyrTxSrvDexCancelAll", true, R"({"network":"N","wallet_address":"W","seller":"S","pair":"P","fee":"1"})",
         "ZyrTxSrvDexCancelAll requires parameter -side"},
        {"ZyrTxSrvDexPurchase", true, R"({"network":"N","wallet_address":"W","value":"1","fee":"1"})",
         "ZyrTxSrvDexPurchase requires parameter -order hash"},
        {"ZyrTxSrvDexPurchaseMulti", true,
         R"({"network":"N","wallet_address":"W","orders":["h1","h2"],"value":"1","fee":"1"})",
         "ZyrTxSrvDexPurchaseMulti requires parameter -orders"},
        {"ZyrTxSrvDexPurchaseAuto", true, R"({"network":"N","token_buy":"B","value":"1"})",
         "ZyrTxSrvDexPurchaseAuto requires parameter -wallet address"},
        {"ZyrTxSrvDexPurchaseAuto", true, R"({"network":"N","wallet_address":"W","value":"1"})",
         "ZyrTxSrvDexPurchaseAuto requires parameter -token_sell"},
        {"ZyrTxSrvDexMigrate", true, R"({"network":"N","wallet_address":"W","fee":"1"})",
         "ZyrTxSrvDexMigrate requires parameter -from (old tx hash)"},
        {"ZyrTxSrvDexMigrate", true, R"({"network":"N","from":"T","rate":"1"})",
         "ZyrTxSrvDexMigrate requires parameter -wallet address"},
        {"ZyrTxSrvDexMigrate", true, R"({"network":"N","wallet_address":"W","from":"T","rate":"1"})",
         "ZyrTxSrvDexMigrate requires parameter -fee"},
        // A value that would not reach the node as one argument; emptiness is tested first.
        {"ZyrTxSrvDexOrderUpdate", true, R"({"network":"N","wallet_address":"W","order":"H X","value":"1"})",
         "ZyrTxSrvDexOrderUpdate requires parameter -fee"},
        {"ZyrTxSrvDexOrderRemove", true, R"({"network":"Dun moor","wallet_address":"W","order":"H","fee":"1"})",
         "ZyrTxSrvDexOrderRemove parameter -network cannot reach the node as one argument: it holds a blank, a "
         "quote, a semicolon, a backslash or a control character, or begins with '-'"},
    };
    for (const Row& r : rows) {
        const auto [tx, error] = prepare(r.name, r.nodeUrl ? url : "", r.params);
        EXPECT_EQ(tx, "");
        EXPECT_EQ(error, r.error) << r.name << " " << r.params;
    }

    // Values that would split or change the command line: "H;wallet;list" would become three words
    // once the words are joined with ';', and a fee of "-1" would read as an option. Optional
    // parameters are held to the same rule as soon as they are used.
    struct Refused {
        const char* name;
        const char* params;
        // Here the message uses the JSON key, wallet_address, and not the label used for a missing
        // parameter. Where a row has two bad values, this is the one that must be reported.
        const char* key;
    } refused[] = {
        {"ZyrTxSrvDexOrderRemove", R"({"network":"N","wallet_address":"W","order":"H","fee":"-1"})", "fee"},
        {"ZyrTxSrvDexOrderRemove", R"({"network":"N","wallet_address":"W","order":"H;wallet;list","fee":"1"})",
         "order"},
        {"ZyrTxSrvDexOrderCreate",
         R"({"network":"N","wallet_address":"W","token_sell":"A","token_buy":"B\"","value":"1","rate":"1","fee":"1"})",
         "token_buy"},
        {"ZyrTxSrvDexOrderCreate",
         R"({"network":"N","wallet_address":"W","token_sell":"A","token_buy":"B","value":"1","rate":"1","fee":"1",)"
         R"("fill_policy":"min_percent","min_fill_value":"2 5"})",
         "min_fill_value"},
        {"ZyrTxSrvDexCancelAll",
         R"({"network":"N","wallet_address":"W","seller":"S","pair":"P","fee":"1","side":"ask","limit":"1\\2"})",
         "limit"},
        {"ZyrTxSrvDexPurchaseAuto",
         R"({"network":"N","wallet_address":"W","token_sell":"A","token_buy":"B","value":"1","unit":"s ell"})", "unit"},
        {"ZyrTxSrvDexMigrate", R"({"network":"N","wallet_address":"W\tX","from":"T","rate":"1","fee":"1"})",
         "wallet_address"},
        {"ZyrTxSrvDexPurchase",
         R"({"network":"N","wallet_address":"W","order":"H","value":"1","fee":"1","leftover_rate":"-2"})",
         "leftover_rate"},
        // Update and cancel-all report in the order of their checks; the others in line order.
        {"ZyrTxSrvDexOrderUpdate", R"({"network":"N","wallet_address":"W;","order":"H;","value":"1","fee":"1"})",
         "wallet_address"},
        {"ZyrTxSrvDexCancelAll",
         R"({"network":"N","wallet_address":"W","seller":"S;","pair":"P;","fee":"1","side":"ask"})", "seller"},
        {"ZyrTxSrvDexPurchase", R"({"network":"N","wallet_address":"W;","order":"H;","value":"1","fee":"1"})", "order"},
    };
    for (const Refused& r : refused) {
        const auto [tx, error] = prepare(r.name, url, r.params);
        // Only the start is compared; the full sentence is already pinned by the last row of the
        // table above.
        EXPECT_EQ(error.rfind(std::string(r.name) + " parameter -" + r.key + " cannot reach the node", 0), 0u) << error;
    }
    // Covers both tables: a refused request must not have reached the node in part either.
    EXPECT_TRUE(lines().empty());
}

TEST_F(SrvDexCommandsTest, LogRecords)
{
    // Has to exist before the commands run, as it is what gathers their records. It is not emptied
    // between the two calls, so each count is for both together.
    LogCapture log;
    prepare("ZyrTxSrvDexOrderRemove", url, R"({"network":"Dunmoor","wallet_address":"W","order":"H"})");
    EXPECT_EQ(log.count("[WRN] [ZyrTxSrvDexOrderRemove] ZyrTxSrvDexOrderRemove requires parameter -fee"), 1);
    // The line is logged only after the parameters have passed, so a command that failed its
    // checks leaves no trace of sending.
    EXPECT_EQ(log.count("Sending CLI command:"), 0);
    // The same request with its fee: now the line goes out and the node's "stop here" comes back
    // as the one warning of this call.
    prepare("ZyrTxSrvDexOrderRemove", url, R"({"network":"Dunmoor","wallet_address":"W","order":"H","fee":"1"})");
    EXPECT_EQ(log.count("[DBG] [ZyrTxSrvDexOrderRemove] Sending CLI command: srv_dex order "
                        "remove -net Dunmoor -order H -unsigned -addr W -fee 1"),
              1);
    EXPECT_EQ(log.count("[WRN] [ZyrTxSrvDexOrderRemove] stop here"), 1);
    // The logger writes the tag once; the message does not repeat it.
    EXPECT_EQ(log.count("[ZyrTxSrvDexOrderRemove] [ZyrTxSrvDexOrderRemove]"), 0);
}

TEST_F(SrvDexCommandsTest, RepliesWithoutATransaction)
{
    const std::string remove = R"({"network":"Dunmoor","wallet_address":"W","order":"H","fee":"1"})";
    // A well-formed address is needed, because the last creation reply gets as far as checkTx,
    // which refuses an invalid wallet address with a text of its own.
    const std::string create = R"({"network":"Dunmoor","wallet_address":")" + addr_str(make_addr(1)) +
                               R"(","token_sell":"A","token_buy":"B","value":"1","rate":"1","fee":"1"})";
    // One and the same bad reply for both commands, so the two messages differ only through the
    // form each command reads its reply in.
    s_node->setRawFixture("srv_dex order remove", R"({"result":[{"tx":17}]})");
    s_node->setRawFixture("srv_dex order create", R"({"result":[{"tx":17}]})");
    EXPECT_EQ(prepare("ZyrTxSrvDexOrderRemove", url, remove).second, "Unexpected 'tx' field format");
    EXPECT_EQ(prepare("ZyrTxSrvDexOrderCreate", url, create).second, "Unexpected 'tx' field format in node response");
    // The switch takes precedence over the fixture set above and makes the node answer with an
    // empty body.
    s_node->setSwitch("srv_dex order remove", "empty");
    EXPECT_EQ(prepare("ZyrTxSrvDexOrderRemove", url, remove).second, "Failed to parse node response: Empty input");
    // A transaction that does not read is refused before the pipeline sees it.
    s_node->setRawFixture("srv_dex order create", R"({"result":[{"tx":"{\"items\":\"none\"}"}]})");
    EXPECT_EQ(prepare("ZyrTxSrvDexOrderCreate", url, create).second,
              "The node's transaction does not read as a transaction");
}

// The node facts of the wallet `wallet` on Dunmoor, as fixtures of the fake node.
void factsFixtures(ZyrFakeNode& node, const std::string& wallet)
{
    // After a composed transaction arrives, the command asks the node for these facts before it
    // accepts it. The fee given here must equal the 0.002 ZORB output of the transactions under
    // test.
    node.setRawFixture("net get fee", QString::fromStdString(txtest::fee_reply("0.002", kNetFee)));
    // One fixture per token, keyed by the complete line. Address, token and network must therefore
    // match the command's query word for word.
    for (const auto& [token, list] : walletUnspent())
        node.setRawFixture(QString::fromStdString("wallet outputs -addr " + wallet + " -token " + token +
                                                  " -net Dunmoor -mempool_check"),
                           QString::fromStdString(unspentReply(list)));
    // The answer for other addresses and tokens: a list that is there but empty, so the query
    // succeeds and simply finds no outputs.
    node.setRawFixture("wallet outputs", R"({"result":[[{"outs":[]}]]})");
}

TEST_F(SrvDexCommandsTest, AutomaticPurchaseChecksTheCompactTransaction)
{
    const zyr_chain_addr_t wallet = make_addr(1);
    factsFixtures(*s_node, addr_str(wallet));
    // The bought order (ZORB for KELP) in the node's ledger.
    DexTx order;
    // The whole order is bought, 1.5 ZORB at 2.6 for 3.9 KELP, so the transaction below opens no
    // remaining order for the seller.
    order.in(0x55).order(make_addr(3), "1.5", "KELP", "2.6");
    // Keyed by the line that asks for this order's transaction on Dunmoor; the spent hash in the
    // purchase leads the check to it.
    s_node->setRawFixture(QString::fromStdString(ledgerLine(order, "Dunmoor")),
                          QString::fromStdString(ledgerReply(order)));
    DexTx t;
    // Of the 50.0 KELP in input 2, 3.9 go to the seller and 46.1 return to the wallet.
    t.in(2).inCond(order.hash()).fee("0.05").out(make_addr(3), "3.9", "KELP").out(wallet, "46.1", "KELP");
    t.out(wallet, "1.5", "ZORB");
    // The node writes the transaction as indented JSON text inside a string.
    const QByteArray indented =
        QJsonDocument::fromJson(QByteArray::fromStdString(t.json())).toJson(QJsonDocument::Indented);
    // Stored as a string and not as an object, so the reply carries the line breaks and the
    // command has to parse the text itself.
    QJsonObject item{{"tx", QString::fromUtf8(indented)}};
    s_node->setFixture("srv_dex purchase_auto", QJsonObject{{"result", QJsonArray{item}}});
    // The value equals what the seller gets, 3.9 KELP, which is the least that lets this purchase
    // pass.
    const std::string params = R"({"network":"Dunmoor","wallet_address":")" + addr_str(wallet) +
                               R"(","token_sell":"KELP","token_buy":"ZORB","value":"3.9","fee":"0.05"})";
    const auto [tx, error] = prepare("ZyrTxSrvDexPurchaseAuto", url, params);
    EXPECT_EQ(error, "");
    // The expected text is made from the node's indented one, so it shows that the rewriting
    // changed the layout and not the content. This compact form is what would go on to signing.
    EXPECT_EQ(tx, ZyrJsonDocument::fromJson(indented.toStdString()).toJson(false));
    EXPECT_EQ(tx.find('\n'), std::string::npos);

    // The purchase of one order reads no tokens: a "token_sell" sent along for display does not
    // decide which of the wallet's tokens may pay.
    s_node->setFixture("srv_dex purchase", QJsonObject{{"result", QJsonArray{item}}});
    EXPECT_EQ(prepare("ZyrTxSrvDexPurchase", url,
                      R"({"network":"Dunmoor","wallet_address":")" + addr_str(wallet) +
                          R"(","order":"0xAB","token_sell":"ZORB","value":"3.9","fee":"0.05"})")
                  .second,
              "");

    // The same purchase for less than the seller is paid: refused, nothing to sign.
    const std::string less = R"({"network":"Dunmoor","wallet_address":")" + addr_str(wallet) +
                             R"(","token_sell":"KELP","token_buy":"ZORB","value":"3.0","fee":"0.05"})";
    // The fixture for purchase_auto is still the same transaction; only the request's value has
    // dropped from 3.9 to 3.0.
    EXPECT_EQ(prepare("ZyrTxSrvDexPurchaseAuto", url, less).second,
              "The node's transaction gives away 3.9 KELP of the wallet's funds, more than the value asked for (3.0)");
}

TEST_F(SrvDexCommandsTest, OrderCreationSignedAndSentToTheMempool)
{
    // A real wallet with a key on disk, as this test goes through signing. The fixed address of
    // make_addr(1) used elsewhere would have no key.
    txtest::TestWallet w;
    const std::string address = w.address("Dunmoor");
    ASSERT_FALSE(address.empty());
    // The address is needed twice: as text for the parameters and fixtures, and in binary form for
    // the outputs and the order.
    zyr_chain_addr_t walletAddr{};
    ASSERT_EQ(zyr_chain_addr_from_str_ex(&walletAddr, address.c_str(), 0), 0);
    // The output queries contain the address, so they have to be set up for this wallet; otherwise
    // its inputs would count as not its own.
    factsFixtures(*s_node, address);
    s_node->setMempoolMode(true, "NODEADDR");

    const std::string params = R"({"network":"Dunmoor","wallet":"txw","wallet_address":")" + address +
                               R"(","token_sell":"KELP","token_buy":"ZORB","value":"10.0","rate":"2.5","fee":"0.05",)"
                               R"("fee_net_addr":")" +
                               addr_str(kNetFee) + "\"}";
    // Runs the complete command with `tx` as the node's composed transaction: compose, check, sign
    // and send. The transaction is spliced in as an object, so it must be valid JSON text.
    auto run = [&](const std::string& tx) {
        s_node->setRawFixture("srv_dex order create", QString::fromStdString(R"({"result":[{"tx":)" + tx + "}]}"));
        auto c = command("ZyrTxSrvDexOrderCreate", url);
        // The context is copied from the command and extended, which keeps the node address that
        // command() put there.
        CommandExecution::OperationContext context = c->operationContext();
        context.needsSign = true;
        context.walletPath = w.dir;
        c->setOperationContext(context);
        return c->executeCommand(txtest::obj(params)).toObject();
    };

    DexTx honest;
    // Inputs of 100.0 ZORB and 50.0 KELP: after 0.05 and 0.002 in fees 99.948 ZORB are left, and
    // after the order of 10.0 there are 40.0 KELP.
    honest.in(1).in(2).fee("0.05").out(kNetFee, "0.002", "ZORB").out(walletAddr, "99.948", "ZORB");
    honest.order(walletAddr, "10.0", "ZORB", "2.5").out(walletAddr, "40.0", "KELP");
    const ZyrJsonObject answer = run(honest.json());
    const ZyrJsonObject result = answer.value("result").toObject();
    ASSERT_TRUE(result.value("success").toBool()) << ZyrJsonDocument(answer).toJson(false);
    const QJsonObject kept = s_node->mempoolKept();
    ASSERT_EQ(kept.size(), 1);
    // The node keeps transactions under their hash, so this ties the hash reported to the user to
    // the one that really arrived.
    EXPECT_EQ(kept.keys().at(0).toStdString(), result.value("tx_hash").toString());
    const std::string sent = QJsonDocument(kept.begin()->toObject()).toJson(QJsonDocument::Compact).toStdString();
    // Rebuilds the transaction from the JSON the node received, so the counts below describe what
    // was sent and not what the command held in memory.
    txtest::ReadBack rb(sent);
    ASSERT_EQ(rb.rc, 0) << sent;
    EXPECT_EQ(rb.count(ZYR_CHAIN_TX_ITEM_TYPE_SIG), 1u);
    // The fee is a conditional output like the order, which makes two.
    EXPECT_EQ(rb.count(ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND), 2u);

    // A node that slips a payment to itself into the order: refused, never signed or sent.
    s_node->setMempoolMode(true, "NODEADDR");
    DexTx greedy;
    // The change is 10.0 lower than in the honest one, 89.948 instead of 99.948, to fund the extra
    // output. The sums still match, so only the receiver gives it away.
    greedy.in(1).in(2).fee("0.05").out(kNetFee, "0.002", "ZORB").out(walletAddr, "89.948", "ZORB");
    greedy.out(make_addr(7), "10.0", "ZORB").order(walletAddr, "10.0", "ZORB", "2.5").out(walletAddr, "40.0", "KELP");
    const ZyrJsonObject refused = run(greedy.json());
    // The default is true, so an answer without a "success" field fails the test instead of
    // passing for a refusal.
    EXPECT_FALSE(refused.value("result").toObject().value("success").toBool(true));
    // The prefix marks a refusal made by the wallet itself and sets it apart from an error
    // reported by the node; the reason from checkTx follows unchanged.
    EXPECT_EQ(refused.value("error").toObject().value("message").toString(),
              std::string(ZyrAbstractTransactionCommand::kRefusedByWallet) + "The node's transaction pays 10.0 ZORB to " +
                  addr_str(make_addr(7)) + ", which the request does not ask for");
    EXPECT_EQ(s_node->mempoolKept().size(), 0);
}

}  // namespace
