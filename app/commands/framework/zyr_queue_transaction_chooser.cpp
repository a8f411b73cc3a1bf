// Queue transaction chooser and queue hash; see zyr_queue_transaction_chooser.h.
#include "app/commands/framework/zyr_queue_transaction_chooser.h"
#include "app/core/zyr_clock_now.h"

#include "app/commands/framework/command_names.h"
#include "app/core/zyr_private_files.h"
#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "sdk/core/zyr_sha3.h"

#include <QDateTime>
#include <QDebug>
#include <QRandomGenerator64>
#include <QStringList>

namespace {

// 62 characters, so the valid indexes are 0 to 61; getRandomString keeps its index below 62 and so
// does not pick the terminating zero byte.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Commands that run directly on the worker pool, outside the transaction queue.
const QStringList& s_directCommands()
{
    static const QStringList list{QString(ZyrCommandName::kTxSharedSign)};
    return list;
}

}  // namespace

// The context is taken by value because finalizeContextForQueue fills it in: the queue and the
// reply lambdas then work from the same completed copy. A direct command returns before that step,
// so it gets no generated queue hash and touches neither the wallet's list nor its file.
void ZyrQueueTransactionChooser::sendTxWithContext(const QString& commandName,
                                                   CommandExecution::OperationContext context, const Reply& reply)
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
    if (s_directCommands().contains(commandName)) {
        CommandExecution::IExecutionSession* session =
            CommandExecution::SessionRegistry::instance()->findSession(context.sessionId);
        queue->commandRunner()->run(commandName, Zyr::paramMapToJsonObject(context.effectiveParams), context, session,
                                    [reply, context](const ZyrJsonValue& answer) {
                                        if (reply)
                                            reply(processTransactionResult(answer, context));
                                    });
        return;
    }
    // This has to come before toQueueManager: the operation is stored with this queue hash, and
    // startHead later files the caller's reply under it.
    finalizeContextForQueue(context);
    ZyrJsonValue answer;
    // False covers waiting as well as refusal, and the caller is answered at once in both cases;
    // after a refusal that was no write failure the answer is still the default-constructed value.
    if (!toQueueManager(context, answer)) {
        if (reply)
            reply(answer);
        return;
    }
    // The wallet was idle: its new head starts now, through the same balance check as an
    // operation that waited.
    queue->startHead(QString::fromStdString(context.walletAddress), [reply, context](const ZyrJsonValue& result) {
        if (reply)
            reply(processTransactionResult(result, context));
    });
}

bool ZyrQueueTransactionChooser::toQueueManager(const CommandExecution::OperationContext& context, ZyrJsonValue& answer)
{
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
    if (context.effectiveParams.empty())
        qWarning() << "[Queue] No arguments";
    const QString wallet = QString::fromStdString(context.walletAddress);
    if (wallet.isEmpty()) {
        qWarning() << "[ZyrQueueTransactionChooser]" << "No wallet address in operation context";
        return false;
    }
    // Asked before addOperation, because the added operation itself makes the wallet's list
    // non-empty. The two calls take the queue's lock separately, so the result only holds as long
    // as operations are added from one thread.
    const bool ready = queue->isReady(wallet);
    // A waiting operation is announced with queueUpdated right away; for one that starts now the
    // signal follows when it gets its transaction hash or is removed.
    if (!queue->addOperation(context, !ready)) {
        // addOperation sets the error back to 0 at its start, so a non-zero value belongs to this
        // operation and not to an earlier one.
        if (const int err = queue->lastWriteError())
            answer = notStoredAnswer(QString::fromStdString(context.queueHash), err);
        return false;
    }
    if (ready) {
        qDebug() << "[ZyrQueueTransactionChooser]" << "Queue is ready, executing immediately";
        return true;
    }
    qDebug() << "[ZyrQueueTransactionChooser]" << "Added to queue:" << QString::fromStdString(context.queueHash)
             << "sessionId:" << QString::fromStdString(context.sessionId);
    answer = queueAnswer(QString::fromStdString(context.queueHash));
    return false;
}

// Values that are already set stay, so an operation that arrives with its own queue hash or
// session keeps them.
void ZyrQueueTransactionChooser::finalizeContextForQueue(CommandExecution::OperationContext& context)
{
    if (context.queueHash.empty())
        context.queueHash = ZyrHashGenerator::getHash().toStdString();
    if (context.createdAt == 0)
        context.createdAt = ZyrClock::secsSinceEpoch();
    if (context.startTime == 0)
        context.startTime = ZyrClock::secsSinceEpoch();
    if (context.sessionId.empty())
        context.sessionId = CommandExecution::SessionRegistry::UI_SESSION_ID;
    // This parameter is only read for the log line; the queue files the operation under
    // context.walletAddress.
    const auto wallet = context.effectiveParams.find("walletAddress");
    qDebug() << "[ZyrQueueTransactionChooser]" << "Finalized context for queue:"
             << "command=" << QString::fromStdString(context.commandName)
             << "queueHash=" << QString::fromStdString(context.queueHash)
             << "sessionId=" << QString::fromStdString(context.sessionId) << "walletAddress="
             << (wallet == context.effectiveParams.end() ? QString() : QString::fromStdString(wallet->second));
}

// With wallet W, {"result": {"success": false, "queueHash": "H"}} becomes {"result": {"success":
// false, "wallet_address": "W"}}. An answer without a boolean "success" inside "result" passes
// unchanged, and so does the one failReply builds, which has its "success" at the top level.
ZyrJsonValue ZyrQueueTransactionChooser::processTransactionResult(const ZyrJsonValue& result,
                                                                  const CommandExecution::OperationContext& context)
{
    if (!result.isObject())
        return result;
    ZyrJsonObject top = result.toObject();
    ZyrJsonObject inner = top.value("result").toObject();
    const ZyrJsonValue success = inner.value("success");
    if (!success.isBool() || success.toBool())
        return result;
    if (!context.walletAddress.empty())
        inner.insert("wallet_address", context.walletAddress);
    inner.remove("queueHash");
    top.insert("result", ZyrJsonValue(std::move(inner)));
    return ZyrJsonValue(std::move(top));
}

ZyrJsonValue ZyrQueueTransactionChooser::queueAnswer(const QString& queueHash)
{
    const std::string hash = queueHash.toStdString();
    ZyrJsonObject inner;
    inner.insert("idQueue", hash);
    inner.insert("queueHash", hash);
    inner.insert("success", true);
    inner.insert("toQueue", true);
    ZyrJsonObject top;
    top.insert("result", ZyrJsonValue(std::move(inner)));
    return ZyrJsonValue(std::move(top));
}

// sendTxWithContext hands this answer to the caller directly, without processTransactionResult, so
// the queue hash stays in it.
ZyrJsonValue ZyrQueueTransactionChooser::notStoredAnswer(const QString& queueHash, int err)
{
    ZyrJsonObject inner;
    inner.insert("success", false);
    inner.insert("toQueue", false);
    inner.insert("queueHash", queueHash.toStdString());
    inner.insert("error", Zyr::PrivateFiles::writeFailureText(err).toStdString());
    // Where it could not be written: the folder the queue keeps its file in.
    inner.insert("folder", ZyrTransactionQueueController::getTransactionController()->pathToSaves().toStdString());
    ZyrJsonObject top;
    top.insert("result", ZyrJsonValue(std::move(inner)));
    return ZyrJsonValue(std::move(top));
}

QString ZyrHashGenerator::getRandomString()
{
    QString out;
    out.reserve(8);
    QRandomGenerator64* random = QRandomGenerator64::global();
    while (out.size() < 8) {
        // Six random bits give 0 to 63, and 62 and 63 are thrown away and drawn again. Folding
        // them back with a remainder would turn 62 into 0 and 63 into 1 and make A and B twice as
        // likely as the other characters.
        const quint64 index = random->generate() & 63;
        if (index < 62)
            out.append(QLatin1Char(kAlphabet[index]));
    }
    return out;
}

QString ZyrHashGenerator::getHash()
{
    return hashOfText(getRandomString());
}

QString ZyrHashGenerator::hashOfText(const QString& text)
{
    // The bytes are laid out by hand, low byte first, so the hash does not depend on the byte
    // order of the machine. "A" (U+0041) gives 41 00, and the eight characters of a random string
    // give 16 bytes.
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xff));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    zyr_hash_fast_t digest;
    zyr_hash_fast(bytes.constData(), static_cast<size_t>(bytes.size()), &digest);
    char hex[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&digest, hex);
    return QString::fromLatin1(hex);
}
