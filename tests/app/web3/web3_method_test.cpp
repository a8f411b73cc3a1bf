// Web3 method base, parameter conversion, result conversion and the method catalogue.
#include "app/commands/framework/command_registry.h"
#include "app/web3/zyr_web3_method.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

using Web3::ParamDef;
using Web3::ParamType;
using Web3::Web3Method;
using Web3::Web3MethodRegistry;

namespace {

// A method whose name, aliases, parameters and command are whatever the test hands in. It leaves
// execute(), preprocessRequest(), postprocessResponse(), methodSignature() and paramsSchema()
// alone, so calls to those run the base class code under test.
class TableMethod : public Web3Method {
public:
    TableMethod(QString name, QStringList aliases, QList<ParamDef> params, QString command = {},
                bool* destroyed = nullptr)
        : m_name(std::move(name)), m_aliases(std::move(aliases)), m_params(std::move(params)),
          m_command(std::move(command)), m_destroyed(destroyed)
    {
    }
    // Lets a test see the moment the owner deletes the method; without a flag pointer nothing is
    // written.
    ~TableMethod() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    QString methodName() const override { return m_name; }
    QStringList methodAliases() const override { return m_aliases; }
    QString commandClass() const override { return m_command; }
    QList<ParamDef> parameters() const override { return m_params; }

private:
    QString m_name;
    QStringList m_aliases;
    QList<ParamDef> m_params;
    QString m_command;
    // Not owned and may be null. When set, it must point to a variable that still exists when this
    // object is destroyed.
    bool* m_destroyed;
};

// Malformed text or a top-level value that is not an object gives an empty object, not a failure.
// A typo in a test request therefore shows up as a missing parameter.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

}  // namespace

TEST(Web3MethodTest, ConvertsParametersByTypeAndLookupOrder)
{
    // Only "network" is required. It also has two aliases, declared as "net" then "chain", while
    // "walletName" is the one parameter stored under a different key in the result.
    const TableMethod method(QStringLiteral("vorteline_probe"), {QStringLiteral("Probe")},
                             {ParamDef(QStringLiteral("network"), ParamType::String, true)
                                  .aliases({QStringLiteral("net"), QStringLiteral("chain")}),
                              ParamDef(QStringLiteral("amount"), ParamType::Number, false),
                              ParamDef(QStringLiteral("flag"), ParamType::Boolean, false),
                              ParamDef(QStringLiteral("list"), ParamType::Array, false),
                              ParamDef(QStringLiteral("opts"), ParamType::Object, false),
                              ParamDef(QStringLiteral("walletName"), ParamType::String, false)
                                  .commandParam(QStringLiteral("wallet"))});
    // One request with its outcome. A null key skips the value check, which the failing rows use
    // because they have no converted value to compare.
    struct Case {
        const char* request;
        const char* error;  // empty: success
        const char* key;    // checked key of the result, when any
        QVariant expected;
    };
    // The second row shows that aliases are tried in declared order: "net" beats "chain" although
    // "chain" comes first in the request. A null or empty required value gets a different message
    // from an absent one. Wrong JSON types are not always errors: 7 for a string becomes empty
    // text, true for a number becomes 0 and "true" for a boolean becomes false. Arrays and objects
    // may arrive as JSON text; that text is checked for its kind but passed on as text, so "[1,2]"
    // stays a string.
    const QList<Case> cases = {
        {R"({"network":"Dunmoor","net":"Halvern"})", "", "network", QStringLiteral("Dunmoor")},
        {R"({"chain":"Halvern","net":"Dunmoor"})", "", "network", QStringLiteral("Dunmoor")},
        {R"({"network":null})", "Parameter 'network' cannot be empty", nullptr, {}},
        {R"({"network":""})", "Parameter 'network' cannot be empty", nullptr, {}},
        {R"({})", "Missing required parameter: network", nullptr, {}},
        {R"({"network":7})", "", "network", QString()},
        {R"({"network":"D","amount":" 12.5 "})", "", "amount", 12.5},
        {R"({"network":"D","amount":"12abc"})", "Parameter 'amount' must be a valid number, got: '12abc'", nullptr, {}},
        {R"({"network":"D","amount":"inf"})", "Parameter 'amount' must be a valid number, got: 'inf'", nullptr, {}},
        {R"({"network":"D","amount":true})", "", "amount", 0.0},
        {R"({"network":"D","amount":3})", "", "amount", 3.0},
        // Whole numbers go on as integers, so that no command writes them as "3.000000".
        {R"({"network":"D","amount":" 3 "})", "", "amount", QVariant::fromValue(qint64(3))},
        {R"({"network":"D","flag":"true"})", "", "flag", false},
        {R"({"network":"D","flag":true})", "", "flag", true},
        {R"({"network":"D","list":"[1,2]"})", "", "list", QStringLiteral("[1,2]")},
        {R"({"network":"D","list":[]})", "", "list", QVariantList()},
        {R"({"network":"D","list":"{}"})", "Parameter 'list' must be a JSON array", nullptr, {}},
        {R"({"network":"D","list":5})", "Parameter 'list' must be an array", nullptr, {}},
        {R"({"network":"D","opts":"[]"})", "Parameter 'opts' must be a JSON object", nullptr, {}},
        {R"({"network":"D","opts":false})", "Parameter 'opts' must be an object", nullptr, {}},
        {R"({"network":"D","opts":"{\"a\":1}"})", "", "opts", QStringLiteral("{\"a\":1}")},
        {R"({"network":"D","walletName":"main"})", "", "wallet", QStringLiteral("main")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        QString error;
        const QVariantMap out = method.preprocessRequest(parse(c.request), error);
        // Compares the whole message, so rows with an empty error also prove that nothing was
        // reported.
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        if (c.key) {
            EXPECT_EQ(out.value(QString::fromLatin1(c.key)), c.expected);
            // QVariant equality compares numbers by value across types, so a double 3.0 would pass
            // the check above. The stored type has to be checked separately to prove that " 3 "
            // became an integer.
            if (c.expected.typeId() == QMetaType::LongLong) {
                EXPECT_EQ(out.value(QString::fromLatin1(c.key)).typeId(), QMetaType::LongLong);
            }
        }
    }

    // Optional values behave differently from required ones here: a null flag and an empty list
    // text are left out without an error, whereas null or empty text for "network" is refused.
    QString error;
    const QVariantMap out = method.preprocessRequest(parse(R"({"network":"D","walletName":"w","flag":null,
        "list":"","extra":1})"), error);
    EXPECT_TRUE(error.isEmpty());
    // Only the command key, nothing for null/empty optionals, unknown keys dropped.
    EXPECT_EQ(out.keys(), (QStringList{QStringLiteral("network"), QStringLiteral("wallet")}));

    // A text cut off after the opening bracket carries the parser's own description.
    method.preprocessRequest(parse(R"({"network":"D","list":"["})"), error);
    // Only the prefix is fixed, since the rest is the JSON parser's wording. The size check below
    // then proves that some description follows it.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Parameter 'list' contains invalid JSON: "))) << error.toStdString();
    EXPECT_GT(error.size(), QStringLiteral("Parameter 'list' contains invalid JSON: ").size());
}

TEST(Web3MethodTest, MethodWithoutParametersPassesEveryKeyAndHasBareSignature)
{
    // With no declared parameters there is nothing to filter by, so the request passes through
    // whole. Even the null "x" survives, while a declared optional parameter would be dropped when
    // null.
    const TableMethod method(QStringLiteral("vorteline_ping"), {QStringLiteral("ping"), QStringLiteral("Ping")}, {});
    QString error;
    const QVariantMap out = method.preprocessRequest(parse(R"({"anything":[1],"n":2,"x":null})"), error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(out.value(QStringLiteral("anything")), QVariant(QVariantList{1}));
    // Tests for the key itself, because value() alone would not clearly tell a stored null from an
    // absent key.
    EXPECT_TRUE(out.contains(QStringLiteral("x")));
    // The signature uses the first alias, "ping", rather than the method name or the second alias.
    EXPECT_EQ(method.methodSignature(), QStringLiteral("ping()"));
    const QJsonObject schema = method.paramsSchema();
    EXPECT_EQ(schema.value(QStringLiteral("properties")).toObject(), QJsonObject());
    EXPECT_EQ(schema.value(QStringLiteral("required")).toArray(), QJsonArray());
}

TEST(Web3MethodTest, SchemaAndSignatureFollowDeclarationOrder)
{
    const TableMethod method(
        QStringLiteral("vorteline_getFee"), {QStringLiteral("GetFee")},
        {ParamDef(QStringLiteral("network"), ParamType::String, true)
             .aliases({QStringLiteral("net")})
             .description(QStringLiteral("Network name")),
         ParamDef(QStringLiteral("count"), ParamType::Number, false)});
    // Parameters appear under their main names in declared order, and optional ones are not
    // marked.
    EXPECT_EQ(method.methodSignature(), QStringLiteral("GetFee(network, count)"));
    const QJsonObject expected = parse(R"({"type":"object","required":["network"],"properties":{
        "network":{"type":"string","description":"Network name","x-aliases":["net"]},
        "count":{"type":"number"}}})");
    // Object comparison ignores key order but not extra keys. "count" must therefore carry no
    // description or alias entry, and must not appear in "required".
    EXPECT_EQ(method.paramsSchema(), expected);
}

TEST(Web3MethodTest, ConvertsCommandResults)
{
    const TableMethod method(QStringLiteral("vorteline_x"), {QStringLiteral("X")}, {});
    struct Case {
        QVariant result;
        QJsonValue expected;
    };
    // Text that parses as JSON is unwrapped from "result" when that key exists. A sibling "error"
    // is merged in if the result is an object, giving {"a":1,"error":"e"}, but is dropped beside a
    // plain 42, which has no place for it. Without "result" the whole document is returned. Text
    // that is not JSON stays a string, true becomes "true" and an invalid variant becomes an empty
    // string.
    const QList<Case> cases = {
        {QByteArray(R"({"result":{"a":1},"error":"e"})"), parse(R"({"a":1,"error":"e"})")},
        {QStringLiteral(R"({"result":42,"error":"e"})"), QJsonValue(42)},
        {QByteArray(R"({"other":1})"), parse(R"({"other":1})")},
        {QByteArray("[1,2]"), QJsonArray{1, 2}},
        {QStringLiteral("OK"), QJsonValue(QStringLiteral("OK"))},
        {QVariant(true), QJsonValue(QStringLiteral("true"))},
        {QVariant(), QJsonValue(QString())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result.toString().toStdString());
        EXPECT_EQ(method.postprocessResponse(c.result), c.expected);
    }
}

TEST(Web3MethodTest, BaseExecuteReportsInternalError)
{
    const TableMethod method(QStringLiteral("vorteline_x"), {QStringLiteral("X")}, {});
    int code = 0;
    QString message;
    bool resulted = false;
    // The callbacks write to locals that are checked right after the call, so the base execute()
    // has to report before it returns.
    method.execute({}, nullptr, [&](const QJsonValue&) { resulted = true; },
                   [&](int c, const QString& m) {
                       code = c;
                       message = m;
                   });
    EXPECT_FALSE(resulted);
    // The JSON-RPC code for an internal error.
    EXPECT_EQ(code, -32603);
    EXPECT_EQ(message, QStringLiteral("Internal error: method vorteline_x has no execute() implementation"));
    method.execute({}, nullptr, {}, {});  // empty callbacks are skipped
}

TEST(Web3MethodRegistryTest, LaterAliasWinsAndLookupsAreExact)
{
    Web3MethodRegistry registry;
    // Registers a method through the registry, which takes ownership of it. The order of the calls
    // below matters, because two aliases are claimed twice.
    auto add = [&](const char* name, QStringList aliases, const char* command = "") {
        registry.registerMethod(std::make_unique<TableMethod>(QString::fromLatin1(name), aliases,
                                                              QList<ParamDef>{}, QString::fromLatin1(command)));
    };
    add("vorteline_getWallets", {QStringLiteral("GetWallets")});
    add("vorteline_getWalletsWithData", {QStringLiteral("GetWalletsWithData"), QStringLiteral("GetWallets")});
    add("vorteline_stake", {QStringLiteral("Stake"), QStringLiteral("StakeLockHold")});
    add("vorteline_stakeLockHold", {QStringLiteral("StakeLockHold")});
    add("vorteline_ping", {QStringLiteral("ping"), QStringLiteral("Ping")});

    EXPECT_EQ(registry.findMethod(QStringLiteral("GetWallets"))->methodName(), QStringLiteral("vorteline_getWalletsWithData"));
    // Losing its alias to a later method does not hide the earlier one, which is still found by
    // its full name.
    EXPECT_EQ(registry.findMethod(QStringLiteral("vorteline_getWallets"))->methodName(),
              QStringLiteral("vorteline_getWallets"));
    EXPECT_EQ(registry.findMethod(QStringLiteral("StakeLockHold"))->methodName(), QStringLiteral("vorteline_stakeLockHold"));
    // Lookup is case-sensitive: "ping" and "Ping" are both registered, yet "PING" finds nothing.
    EXPECT_EQ(registry.findMethod(QStringLiteral("PING")), nullptr);
    // Only aliases resolve here. A full method name gives an empty string, though findMethod()
    // accepts both.
    EXPECT_EQ(registry.resolveAlias(QStringLiteral("vorteline_ping")), QString());
    EXPECT_EQ(registry.resolveAlias(QStringLiteral("Ping")), QStringLiteral("vorteline_ping"));
    EXPECT_EQ(registry.getMethodNames().first(), QStringLiteral("vorteline_getWallets"));
    // TableMethod sets no category, so all five methods land in "general".
    EXPECT_EQ(registry.getMethodsByCategory(QStringLiteral("general")).size(), 5);
    EXPECT_TRUE(registry.getMethodsByCategory(QStringLiteral("dex")).isEmpty());
}

TEST(Web3MethodRegistryTest, SecondRegistrationDestroysTheFirst)
{
    Web3MethodRegistry registry;
    bool firstGone = false;
    registry.registerMethod(std::make_unique<TableMethod>(QStringLiteral("vorteline_a"), QStringList{QStringLiteral("A")},
                                                          QList<ParamDef>{}, QString(), &firstGone));
    // The replacement gets no flag pointer. It lives until the registry is destroyed, which
    // happens after firstGone is gone because the registry was declared first.
    registry.registerMethod(std::make_unique<TableMethod>(QStringLiteral("vorteline_a"), QStringList{QStringLiteral("B")},
                                                          QList<ParamDef>{}));
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(registry.getAllMethods().size(), 1);
    // Reusing the name replaces the whole entry: only alias "B" is left, and the two alias lists
    // are not merged.
    EXPECT_EQ(registry.findMethod(QStringLiteral("vorteline_a"))->methodAliases(), QStringList{QStringLiteral("B")});
}

TEST(Web3MethodRegistryTest, ReportsEachMissingCommandOnce)
{
    // The command registry is a shared instance, so this entry outlives the test. The probe name
    // is one that no other test here uses.
    CommandExecution::CommandRegistry::instance().registerReadCommand("ZyrRegistryProbeCommand", "web3", "probe");
    Web3MethodRegistry registry;
    registry.registerMethod(std::make_unique<TableMethod>(QStringLiteral("vorteline_known"), QStringList{QStringLiteral("K")},
                                                          QList<ParamDef>{}, QStringLiteral("ZyrRegistryProbeCommand")));
    EXPECT_TRUE(registry.validateCommandReferences().isEmpty());
    registry.registerMethod(std::make_unique<TableMethod>(QStringLiteral("vorteline_lost"), QStringList{QStringLiteral("L")},
                                                          QList<ParamDef>{}, QStringLiteral("ZyrNoSuchCommand")));
    // Each entry pairs the method name with the command it could not find. The method with a
    // registered command stays off the list.
    EXPECT_EQ(registry.validateCommandReferences(),
              QStringList{QStringLiteral("vorteline_lost -> ZyrNoSuchCommand")});
}
