// The wallet sub-manager for the wallets the node itself keeps (node modes "local" and
// "remote"). It asks the node for its wallet list every 10 s while the node is connected,
// keeps one record per node wallet with one network entry per network of the hub's list,
// tells added, removed and re-stated wallets apart, and supplies the base's sweep with the
// wallet-info request. It reaches the node only through two system-session commands.
#pragma once

#include "app/json/json_value.h"
#include "app/ui/wallet/zyr_wallets_manager_base.h"

#include <QTimer>

struct ZyrCommandResult;

class ZyrWalletsManagerNode : public ZyrWalletsManagerBase {
    Q_OBJECT
public:
    static constexpr int kListIntervalMs = 10000;

    explicit ZyrWalletsManagerNode(ZyrDataHub* hub, QObject* parent = nullptr);

    void updateData() override { initManager(); }
    void cleareData() override;
    void initManager() override;
    // Aligns every record's network entries with the hub's network list; true when an entry
    // was inserted or removed. Emits nothing.
    bool updateWalletModel();
    // The hub's node-connected flag (connected without a hub's word to the contrary).
    bool nodeConnected() const;
    QTimer& listTimer() { return m_listTimer; }

public slots:
    void updateListWallets() override;

protected slots:
    void netListChangedSlot() override;
    void requestWalletInfo(const QString& walletName, const QString& network) override;

protected:
    void clearRequestData() override;

public slots:
    // The command answers, also fed directly by tests.
    void walletsListReceived(const ZyrCommandResult& answer);
    void rcvWalletInfo(const ZyrCommandResult& answer) { rcvWalletInfoBase(answer); }

private slots:
    void onNodeConnectedChanged(bool connected);

private:
    QTimer m_listTimer;
    bool m_haveLastResult = false;
    ZyrJsonValue m_lastResult;  // the "result" last taken in
};
