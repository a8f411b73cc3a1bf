// What the user approves is what is signed: a transfer's confirmation markup is made from
// the operation, the same operation runs against the fake node, and the transaction it hands
// to "mempool_add" is read back and compared with the rows shown (recipients, amounts,
// token, validator fee, network fee, network).
#include "app/commands/transactions/zyr_transaction_commands.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/json/coin.h"
#include "tests/app/commands/transactions/transaction_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <memory>

using namespace txtest;

namespace {

// One payment: address, amount as coins text, token.
using Payment = std::tuple<std::string, std::string, std::string>;

struct Shown {
    std::vector<Payment> payments;
    std::string validatorFee, networkFee, network;
};

// The rows of the markup, read as payments and fees.
Shown readMarkup(const QVariantMap& markup)
{
    Shown s;
    std::string address;
    for (const QVariant& r : markup.value("body").toList()) {
        const QVariantMap row = r.toMap();
        const std::string name = row.value("name").toString().toStdString();
        const std::string info = row.value("info").toString().toStdString();
        const std::string extra = row.value("additionalInfo").toString().toStdString();
        if (name == "Send to:" || name.rfind("Recipient ", 0) == 0)
            address = info;
        else if (name == "Amount:")
            s.payments.emplace_back(address, info, extra);
        else if (name == "Validator fee:")
            s.validatorFee = info;
        else if (name == "Network fee:")
            s.networkFee = info;
        else if (name == "Network:")
            s.network = info;
    }
    return s;
}

std::string coinsText(const uint256_t& value)
{
    return Zyr::Coin(value).toCoinsString();
}

class TransferConfirmationTest : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        ensureReactor();
        s_node->clear();
        s_node->setMempoolMode(true, "NODEADDR");
        url = "127.0.0.1:" + std::to_string(s_node->rpcPort());
        from = addr_str(make_addr(1));
        a = addr_str(make_addr(2));
        b = addr_str(make_addr(3));
        feeAddr = addr_str(make_addr(9));
        s_node->setRawFixture("net get fee", QString::fromStdString(fee_reply("0.2", make_addr(9))));
        s_node->setRawFixture("wallet outputs", QString::fromStdString(outs_reply({"100.0"})));
    }

    // Formats the operation, runs it, and compares what was sent with what was shown.
    // feesShown: the transaction carries both fees, so the confirmation must show them.
    template <class Command>
    void check(const char* command, CommandExecution::ParamMap params, bool feesShown = true)
    {
        params.insert({{"network", "Dunmoor"}, {"wallet", "W"}, {"wallet_address", from}, {"fee_net_addr", feeAddr}});
        CommandExecution::OperationContext context;
        context.commandName = command;
        context.effectiveParams = params;
        context.nodeUrl = url;
        context.needsSign = false;
        context.nativeTicker = "ZORB";
        context.feeNet = "200000000000000000";
        context.feeNetAddr = feeAddr;
        context.walletAddress = from;
        const Shown shown = readMarkup(ZyrUIFormatterFactory::instance()->format(command, context));
        EXPECT_EQ(!shown.validatorFee.empty() && !shown.networkFee.empty(), feesShown);

        // The queued operation reaches the command as texts.
        ZyrJsonObject request;
        for (const auto& [key, value] : params)
            request.insert(key, value);
        s_node->clear();
        auto c = std::make_unique<Command>(command);
        c->setOperationContext(context);
        const ZyrJsonObject answer = c->executeCommand(request).toObject();
        ASSERT_TRUE(answer.value("result").toObject().value("success").toBool()) << ZyrJsonDocument(answer).toJson();

        std::string sent;
        for (const QJsonValue& r : s_node->records())
            if (r.toObject().value("words").toArray().first().toString() == "mempool_add")
                sent = r.toObject().value("body").toString().toStdString();
        ASSERT_FALSE(sent.empty());
        const ZyrJsonObject arguments = obj(sent).value("arguments").toObject();
        EXPECT_EQ(arguments.value("net").toString(), shown.network);
        // The node's wallet signs; the rest is read back as it stands.
        ZyrJsonObject tx = arguments.value("tx_obj").toObject();
        ZyrJsonArray items;
        const ZyrJsonArray all = tx.value("items").toArray();
        for (const ZyrJsonValue& item : all.elements())
            if (item.toObject().value("type").toString() != "sign")
                items.append(item);
        tx.insert("items", items);
        const ReadBack rb(ZyrJsonDocument(tx).toJson());
        ASSERT_EQ(rb.rc, 0);

        std::vector<Payment> paid;
        std::string networkFee;
        for (const Out& o : outs(rb)) {
            if (o.addr == feeAddr)
                networkFee = coinsText(o.value);
            else if (o.addr != from)  // the change
                paid.emplace_back(o.addr, coinsText(o.value), o.ticker);
        }
        EXPECT_FALSE(paid.empty());
        EXPECT_EQ(paid, shown.payments);
        const uint256_t validator = validatorFee(rb);
        EXPECT_EQ(Zyr::U256::isZero(validator) ? std::string() : coinsText(validator), shown.validatorFee);
        EXPECT_EQ(networkFee, shown.networkFee);
    }

    std::string url, from, a, b, feeAddr;
};

}  // namespace

TEST_F(TransferConfirmationTest, TransfersShowWhatIsSigned)
{
    check<ZyrTxCreate>("ZyrTxCreate", {{"addr_to", a}, {"amount", "1.5"}, {"token", "ZORB"}, {"fee", "0.05"}});
    check<ZyrTxCreate>("ZyrTxCreate",
                       {{"addr_to", a + ", " + b}, {"amount", "1.0, 2.5"}, {"token_name", "ZORB"}, {"fee", "0.05"}});
    check<ZyrTxCreate>("ZyrTxCreate",
                       {{"addr_to", a}, {"addr", b}, {"amount", "3.0"}, {"token", "ZORB"}, {"fee", "0.05"}});
    check<ZyrTxCreate>("ZyrTxCreate", {{"addresses_to", "[\"" + a + "\",\"" + b + "\"]"},
                                       {"amountList", "[1.5, 2000000000000000000]"},
                                       {"token", "ZORB"},
                                       {"fee", "0.05"}});
    check<ZyrTxCreate>("ZyrTxCreate",
                       {{"addr_to", a}, {"amount", "1.0"}, {"token", "QAV"}, {"token_name", "ZORB"}, {"fee", "0.1"}});
}

TEST_F(TransferConfirmationTest, PreparedTransactionsShowTheirOwnOutputs)
{
    // Caller-supplied lists that disagree with the transaction are not what is shown.
    check<ZyrTxJson>("ZyrTxJson", {{"json", simpleTx()},
                                   {"addresses_to", "[\"" + b + "\"]"},
                                   {"amountList", "[\"9.0\"]"},
                                   {"fee", "1"}},
                     false);
}
