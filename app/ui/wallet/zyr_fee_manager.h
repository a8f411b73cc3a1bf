// The fee records of the data-manager hub: one CommonWallet::FeeInfo per network, ordered by
// network name. The hub makes the fee manager on its first configuration and asks it to
// clear and refetch its fees on every later one.
//
// ZyrFeeManager fills the records by walking the hub's network list one network at a time
// ("ZyrGetFeeCommand" in the system session), taking each reply before asking for the next,
// and pausing a minute after the last network. A reply that does not come within 30 s, or a
// network that left the list, restarts the walk at the first network; while the node is
// unreachable the walk is suspended. At most one fee request is outstanding, apart from the
// out-of-turn ones requestFeeForNetwork() makes. Main thread only.
#pragma once

#include "app/json/json_value.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_abstract_data_manager.h"

#include <QMap>
#include <QString>

#include <functional>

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
    // The network's record, or an empty one; inserts nothing.
    CommonWallet::FeeInfo peekFee(const QString& network) const { ZYR_ASSERT_MAIN_THREAD(); return m_fees.value(network); }
    // No record at all.
    bool isFeeEmpty() const { ZYR_ASSERT_MAIN_THREAD(); return m_fees.isEmpty(); }
    // No record at all, or the network's record lacks either map.
    bool isFeeNetEmpty(const QString& network);
    // Drops every record, then asks for the fees again.
    void clearAndUpdateFee();
    // Asks for one network's fees on the next pass of the event loop; false when the call
    // could not be queued.
    bool requestFeeForNetwork(const QString& network);
    // Asks for one network's fees at once, beside the walk (which it neither waits for nor
    // moves on): the record is updated as a walk's reply would (feeUpdated when it changed),
    // then `done` is called, also for a failed or refused query. The base has no node to
    // ask and calls `done` at once.
    virtual void refreshNetwork(const QString& network, std::function<void()> done);

public slots:
    virtual void updateFee() { ZYR_ASSERT_MAIN_THREAD();}

signals:
    void feeUpdated(const QString& network);

protected:
    QMap<QString, CommonWallet::FeeInfo> m_fees;
};

class QTimer;

class ZyrFeeManager : public ZyrFeeManagerBase {
    Q_OBJECT
public:
    static constexpr int kCyclePauseMs = 60000;
    static constexpr int kEmptyListRetryMs = 1000;
    static constexpr int kReplyTimeoutMs = 30000;

    explicit ZyrFeeManager(ZyrDataHub* hub);

    void initManager() override;

    // For the screens' status and for tests: the network of the walk's last request, whether
    // a reply is awaited, and the timers' state (an interval of -1 when the timer is idle).
    QString currentNetwork() const { ZYR_ASSERT_MAIN_THREAD(); return m_current; }
    bool isRequestPending() const { ZYR_ASSERT_MAIN_THREAD(); return m_pending; }
    int cycleTimerInterval() const;
    int replyTimerInterval() const;

public slots:
    void updateFee() override;
    void onNodeConnectedChanged(bool connected);
    void requestFee(const QString& network);
    // The fee query's result as it crossed the dispatcher (Null for a refused or failed query).
    void rcvFee(const ZyrJsonValue& result);
    void slotRcvFeeTimeout();

    void refreshNetwork(const QString& network, std::function<void()> done) override;

private:
    void takeFeeObject(const ZyrJsonObject& networks);

    QTimer* m_cycleTimer = nullptr;
    QTimer* m_replyTimer = nullptr;
    QString m_current;
    bool m_pending = false;
};
