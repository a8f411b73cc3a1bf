// The wallet's transaction lookup (ZyrLedgerTxHashCommand) against the node's "ledger" handler:
// the line the command sends, as the fake node records it, is run word for word by the handler
// over a real ledger, and the command gives back the handler's record, or its "not found" text.
#include "app/commands/wallet/zyr_tx_lookup_commands.h"
#include "app/json/json_document.h"
#include "chain/node/cli/ledger_cli_test_support.h"
#include "tests/fakenode/fakenode_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace ledger_cli_test;

class LedgerAgreement : public LedgerCliFixture {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    void SetUp() override
    {
        LedgerCliFixture::SetUp();
        s_node->clear();
    }
    // What the command answers for the hash once the fake node serves the handler's reply to
    // the line the command sent; `a_reply` receives that reply.
    static QJsonObject lookup(const std::string &a_hash, std::string &a_reply)
    {
        ZyrJsonObject params;
        params.insert("network", "testnet");
        params.insert("tx_hash", a_hash);
        CommandExecution::OperationContext context;
        context.nodeUrl = s_node->url();
        s_node->setRawFixture(QStringLiteral("ledger info"), QStringLiteral(R"({"result":[]})"));
        {
            ZyrLedgerTxHashCommand first("ZyrLedgerTxHashCommand");
            first.setOperationContext(context);
            (void)first.executeCommand(params);
        }
        std::vector<std::string> line;
        for (const QJsonValue &r : s_node->records()) {
            const QJsonArray w = r.toObject().value(QStringLiteral("words")).toArray();
            line.clear();
            for (const QJsonValue &x : w)
                line.push_back(x.toString().toStdString());
        }
        EXPECT_EQ(line, (std::vector<std::string>{"ledger", "info", "-hash", a_hash, "-net", "testnet"}));
        if (line.size() < 2)
            return {};
        a_reply = body(run(std::vector<std::string>(line.begin() + 1, line.end())));
        s_node->setRawFixture(QStringLiteral("ledger info"), QString::fromStdString(a_reply));
        ZyrLedgerTxHashCommand second("ZyrLedgerTxHashCommand");
        second.setOperationContext(context);
        return QJsonDocument::fromJson(QByteArray::fromStdString(ZyrJsonDocument(second.executeCommand(params)).toJson()))
            .object();
    }

    static inline ZyrFakeNode *s_node = nullptr;
};

TEST_F(LedgerAgreement, LookupGivesTheHandlersRecordOrItsError)
{
    std::string reply;
    const QJsonObject found = lookup(hex(c0), reply);
    const QJsonObject record = QJsonDocument::fromJson(QByteArray::fromStdString(reply))
                                   .object()
                                   .value(QStringLiteral("result"))
                                   .toArray()
                                   .at(0)
                                   .toObject();
    EXPECT_FALSE(record.isEmpty()) << reply;
    EXPECT_EQ(found, QJsonObject({{QStringLiteral("result"), record}})) << reply;
    EXPECT_EQ(record.value(QStringLiteral("token_ticker")).toString(), QStringLiteral("KELP"));

    const std::string unknown = hex(hash(0x99));
    EXPECT_EQ(lookup(unknown, reply),
              QJsonObject({{QStringLiteral("error"),
                            QString::fromStdString("Can't find transaction " + unknown + " in the ledger of testnet")}}))
        << reply;
}

} // namespace
