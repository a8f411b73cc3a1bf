// The wallet's DEX transaction commands against the "srv_dex" handler: for each of them the
// line the command sends (recorded by the fake node) is run word for word by the handler over
// a real ledger, and the unsigned "tx" it answers, taken from the reply as the command takes
// it, passes the wallet's check for the same request, with the wallet's unspent outputs
// listed by the node's own "wallet outputs" handler over that ledger and the bought orders'
// transactions as the node's "ledger" handler answers the wallet's lookup line. The same
// transaction paying the wallet's change, or a purchase's bought tokens, to a stranger is
// refused.
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/zyr_srv_dex_tx_check.h"
#include "app/commands/transactions/zyr_srv_dex_tx_commands.h"
#include "app/json/json_document.h"
#include "chain/node/cli/zyr_chain_node_cli_ledger.h"
#include "chain/node/cli/zyr_chain_node_cli_wallet.h"
#include "chain/node/cli/dex/dex_srv_compose_support.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "tests/fakenode/fakenode_client.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

using namespace dex_test;
using zyr_srv_dex::TxKind;

class DexComposeAgreement : public DexComposeFixture {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    void SetUp() override
    {
        DexComposeFixture::SetUp();
        at(1000);
        fund(coins(100), "ZORB", &m_keeper);
        fund(coins(100), "KELP", &m_keeper);
    }

public:
    // The words of the first "srv_dex" line the command sends for these parameters.
    std::vector<std::string> sent(const char *a_command, const std::string &a_params)
    {
        static const bool s_registered = (registerSrvDexTransactionCommands(ZyrWorkerFactory::instance()), true);
        (void)s_registered;
        s_node->clear();
        std::unique_ptr<ZyrAbstractTransactionCommand> c(
            dynamic_cast<ZyrAbstractTransactionCommand *>(ZyrWorkerFactory::instance().createWorker(a_command)));
        EXPECT_NE(c, nullptr) << a_command;
        std::vector<std::string> words;
        if (!c)
            return words;
        CommandExecution::OperationContext context;
        context.nodeUrl = s_node->url();
        context.needsSign = false;
        c->setOperationContext(context);
        std::string error;
        (void)c->preparationJson(ZyrJsonDocument::fromJson(a_params).object(), error);
        for (const QJsonValue &r : s_node->records()) {
            const QJsonArray w = r.toObject().value(QStringLiteral("words")).toArray();
            if (w.isEmpty() || w.at(0).toString() != QStringLiteral("srv_dex"))
                continue;
            for (const QJsonValue &x : w)
                words.push_back(x.toString().toStdString());
            break;
        }
        EXPECT_FALSE(words.empty()) << a_command;
        return words;
    }
    // The node facts from the test ledger: the node's "wallet outputs" reply read by the
    // wallet's reader, no network fee.
    zyr_srv_dex::NodeFacts facts()
    {
        zyr_srv_dex::NodeFacts f;
        const std::string addr = m_keeper_text;
        f.unspent = [addr](const std::string &a_ticker, std::vector<zyr_srv_dex::Unspent> &a_out) {
            std::vector<std::string> line = {"wallet", "outputs", "-addr", addr, "-token", a_ticker, "-net", "testnet",
                                             "-mempool_check"};
            std::vector<char *> argv;
            for (std::string &w : line)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            json_object *reply = json_object_new_array();
            int rc = zyr_chain_node_cli_wallet((int)line.size(), argv.data(), reply, 2);
            const std::string body = std::string("{\"result\": ") + json_object_to_json_string(reply) + "}";
            json_object_put(reply);
            return rc == 0 && zyr_srv_dex::readUnspent(body, a_out);
        };
        // The ledger's copy of a transaction: the line the wallet's own lookup sends (recorded by
        // the fake node) run word for word by the node's "ledger" handler, whose reply the check
        // reads.
        f.ledgerTx = [](const std::string &a_hash) {
            s_node->setRawFixture(QStringLiteral("ledger info"), QStringLiteral(R"({"result":[]})"));
            (void)zyr_srv_dex::nodeFacts(s_node->url(), "testnet", "").ledgerTx(a_hash);
            std::vector<std::string> line;
            for (const QJsonValue &r : s_node->records()) {
                const QJsonArray w = r.toObject().value(QStringLiteral("words")).toArray();
                if (w.isEmpty() || w.at(0).toString() != QStringLiteral("ledger"))
                    continue;
                line.clear();
                for (const QJsonValue &x : w)
                    line.push_back(x.toString().toStdString());
            }
            EXPECT_FALSE(line.empty()) << a_hash;
            std::vector<char *> argv;
            for (std::string &w : line)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            json_object *reply = json_object_new_array();
            (void)zyr_chain_node_cli_ledger((int)line.size(), argv.data(), reply, 2);
            const std::string body = std::string("{\"result\": ") + json_object_to_json_string(reply) + "}";
            json_object_put(reply);
            return body;
        };
        return f;
    }
    // Runs the line, takes the "tx" as the command takes it and checks it; then the same
    // transaction with the wallet's change paid to a stranger must be refused.
    // For a purchase, `a_bought` names the bought token: its output to the wallet then goes to
    // a stranger, which must be refused as well.
    void agree(const std::vector<std::string> &a_line, zyr_srv_dex::TxRequest a_request, zyr_srv_dex::TxForm a_form,
               const char *a_label, const char *a_bought = nullptr)
    {
        ASSERT_FALSE(a_line.empty()) << a_label;
        cli_result c = run_cli(a_line);
        ASSERT_EQ(c.rc, 0) << a_label << " " << c.text() << m_log.dump();
        std::string error;
        const std::string tx = zyr_srv_dex::extractTx("{\"result\": " + c.text() + "}", error, a_form);
        ASSERT_TRUE(error.empty()) << a_label << " " << error;
        a_request.walletAddress = m_keeper_text;
        a_request.nativeTicker = "TKN";
        EXPECT_EQ(zyr_srv_dex::checkTx(tx, a_request, facts()), "") << a_label << "\n" << tx;

        tx_ptr t = read_back(c);
        ASSERT_NE(t.tx, nullptr);
        // The wallet's change (the last output to the wallet) now goes to a stranger.
        zyr_chain_tx_out_std_t *change = nullptr;
        size_t off = 0, total = t.tx->header.tx_items_size;
        while (off < total) {
            uint8_t *p = t.tx->tx_items + off;
            size_t size = zyr_chain_datum_item_tx_get_size(p, total - off);
            ASSERT_NE(size, 0u);
            zyr_chain_tx_out_std_t *o = (zyr_chain_tx_out_std_t *)p;
            if (*p == OUT_STD && !memcmp(&o->addr, &m_keeper, sizeof m_keeper))
                change = o;
            off += size;
        }
        ASSERT_NE(change, nullptr) << a_label;
        const zyr_chain_addr_t own = change->addr;
        change->addr = node_test::addr(0x5A, c_ledger_net);
        EXPECT_NE(zyr_srv_dex::checkTx(json(t.tx), a_request, facts()), "") << a_label;
        change->addr = own;
        if (!a_bought)
            return;

        zyr_chain_tx_out_std_t *bought = nullptr;
        for (off = 0; off < total;) {
            uint8_t *p = t.tx->tx_items + off;
            zyr_chain_tx_out_std_t *o = (zyr_chain_tx_out_std_t *)p;
            if (*p == OUT_STD && !memcmp(&o->addr, &m_keeper, sizeof m_keeper) && !strcmp(o->token, a_bought))
                bought = o;
            off += zyr_chain_datum_item_tx_get_size(p, total - off);
        }
        ASSERT_NE(bought, nullptr) << a_label;
        bought->addr = node_test::addr(0x5A, c_ledger_net);
        const std::string refused = zyr_srv_dex::checkTx(json(t.tx), a_request, facts());
        EXPECT_EQ(refused.rfind(std::string("The node's transaction pays "), 0), 0u) << a_label << " " << refused;
        EXPECT_NE(refused.find(std::string("of the bought ") + a_bought), std::string::npos) << a_label << " " << refused;
    }
    static std::string json(const zyr_chain_datum_tx_t *a_tx)
    {
        json_object *o = json_object_new_object();
        EXPECT_EQ(zyr_chain_net_tx_to_json(a_tx, o), 0);
        const std::string text = json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN);
        json_object_put(o);
        return text;
    }
    zyr_srv_dex::TxRequest request(TxKind a_kind, const std::string &a_fee, const std::string &a_value = "",
                                   const std::string &a_rate = "")
    {
        zyr_srv_dex::TxRequest r;
        r.kind = a_kind;
        r.fee = a_fee;
        r.value = a_value;
        r.rate = a_rate;
        return r;
    }
    std::string params(const std::string &a_rest) const
    {
        return R"({"network":"testnet","token_native":"TKN","wallet_address":")" + m_keeper_text + "\"," + a_rest + "}";
    }

    static inline ZyrFakeNode *s_node = nullptr;
};

TEST_F(DexComposeAgreement, OrderLinesAndTheirTransactions)
{
    using zyr_srv_dex::TxForm;
    std::vector<std::string> create = sent(
        "ZyrTxSrvDexOrderCreate",
        params(R"("token_sell":"KELP","token_buy":"ZORB","value":"3.0","rate":"2.5","fee":"0.01","fill_policy":"aon")"));
    zyr_srv_dex::TxRequest r = request(TxKind::Create, "0.01", "3.0", "2.5");
    r.tokenSell = "KELP";
    r.tokenBuy = "ZORB";
    agree(create, r, TxForm::VerbatimCreate, "create");

    const std::string root = hex(keeper_order("3.0"));
    agree(sent("ZyrTxSrvDexOrderUpdate", params(R"("order":")" + root + R"(","value":"4.5","fee":"0.01")")),
          request(TxKind::Update, "0.01", "4.5"), TxForm::Verbatim, "update");
    agree(sent("ZyrTxSrvDexOrderRemove", params(R"("order":")" + root + R"(","fee":"0.01")")),
          request(TxKind::Remove, "0.01"), TxForm::Verbatim, "remove");
    agree(sent("ZyrTxSrvDexCancelAll",
               params(R"("seller":")" + m_keeper_text + R"(","pair":"KELP/ZORB","fee":"0.01","side":"ask","limit":"5")")),
          request(TxKind::CancelAll, "0.01"), TxForm::Verbatim, "cancel_all_by_seller");

    const std::string from = hex(keeper_xchange("KELP", "ZORB", 40));
    agree(sent("ZyrTxSrvDexMigrate", params(R"("from":")" + from + R"(","rate":"2.0","fee":"0.01")")),
          request(TxKind::Migrate, "0.01", "", "2.0"), TxForm::Verbatim, "migrate");
}

TEST_F(DexComposeAgreement, PurchaseLinesAndTheirTransactions)
{
    using zyr_srv_dex::TxForm;
    const std::string ask1 = hex(compose("KELP", "ZORB", coins(3), 0, cents(200)));
    const std::string ask2 = hex(compose("KELP", "ZORB", coins(2), 0, cents(250)));

    agree(sent("ZyrTxSrvDexPurchase", params(R"("order":")" + ask1 + R"(","value":"10.0","fee":"0.01")")),
          request(TxKind::Purchase, "0.01", "10.0"), TxForm::Verbatim, "purchase", "KELP");
    agree(sent("ZyrTxSrvDexPurchaseMulti",
               params(R"("orders":")" + ask1 + "," + ask2 + R"(","value":"4.0","fee":"0.01")")),
          request(TxKind::Purchase, "0.01", "4.0"), TxForm::Verbatim, "purchase_multi", "KELP");

    zyr_srv_dex::TxRequest autobuy = request(TxKind::Purchase, "0.01", "20.0");
    autobuy.tokenSell = "ZORB";
    autobuy.tokenBuy = "KELP";
    autobuy.leftoverRate = "1.5";
    agree(sent("ZyrTxSrvDexPurchaseAuto", params(R"("token_sell":"ZORB","token_buy":"KELP","value":"20.0",)"
                                                 R"("fee":"0.01","leftover_rate":"1.5")")),
          autobuy, TxForm::Compact, "purchase_auto", "KELP");
}

} // namespace
