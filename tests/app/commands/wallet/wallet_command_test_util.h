// Helpers of the wallet command and reply tests: parameters from JSON text, a command run the
// way the task runner runs it (fresh object, context set, executeCommand once), compact reply
// text, and the command lines the fake node received.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/json/json_document.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "tests/fakenode/fakenode_client.h"

#include <string>

namespace WalletCommandTest {

inline ZyrJsonObject params(const std::string& json, const std::string& nodeUrl = std::string())
{
    ZyrJsonObject object = ZyrJsonDocument::fromJson(json).object();
    if (!nodeUrl.empty())
        object.insert("nodeUrl", nodeUrl);
    return object;
}

inline std::string text(const ZyrJsonValue& value)
{
    return ZyrJsonDocument(value).toJson();
}

template <class Command>
ZyrJsonValue run(const char* name, const ZyrJsonObject& p, CommandExecution::IExecutionSession* session = nullptr,
                 const std::string& contextUrl = std::string())
{
    Command command(name);
    command.setSession(session);
    CommandExecution::OperationContext context;
    context.nodeUrl = contextUrl;
    command.setOperationContext(context);
    return command.executeCommand(p);
}

// The command router with a data manager and its wallets manager, made once per process
// (the router takes only its first data manager). Answers the wallets manager.
inline ZyrWalletsManager* routerWalletsManager()
{
    if (!CommandRouter::instance()->dataManager()) {
        auto* data = new ZyrDataManager;
        data->configureManagers(QStringLiteral("remote"), QString(), QString(), {});
        CommandRouter::instance()->initialize(data);
    }
    return static_cast<ZyrDataManager*>(CommandRouter::instance()->dataManager())->getWalletManager();
}

// The catalogue and the wallet commands registered, and the router's data manager pointed at
// the node `nodeUrl` in remote mode; `saved` receives the configuration to restore.
inline ZyrDataManager* routerDataManagerFor(const std::string& nodeUrl, NodeConfig& saved)
{
    registerWalletCommands(ZyrWorkerFactory::instance());
    routerWalletsManager();
    auto* data = static_cast<ZyrDataManager*>(CommandRouter::instance()->dataManager());
    saved = data->nodeConfig();
    data->setNodeConfig({QString::fromStdString(nodeUrl), QStringLiteral("remote")});
    return data;
}

// The command lines the node received, in order, as words joined by one blank.
inline QStringList nodeLines(ZyrFakeNode& node)
{
    QStringList out;
    for (const QJsonValue& r : node.records()) {
        QStringList words;
        for (const QJsonValue& w : r.toObject().value(QStringLiteral("words")).toArray())
            words << w.toString();
        out << words.join(QLatin1Char(' '));
    }
    return out;
}

inline QString lastNodeLine(ZyrFakeNode& node)
{
    const QStringList all = nodeLines(node);
    return all.isEmpty() ? QString() : all.last();
}

}  // namespace WalletCommandTest
