// Reads one answer of "ZyrGetWalletHistoryCommand", as the command client hands it over (a
// value) or as text (parsed once here): a JSON object with the texts
// "walletName", "networkName", "walletAddr" and the array "history" of record objects whose
// every member is a text. Outside input: a text reply over kMaxReplyBytes, one that is not such an
// object, or that carries "error" gives ok false, an error text and no records at all. A history
// element that is not an object, has a member that is not a text, or lacks one of the keys every
// record carries is skipped alone: the page's other records are taken, and the reply counts what
// it skipped and why it skipped the first.
#pragma once

#include "app/json/json_value.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/transactions/zyr_tx_history_item.h"

#include <QByteArray>
#include <QString>

struct ZyrHistoryReply {
    bool ok = false;
    QString error;  // why the reply was refused; empty when ok
    QString walletName;
    QString networkName;
    QString walletAddr;
    ZyrTxHistoryList records;  // in reply order, records without tx_hash included
    int elements = 0;          // the history list's elements, the skipped ones included (the page's size)
    int skipped = 0;           // elements that did not read as a record
    QString skippedWhy;        // why the first of them did not; empty when none was skipped
};

class ZyrHistoryReplyReader {
public:
    static constexpr qsizetype kMaxReplyBytes = 16 * 1024 * 1024;
    // The keys every record of a history reply carries.
    static constexpr const char* kRequiredKeys[] = {"tx_status", "tx_hash", "network", "date", "date_to_secs", "status"};

    static ZyrHistoryReply read(const ZyrJsonValue& answer);
    static ZyrHistoryReply read(const QByteArray& bytes);
    // A command client's result: its value, or its refusal.
    static ZyrHistoryReply read(const ZyrCommandResult& result)
    {
        if (result.ok)
            return read(result.data);
        ZyrHistoryReply refused;
        refused.error = QStringLiteral("command failed: %1").arg(result.message.left(200));
        return refused;
    }
};
