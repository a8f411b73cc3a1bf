// One method a dApp may call, with its parameter definitions, and the process-wide
// catalogue that finds methods by name or alias.
//
// Method objects are stateless and const: the catalogue owns one of each class for the life
// of the process, so they may be used from any thread without locks. A command-backed method
// turns the dApp's parameters into its command's parameter map (preprocessRequest) and the
// command's result back into the reply (postprocessResponse); a direct method answers by
// itself through execute.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace Web3 {

class IWeb3Session;
class Web3Dispatcher;

enum class ParamType : int32_t { String = 0, Number = 1, Boolean = 2, Array = 3, Object = 4 };

struct ParamDef {
    QString name;
    ParamType type = ParamType::String;
    bool required = false;
    QStringList aliasList;
    QString commandKey;
    QString descriptionText;
    QJsonValue defaultValue;
    bool hasDefault = false;

    ParamDef(const QString& paramName, ParamType paramType, bool isRequired)
        : name(paramName), type(paramType), required(isRequired), commandKey(paramName)
    {
    }
    ParamDef& aliases(const QStringList& list)
    {
        aliasList = list;
        return *this;
    }
    ParamDef& commandParam(const QString& key)
    {
        commandKey = key;
        return *this;
    }
    ParamDef& description(const QString& text)
    {
        descriptionText = text;
        return *this;
    }
    ParamDef& withDefault(const QJsonValue& value)
    {
        defaultValue = value;
        hasDefault = true;
        return *this;
    }
};

class Web3Method {
public:
    using ResultCallback = std::function<void(const QJsonValue&)>;
    using ErrorCallback = std::function<void(int, const QString&)>;

    // Set once by the Web3 module; null until then.
    static QObject* s_web3Module;
    static Web3Dispatcher* s_web3Dispatcher;

    virtual ~Web3Method() = default;

    virtual QString methodName() const = 0;
    virtual QStringList methodAliases() const = 0;
    virtual QString description() const { return {}; }
    // First alias, then the parameter names: "GetFee(network)".
    virtual QString methodSignature() const;
    virtual QString category() const { return QStringLiteral("general"); }
    virtual bool requiresApproval() const { return false; }
    virtual bool handlesExecutionDirectly() const { return false; }
    // Registered name of the command that runs the method; empty for direct methods.
    virtual QString commandClass() const = 0;
    virtual QList<ParamDef> parameters() const { return {}; }
    virtual QJsonObject paramsSchema() const;
    // The command's parameter map; `error` is set (and the map must not be used) on failure.
    virtual QVariantMap preprocessRequest(const QJsonObject& params, QString& error) const;
    virtual QJsonValue postprocessResponse(const QVariant& result) const;
    virtual void execute(const QJsonObject& params, IWeb3Session* session, ResultCallback onResult,
                         ErrorCallback onError) const;
};

class Web3MethodRegistry {
public:
    // The process-wide catalogue, filled with every method class on first use.
    static Web3MethodRegistry* instance();

    // An empty catalogue (tests); the process-wide one comes from instance().
    Web3MethodRegistry() = default;
    Web3MethodRegistry(const Web3MethodRegistry&) = delete;
    Web3MethodRegistry& operator=(const Web3MethodRegistry&) = delete;

    // The last registration of a name or an alias wins; a replaced method is destroyed.
    void registerMethod(std::unique_ptr<Web3Method> method);
    // By name first, then by alias; null when neither. Borrowed for the registry's life.
    Web3Method* findMethod(const QString& nameOrAlias) const;
    // The method name an alias maps to, or empty (also for a method name).
    QString resolveAlias(const QString& alias) const;
    QList<Web3Method*> getAllMethods() const;
    QStringList getMethodNames() const;
    QList<Web3Method*> getMethodsByCategory(const QString& category) const;
    // "%1 -> %2" for every command-backed method whose command is not registered.
    QStringList validateCommandReferences() const;

private:
    // The alias table is declared last so that it goes first at destruction.
    std::map<QString, std::unique_ptr<Web3Method>> m_methods;
    std::map<QString, QString> m_aliases;
};

// Fills `registry` with one object of every method class, in the catalogue's fixed order.
void registerWeb3Catalogue(Web3MethodRegistry& registry);

}  // namespace Web3
