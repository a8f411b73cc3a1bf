// Feeds arbitrary bytes to a Web3 method's conversions. The first byte picks one: the
// parameters of a request (a JSON object converted under every parameter type; a failure
// always names a parameter or the rule it breaks, success never leaves a required key out),
// or a command's result (bytes or text) converted into a reply (never fails). A request
// object {"method": M, "params": {...}} whose M is a catalogue method is converted by that
// method; the seed corpus holds one such request per catalogue method.
#include "app/web3/zyr_web3_catalogue_method.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

namespace Web3 {
// The catalogue's own methods are not needed here.
void registerWeb3Catalogue(Web3MethodRegistry&) {}
}  // namespace Web3

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

class FuzzMethod : public Web3::Web3Method {
public:
    QString methodName() const override { return QStringLiteral("vorteline_fuzz"); }
    QStringList methodAliases() const override { return {QStringLiteral("Fuzz")}; }
    QString commandClass() const override { return QStringLiteral("ZyrFuzzCommand"); }
    QList<Web3::ParamDef> parameters() const override
    {
        using Web3::ParamDef;
        using Web3::ParamType;
        return {ParamDef(QStringLiteral("s"), ParamType::String, true).aliases({QStringLiteral("str")}),
                ParamDef(QStringLiteral("n"), ParamType::Number, false),
                ParamDef(QStringLiteral("b"), ParamType::Boolean, false),
                ParamDef(QStringLiteral("a"), ParamType::Array, false).commandParam(QStringLiteral("list")),
                ParamDef(QStringLiteral("o"), ParamType::Object, false)};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    qInstallMessageHandler(quiet);
    static const FuzzMethod method;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] % 2 == 0) {
        static Web3::Web3MethodRegistry* const catalogue = [] {
            static Web3::Web3MethodRegistry registry;
            Web3::registerWalletNetworkNodeMethods(registry);
            Web3::registerTransferMethods(registry);
            Web3::registerConditionalMethods(registry);
            Web3::registerSharedFundsMethods(registry);
            Web3::registerStakingMethods(registry);
            Web3::registerCertificateOrderMethods(registry);
            Web3::registerMempoolQueueMethods(registry);
            Web3::registerLegacyExchangeMethods(registry);
            Web3::registerSrvDexMethods(registry);
            Web3::registerVotingMethods(registry);
            return &registry;
        }();
        const QJsonObject request = QJsonDocument::fromJson(bytes).object();
        const Web3::Web3Method* chosen = catalogue->findMethod(request.value(QStringLiteral("method")).toString());
        const Web3::Web3Method& target = chosen ? *chosen : static_cast<const Web3::Web3Method&>(method);
        const QJsonObject params = chosen ? request.value(QStringLiteral("params")).toObject() : request;
        QString error;
        const QVariantMap out = target.preprocessRequest(params, error);
        if (error.isEmpty()) {
            for (const Web3::ParamDef& def : target.parameters()) {
                if (def.required && !out.contains(def.commandKey))
                    std::abort();
            }
        }
        const bool named = error.contains(QLatin1Char('\'')) || error.startsWith(QStringLiteral("Missing")) ||
                           error.startsWith(QStringLiteral("One of")) || error.startsWith(QStringLiteral("Either"));
        if (!error.isEmpty() && !named)
            std::abort();
    } else {
        (void)method.postprocessResponse(data[0] % 4 == 1 ? QVariant(bytes) : QVariant(QString::fromUtf8(bytes)));
    }
    return 0;
}
