// One network's status record widened with what the node info checker learns about the
// user's node there: its validator key entry, the node configuration values, the wallets that
// hold the reward and stake addresses, the stake transaction and its check, the node's IP and
// port, block counts and rewards. Plain values; every text is empty and nodeFound false when
// made.
#pragma once

#include "app/ui/wallet/zyr_network_info.h"

#include <QString>
#include <QVariantMap>

struct ZyrExtendedNetworkInfo {
    bool nodeFound = false;
    QString networkName;
    QString networkState;
    QString targetState;
    QString address;
    QString nodeIp;
    QString nodePort;
    QString activeLinksCount;
    QString linksCount;
    QString syncPercent;
    QString displayNetworkState;
    QString displayTargetState;
    QString rewardWalletName;
    QString stakeWalletName;
    QString effectiveValue;
    QString pKeyHash;
    QString relatedWeight;
    QString sovereignAddr;
    QString sovereignTax;
    QString stakeValue;
    QString txHash;
    QString rewardWalletAddress;
    QString certName;
    QString nodeRole;
    QString active;
    QString txCreated;
    QString tokenTicker;
    QString firstTransaction;
    QString retCodeStr;
    QString retCode;
    QString action;
    QString coins;
    QString signerNodeAddr;
    QString signingAddr;
    QString publicKeyHash;
    QString senderAddr;
    QString signType;
    QString autoOnline;
    QString autoProc;
    QString autoUpdate;
    QString dataSigned;
    QString certFound;
    QString order;
    QString signCorrect;
    QString summary;
    QString version;
    QString blocksCount;
    QString totalBlocks;
    QString rewardCoinsTotal;

    ZyrExtendedNetworkInfo() = default;
    // Nine of the status fields; the error text is not carried over.
    explicit ZyrExtendedNetworkInfo(const NetworkInfo& info);

    // Merges one collector entry (or the node configuration map): each known key present
    // replaces its field with the value's text ("blocksCount" as a whole number, 0 when it is
    // none); other keys are ignored. Never touches nodeFound, the status fields or the wallet
    // names.
    void addStakeData(const QVariantMap& data);

    bool operator==(const ZyrExtendedNetworkInfo&) const = default;
};
