// The controller behind the shared-funds tab: keeps the list of every shared fund of every
// wallet current (one node request per wallet key and network, one at a time, while the tab is
// open), the selected fund, the four fund transactions and the withdrawals that wait for the
// owners' signatures. Main thread only.
#pragma once

#include "app/ui/shared_funds/zyr_shared_funds_model.h"
#include "app/core/zyr_thread_checks.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

class QQmlContext;
class ZyrDataManager;
class ZyrModuleHost;
class ZyrServiceControllerBase;
class ZyrSharedFundsProxyModel;
class ZyrSharedFundsWaitingOperationsModel;
class ZyrSharedFundsWaitingOperationsProxyModel;
class ZyrWalletsManager;

class ZyrSharedFundsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int pendingCountForSelected READ pendingCountForSelected NOTIFY pendingCountForSelectedChanged)
public:
    struct SharedListRequest {
        QString address;
        QString network;
        QString walletName;
        QString publicKeyHash;
        quint64 serial = 0;  // which send this is; a reply is applied only to the request it answers
    };

    explicit ZyrSharedFundsController(ZyrServiceControllerBase* serviceController, QObject* parent = nullptr);
    ~ZyrSharedFundsController() override;

    ZyrSharedFundsModel* fullListModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_model; }
    ZyrSharedFundsProxyModel* listProxyModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_proxy; }
    ZyrSharedFundsModel* selectedItemModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_selected; }
    ZyrSharedFundsWaitingOperationsModel* waitingOperationsModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_waitingModel; }
    ZyrSharedFundsWaitingOperationsProxyModel* waitingOperationsProxyModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_waitingProxy; }

    // The controller and its models under their QML names: "sharedFundsController",
    // "sharedFundsModel", "sharedFundsProxyModel", "sharedFundsSelectedItemModel" and
    // "sharedFundsOperationsProxyModel".
    void publishTo(QQmlContext* context);
    // Follows the hub: a changed wallet list refreshes, a changed network list reloads, and
    // networks the node no longer lists lose their rows. (The node-mode change is the modules
    // controller's; connect it to forceFullUpdate.)
    void followDataManager(ZyrDataManager* hub);
    // The tab as the application runs it, owned by `owner` (the wallet module): a controller
    // over the host's services, published to the host's QML context, following the hub, and
    // refreshed in full on every node-mode change. Null without a host.
    static ZyrSharedFundsController* attach(ZyrModuleHost* host, QObject* owner);

    int pendingCountForSelected() const;
    bool isTabActive() const { ZYR_ASSERT_MAIN_THREAD(); return m_tabActive; }
    bool isRequestInProgress() const { ZYR_ASSERT_MAIN_THREAD(); return m_inProgress; }
    const QList<SharedListRequest>& requestQueue() const { ZYR_ASSERT_MAIN_THREAD(); return m_queue; }
    QTimer* updateTimer() const { ZYR_ASSERT_MAIN_THREAD(); return m_timer; }

    // Lookups in the full list; the defaults are for display only, operations refuse a fund
    // the list does not hold.
    int getRequiredSignatures(const QString& txHash) const;
    QString getNetworkForSharedFund(const QString& txHash) const;
    QStringList getOwnerHashesFromSharedFund(const QString& txHash) const;

    // Whether `address` may receive a withdrawal from a fund on `network`: a chain address
    // with a key hash, of that network when the network's identifier is known. "null" and the
    // blank text are no recipients.
    Q_INVOKABLE bool isRecipientAddress(const QString& address, const QString& network) const;

    Q_INVOKABLE void sharedHold(const QVariantMap& args);
    Q_INVOKABLE void sharedRefill(const QVariantMap& args);
    Q_INVOKABLE void sharedTake(const QVariantMap& args);
    Q_INVOKABLE void sharedSign(const QVariantMap& args);
    Q_INVOKABLE void sharedInfo(const QVariantMap& args);
    Q_INVOKABLE void sharedList(const QVariantMap& args);
    Q_INVOKABLE void smartUpdateWalletsSharedFunds();
    Q_INVOKABLE void updateSelectedWalletKeyData();
    Q_INVOKABLE void startAutoUpdate();
    Q_INVOKABLE void stopAutoUpdate();
    Q_INVOKABLE void setUpdateInterval(int seconds);
    Q_INVOKABLE void activateTab();
    Q_INVOKABLE void deactivateTab();
    Q_INVOKABLE void forceFullUpdate();
    Q_INVOKABLE void setSelectedSharedFund(const QString& txHash, const QString& network);
    Q_INVOKABLE void clearSelectedSharedFund();
    Q_INVOKABLE void loadWaitingOperationDetailsForUser(const QString& userPublicKeyHash);
    Q_INVOKABLE void setWaitingOperationsUserFilter(const QString& userPublicKeyHash);
    Q_INVOKABLE void setWaitingOperationsTxFilter(const QString& txHash);
    Q_INVOKABLE void setWaitingOperationsShowOnlyUser(bool showOnly);
    Q_INVOKABLE void refreshWaitingOperationDetails(const QString& operationHash);

    void updateWaitingOperations(const QString& sharedFundHash, const QStringList& operationHashes);

signals:
    void sigSharedHold(QVariant result);
    void sigSharedRefill(QVariant result);
    void sigSharedTake(QVariant result);
    void sigSharedSign(QVariant result);
    void pendingCountForSelectedChanged();

public slots:
    void onNetworkListChanged();

private slots:
    void onUpdateTimer();
    void onAccountDetailsUpdated(QString txHash, QString network, QVariantMap details);

private:
    enum class Operation { hold, refill, take, sign };

    ZyrWalletsManager* walletsManager(bool warnDataManager) const;
    void resetQueue();
    void sendNextRequest();
    void applySharedList(const SharedListRequest& request, const QJsonObject& reply);
    void onSharedListReply(quint64 serial, const QJsonObject& reply);
    void softUpdateSelectedSharedFund();
    // The listed fund row of that hash on that network, or -1.
    int listedFundRow(const QString& txHash, const QString& network) const;
    int listedFundOfWaitingOperation(const QString& operationHash, const QString& network) const;
    void runOperation(Operation op, const QString& command, const QVariantMap& params);
    void refuse(Operation op, const QString& message);
    void emitResult(Operation op, const QVariant& result);

    void updateExistingOperation(const QString& sharedFundHash, const QString& operationHash);
    void createNewWaitingOperation(const QString& sharedFundHash, const QString& operationHash, const QString& network);
    void requestOperationDetails(const QString& operationHash);
    void onMempoolCheckReceived(const QString& operationHash, const QString& network, const QJsonObject& reply);
    void updateOperationWithDetails(const QString& operationHash, const QVariantMap& details, const QStringList& signers);

    ZyrServiceControllerBase* m_serviceController = nullptr;
    ZyrSharedFundsModel* m_model = nullptr;
    ZyrSharedFundsProxyModel* m_proxy = nullptr;
    ZyrSharedFundsWaitingOperationsModel* m_waitingModel = nullptr;
    ZyrSharedFundsWaitingOperationsProxyModel* m_waitingProxy = nullptr;
    QTimer* m_timer = nullptr;
    bool m_tabActive = false;
    ZyrSharedFundsModel* m_selected = nullptr;
    QList<SharedListRequest> m_queue;
    bool m_inProgress = false;
    quint64 m_nextSerial = 1;
};
