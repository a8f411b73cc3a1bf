// The exchange-service commands, the conditional-transaction list and the validator order
// against the fake node: the lines sent, byte for byte, and the answers exactly.
#include "app/commands/conditional/register_conditional_commands.h"
#include "app/commands/conditional/zyr_tx_cond_list_command.h"
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/staking/register_staking_commands.h"
#include "app/commands/staking/zyr_validator_order_command.h"
#include "app/commands/xchange/register_xchange_commands.h"
#include "app/commands/xchange/zyr_xchange_readers.h"
#include "app/json/json_document.h"
#include "tests/app/commands/command_run_util.h"

#include <algorithm>

namespace {

// Runs commands against a fake node shared through s_node. A test sets replies with fixture(),
// calls run(), then compares the answer and the recorded lines. The lines add up over several runs
// until s_node->clear(), so a test clears them wherever it wants to count afresh.
class XchangeCommands : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        // The factory is a single instance and SetUp runs before each test, so the three register
        // functions have to accept being called repeatedly.
        ZyrWorkerFactory& factory = ZyrWorkerFactory::instance();
        registerXchangeCommands(factory);
        registerConditionalCommands(factory);
        registerStakingQueryCommands(factory);
    }

    // Gives the answer as compact JSON. Comparisons are made on the text, so the expected strings
    // need their keys in alphabetical order and no spaces. An unknown command gives an empty
    // string, which fails the comparison instead of crashing the test.
    static std::string run(const std::string& name, const std::string& paramsJson,
                           const CommandExecution::OperationContext* context = nullptr)
    {
        std::unique_ptr<ZyrAbstractCommand> command = makeCommandAt(name, s_node->url());
        if (!command)
            return {};
        // Without a context the command runs on its parameters and the address it was made with.
        // The order removal test relies on the difference: the queue hash is in the answer only
        // when a context was given.
        if (context)
            command->setOperationContext(*context);
        return ZyrJsonDocument(command->executeCommand(ZyrJsonDocument::fromJson(paramsJson).object())).toJson();
    }
    static std::vector<std::string> lines() { return fakeNodeLines(*s_node); }
    // The key may be just the beginning of a line: "srv_xchange order remove" also answers the
    // full command with its options.
    static void fixture(const char* key, const char* reply) { s_node->setRawFixture(QString::fromUtf8(key), QString::fromUtf8(reply)); }
};

std::string json(const ZyrJsonValue& value)
{
    return ZyrJsonDocument(value).toJson();
}

}  // namespace

TEST_F(XchangeCommands, OrderListChoosesItsNetworks)
{
    // No fixture is set, so the order comes from the fake node's own reply for Dunmoor.
    EXPECT_EQ(run("ZyrGetXchangeOrdersList", R"({"network":"Dunmoor"})"),
              R"({"result":{"Dunmoor":[{"amount":"10.0","amount_mivanto":"10000000000000000000","availability":"cancel_only",)"
              R"("buy_token":"DUNC","filled":"0","network":"Dunmoor","order_hash":"0xA1","order_root":"0xA0",)"
              R"("owner_addr":"addrS","pair":"ZORB/DUNC","proposed_amount":"10.0","rate":"2.5","sell_token":"ZORB"}]}})");
    EXPECT_EQ(lines(), (std::vector<std::string>{"srv_xchange orders -net Dunmoor -head"}));

    s_node->clear();
    // The single network is added after those of the list, giving three requests in the order
    // Aster, Bree, Cald. The address and status filters are repeated on each line, address first.
    run("ZyrGetXchangeOrdersList", R"({"network_list":["Aster","Bree"],"network":"Cald","wallet_address":"addrW","status":"opened"})");
    EXPECT_EQ(lines(), (std::vector<std::string>{"srv_xchange orders -net Aster -head -addr addrW -status opened",
                                                 "srv_xchange orders -net Bree -head -addr addrW -status opened",
                                                 "srv_xchange orders -net Cald -head -addr addrW -status opened"}));

    s_node->clear();
    // With an empty list and no single network, the node is first asked which networks it has, and
    // then each of them is queried.
    fixture("net list", R"({"result":[{"networks":["Dunmoor","Pravon"]}]})");
    fixture("srv_xchange orders -net Pravon -head", R"({"result":[]})");
    // An empty result leaves the network out of the answer altogether, instead of giving it an
    // empty list.
    EXPECT_EQ(run("ZyrGetXchangeOrdersList", R"({"network_list":[]})").find("Pravon"), std::string::npos);
    EXPECT_EQ(lines(), (std::vector<std::string>{"net list", "srv_xchange orders -net Dunmoor -head",
                                                 "srv_xchange orders -net Pravon -head"}));
}

// The reader accepts orders under "ORDERS" or "orders" and with either spelling of the token
// fields, and gives one fixed set of fields in return. Values the node left out become null,
// except "pair", which is present only when the node sent it.
TEST_F(XchangeCommands, OrderListNormalisesBothLayouts)
{
    struct Case {
        const char* reply;
        const char* answer;
    };
    // When both blocks are present "orders" wins, even empty. A numeric rate is written with six
    // decimals, so 1.5 becomes "1.500000", and a numeric fill is cut to a whole number, so 37.9
    // becomes "37", while a fill sent as text gives "0". Where an order has both spellings,
    // sell_token and buy_token win over token_sell and token_buy. Incomplete entries and entries
    // that are not objects are dropped.
    const Case cases[] = {
        {R"({"result":[{"ORDERS":[{"order_hash":"h","token_sell":"ZORB","token_buy":"DUNC","rate":1.5,"filled_percent":37.9,)"
         R"("amount_coins":"1.0","status":"opened","proposed_coins":"2.0"}],"orders":[]}]})",
         R"({"result":{"N":[]}})"},
        {R"({"result":[{"ORDERS":[{"order_hash":"h","token_sell":"ZORB","token_buy":"DUNC","rate":1.5,"filled_percent":37.9,)"
         R"("amount_coins":"1.0","status":"opened","proposed_coins":"2.0"},{"order_hash":"x","token_sell":"A","token_buy":"B"},)"
         R"({"rate":"1"},"junk"]}]})",
         R"({"result":{"N":[{"amount":"1.0","amount_mivanto":null,"availability":"opened","buy_token":"DUNC","filled":"37",)"
         R"("network":"N","order_hash":"h","order_root":null,"owner_addr":null,"proposed_amount":"2.0","rate":"1.500000",)"
         R"("sell_token":"ZORB"}]}})"},
        {R"({"result":[{"orders":[{"order_hash":"h","token_sell":"Z","token_buy":"D","sell_token":"S","buy_token":"B",)"
         R"("rate":"3","filled_percent":"37","pair":"S/B"}]}]})",
         R"({"result":{"N":[{"amount":null,"amount_mivanto":null,"availability":null,"buy_token":"B","filled":"0",)"
         R"("network":"N","order_hash":"h","order_root":null,"owner_addr":null,"pair":"S/B","proposed_amount":null,)"
         R"("rate":"3","sell_token":"S"}]}})"},
        {R"({"result":[{"orders":[{"order_hash":"h","token_sell":"Z","token_buy":"D","rate":"3","filled_percent":"37"}]}]})",
         R"({"result":{"N":[{"amount":null,"amount_mivanto":null,"availability":null,"buy_token":"D","filled":"0",)"
         R"("network":"N","order_hash":"h","order_root":null,"owner_addr":null,"proposed_amount":null,)"
         R"("rate":"3","sell_token":"Z"}]}})"},
        {R"({"result":[]})", R"({"result":{}})"},
        {R"({"result":{"orders":[]}})", R"({"result":{}})"},
        {R"({"result":[{"other":1}]})", R"({"result":{}})"},
        {R"({"errors":"down"})", R"({"result":{}})"},
        {"not json", R"({"result":{}})"},
    };
    for (const Case& c : cases) {
        ZyrJsonObject out;
        // The reader adds the network's entry to the object it is given. A reply without an orders
        // block leaves that object empty, and so does text that is not JSON, where "result" is
        // simply missing.
        ZyrXchangeReaders::readOrders(ZyrJsonDocument::fromJson(c.reply).object().value("result"), "N", out);
        ZyrJsonObject wrapped;
        wrapped.insert("result", out);
        EXPECT_EQ(json(wrapped), c.answer) << c.reply;
    }
}

TEST_F(XchangeCommands, TokenPairs)
{
    // The middle entry has no ticker_2 and is skipped without losing the pairs around it.
    fixture("srv_xchange token_pair -net Pravon list all",
            R"({"result":[{"tickers_pair":[{"ticker_1":"ZORB","ticker_2":"DUNC","x":1},{"ticker_1":"A","other":"B"},)"
            R"({"ticker_1":"PRAV","ticker_2":"ZORB"}]}]})");
    EXPECT_EQ(run("ZyrGetXchangeTokenPair", R"({"network_list":["Dunmoor","Pravon"]})"),
              R"({"result":[{"network":"Dunmoor","tokenFrom":"ZORB","tokenTo":"DUNC"},)"
              R"({"network":"Pravon","tokenFrom":"PRAV","tokenTo":"ZORB"}]})");
    // Here the single network replaces the list, unlike in the order list, where both are queried.
    // Pravon is therefore not asked a second time.
    EXPECT_EQ(run("ZyrGetXchangeTokenPair", R"({"network":"Dunmoor","network_list":["Pravon"]})"),
              R"({"result":[{"network":"Dunmoor","tokenFrom":"ZORB","tokenTo":"DUNC"}]})");
    EXPECT_EQ(lines(), (std::vector<std::string>{"srv_xchange token_pair -net Dunmoor list all",
                                                 "srv_xchange token_pair -net Pravon list all",
                                                 "srv_xchange token_pair -net Dunmoor list all"}));
    s_node->clear();
    // An empty list means no networks at all for this command. It does not ask the node for its
    // networks as the order list does.
    EXPECT_EQ(run("ZyrGetXchangeTokenPair", R"({"network_list":[]})"), R"({"result":[]})");
    EXPECT_TRUE(lines().empty());
}

TEST_F(XchangeCommands, AverageRateTakesTheNewerDirection)
{
    const char* direct = "srv_xchange token_pair -net Dunmoor rate average -token_from ZORB -token_to DUNC";
    const char* reverse = "srv_xchange token_pair -net Dunmoor rate average -token_from DUNC -token_to ZORB";
    // 100 and 200 seconds after the epoch.
    fixture(direct, R"({"result":[{"last_rate":"2.5","last_rate_time":"Thu, 01 Jan 1970 00:01:40"}]})");
    fixture(reverse, R"({"result":[{"last_rate":"0.5","last_rate_time":"Thu, 01 Jan 1970 00:03:20"}]})");
    // The reverse rate is newer, 200 against 100, so it is used after inversion: 1 / 0.5 = 2.0.
    // The time in the answer is that of the chosen rate.
    EXPECT_EQ(run("ZyrGetXchangeTokenPriceAverage", R"({"network":"Dunmoor","tokenFrom":"ZORB","tokenTo":"DUNC"})"),
              R"({"result":{"network":"Dunmoor","rate":"2.0","time":"200","tokenFrom":"ZORB","tokenTo":"DUNC"}})");
    EXPECT_EQ(lines(), (std::vector<std::string>{direct, reverse}));

    fixture(direct, R"({"result":[{"last_rate":"2.5","last_rate_time":"Thu, 01 Jan 1970 00:03:20"}]})");
    fixture(reverse, R"({"result":[{"last_rate":"2","last_rate_time":"Thu, 01 Jan 1970 00:01:40"}]})");
    // Now the direct rate is the newer one and is passed on as it is. Both directions are still
    // requested, since the times can only be compared once both replies are in.
    EXPECT_EQ(run("ZyrGetXchangeTokenPriceAverage", R"({"network":"Dunmoor","tokenFrom":"ZORB","tokenTo":"DUNC"})"),
              R"({"result":{"network":"Dunmoor","rate":"2.5","time":"200","tokenFrom":"ZORB","tokenTo":"DUNC"}})");
    // Equal times: the reverse direction, its rate read as a decimal number.
    fixture(direct, R"({"result":[{"last_rate":"9.0","last_rate_time":"Thu, 01 Jan 1970 00:01:40"}]})");
    fixture(reverse, R"({"result":[{"last_rate":"2","last_rate_time":"Thu, 01 Jan 1970 00:01:40"}]})");
    EXPECT_EQ(run("ZyrGetXchangeTokenPriceAverage", R"({"network":"Dunmoor","tokenFrom":"ZORB","tokenTo":"DUNC"})"),
              R"({"result":{"network":"Dunmoor","rate":"0.5","time":"100","tokenFrom":"ZORB","tokenTo":"DUNC"}})");
    // Missing values: nothing sent, the defaults echoed.
    s_node->clear();
    EXPECT_EQ(run("ZyrGetXchangeTokenPriceAverage", R"({"network":"","tokenFrom":"ZORB"})"),
              R"({"result":{"network":"","rate":"0.0","time":"0","tokenFrom":"ZORB","tokenTo":""}})");
    EXPECT_TRUE(lines().empty());
}

TEST_F(XchangeCommands, InvertedRates)
{
    // Only a positive finite number that fills the whole text is inverted: 1 / 2.5 = 0.4, and
    // "4e0" gives 0.25. Zero, negative values, NaN, infinities and a trailing space give "0.0",
    // which avoids a division by zero. A rate as tiny as 1e-30 gives "0.0" as well.
    const std::pair<const char*, const char*> cases[] = {
        {"0.5", "2.0"}, {"2", "0.5"},     {"2.5", "0.4"}, {"NaN", "0.0"}, {"inf", "0.0"},  {"-Infinity", "0.0"},
        {"abc", "0.0"}, {"-1.5", "0.0"},  {"0", "0.0"},   {"0.0", "0.0"}, {"-", "0.0"},    {"2.5 ", "0.0"},
        {"", "0.0"},    {"1e-30", "0.0"}, {"4e0", "0.25"}, {".5", "2.0"},
    };
    for (const auto& [rate, inverse] : cases)
        EXPECT_EQ(ZyrXchangeReaders::invertRate(rate, "test"), inverse) << rate;
}

TEST_F(XchangeCommands, RateHistoryReadsBothDirections)
{
    const char* direct = "srv_xchange token_pair -net Dunmoor rate history -token_from ZORB -token_to DUNC";
    const char* reverse = "srv_xchange token_pair -net Dunmoor rate history -token_from DUNC -token_to ZORB";
    // The entries sit in a nested array here and in a flat one in the reverse reply, and both
    // shapes are read. Entries lacking one of the needed fields, such as the limit marker or the
    // one without a creation time, are skipped.
    fixture(direct, R"({"result":[[{"hash":"0x1","rate":"2.5","changed_coins":"1","ts_created":"Mon, 02 Jan 2023 10:00:00 GMT"},)"
                    R"({"limit":100},{"hash":"0x9"},{"changed_coins":"1","hash":"0x8","rate":"1"}]]})");
    fixture(reverse, R"({"result":[{"hash":"0x2","rate":"2.5","changed_coins":"1","ts_created":"2023-01-02T10:00:00Z"}]})");
    // Direct entries come first, then the reverse ones with their rate inverted: 1 / 2.5 = 0.4.
    // The node's date text is kept even when it cannot be converted, and only "time" falls back to
    // "0".
    EXPECT_EQ(run("ZyrGetXchangeTokenPriceHistory", R"({"network":"Dunmoor","tokenFrom":"ZORB","tokenTo":"DUNC"})"),
              R"({"result":{"history":[{"date":"Mon, 02 Jan 2023 10:00:00 GMT","hash":"0x1","rate":"2.5","time":"1672653600000"},)"
              R"({"date":"2023-01-02T10:00:00Z","hash":"0x2","rate":"0.4","time":"0"}],)"
              R"("network":"Dunmoor","tokenFrom":"ZORB","tokenTo":"DUNC"}})");
    EXPECT_EQ(lines(), (std::vector<std::string>{direct, reverse}));

    // Times are milliseconds since the epoch, sent as text. A date without a zone gives the same
    // value as one marked GMT, so the result must not depend on the machine's time zone. ISO dates
    // and a trailing Z are not accepted and give "0".
    const std::pair<const char*, const char*> times[] = {
        {"Mon, 02 Jan 2023 10:00:00", "1672653600000"},
        {"Mon, 02 Jan 2023 10:00:00 GMT", "1672653600000"},
        {"Mon, 02 Jan 2023 10:00:00Z", "0"},
        {"2023-01-02T10:00:00Z", "0"},
        {"", "0"},
    };
    for (const auto& [text, millis] : times)
        EXPECT_EQ(ZyrXchangeReaders::nodeTimeMillis(text), millis) << text;

    // None of these replies holds a usable entry. In the last one the document is itself an array,
    // so there is no "result" to look up.
    for (const char* reply : {R"({"result":["x"]})", R"({"result":[]})", R"({"result":null})", "[]"}) {
        ZyrJsonArray out;
        ZyrXchangeReaders::readRateHistory(ZyrJsonDocument::fromJson(reply).object().value("result"), true, out);
        EXPECT_TRUE(out.isEmpty()) << reply;
    }
}

TEST_F(XchangeCommands, TransactionList)
{
    // Only the first block with transactions is read, so H3 is not in the answer. An entry needs a
    // hash of whatever type, which is why the number 7 stays a number and the entry with only a
    // status is dropped.
    fixture("srv_xchange tx_list -net Aster -addr addrA",
            R"({"result":[{"transactions":[{"hash":"H1","status":"x"},{"status":"y"},{"hash":7}]},{"transactions":[{"hash":"H3"}]}]})");
    fixture("srv_xchange tx_list -net Bree -addr addrB", R"({"result":[{}]})");
    // Requests go out in alphabetical order of the networks, although Bree comes first in the
    // parameters. Cald has an empty address and is queried without -addr. The lists of all
    // networks are joined into one, and only the hash of each transaction is kept.
    EXPECT_EQ(run("ZyrGetXchangeTxList",
                  R"({"wallet":"w1","walletAddreses":{"Bree":"addrB","Aster":"addrA","Cald":""}})"),
              R"({"result":{"orderList":[{"hash":"H1"},{"hash":7},{"hash":"0xT1"}],"walletName":"w1"}})");
    EXPECT_EQ(lines(), (std::vector<std::string>{"srv_xchange tx_list -net Aster -addr addrA",
                                                 "srv_xchange tx_list -net Bree -addr addrB",
                                                 "srv_xchange tx_list -net Cald"}));
    s_node->clear();
    // Addresses that are not an object count as no networks: nothing is sent, and the wallet name
    // is still returned.
    EXPECT_EQ(run("ZyrGetXchangeTxList", R"({"wallet":"w1","walletAddreses":"x"})"),
              R"({"result":{"orderList":[],"walletName":"w1"}})");
    EXPECT_TRUE(lines().empty());
}

TEST_F(XchangeCommands, OrderRemoval)
{
    CommandExecution::OperationContext context;
    context.nodeUrl = s_node->url();
    // This hash must win over the "P" passed in the parameters below.
    context.queueHash = "Q";
    EXPECT_EQ(run("ZyrXchangeOrderRemoveTempCommand",
                  R"({"network":"Dunmoor","tx_hash":"H","wallet":"w1","fee":"0.05","queueHash":"P","wallet_address":"addr"})",
                  &context),
              R"({"queueHash":"Q","result":[{"status":"success","tx_hash":"0xR1"}],"wallet_address":"addr"})");
    EXPECT_EQ(lines(), (std::vector<std::string>{"srv_xchange order remove -net Dunmoor -order H -w w1 -fee 0.05"}));

    // An empty always-present value is refused before sending, and reported as a failure.
    s_node->clear();
    // The wallet is left out of the parameters. A refusal before sending uses the code -1 and a
    // null result, but keeps the queue hash so that the caller can match it to its queued entry.
    EXPECT_EQ(run("ZyrXchangeOrderRemoveTempCommand", R"({"network":"Dunmoor","tx_hash":"H","fee":"0.05"})", &context),
              R"({"error":"The wallet is not specified.","errorCode":-1,"queueHash":"Q","result":null})");
    EXPECT_TRUE(lines().empty());

    // An error inside the result block keeps its own code, is put before the message in brackets,
    // and the node's result is passed along.
    fixture("srv_xchange order remove", R"({"result":[{"errors":[{"code":4,"message":"not yours"}]}]})");
    EXPECT_EQ(run("ZyrXchangeOrderRemoveTempCommand", R"({"network":"Dunmoor","tx_hash":"H","wallet":"w1","fee":"1.0"})"),
              R"({"error":"[4] not yours","errorCode":4,"result":[{"errors":[{"code":4,"message":"not yours"}]}]})");
    // An error beside the result block is reported differently: with no result to read, the answer
    // is a general message with the code -1.
    fixture("srv_xchange order remove", R"({"errors":[{"code":1,"message":"m"}]})");
    EXPECT_EQ(run("ZyrXchangeOrderRemoveTempCommand", R"({"network":"Dunmoor","tx_hash":"H","wallet":"w1","fee":"1.0"})"),
              R"({"error":"The node reported an error without a message.","errorCode":-1,"result":null})");
}

TEST_F(XchangeCommands, ConditionalList)
{
    fixture("tx_cond list", R"({"result":[{"total_count":7,"transactions":[{"srv_uid":1,"status":"unspent","value":"5","extra":1}]}]})");
    // With a wallet given, the line carries the wallet and the status but not the address, and
    // unrelated parameters do not reach it. The count is the number of transactions returned, 1,
    // while total_count is the node's own figure, 7.
    EXPECT_EQ(run("ZyrTxCondListCommand",
                  R"({"network":"Dunmoor","wallet":"w1","addr":"A1","status":"unspent","nodeUrl":"http://elsewhere","x":"-y"})"),
              R"({"result":{"count":1,"message_key":"Conditional transactions list retrieved","total_count":7,)"
              R"("transactions":[{"coins":null,"cond_pkey_hash":null,"srv_uid":1,"status":"unspent","ticker":null,)"
              R"("ts_created":null,"ts_expires":null,"tx_first":null,"tx_last":null,"value":"5"}]}})");
    // Without a wallet the key hash selects the transactions. Only the line sent is of interest
    // here, so the answer is ignored.
    run("ZyrTxCondListCommand", R"({"network":"Dunmoor","pkey_hash":"K","H":"hex","pkey_cert":"c1"})");
    EXPECT_EQ(lines(), (std::vector<std::string>{"tx_cond list -net Dunmoor -w w1 -status unspent",
                                                 "tx_cond list -net Dunmoor -pkey K -H hex -pkey_cert c1"}));
    // A value that would change the line is refused.
    EXPECT_EQ(run("ZyrTxCondListCommand", R"({"network":"Dunmoor","wallet":"-w2"})"),
              R"({"error":"One of wallet, address or pkey must be specified.",)"
              R"("result":{"message_key":"One of wallet, address or pkey must be specified."}})");
    // Still the two lines from before: the refused request did not reach the node.
    EXPECT_EQ(lines().size(), 2u);

    struct Case {
        const char* reply;
        const char* answer;
    };
    // An empty result is reported as an error and yet carries an empty list, so a reader of the
    // list needs no special case. A total sent as text is not converted and counts as 0. Errors
    // may be a list, shown as "[1] m", or plain text, shown unchanged.
    const Case cases[] = {
        {R"({"result":[]})", R"({"error":"Node may not be available","result":{"count":0,)"
                             R"("message_key":"No conditional transactions found","transactions":[]}})"},
        {R"({"result":[{"total_count":"7","transactions":[]}]})",
         R"({"result":{"count":0,"message_key":"Conditional transactions list retrieved","total_count":0,"transactions":[]}})"},
        {R"({"errors":[{"code":1,"message":"m"}]})", R"({"error":"[1] m","result":{"message_key":"[1] m"}})"},
        {R"({"errors":"The net is not specified."})",
         R"({"error":"The net is not specified.","result":{"message_key":"The net is not specified."}})"},
        {"", R"({"error":"The result block was not found.","result":{"message_key":"The result block was not found."}})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json(ZyrTxCondListCommand::answerOf(c.reply)), c.answer) << c.reply;
}

TEST_F(XchangeCommands, ValidatorOrder)
{
    // A numeric tax is written with six decimals, so 20.5 becomes 20.500000, while the limits
    // given as text are sent exactly as they came.
    EXPECT_EQ(run("ZyrCreateOrderValidatorCommand",
                  R"({"network":"Dunmoor","valueMin":"100.0","valueMax":"1000.0","tax":20.5,"certName":"c1","nodeUrl":"http://elsewhere"})"),
              R"({"result":{"hash":"0xV1","status":"created"}})");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "srv_stake order create validator -net Dunmoor -value_min 100.0 -value_max 1000.0 -tax 20.500000 -cert c1"}));
    s_node->clear();
    // The refusal names the missing command option, -cert, and not the parameter certName that
    // would fill it.
    EXPECT_EQ(run("ZyrCreateOrderValidatorCommand", R"({"network":"Dunmoor","valueMin":"1","valueMax":"2","tax":20})"),
              R"({"error":{"message":"Validator order creation requires parameter -cert"}})");
    // A context without a node address is not completed from the parameters: nodeUrl below points
    // at the running fake node, yet nothing is sent. The check for no lines after it covers the
    // missing certificate as well.
    CommandExecution::OperationContext noNode;
    EXPECT_EQ(run("ZyrCreateOrderValidatorCommand",
                  R"({"network":"Dunmoor","valueMin":"1","valueMax":"2","tax":"3","certName":"c1","nodeUrl":")" +
                      s_node->url() + R"("})",
                  &noNode),
              R"({"error":{"message":"The node url is not specified."}})");
    EXPECT_TRUE(lines().empty());

    struct Case {
        const char* reply;
        const char* answer;
    };
    // Success needs both order_hash and status, and other fields are dropped. An error entry with
    // a code but no message gives a null message, while one with neither gives a fixed text. The
    // texts are compared literally, so rewording one in the command means changing it here too.
    const Case cases[] = {
        {"", R"({"error":{"message":"Error. Node gave an empty answer."}})"},
        {R"({"result":{"order_hash":"h"}})", R"({"error":{"message":"Error. Answer is does't array."}})"},
        {R"({"result":[]})", R"({"error":{"message":"Error. Answer is does't array."}})"},
        {R"({"result":[{"errors":[{"code":5}]}]})", R"({"error":{"code":5,"message":null}})"},
        {R"({"result":[{"errors":[{"text":"x"}]}]})",
         R"({"error":{"message":"Error. The message or/and error code items were not found."}})"},
        {R"({"result":[{"errors":[]}]})",
         R"({"error":{"message":"Error. The structure of the json output for displaying the error has changed."}})"},
        {R"({"result":[{"order_hash":"h"}]})", R"({"error":{"message":"Error. Unknown error."}})"},
        {R"({"result":[{"order_hash":"h","status":"s","more":1}]})", R"({"result":{"hash":"h","status":"s"}})"},
        {R"({"errors":[1]})", R"({"error":{"message":""}})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json(ZyrCreateOrderValidatorCommand::answerOf(c.reply)), c.answer) << c.reply;
}

TEST_F(XchangeCommands, CatalogueHasTheseEightAndAsksForEveryValidatorOrder)
{
    // The count must be exactly 1, so a command listed twice fails just like one that is missing.
    const std::vector<std::string> catalogue = ZyrCommandRegistrar::catalogueCommands();
    for (const char* name : {"ZyrGetXchangeOrdersList", "ZyrGetXchangeTokenPair", "ZyrGetXchangeTokenPriceAverage",
                             "ZyrGetXchangeTokenPriceHistory", "ZyrGetXchangeTxList", "ZyrXchangeOrderRemoveTempCommand",
                             "ZyrTxCondListCommand", "ZyrCreateOrderValidatorCommand"}) {
        EXPECT_EQ(std::count(catalogue.begin(), catalogue.end(), name), 1) << name;
        // Being in the catalogue and having a worker are separate registrations, and a command
        // needs both to be offered and to run.
        EXPECT_TRUE(ZyrWorkerFactory::instance().hasWorker(name)) << name;
    }
    const auto* descriptor = CommandExecution::CommandRegistry::instance().findCommand("ZyrCreateOrderValidatorCommand");
    // Stops the test here, because the next line reads through the pointer.
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->approvalRequirement(), CommandExecution::ApprovalRequirement::Always);
}
