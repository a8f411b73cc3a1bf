// ZyrWalletOutdatedChecker: finds the wallets whose signature type is outdated and asks the
// interface (QML context property "walletOutdatedChecker") to warn about them through
// showPopupRequested. The popup comes up by itself at most once after start or after
// resetPopupShownFlag; reshowPopup shows it on request, reshowPopupIfNeeded only while the
// user has not closed it. Main thread only; the wallet table is read through the table
// source (the manager provider's snapshot).
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

class ZyrWalletOutdatedChecker : public QObject {
    Q_OBJECT
public:
    // One wallet of the wallets manager's table, as far as the checker reads it.
    struct WalletRecord {
        QString name;
        bool isMigrate = false;
        bool isNodeWallet = false;
        QString status;     // protection status text
        QString signature;  // sign-type text
        bool signOutdated = false;
    };
    // The wallet table in ascending order of the names, read from its current snapshot.
    using WalletTableSource = std::function<std::vector<WalletRecord>()>;

    explicit ZyrWalletOutdatedChecker(QObject* parent, WalletTableSource source = {});
    ~ZyrWalletOutdatedChecker() override;

    // The wallets manager installs its table when it has one; until then nothing is outdated.
    void setWalletTableSource(WalletTableSource source) { ZYR_ASSERT_MAIN_THREAD(); m_source = std::move(source); }
    QVariantList outdatedWallets() const { ZYR_ASSERT_MAIN_THREAD(); return m_outdated; }

    Q_INVOKABLE void checkWallets();
    Q_INVOKABLE void resetPopupShownFlag();
    Q_INVOKABLE void reshowPopupIfNeeded();
    Q_INVOKABLE void reshowPopup();
    Q_INVOKABLE void windowClosed();

signals:
    void showPopupRequested(const QString& title, const QString& message, const QVariantList& wallets);

public slots:
    void walletsUpdatedSlot();

private:
    void checkWalletSignatures();
    void showPopup();

    QVariantList m_outdated;
    bool m_popupShown = false;
    bool m_popupClosed = false;
    WalletTableSource m_source;
};
