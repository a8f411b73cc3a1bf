// Web3 method base and catalogue; see zyr_web3_method.h.
#include "app/web3/zyr_web3_method.h"

#include "app/commands/framework/command_registry.h"
#include "app/core/zyr_json_parses.h"
#include "app/web3/zyr_http_session.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace Web3 {

QObject* Web3Method::s_web3Module = nullptr;
Web3Dispatcher* Web3Method::s_web3Dispatcher = nullptr;

namespace {

// Maps a parameter type to the JSON Schema type name that paramsSchema() publishes.
QString schemaType(ParamType type)
{
    switch (type) {
    case ParamType::String:
        return QStringLiteral("string");
    case ParamType::Number:
        return QStringLiteral("number");
    case ParamType::Boolean:
        return QStringLiteral("boolean");
    case ParamType::Array:
        return QStringLiteral("array");
    case ParamType::Object:
        return QStringLiteral("object");
    }
    // Reached only by a value outside the five enumerators, for instance one cast from an integer;
    // without it such a value would run off the end of the function.
    return QStringLiteral("string");
}

// Decides what counts as "not given" for preprocessRequest(). Null, undefined and "" do; 0, false,
// [] and {} are real values and go on to conversion, as does a text of blanks.
bool isEmptyValue(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined() || (value.isString() && value.toString().isEmpty());
}

// Array and Object share one rule: the native kind passes as a list or map, a text holding
// that kind passes as the text itself.
bool convertStructured(const ParamDef& def, const QJsonValue& value, QVariant& out, QString& error)
{
    // convertValue() calls this for Array and Object only, so a false flag means Object.
    const bool wantArray = def.type == ParamType::Array;
    if (wantArray && value.isArray()) {
        out = value.toArray().toVariantList();
        return true;
    }
    if (!wantArray && value.isObject()) {
        out = value.toObject().toVariantMap();
        return true;
    }
    // The text is parsed just to check its syntax and its outer kind: for an Array parameter
    // "[1,2]" passes, "{}" fails as the wrong kind and "[1," fails as invalid JSON.
    if (value.isString()) {
        const QString text = value.toString();
        QJsonParseError parseError;
        const QJsonDocument doc = Zyr::JsonParses::fromQtJson(text.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            error = QStringLiteral("Parameter '%1' contains invalid JSON: %2").arg(def.name, parseError.errorString());
            return false;
        }
        if (wantArray ? !doc.isArray() : !doc.isObject()) {
            error = wantArray ? QStringLiteral("Parameter '%1' must be a JSON array").arg(def.name)
                              : QStringLiteral("Parameter '%1' must be a JSON object").arg(def.name);
            return false;
        }
        // The parsed document is dropped and the text goes on unchanged, so a command may find
        // either a list or map, or a string, under this key.
        out = text;
        return true;
    }
    error = wantArray ? QStringLiteral("Parameter '%1' must be an array").arg(def.name)
                      : QStringLiteral("Parameter '%1' must be an object").arg(def.name);
    return false;
}

// A whole number goes on as an integer: commands write a floating-point value into node
// command lines as "1.000000", which no service id, unit or count reads as 1.
QVariant numberVariant(double number)
{
    constexpr double kExact = 9007199254740992.0;  // 2^53: every whole double below is exact
    // 3.0 becomes the integer 3 and 2.5 stays a double. 1e300 is whole but fails the range test,
    // which also guards the cast: converting a double that does not fit qint64 is undefined
    // behaviour.
    if (std::trunc(number) == number && std::fabs(number) <= kExact)
        return QVariant::fromValue(static_cast<qint64>(number));
    return number;
}

// Converts one value that has already passed the isEmptyValue() test. False, with `error` set,
// comes from a number text that does not parse or from a structured value of the wrong shape; the
// String and Boolean branches have no failure path.
bool convertValue(const ParamDef& def, const QJsonValue& value, QVariant& out, QString& error)
{
    switch (def.type) {
    case ParamType::String:
        out = value.isString() ? value.toString() : QString();
        return true;
    case ParamType::Number: {
        if (value.isDouble()) {
            out = numberVariant(value.toDouble());
            return true;
        }
        if (value.isString()) {
            const QString text = value.toString();
            bool ok = false;
            // Blanks around the number are accepted, and the decimal sign is a point whatever the
            // user's locale: " 1.5 " gives 1.5, while "1,5" is refused. The error quotes the text
            // as it was sent, untrimmed.
            const double number = text.trimmed().toDouble(&ok);
            // Infinities and NaN are no amount or count a command could use.
            if (!ok || !std::isfinite(number)) {
                error = QStringLiteral("Parameter '%1' must be a valid number, got: '%2'").arg(def.name, text);
                return false;
            }
            // Goes through the same rule as a native number, so "12" and 12 both reach the command
            // as the integer 12.
            out = numberVariant(number);
            return true;
        }
        out = numberVariant(0.0);
        return true;
    }
    case ParamType::Boolean:
        out = value.isBool() ? value.toBool() : false;
        return true;
    case ParamType::Array:
    case ParamType::Object:
        return convertStructured(def, value, out, error);
    }
    return true;
}

}  // namespace

QString Web3Method::methodSignature() const
{
    const QStringList aliases = methodAliases();
    QStringList names;
    for (const ParamDef& def : parameters())
        names << def.name;
    // A method without aliases shows its method name instead, and one without parameters ends in
    // "()".
    const QString head = aliases.isEmpty() ? methodName() : aliases.first();
    return head + QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Describes parameters() as a JSON Schema object. "required" is present even when it is an empty
// array.
QJsonObject Web3Method::paramsSchema() const
{
    QJsonObject properties;
    QJsonArray required;
    for (const ParamDef& def : parameters()) {
        QJsonObject entry{{QStringLiteral("type"), schemaType(def.type)}};
        if (!def.descriptionText.isEmpty())
            entry.insert(QStringLiteral("description"), def.descriptionText);
        // The flag decides, not the value, so a default of false, 0 or null is still published.
        if (def.hasDefault)
            entry.insert(QStringLiteral("default"), def.defaultValue);
        // Properties are listed under their main name only; this extra key tells the reader which
        // other spellings preprocessRequest() accepts.
        if (!def.aliasList.isEmpty())
            entry.insert(QStringLiteral("x-aliases"), QJsonArray::fromStringList(def.aliasList));
        // QJsonObject sorts its keys, so the declaration order is lost here; the "required" array
        // keeps it.
        properties.insert(def.name, entry);
        if (def.required)
            required.append(def.name);
    }
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                       {QStringLiteral("properties"), properties},
                       {QStringLiteral("required"), required}};
}

// Walks the definitions, not the request, so a key that no definition names is dropped. With a
// parameter "network", alias "chain" and command key "net", the request {"chain":"x","foo":1}
// becomes {"net":"x"}. An empty map can also be a success, when optional parameters are absent, so
// callers must test `error` and not the map.
QVariantMap Web3Method::preprocessRequest(const QJsonObject& params, QString& error) const
{
    // A text left from an earlier call would make this one look failed.
    error.clear();
    const QList<ParamDef> defs = parameters();
    // Without definitions there is nothing to check or rename by, so the request goes on with its
    // own keys.
    if (defs.isEmpty())
        return params.toVariantMap();

    QVariantMap out;
    for (const ParamDef& def : defs) {
        QJsonValue value(QJsonValue::Undefined);
        bool found = false;
        // The main name is tried first, then the aliases in their listed order, and the first key
        // present wins even if its value is empty: {"network":"","chain":"x"} is read as an empty
        // network.
        for (const QString& key : QStringList{def.name} + def.aliasList) {
            if (params.contains(key)) {
                value = params.value(key);
                found = true;
                break;
            }
        }
        // A required parameter fails here before its default is looked at, so defaults serve
        // optional parameters only.
        if (!found) {
            if (def.required) {
                error = QStringLiteral("Missing required parameter: %1").arg(def.name);
                return {};
            }
            if (!def.hasDefault)
                continue;
            // The default takes the same path as a sent value, so it is converted too, and a
            // default of "" adds no key.
            value = def.defaultValue;
        }
        if (isEmptyValue(value)) {
            if (def.required) {
                error = QStringLiteral("Parameter '%1' cannot be empty").arg(def.name);
                return {};
            }
            // An optional parameter sent as null or "" is left out of the map; the default stands
            // in only for an absent key.
            continue;
        }
        QVariant converted;
        if (!convertValue(def, value, converted, error))
            return {};
        out.insert(def.commandKey, converted);
    }
    return out;
}

QJsonValue Web3Method::postprocessResponse(const QVariant& result) const
{
    // Only text and bytes can hold JSON to unwrap; other types go straight to the string fallback
    // at the end.
    const int typeId = result.typeId();
    if (typeId == QMetaType::QString || typeId == QMetaType::QByteArray) {
        const QByteArray bytes = result.toByteArray();
        QJsonParseError parseError;
        const QJsonDocument doc = Zyr::JsonParses::fromQtJson(bytes, &parseError);
        if (parseError.error == QJsonParseError::NoError) {
            if (doc.isObject()) {
                const QJsonObject obj = doc.object();
                if (obj.contains(QStringLiteral("result"))) {
                    const QJsonValue inner = obj.value(QStringLiteral("result"));
                    // Lifts the outer "error" into the inner object, replacing an "error" already
                    // there: {"result":{"a":1},"error":"e"} gives {"a":1,"error":"e"}. The test is
                    // for the key alone, so a null error is copied as well.
                    if (inner.isObject() && obj.contains(QStringLiteral("error"))) {
                        QJsonObject withError = inner.toObject();
                        withError.insert(QStringLiteral("error"), obj.value(QStringLiteral("error")));
                        return withError;
                    }
                    return inner;
                }
                return obj;
            }
            if (doc.isArray())
                return doc.array();
        }
    }
    // Plain text that is not a JSON object or array is returned as it is, and a scalar becomes
    // text: true is answered as "true".
    return QJsonValue(result.toString());
}

void Web3Method::execute(const QJsonObject&, IWeb3Session*, ResultCallback, ErrorCallback onError) const
{
    qCritical().noquote() << "[Web3Method]"
                          << "Base Web3Method::execute() called for" << methodName()
                          << "- this is likely a bug. Methods with handlesExecutionDirectly()==true"
                          << "must override execute().";
    // Calling an empty std::function throws, hence the test. The callback runs before execute()
    // returns.
    if (onError)
        onError(-32603, QStringLiteral("Internal error: method %1 has no execute() implementation").arg(methodName()));
}

Web3MethodRegistry* Web3MethodRegistry::instance()
{
    // Initialising a function-local static runs this block once, and other threads that call
    // meanwhile wait until the catalogue is filled.
    static Web3MethodRegistry* const s_registry = [] {
        static Web3MethodRegistry registry;
        registerWeb3Catalogue(registry);
        // The allow-list of an HTTP session accepts a method under any of its names.
        HttpSession::setMethodNamesLookup([](const QString& nameOrAlias) {
            // Calls instance() again, so the lookup may run only after the block around it has
            // finished; re-entering a static's initialisation on the same thread is undefined
            // behaviour.
            const Web3Method* method = Web3MethodRegistry::instance()->findMethod(nameOrAlias);
            if (!method)
                return QStringList();
            // The main name comes first, then the aliases; an empty list means the name is
            // unknown.
            return QStringList{method->methodName()} + method->methodAliases();
        });
        return &registry;
    }();
    return s_registry;
}

void Web3MethodRegistry::registerMethod(std::unique_ptr<Web3Method> method)
{
    if (!method)
        return;
    // Name and aliases are read now because `method` is null once it has been moved into the map
    // below.
    const QString name = method->methodName();
    const QStringList aliases = method->methodAliases();
    qInfo().noquote() << "[Web3Method]"
                      << "Registering method:" << name << "category:" << method->category()
                      << "approval:" << (method->requiresApproval() ? "true" : "false");
    if (!aliases.isEmpty())
        qInfo().noquote() << "[Web3Method]"
                          << "  aliases:" << aliases;
    // Aliases map to a name, not to an object, so they lead to the new method when a name is
    // registered again.
    for (const QString& alias : aliases)
        m_aliases[alias] = name;
    m_methods[name] = std::move(method);
}

Web3Method* Web3MethodRegistry::findMethod(const QString& nameOrAlias) const
{
    // A method name beats an equal alias of another method. Both tables compare exactly, including
    // case.
    auto it = m_methods.find(nameOrAlias);
    if (it != m_methods.end())
        return it->second.get();
    auto alias = m_aliases.find(nameOrAlias);
    if (alias == m_aliases.end())
        return nullptr;
    // One step only: the alias must map to a method name, not to another alias.
    it = m_methods.find(alias->second);
    return it != m_methods.end() ? it->second.get() : nullptr;
}

QString Web3MethodRegistry::resolveAlias(const QString& alias) const
{
    auto it = m_aliases.find(alias);
    return it != m_aliases.end() ? it->second : QString();
}

QList<Web3Method*> Web3MethodRegistry::getAllMethods() const
{
    // The map keeps its keys sorted, so the order is ascending by name and not the order of
    // registration; getMethodNames() runs in the same order.
    QList<Web3Method*> out;
    for (const auto& [name, method] : m_methods)
        out << method.get();
    return out;
}

QStringList Web3MethodRegistry::getMethodNames() const
{
    QStringList out;
    for (const auto& [name, method] : m_methods)
        out << name;
    return out;
}

QList<Web3Method*> Web3MethodRegistry::getMethodsByCategory(const QString& category) const
{
    QList<Web3Method*> out;
    for (const auto& [name, method] : m_methods) {
        if (method->category() == category)
            out << method.get();
    }
    return out;
}

QStringList Web3MethodRegistry::validateCommandReferences() const
{
    qInfo().noquote() << "[Web3Method]"
                      << "Validating Web3 method -> Command references...";
    QStringList missing;
    // Checks against the commands registered at this moment, so it has to run after command
    // registration; later ones would be reported as missing.
    const auto& commands = CommandExecution::CommandRegistry::instance();
    for (const auto& [name, method] : m_methods) {
        // A direct method answers through execute() and has no command to look up.
        if (method->handlesExecutionDirectly())
            continue;
        const QString command = method->commandClass();
        if (!commands.findCommand(command.toStdString()))
            missing << QStringLiteral("%1 -> %2").arg(name, command);
    }
    if (missing.isEmpty())
        qInfo().noquote() << "[Web3Method]"
                          << "All Web3 methods reference registered commands ✓";
    return missing;
}

}  // namespace Web3
