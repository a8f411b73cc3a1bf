// What the managers under the data-manager hub (networks managers, wallets managers, fee
// manager) read from their hub: the node configuration and the network list of the
// command framework's manager provider, the node-reachable flag and its change, and the
// notify controller a local networks manager listens to. The hub (ZyrDataManager) implements
// it; the managers know only this, so the hub's header, which includes theirs, is not
// included back. Main thread only.
#pragma once

#include "app/commands/framework/ports.h"
#include "app/core/zyr_thread_checks.h"

class ZyrNotifyController;

class ZyrDataHub : public ZyrManagerProvider {
    Q_OBJECT
public:
    explicit ZyrDataHub(QObject* parent = nullptr) : ZyrManagerProvider(parent) { ZYR_ASSERT_MAIN_THREAD(); }

    // The last reachability the networks manager reported.
    virtual bool isConnected() const = 0;
    // Borrowed; null until the application sets one.
    virtual ZyrNotifyController* notifyController() const = 0;

signals:
    void isConnectedChanged(bool isConnected);
};
