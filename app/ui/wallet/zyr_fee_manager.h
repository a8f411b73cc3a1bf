// The fee records of the data-manager hub: one CommonWallet::FeeInfo per network, ordered by
// network name. The hub makes the fee manager on its first configuration and asks it to
// clear and refetch its fees on every later one. For now it keeps and answers the records
// only; fetching them from the node in cycles comes with the wallet screens. Main thread
// only.
#pragma once

#include "app/ui/wallet/zyr_abstract_data_manager.h"

#include <QMap>
#include <QString>

namespace CommonWallet {

// The fee data of one network, as the fee command delivers it: "network_fee" and
// "validator_fee" members, text by text.
struct FeeInfo {
    QMap<QString, QString> networkFee;
    QMap<QString, QString> validatorFee;

    bool operator==(const FeeInfo&) const = default;
};

}  // namespace CommonWallet

class ZyrFeeManagerBase : public ZyrAbstractDataManager {
    Q_OBJECT
public:
    using ZyrAbstractDataManager::ZyrAbstractDataManager;

    // The network's record; a network without one gets an empty record inserted.
    CommonWallet::FeeInfo& getFee(const QString& network);
    // No record at all.
    bool isFeeEmpty() const { return m_fees.isEmpty(); }
    // No record at all, or the network's record lacks either map.
    bool isFeeNetEmpty(const QString& network);
    // Drops every record, then asks for the fees again.
    void clearAndUpdateFee();

public slots:
    virtual void updateFee() {}

signals:
    void feeUpdated(const QString& network);

protected:
    QMap<QString, CommonWallet::FeeInfo> m_fees;
};

class ZyrFeeManager : public ZyrFeeManagerBase {
    Q_OBJECT
public:
    explicit ZyrFeeManager(ZyrDataManager* hub) : ZyrFeeManagerBase(hub) {}
};
