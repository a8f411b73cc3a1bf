// The wallets manager's records of its wallets: one WalletInfo per wallet, holding one
// WalletNetworkInfo per network with that network's token balances. Plain values; other
// threads read them only in the manager provider's snapshot (ports.h).
#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace CommonWallet {

struct WalletTokensInfo {
    bool loaded = false;
    QString tokenName;
    QString value;    // balance in coins
    QString mivanto;  // balance in mivanto
    QString ticker;
    QString network;
    QString availableMivanto;  // balance less the spending still queued; empty when none queued
    QString availableCoins;
};

struct WalletNetworkInfo {
    QString network;
    QString address;
    bool loaded = false;
    qint64 lastUpdateMs = 0;  // milliseconds since the epoch; 0 when never updated
    QList<WalletTokensInfo> tokens;
};

struct WalletInfo {
    QString walletName;
    QString status;           // "Active", "non-Active", empty (no password)
    QString path;             // folder of the wallet file; empty without a local file
    QString signType;         // the wallet lists' "signs"
    bool signDeprecated = false;
    bool isNodeWallet = false;
    bool migrate = false;
    QMap<QString, WalletNetworkInfo> networks;  // by network name
};

}  // namespace CommonWallet
