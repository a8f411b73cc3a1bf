/*
 * Keeps the list of wallets whose record is flagged signOutdated and emits showPopupRequested with
 * it. checkWallets and walletsUpdatedSlot both end in the same scan, which refreshes m_outdated
 * and may raise the popup by itself. Two flags steer this: m_popupShown holds back the automatic
 * popup, m_popupClosed holds back reshowPopupIfNeeded, and resetPopupShownFlag clears both.
 */
#include "app/commands/wallet/zyr_wallet_outdated_checker.h"

#include "app/core/zyr_thread_checks.h"

#include <QDebug>
#include <QVariantMap>

ZyrWalletOutdatedChecker::ZyrWalletOutdatedChecker(QObject* parent, WalletTableSource source)
    : QObject(parent)
    , m_source(std::move(source))
{
    ZYR_ASSERT_MAIN_THREAD();
}

ZyrWalletOutdatedChecker::~ZyrWalletOutdatedChecker() = default;

void ZyrWalletOutdatedChecker::walletsUpdatedSlot()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrWalletOutdatedChecker] Wallets updated, starting check";
    checkWalletSignatures();
}

void ZyrWalletOutdatedChecker::checkWallets()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrWalletOutdatedChecker] Starting wallet outdated check";
    checkWalletSignatures();
}

void ZyrWalletOutdatedChecker::checkWalletSignatures()
{
    // Without a source the scan ends here: the previous list stays and no popup is raised.
    if (!m_source)
        return;
    // Built from nothing on each scan, so a wallet that is gone or no longer flagged drops out of
    // the list.
    QVariantList found;
    for (const WalletRecord& w : m_source()) {
        if (!w.signOutdated)
            continue;
        found.append(QVariantMap{{QStringLiteral("name"), w.name},
                                 {QStringLiteral("isMigrate"), w.isMigrate},
                                 {QStringLiteral("isNodeWallet"), w.isNodeWallet},
                                 {QStringLiteral("statusProtected"), w.status},
                                 {QStringLiteral("signature"), w.signature},
                                 {QStringLiteral("isOutdated"), true}});
    }
    // QVariantList comparison depends on order, so the source must deliver a stable order or an
    // unchanged table would count as an update.
    if (found != m_outdated) {
        m_outdated = found;
        qDebug() << "[ZyrWalletOutdatedChecker] Outdated wallets list updated, count:" << m_outdated.size();
    }
    // Tested even when the list did not change, so after resetPopupShownFlag the next scan warns
    // again about the same wallets. Until that reset, a newly flagged wallet joins the list
    // without a popup.
    if (!m_outdated.isEmpty() && !m_popupShown) {
        showPopup();
        m_popupShown = true;
    }
}

void ZyrWalletOutdatedChecker::showPopup()
{
    emit showPopupRequested(
        tr("Wallets with outdated signatures"),
        tr("Our service is performing a security upgrade. Your current wallet uses an outdated signature type. "
           "Please, to avoid issues, create a new wallet and transfer your funds."),
        m_outdated);
    qDebug() << "[ZyrWalletOutdatedChecker] Reshowing popup with" << m_outdated.size() << "wallets";
}

// Ignores both flags; only an empty list keeps the popup away.
void ZyrWalletOutdatedChecker::reshowPopup()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrWalletOutdatedChecker] Show popup";
    if (!m_outdated.isEmpty())
        showPopup();
}

void ZyrWalletOutdatedChecker::reshowPopupIfNeeded()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrWalletOutdatedChecker] Checking if popup should be reshown";
    if (!m_outdated.isEmpty() && !m_popupClosed)
        showPopup();
}

// Shows nothing itself; the next scan does.
void ZyrWalletOutdatedChecker::resetPopupShownFlag()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrWalletOutdatedChecker] Resetting popup shown flag";
    m_popupShown = false;
    m_popupClosed = false;
}

void ZyrWalletOutdatedChecker::windowClosed() { ZYR_ASSERT_MAIN_THREAD(); m_popupClosed = true; }
