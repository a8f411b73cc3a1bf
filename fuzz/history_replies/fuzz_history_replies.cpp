// Feeds arbitrary bytes to the history cache's reply reader as an answer of the wallet
// history command. Whatever the bytes, the reader either refuses the whole reply (an error
// text and no records) or gives one record per history element that reads, its texts as sent,
// and counts the ones it skipped.
#include "app/ui/transactions/zyr_history_reply_reader.h"
#include "sdk/core/zyr_log.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void s_quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(&s_quiet);
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ZyrHistoryReply r = ZyrHistoryReplyReader::read(reply);
    if (r.ok != r.error.isEmpty())
        abort();
    if (!r.ok && (!r.records.isEmpty() || !r.walletName.isEmpty()))
        abort();
    if (r.ok && r.records.size() + r.skipped != r.elements)
        abort();
    for (const ZyrTxHistoryItem& item : r.records) {
        if (item.queue_position < -1 || item.fee.isEmpty())
            abort();
        if (item.getFieldCount() != 30)  // the record's fields, the failure reason and the note among them
            abort();
    }
    return 0;
}
