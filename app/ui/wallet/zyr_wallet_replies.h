// Readers of the two node replies the wallet sub-managers take in: the wallet-info answer of
// one wallet in one network, and the node's wallet list. The wallet-info reader takes the
// command's answer as the value it crossed the dispatcher as; the wallet-list reader still
// takes the reply's JSON text. Both are outside input: a reply that cannot be used reads as
// nothing, never as a partial record.
#pragma once

#include "app/commands/framework/zyr_wallet_info_types.h"
#include "app/json/json_value.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class ZyrWalletReplies {
public:
    struct WalletInfoAnswer {
        QString walletName;
        CommonWallet::WalletNetworkInfo network;  // `network` is the answer's "networkName"
    };
    // One element of the node's wallet list that has both "name" and "status".
    struct NodeWallet {
        QString name;
        QString status;
        QString signs;
        bool signDeprecated = false;
    };
    struct NodeWalletList {
        ZyrJsonValue result;  // the "result" as read, for telling a repeated reply
        QList<NodeWallet> wallets;
    };

    // The "result" of a wallet-info answer; nothing when it is neither an object nor an
    // array, or when its network says "confirmed": false (the node gave no usable answer).
    // Inner members of the wrong type read as empty texts; `lastUpdateMs` is stamped with
    // `nowMs`.
    static std::optional<WalletInfoAnswer> readWalletInfo(const ZyrJsonValue& result, qint64 nowMs);
    // The wallets of a node wallet-list answer's "result" (a result that is not an array
    // counts as an empty list); nothing when it is neither an object nor an array.
    static std::optional<NodeWalletList> readNodeWalletList(const ZyrJsonValue& result);
    // The same from the reply's text: nothing when it is not a JSON object with a "result"
    // that is an object or array.
    static std::optional<NodeWalletList> readNodeWalletList(const QByteArray& reply);
};
