// Shared pieces of the sign-and-compare tests: the fake node set up for in-process
// composition (a network fee of 0.2 ZORB to its own address, 100 ZORB of outputs, a mempool
// that keeps what it is given), the operation's context as the queue hands it over, and the
// transaction the command hands to "mempool_add", without the node wallet's sign item.
#pragma once

#include "tests/app/commands/transactions/transaction_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <QJsonArray>

#include <memory>
#include <string>

namespace txtest {

class ConfirmationSuite : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        ensureReactor();
        s_node->clear();
        s_node->setMempoolMode(true, "NODEADDR");
        url = "127.0.0.1:" + std::to_string(s_node->rpcPort());
        from = addr_str(make_addr(1));
        feeAddr = addr_str(make_addr(9));
        s_node->setRawFixture("net get fee", QString::fromStdString(fee_reply("0.2", make_addr(9))));
        s_node->setRawFixture("wallet outputs", QString::fromStdString(outs_reply({"100.0"})));
    }

    // The operation on Dunmoor from `from`, signed by the node's wallet "W"; `params` gets the
    // members the enrichment adds.
    CommandExecution::OperationContext operation(const char* command, CommandExecution::ParamMap& params) const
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
        return context;
    }

    // Runs the operation as the queue does (its parameters as texts); the network and the
    // transaction of the last "mempool_add", empty when the command failed.
    template <class Command>
    std::pair<std::string, std::string> execute(const CommandExecution::OperationContext& context)
    {
        ZyrJsonObject request;
        for (const auto& [key, value] : context.effectiveParams)
            request.insert(key, value);
        s_node->clear();
        auto c = std::make_unique<Command>(context.commandName);
        c->setOperationContext(context);
        const ZyrJsonObject answer = c->executeCommand(request).toObject();
        EXPECT_TRUE(answer.value("result").toObject().value("success").toBool()) << ZyrJsonDocument(answer).toJson();

        std::string sent;
        for (const QJsonValue& r : s_node->records())
            if (r.toObject().value("words").toArray().first().toString() == "mempool_add")
                sent = r.toObject().value("body").toString().toStdString();
        if (sent.empty())
            return {};
        const ZyrJsonObject arguments = obj(sent).value("arguments").toObject();
        ZyrJsonObject tx = arguments.value("tx_obj").toObject();
        ZyrJsonArray items;
        const ZyrJsonArray all = tx.value("items").toArray();
        for (const ZyrJsonValue& item : all.elements())
            if (item.toObject().value("type").toString() != "sign")
                items.append(item);
        tx.insert("items", items);
        return {arguments.value("net").toString(), ZyrJsonDocument(tx).toJson()};
    }

    std::string url, from, feeAddr;
};

}  // namespace txtest
