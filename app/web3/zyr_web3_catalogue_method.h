// A catalogue method described by one table row: its names, category, approval flag, target
// command and parameter table. Most command-backed methods are nothing more; the few that
// reshape a request or a reply derive from it and override that one step.
#pragma once

#include "app/web3/zyr_web3_method.h"

namespace Web3 {

struct MethodRow {
    QString name;
    QStringList aliases;
    QString category;
    bool approval = false;
    QString command;
    QString description;
    QList<ParamDef> params;
};

class CatalogueMethod : public Web3Method {
public:
    explicit CatalogueMethod(MethodRow row) : m_row(std::move(row)) {}

    QString methodName() const override { return m_row.name; }
    QStringList methodAliases() const override { return m_row.aliases; }
    QString description() const override { return m_row.description; }
    QString category() const override { return m_row.category; }
    bool requiresApproval() const override { return m_row.approval; }
    QString commandClass() const override { return m_row.command; }
    QList<ParamDef> parameters() const override { return m_row.params; }

private:
    const MethodRow m_row;
};

// One parameter row: name, type, required, aliases, command key (empty: the name), description.
inline ParamDef param(const char* name, ParamType type, bool required, const QStringList& aliases,
                      const char* commandKey, const char* description)
{
    ParamDef def(QString::fromLatin1(name), type, required);
    def.aliases(aliases).description(QString::fromUtf8(description));
    if (commandKey && *commandKey)
        def.commandParam(QString::fromLatin1(commandKey));
    return def;
}

// A text parameter row; most rows of the catalogue are one.
inline ParamDef textParam(const char* name, bool required, const QStringList& aliases, const char* commandKey,
                          const char* description)
{
    return param(name, ParamType::String, required, aliases, commandKey, description);
}

// The required network, under "network" or "net", that most methods start with.
inline ParamDef networkParam()
{
    return param("network", ParamType::String, true, {QStringLiteral("net")}, "network", "Network name");
}

// The first non-empty text the map holds under one of `keys`, in their order; empty when none.
QString firstText(const QVariantMap& map, const QStringList& keys);

// The catalogue's groups, each registering its methods in the catalogue's fixed order.
void registerWalletNetworkNodeMethods(Web3MethodRegistry& registry);
void registerTransferMethods(Web3MethodRegistry& registry);
void registerConditionalMethods(Web3MethodRegistry& registry);
void registerSharedFundsMethods(Web3MethodRegistry& registry);
void registerStakingMethods(Web3MethodRegistry& registry);
void registerCertificateOrderMethods(Web3MethodRegistry& registry);
void registerMempoolQueueMethods(Web3MethodRegistry& registry);
void registerLegacyExchangeMethods(Web3MethodRegistry& registry);
void registerSrvDexMethods(Web3MethodRegistry& registry);
void registerVotingMethods(Web3MethodRegistry& registry);
void registerSessionInfoMethods(Web3MethodRegistry& registry);

// The older exchange methods' usage line, so the log shows which are still called.
struct DexLegacyCompat {
    static void logLegacyUsage(const QString& method, const QString& recommended);
};

}  // namespace Web3
