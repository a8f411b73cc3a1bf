// Feeds arbitrary bytes to the DEX trading module's reply readers as a command's answer: the
// first byte picks how the answer arrives (bytes, text or a map made from the bytes). Whatever
// the bytes, the readers end without a crash and stay within the reply limit.
#include "app/ui/srv_dex/zyr_srv_dex_replies.h"

#include <QJsonDocument>
#include <QVariant>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    QVariant reply;
    switch (data[0] % 3) {
    case 0: reply = QVariant(bytes); break;
    case 1: reply = QVariant(QString::fromUtf8(bytes)); break;
    default: reply = QVariant(QJsonDocument::fromJson(bytes).object().toVariantMap()); break;
    }
    const QByteArray json = ZyrSrvDexReplies::extractResultJson(reply);
    if (json.size() > ZyrSrvDexReplies::kMaxReplyBytes)
        std::abort();
    (void)ZyrSrvDexReplies::checkResponseErrors(json);
    (void)ZyrSrvDexReplies::checkResponseErrors(QJsonDocument::fromJson(bytes).object());
    (void)ZyrSrvDexReplies::extractOhlcArray(reply);
    return 0;
}
