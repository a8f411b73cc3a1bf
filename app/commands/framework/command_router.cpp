// Command router; see command_router.h.
#include "app/commands/framework/command_router.h"
#include "app/core/zyr_clock_now.h"

#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/operation_processor_factory.h"
#include "app/commands/framework/queued_write_processor.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/framework/zyr_used_signatures.h"
#include "app/core/zyr_paths.h"
#include "app/json/certificate_interface.h"
#include "app/json/json_document.h"
#include "app/core/zyr_thread_checks.h"

#include <QDateTime>
#include <QDebug>

using namespace CommandExecution;

namespace {

const char kTag[] = "[CommandRouter]";

// The signed data names exactly this request: its method and every parameter it runs with.
bool s_signedDataMatches(const ZyrJsonObject& signedData, const CommandRequest& request)
{
    // The method comes from the transport key that the Web3 side fills, not from the request's
    // command name, because that is the name the signer knows.
    if (signedData.value("method").toString() != request.params.value("_web3MethodName").toString().toStdString())
        return false;
    const ZyrJsonValue signedParams = signedData.value("params");
    if (!signedParams.isObject())
        return false;
    const ZyrJsonObject sp = signedParams.toObject();
    // Counts the parameters that had to be found in the signed set. The loop catches a parameter
    // missing from the signature, and the final size comparison catches the opposite case: with a,
    // b and _signature in the request the count is 2, so signed params a, b and c (size 3) do not
    // match.
    int count = 0;
    for (auto it = request.params.constBegin(); it != request.params.constEnd(); ++it) {
        // Transport keys such as "_signature" cannot be part of what was signed, so they are
        // neither compared nor counted.
        if (it.key().startsWith(QLatin1Char('_')))
            continue;
        ++count;
        const std::string key = it.key().toStdString();
        if (!sp.contains(key))
            return false;
        const ZyrJsonValue given = sp.value(key);
        // A value matches as JSON or, when the signed one is a string, by its text form, so a
        // signed "5" also matches a parameter held as the integer 5. The leniency runs one way: a
        // signed value that is not a string has to be equal as JSON.
        const bool same = Zyr::toJsonValue(it.value()) == given ||
                          (given.isString() && given.toString() == it.value().toString().toStdString());
        if (!same)
            return false;
    }
    return sp.size() == count;
}

}  // namespace

CommandRouter::CommandRouter()
{
    qInfo() << kTag << "Created";
}

CommandRouter* CommandRouter::instance()
{
    // Created on the first call and never deleted, so the handlers that capture the router stay
    // valid until the process ends.
    static CommandRouter* s_router = new CommandRouter;
    return s_router;
}

ZyrUsedSignatures& CommandRouter::usedSignatures()
{
    // Built on first need, so a path set beforehand with setUsedSignaturesPath is kept and the
    // default file is not opened.
    if (!m_usedSignatures)
        m_usedSignatures = std::make_unique<ZyrUsedSignatures>(
            Zyr::WalletDefines::WalletStorage::DATA_PATH + QStringLiteral("/dapp-signatures.json"), kSignatureWindow);
    return *m_usedSignatures;
}

void CommandRouter::setUsedSignaturesPath(const QString& path)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_usedSignatures = std::make_unique<ZyrUsedSignatures>(path, kSignatureWindow);
}

bool CommandRouter::initialize(ZyrManagerProvider* dataManager)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_initialized) {
        qWarning() << kTag << "Already initialized";
        return false;
    }
    // A refused null leaves m_initialized false, so a later call with a real manager can still
    // succeed.
    if (!dataManager) {
        qWarning() << kTag << "DataManager is null";
        return false;
    }
    m_dataManager = dataManager;
    qInfo() << kTag << "Initializing...";
    ZyrOperationUIManager::instance()->setDataManager(dataManager);
    AppCommandDispatcher* dispatcher = AppCommandDispatcher::instance();
    // Both validators answer true while their data source is not there yet. Answering false would
    // turn down commands that name a network or wallet merely because start-up has not got that
    // far.
    dispatcher->networkValidator = [dataManager](const QString& network) {
        if (dataManager->networkManagerKind().isEmpty())
            return true;  // no networks manager yet
        return dataManager->getNetworkList().contains(network);
    };
    dispatcher->walletValidator = [dataManager](const QString& wallet) {
        const std::unique_ptr<ZyrEnrichmentSource> source = ZyrEnrichmentSource::create(dataManager);
        if (!source || !source->ready())
            return true;  // no wallet table yet
        return source->wallet(wallet).known;
    };
    // Reads and writes share one handler; what tells them apart later is the processor that the
    // factory builds from the descriptor.
    auto handler = [this](const CommandRequest& request, const ICommandDescriptor* descriptor,
                          const QuotaDecision& decision) { route(request, descriptor, decision); };
    dispatcher->setWriteCommandHandler(handler);
    dispatcher->setReadCommandHandler(handler);
    m_initialized = true;
    qInfo() << kTag << "Initialized - registered with AppCommandDispatcher";
    return true;
}

void CommandRouter::route(const CommandRequest& request, const ICommandDescriptor* descriptor,
                          const QuotaDecision& decision)
{
    ZYR_ASSERT_MAIN_THREAD();
    const ICommandDescriptor* chosen = descriptor;
    if (descriptor) {
        // When the worker class is itself registered, its descriptor replaces the requested one,
        // so the factory chooses by the command that will really run. Otherwise the descriptor
        // that came in is kept, which may be null.
        if (const ICommandDescriptor* worker = CommandRegistry::instance().findCommand(descriptor->workerClassName()))
            chosen = worker;
    }
    const NodeConfig config = m_dataManager ? m_dataManager->nodeConfig() : NodeConfig();
    // The processor is held by a bare pointer. A failed prepare deletes it here; after that point
    // the execute or approval path takes it over, and route must not touch it again.
    IOperationProcessor* processor = OperationProcessorFactory::create(request, chosen, config);
    const bool autoApproved = decision.decision == QuotaDecision::AutoApproved;
    qInfo() << kTag << "Routing:" << request.requestId << "command:" << request.commandName << "as"
            << processor->commandName() << "type:" << static_cast<int>(processor->operationType()) << "session:"
            << (request.session ? QString::fromStdString(request.session->sessionId()) : QStringLiteral("null"))
            << (request.session ? QString::fromStdString(request.session->displayName()) : QStringLiteral("null"))
            << "source:" << (request.session ? static_cast<int>(request.session->source()) : -1)
            << "quota:" << (autoApproved ? "AutoApproved" : "ApprovalRequired") << QString::fromStdString(decision.message);
    // Preparation comes before any approval, so the user is not asked about a command that cannot
    // run, and a request that fails here does not use up its signature's nonce.
    if (!processor->prepare(m_dataManager)) {
        // Reports before the delete, because the error text is read from the processor.
        handlePrepareError(processor, request);
        delete processor->asQObject();
        return;
    }
    if (!autoApproved) {
        // Asked only when the quota decision did not already approve the request, so an
        // auto-approved call leaves its nonce unused.
        if (isSignatureValid(request)) {
            qInfo() << kTag << "Valid signature for" << request.commandName << "- skipping user approval";
            executeDirectly(processor);
        } else {
            routeToApproval(processor);
        }
        return;
    }
    executeDirectly(processor);
}

void CommandRouter::executeDirectly(IOperationProcessor* processor)
{
    // The completion is empty on purpose: the caller's answer travels through the request's own
    // callbacks, which were handed to the processor when it was created.
    processor->execute([](const ExecutionResult&) {});
}

void CommandRouter::routeToApproval(IOperationProcessor* processor)
{
    qWarning() << kTag << "PENDING_APPROVAL routing to UI:" << processor->commandName()
               << "(NO response until user approves/rejects)";
    // The UI manager takes one operation at a time. On refusal the processor is still this
    // method's to end, and cancel does so, which also tells the caller why.
    if (!ZyrOperationUIManager::instance()->setOperation(processor)) {
        qWarning() << kTag << "Another operation pending, rejecting:" << processor->commandName();
        processor->cancel(QStringLiteral("Another operation is pending"));
    }
}

void CommandRouter::handlePrepareError(IOperationProcessor* processor, const CommandRequest& request)
{
    const QString error = processor->lastError();
    qWarning() << kTag << "Prepare failed for:" << processor->commandName() << "error:" << error;
    if (request.onError) {
        // An empty processor error is replaced by a general text with the command name, so the
        // caller does not get a code without an explanation.
        request.onError(AppCommandDispatcher::kInvalidParams,
                        error.isEmpty() ? QStringLiteral("Failed to prepare command '%1'").arg(processor->commandName())
                                        : error);
    } else {
        qWarning() << kTag << "NO_CALLBACK onError is null for prepare error," << "command:" << processor->commandName()
                   << "requestId:" << request.requestId << "(error not delivered to caller)";
    }
}

// Runs its tests from cheap to costly and marks the nonce as used last, so a request that fails an
// earlier test does not spend it. False is not a rejection of the command: route then asks the
// user.
bool CommandRouter::isSignatureValid(const CommandRequest& request)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString signature = request.params.value(QStringLiteral("_signature")).toString();
    if (signature.isEmpty() || !request.session || request.session->source() != SessionSource::Web3)
        return false;
    const ZyrJsonObject context = request.session->executionContext();
    // The certificate hash is taken from the session's context and not from the request, so a
    // caller cannot name the certificate its signature is checked against.
    const std::string certHash = context.value("pKeyHashCert").toString();
    if (certHash.empty())
        return false;
    const QString method = request.params.value(QStringLiteral("_web3MethodName")).toString();
    const ZyrJsonValue allowed = context.value("allowedMethods");
    // A context without an "allowedMethods" array sets no limit on methods, while an empty array
    // allows none, because no name can then be found in it.
    if (allowed.isArray()) {
        std::vector<std::string> names{method.toStdString()};
        if (m_methodAliases) {
            const std::vector<std::string> aliases = m_methodAliases(names.front());
            names.insert(names.end(), aliases.begin(), aliases.end());
        }
        bool listed = false;
        const ZyrJsonArray list = allowed.toArray();
        for (const std::string& name : names) {
            for (const ZyrJsonValue& v : list.elements())
                listed = listed || (v.isString() && v.toString() == name);
        }
        if (!listed) {
            qWarning() << kTag << "Method" << method << "not in allowed methods for signed session";
            return false;
        }
    }
    // Qt's default decoding skips characters outside the alphabet, so an empty result only means
    // that nothing could be decoded. Whether the bytes are a signature is settled by the
    // verification below.
    const QByteArray decoded = QByteArray::fromBase64(signature.toUtf8(), QByteArray::Base64UrlEncoding);
    if (decoded.isEmpty()) {
        qWarning() << kTag << "Failed to decode signature from base64";
        return false;
    }
    // These exact bytes are verified and later parsed. Rebuilding the JSON from parsed values
    // could change spacing or key order and break the signature.
    const QByteArray signedData = request.params.value(QStringLiteral("_signedData")).toString().toUtf8();
    if (signedData.isEmpty()) {
        qWarning() << kTag << "No signed data in params";
        return false;
    }
    if (!ZyrCertificateInterface::verifySignature(reinterpret_cast<const uint8_t*>(decoded.constData()),
                                                  static_cast<size_t>(decoded.size()),
                                                  reinterpret_cast<const uint8_t*>(signedData.constData()),
                                                  static_cast<size_t>(signedData.size()), certHash)) {
        qWarning() << kTag << "Signature verification failed for" << request.commandName;
        return false;
    }
    // A valid signature stands for the one request it names, once, while it is fresh.
    const ZyrJsonObject signedObject =
        ZyrJsonDocument::fromJson(signedData.constData(), static_cast<size_t>(signedData.size())).object();
    // Comes after the verification, so the content is compared only once it is known to be what
    // the certificate's holder signed.
    if (!s_signedDataMatches(signedObject, request)) {
        qWarning() << kTag << "Signed data does not name this request:" << request.commandName;
        return false;
    }
    const ZyrJsonValue stamp = signedObject.value("timestamp");
    // A missing or non-integer timestamp becomes 0, which the next test refuses.
    const qint64 signedAt = stamp.isInt() ? stamp.toInt64() : 0;
    const qint64 nowSec = ZyrClock::secsSinceEpoch();
    // The window reaches both ways, to allow for a signer whose clock runs ahead. With a signing
    // time of 1000, a present time of 700 or 1300 passes, and 699 or 1301 fails.
    if (signedAt <= 0 || qAbs(nowSec - signedAt) > kSignatureWindow) {
        qWarning() << kTag << "Signature outside its time window for" << request.commandName;
        return false;
    }
    const QString nonce = QString::fromStdString(signedObject.value("nonce").toString());
    if (nonce.isEmpty()) {
        qWarning() << kTag << "Signed data without nonce for" << request.commandName;
        return false;
    }
    // This call both asks and records, so it has to be the last test. Every verdict but Fresh
    // sends the request to the user.
    switch (usedSignatures().use(QString::fromStdString(certHash), nonce, signedAt, nowSec)) {
    case ZyrUsedSignatures::Verdict::Fresh:
        break;
    case ZyrUsedSignatures::Verdict::Repeated:
    case ZyrUsedSignatures::Verdict::BelowFloor:
        qWarning() << kTag << "Signature already used for" << request.commandName;
        return false;
    case ZyrUsedSignatures::Verdict::Refused:
        qWarning() << kTag << "Signed data with an overlong nonce for" << request.commandName;
        return false;
    // If the use could not be saved, a restart would forget it and the same signature could run
    // again, so the request does not go through on it.
    case ZyrUsedSignatures::Verdict::NotSaved:
        return false;
    }
    return true;
}
