// Wallet outputs and change against the fake node: native and other-token transfers, the
// change to the wallet's own address, a shortfall, and the early failures.
#include "app/json/wallet_interface.h"
#include "tests/app/commands/wallet/wallet_command_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <QDir>
#include <QJsonDocument>

namespace {

// Runs the outputs command on a real wallet made in a temporary folder, with the fake node
// supplying the outputs and their total. A test sets the total with serve, builds the parameters
// with params and sends them with run, then checks the returned items and what the node recorded.
// The wallet's own address, read once in SetUp, is what the change items are compared with. The
// served total stays in force until the next serve, so it must be set before the run that relies
// on it.
class WalletOutputs : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        // Empties the node's records, so the request counts below cover one test only.
        s_node->clear();
        // The process id keeps test processes that run at the same time out of each other's
        // folder; TearDown removes it after each test.
        folder = QDir::tempPath().toStdString() + "/zyr-outputs-" + std::to_string(getpid());
        QDir().mkpath(QString::fromStdString(folder));
        if (!ZyrWalletInterface::isSafeWalletName("w") || ZyrWalletInterface::getFullWalletPath(folder, "w").empty())
            FAIL();
        ZyrWalletInterface::createWallet("w", folder, "sig_dil", "0x1234abcd", "");
        unsigned int code = 0;
        address = ZyrWalletInterface::getWalletAddress("w", folder, "Dunmoor", code);
        // A fatal failure in SetUp skips the test body, so no test compares change with an empty
        // address.
        ASSERT_FALSE(address.empty());
    }
    void TearDown() override { QDir(QString::fromStdString(folder)).removeRecursively(); }

    // Two outputs share one total, which is spliced in as text to keep every digit. The reply
    // names a foreign wallet_addr, so change sent to the address in the reply would fail the
    // address checks.
    void serve(const char* total)
    {
        s_node->setRawFixture(
            QStringLiteral("wallet outputs"),
            QString::fromStdString(std::string(R"({"result":[[{"outs":[{"prev_hash":"0xA","out_prev_idx":1},)"
                                               R"({"prev_hash":"0xB","out_prev_idx":0}],"total_value_coins":")") +
                                   total + R"(","wallet_addr":"somebody else"}]]})"));
    }
    // A native transfer needs amount plus both fees: 1.0 + 0.1 + 0.05 = 1.15. Text in extra lands
    // right before the closing brace, so it has to start with a comma.
    std::string params(const char* token, const char* extra = "")
    {
        return std::string(R"({"wallet":"w","wallet_path":")") + folder + R"(","network":"Dunmoor","token_name":")" +
               token + R"(","token_native":"ZORB","amount":"1.0","fee":"0.1","fee_net":"0.05","fee_net_addr":"fa")" +
               extra + "}";
    }
    ZyrJsonValue run(const std::string& p) { return runWalletCommand("ZyrGetWalletOutputsCommand", p, s_node->url()); }

    std::string folder, address;
};

std::string item(const ZyrJsonArray& a, int i, const char* key) { return a.at(i).toObject().value(key).toString(); }

}  // namespace

TEST_F(WalletOutputs, NativeTransferGetsItsChangeBackToTheWallet)
{
    serve("2.0");
    const ZyrJsonArray items = run(params("ZORB")).toObject().value("result").toArray();
    // Two "in" items, one for each served output, then the change: 2.0 - 1.15 = 0.85.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(item(items, 0, "type"), "in");
    EXPECT_EQ(item(items, 0, "prev_hash"), "0xA");
    EXPECT_EQ(items.at(0).toObject().value("out_prev_idx").toInt(), 1);
    EXPECT_EQ(item(items, 2, "type"), "out");
    EXPECT_EQ(item(items, 2, "value"), "0.85");
    EXPECT_EQ(item(items, 2, "addr"), address);
    EXPECT_EQ(item(items, 2, "token"), "ZORB");

    // Reads the latest request, so this has to come before the loop below sends more.
    const QJsonObject body =
        QJsonDocument::fromJson(s_node->records().last().toObject().value("body").toString().toUtf8()).object();
    // The arguments stand in the body as JSON (an object, or the text of one).
    const QJsonValue raw = body.value("arguments");
    const QJsonObject args =
        raw.isObject() ? raw.toObject() : QJsonDocument::fromJson(raw.toString().toUtf8()).object();
    EXPECT_EQ(args.value("value").toString(), "1.15");
    EXPECT_EQ(args.value("addr").toString().toStdString(), address);

    // The change is the node's total less the 1.15 needed, to the mivanto; a total of exactly
    // what is needed still gives its change item, of zero; one mivanto less is a shortfall.
    struct {
        const char* total;
        const char* change;  // nullptr: refused
    } rows[] = {{"2.0", "0.85"},
                {"1.15", "0.0"},
                {"1.150000000000000001", "0.000000000000000001"},
                {"1.149999999999999999", nullptr}};
    // The last two rows need exact arithmetic: a double would round both 1.150000000000000001 and
    // 1.149999999999999999 to 1.15 and miss the one mivanto that decides between change and
    // refusal.
    for (const auto& r : rows) {
        serve(r.total);
        const ZyrJsonObject reply = run(params("ZORB")).toObject();
        if (!r.change) {
            EXPECT_EQ(reply.value("error").toString(),
                      std::string("Not enough ZORB: the outputs hold ") + r.total + ", 1.15 is needed.");
            continue;
        }
        const ZyrJsonArray got = reply.value("result").toArray();
        ASSERT_EQ(got.size(), 3) << r.total;
        EXPECT_EQ(item(got, 2, "type"), "out") << r.total;
        EXPECT_EQ(item(got, 2, "value"), r.change) << r.total;
        EXPECT_EQ(item(got, 2, "addr"), address) << r.total;
    }
}

TEST_F(WalletOutputs, OtherTokenAsksTwiceAndShortfallsFail)
{
    serve("2.0");
    const ZyrJsonArray items = run(params("FERN")).toObject().value("result").toArray();
    // Three items per token, as both requests get the same two outputs and the same total of 2.0.
    // The native part pays only the fees, 2.0 - 0.15 = 1.85, and its change is typed out_ext; the
    // FERN part pays the amount, 2.0 - 1.0 = 1.0.
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(item(items, 2, "type"), "out_ext");
    EXPECT_EQ(item(items, 2, "value"), "1.85");
    EXPECT_EQ(item(items, 2, "token"), "ZORB");
    EXPECT_EQ(item(items, 5, "value"), "1.0");
    EXPECT_EQ(item(items, 5, "token"), "FERN");
    // One request per token; the count has to be taken before the next run adds to it.
    EXPECT_EQ(s_node->records().size(), 2);

    serve("1.0");
    EXPECT_EQ(ZyrJsonDocument(run(params("ZORB"))).toJson(),
              R"({"error":"Not enough ZORB: the outputs hold 1.0, 1.15 is needed."})");
}

TEST_F(WalletOutputs, EarlyFailures)
{
    // Each row stops at a different check. A missing wallet_path and a path that does not exist
    // give different errors, and the missing network is the one reported as an object with a
    // message instead of plain text.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"wallet":"w","network":"Dunmoor","token_name":"ZORB","amount":"1.0","fee":"1","fee_net_addr":"x"})",
         R"({"error":"The w wallet is not found."})"},
        {R"({"network":"Dunmoor","fee":"1","fee_net_addr":"x"})", R"({"error":"The wallet name is not specified"})"},
        {R"({"wallet":"w","wallet_path":"/nonexistent","network":"Dunmoor","fee":"1","fee_net_addr":"x"})",
         R"({"error":"The wallet address is not set."})"},
        {R"({"wallet":"w"})", R"({"error":{"message":"The network is not specified."}})"},
        {params("", ""), R"({"error":"The token is not specified"})"},
    };
    for (const auto& [p, answer] : cases)
        EXPECT_EQ(ZyrJsonDocument(run(p)).toJson(), answer) << p;
    // Checked once after the loop, so a request sent by any of the rows fails it.
    EXPECT_EQ(s_node->records().size(), 0);
}
