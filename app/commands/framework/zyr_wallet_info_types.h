// The wallets manager's records of its wallets: one WalletInfo per wallet, holding one
// WalletNetworkInfo per network with that network's token balances. Plain copyable values:
// texts and containers are the toolkit's implicitly shared ones, so a copy is cheap and never
// shares mutable state with the original. A default record has every text empty, every flag
// false, the time stamp 0 and no networks or tokens. Amounts stay decimal text; arithmetic
// on them goes through the coin type.
//
// Writers keep these invariants: a wallet map never holds two records under one name; the
// keys of `networks` equal the `network` field of their records; a record read from the
// wallet cache has `isLoad` set exactly when its `networks` map is not empty.
//
// WalletInfo travels by value through queued signal connections (declared below, registered
// by the data-manager hub); other threads read the records only in the manager provider's
// snapshot (ports.h).
#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

namespace CommonWallet {

struct WalletTokensInfo {
    bool isLoad = false;  // filled from a reply or from the cache
    QString tokenName;
    QString value;    // balance in coins
    QString mivanto;  // balance in mivanto (10^-18 coin), integer text
    QString ticker;
    QString network;
    QString availableMivanto;  // balance less the spending still queued; empty when none queued
    QString availableCoins;
    // Set from the network's record for the screens: the last refresh failed, and the node
    // last confirmed the balance at confirmedMs (ms since the epoch; 0 when never this run).
    bool unconfirmed = false;
    qint64 confirmedMs = 0;
};

struct WalletNetworkInfo {
    QString network;
    QString address;  // Base58 address on the network; empty until known
    bool isLoad = false;      // filled from a reply or from the cache
    qint64 lastUpdateMs = 0;  // last fill from a node reply, ms since the epoch; 0 when never
    QList<WalletTokensInfo> tokens;  // in the order the reply listed them
    bool unconfirmed = false;  // the last refresh failed: the balances are as of lastUpdateMs
};

struct WalletInfo {
    QString walletName;
    QString status;         // "Active", "non-Active", empty (no password)
    QString path;           // folder of the wallet file; empty without a local file
    QString publicKeyHash;  // as the node or the wallet file gives it
    QString walletSign;     // signature type(s) of the wallet's keys, the wallet lists' "signs"
    bool isSignDeprecated = false;
    bool isNodeWallet = false;  // kept in the node's own wallet folder
    bool isMigrate = false;
    bool isLoad = false;  // per-network data received at least once
    QMap<QString, WalletNetworkInfo> networks;  // by network name, ascending
};

}  // namespace CommonWallet

Q_DECLARE_METATYPE(CommonWallet::WalletTokensInfo)
Q_DECLARE_METATYPE(CommonWallet::WalletNetworkInfo)
Q_DECLARE_METATYPE(CommonWallet::WalletInfo)
