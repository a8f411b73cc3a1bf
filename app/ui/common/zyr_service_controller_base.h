// The screens' view of the shell's service hub (app/shell/zyr_service_controller.h): the data
// manager, the notify controller, named command routes and the signals their results come
// back on (the answer's value: objects as QVariantMap, arrays as QVariantList). Main thread
// only.
#pragma once

#include "app/core/zyr_thread_checks.h"

#include <QObject>
#include <QString>
#include <QVariant>

class ZyrDataManager;
class ZyrNotifyController;

class ZyrServiceControllerBase : public QObject {
    Q_OBJECT
public:
    explicit ZyrServiceControllerBase(QObject* parent = nullptr) : QObject(parent) { ZYR_ASSERT_MAIN_THREAD(); }
    virtual ZyrDataManager* getDataManager() = 0;
    virtual ZyrNotifyController* getNotifyController() = 0;
    virtual void requestToService(const QString& command, const QVariant& arguments) = 0;

signals:
    void rcvFee(const QVariant& rcvData);
    void sigUpdateData();
    void networksListReceived(const QVariant& networksList);
    void networkStatesListReceived(const QVariant& networksStateList);
    void rcvTxCreated(const QVariant& rcvData);
    void listWalletsAppReceived(const QVariant& walletsList);
    void listWalletsNodeReceived(const QVariant& walletsList);
    void walletReceived(const QVariant& wallet);
    void walletAddressReceived(const QVariant& walletAddresses);
    void rcvRemoveResult(const QVariant& rcvData);
};
