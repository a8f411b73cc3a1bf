// The session and info methods: connectivity, the catalogue, versions, connect, disconnect
// and the advance permission check. All but the versions method answer by their own code.
#pragma once

#include "app/commands/node/register_node_commands.h"
#include "app/web3/zyr_web3_method.h"

namespace Web3 {

// Shows the pattern of the methods that answer by themselves: handlesExecutionDirectly() is true,
// commandClass() is empty and execute() holds the answer. The three belong together, since there
// is no command to fall back on.
class PingMethod : public Web3Method {
public:
    QString methodName() const override { return QStringLiteral("vorteline_ping"); }
    QStringList methodAliases() const override { return {QStringLiteral("ping"), QStringLiteral("Ping")}; }
    QString description() const override { return QStringLiteral("Ping the wallet to check connectivity"); }
    QString category() const override { return QStringLiteral("info"); }
    bool handlesExecutionDirectly() const override { return true; }
    QString commandClass() const override { return {}; }
    void execute(const QJsonObject& params, IWeb3Session* session, ResultCallback onResult,
                 ErrorCallback onError) const override;
};

// Takes no parameters and lists what the registry holds when it is called, so a newly registered
// method shows up without any change here.
class GetMethodsMethod : public Web3Method {
public:
    QString methodName() const override { return QStringLiteral("vorteline_getMethods"); }
    QStringList methodAliases() const override { return {QStringLiteral("GetMethods")}; }
    QString description() const override { return QStringLiteral("Get list of all available Web3 methods"); }
    QString category() const override { return QStringLiteral("info"); }
    bool handlesExecutionDirectly() const override { return true; }
    QString commandClass() const override { return {}; }
    void execute(const QJsonObject& params, IWeb3Session* session, ResultCallback onResult,
                 ErrorCallback onError) const override;
};

// Goes the other way round from its neighbours: it names a command, has no execute() of its own,
// and shapes the command's result in postprocessResponse(). The wallet version is added there,
// because it comes from the constant and not from the node.
class GetVersionsMethod : public Web3Method {
public:
    // The wallet's own version, as the rest of the application reports it.
    static constexpr char kWalletVersion[] = "4.7-70";

    QString methodName() const override { return QStringLiteral("vorteline_getVersions"); }
    QStringList methodAliases() const override { return {QStringLiteral("GetVersions")}; }
    QString description() const override { return QStringLiteral("Get node, SDK and wallet versions"); }
    QString category() const override { return QStringLiteral("info"); }
    // postprocessResponse() looks for "lastVersion" in this command's result, so another command
    // would have to supply that field or the node version drops out of the reply.
    QString commandClass() const override { return QString(ZyrCommandName::kGetNodeVersion); }
    QJsonValue postprocessResponse(const QVariant& result) const override;
};

// Declares optional parameters alone, so a bare connect request is valid and gets a reply without
// the repeated fields.
class ConnectMethod : public Web3Method {
public:
    QString methodName() const override { return QStringLiteral("vorteline_connect"); }
    QStringList methodAliases() const override
    {
        return {QStringLiteral("connect"), QStringLiteral("Connect"), QStringLiteral("session_connect")};
    }
    QString description() const override { return QStringLiteral("Request connection approval from wallet"); }
    QString category() const override { return QStringLiteral("session"); }
    // execute() asks the user nothing and reports success straight away, so the demand for
    // approval rests on this flag.
    bool requiresApproval() const override { return true; }
    bool handlesExecutionDirectly() const override { return true; }
    QString commandClass() const override { return {}; }
    QList<ParamDef> parameters() const override;
    void execute(const QJsonObject& params, IWeb3Session* session, ResultCallback onResult,
                 ErrorCallback onError) const override;
};

// The id is a required parameter even though a dApp can close just its own session: it is compared
// with the caller's id and is not filled in from it.
class DisconnectMethod : public Web3Method {
public:
    QString methodName() const override { return QStringLiteral("vorteline_disconnect"); }
    QStringList methodAliases() const override
    {
        return {QStringLiteral("disconnect"), QStringLiteral("Disconnect"), QStringLiteral("session_disconnect")};
    }
    QString description() const override { return QStringLiteral("Disconnect and forget the current session"); }
    QString category() const override { return QStringLiteral("session"); }
    // execute() needs the calling session to compare ids, then hands the closing itself to the
    // Web3 module instead of a command.
    bool handlesExecutionDirectly() const override { return true; }
    QString commandClass() const override { return {}; }
    QList<ParamDef> parameters() const override;
    // Closes only the caller's own session; the id of another live session is refused.
    void execute(const QJsonObject& params, IWeb3Session* session, ResultCallback onResult,
                 ErrorCallback onError) const override;
};

// Lets a dApp learn beforehand whether a call would be denied, need approval or pass
// automatically. Its "method" parameter names the method asked about, and "params" holds that
// method's parameters, which can change the answer where a quota depends on them.
class CheckMethodPermissionMethod : public Web3Method {
public:
    QString methodName() const override { return QStringLiteral("vorteline_checkMethodPermission"); }
    QStringList methodAliases() const override
    {
        return {QStringLiteral("checkMethodPermission"), QStringLiteral("checkPermission")};
    }
    QString description() const override
    {
        return QStringLiteral("Check if a method can be executed and what approval level is required");
    }
    QString category() const override { return QStringLiteral("session"); }
    bool handlesExecutionDirectly() const override { return true; }
    QString commandClass() const override { return {}; }
    QList<ParamDef> parameters() const override;
    // The session matters here, since the dispatcher is asked about this caller and not about the
    // method in general.
    void execute(const QJsonObject& params, IWeb3Session* session, ResultCallback onResult,
                 ErrorCallback onError) const override;
};

}  // namespace Web3
