// Feeds arbitrary bytes to the shared-funds reply readers as a node reply. The first byte picks
// the reader; the rest is the reply. Whatever the bytes, the list reader gives fund rows only
// (each fund once, its owner count matching its owners) and the mempool reader either nothing
// or a withdrawal with outputs and a total in coin text.
#include "app/ui/shared_funds/zyr_shared_funds_replies.h"
#include "sdk/core/zyr_log.h"

#include <QSet>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void s_quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    qInstallMessageHandler(&s_quiet);
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
    const QByteArray reply(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    QJsonObject object;
    if (!ZyrSharedFundsReplies::parseReply(reply, object)) {
        if (!object.isEmpty())
            abort();
        return 0;
    }

    if (data[0] % 2 == 0) {
        const QJsonObject listData = object.value("result").toObject().value("data").toObject();
        const auto groups = ZyrSharedFundsReplies::readSharedListData(listData, "0xK1", "alpha");
        QSet<QString> seen;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            if (it.value().isEmpty())
                abort();
            for (const ZyrSharedFundsModel::Item& item : it.value()) {
                if (!item.haveFunds || item.network != it.key() || item.publicKeyHash != "0xK1" ||
                    item.verificators != item.ownerHashes.size() || seen.contains(item.txHash))
                    abort();
                seen.insert(item.txHash);
                for (const QString& owner : item.ownerHashes)
                    if (owner.isEmpty())
                        abort();
            }
        }
    } else {
        QStringList signers;
        const QVariantMap details = ZyrSharedFundsReplies::readWaitingOperationDetails(object, "feeAddr", signers);
        if (!details.isEmpty()) {
            if (details.value("outputs").toList().isEmpty() || details.value("token").toString().isEmpty())
                abort();
            if (!ZyrSharedFundsReplies::isCoinText(details.value("amount_total").toString()))
                abort();
            for (const QVariant& out : details.value("outputs").toList())
                if (out.toMap().value("toAddr").toString() == "feeAddr")
                    abort();
        }
    }
    return 0;
}
