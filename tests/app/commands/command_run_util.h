// Helpers of the command family tests: a command made the way the task runner makes it (from
// the worker factory, with an operation context naming its node), and the command lines the
// fake node received.
#pragma once

#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A dApp's session as a command sees it: the wallets and networks it was given (an empty
// list gives every one).
class DappCommandSession : public CommandExecution::ExecutionSessionBase {
public:
    explicit DappCommandSession(std::vector<std::string> wallets, std::vector<std::string> networks = {})
        : ExecutionSessionBase("dapp-1")
    {
        m_allowedWallets = std::move(wallets);
        m_allowedNetworks = std::move(networks);
    }
    CommandExecution::SessionSource source() const override { return CommandExecution::SessionSource::Web3; }
    std::string protocolId() const override { return "walletconnect"; }
};

// A fresh command of a registered name whose requests go to `nodeUrl`; null when the name is
// not registered.
inline std::unique_ptr<ZyrAbstractCommand> makeCommandAt(const std::string& name, const std::string& nodeUrl)
{
    std::unique_ptr<ZyrAbstractCommand> command(ZyrWorkerFactory::instance().createWorker(name));
    EXPECT_NE(command, nullptr) << name;
    if (command) {
        CommandExecution::OperationContext context;
        context.nodeUrl = nodeUrl;
        command->setOperationContext(context);
    }
    return command;
}

// The command lines the node received, in order, as words joined by one blank.
inline std::vector<std::string> fakeNodeLines(ZyrFakeNode& node)
{
    std::vector<std::string> out;
    for (const QJsonValue& r : node.records()) {
        QStringList words;
        for (const QJsonValue& w : r.toObject().value(QStringLiteral("words")).toArray())
            words << w.toString();
        out.push_back(words.join(QLatin1Char(' ')).toStdString());
    }
    return out;
}
