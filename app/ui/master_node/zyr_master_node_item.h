// The master-node record: one row of the master-node registration screen's list
// (ZyrGenericModel<ZyrMasterNodeItem>, published as "modelMasterNode"). Its key is publicKey,
// nodeAddress and network; every number is kept as the text the node sends, so sorting by
// stakeValue orders it as text.
#pragma once

#include "app/ui/models/zyr_generic_bridge.h"
#include "app/ui/models/zyr_generic_item.h"
#include "app/ui/models/zyr_generic_model.h"

#include <QMetaType>

class ZyrMasterNodeItem : public ZyrGenericItem {
public:
    // The field table's order (roles 256 to 297).
    bool isMaster = false;
    bool isRegNode = false;
    bool isOffline = false;
    bool nodeNotFound = false;
    QString publicKey;
    QString nodeAddress;
    QString nodeIP;
    QString nodePort;
    QString stakeAmount;
    QString stakeHash;
    QString network;
    bool isActive = false;
    QString pKeyHash;
    QString effectiveValue;
    QString relatedWeight;
    QString sovereignAddr;
    QString sovereignTax;
    QString stakeValue;
    QString txHash;
    QString rewardWalletAddress;
    QString certName;
    QString nodeRole;
    QString txSenderAddr;
    QString txPublicKeyHash;
    QString txCoins;
    QString srvStakeOrder;
    QString blocksCount;
    QString totalBlocks;
    QString rewardsCoinsTotal;
    QString txTokenTicker;
    QString rewardWalletName;
    QString stakeWalletName;
    QString stakeWalletAddress;
    QString nativeToken;
    QString availabilityOrder;
    QString nodePresence;
    QString nodeWeight;
    QString nodeStatus;
    QString blocksSigned;
    QString totalRewards;
    QString networksBlocks;
    QString active;

    static std::span<const ZyrField<ZyrMasterNodeItem>> fieldTable();

    QVariant getFieldValue(const QString& name) const override;
    bool setFieldValue(const QString& name, const QVariant& value) override;
    int getFieldCount() const override;
    bool operator==(const ZyrGenericItem& other) const override;
    quint64 hashCode() const override;
};

// Its members are implicitly shared Qt values, which may be moved in memory as they are: a
// row shift in the model is one memmove instead of a member-wise move per row.
Q_DECLARE_TYPEINFO(ZyrMasterNodeItem, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(ZyrMasterNodeItem)

extern template class ZyrGenericModel<ZyrMasterNodeItem>;
extern template class ZyrGenericBridge<ZyrMasterNodeItem>;
using ZyrMasterNodeModel = ZyrGenericModel<ZyrMasterNodeItem>;
