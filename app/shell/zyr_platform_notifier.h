// The wallet's system-tray icon with its small menu, and desktop notifications for
// connection requests, operations awaiting approval and other news while the window is
// not in front. Clicking a notification brings the window forward and reports which
// request it was about (an approval before a proposal; one pending id of each kind).
//
// Where the platform has no system tray (as under a bare X server) every notification
// logs why it cannot be shown; the window itself still shows approvals. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <QVariantMap>

class QMenu;

namespace Zyr {

class ZyrPlatformNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled WRITE setNotificationsEnabled NOTIFY
                   notificationsEnabledChanged)
    Q_PROPERTY(bool soundEnabled READ soundEnabled WRITE setSoundEnabled NOTIFY soundEnabledChanged)
public:
    static ZyrPlatformNotifier* instance();
    ~ZyrPlatformNotifier() override;

    bool notificationsEnabled() const { ZYR_ASSERT_MAIN_THREAD(); return m_notificationsEnabled; }
    bool soundEnabled() const { ZYR_ASSERT_MAIN_THREAD(); return m_soundEnabled; }
    void setNotificationsEnabled(bool enabled);
    void setSoundEnabled(bool enabled);

    Q_INVOKABLE void initialize(const QString& appIcon = QString());
    Q_INVOKABLE void showApprovalRequired(const QString& dAppName, const QString& method, const QString& requestId,
                                          const QVariantMap& params = QVariantMap());
    Q_INVOKABLE void showSessionProposal(const QString& dAppName, const QString& dAppUrl, const QString& proposalId);
    Q_INVOKABLE void showNotification(const QString& title, const QString& message,
                                      const QString& type = QStringLiteral("info"));
    Q_INVOKABLE void bringToForeground();
    Q_INVOKABLE void alertWindow();
    Q_INVOKABLE void clearAllNotifications();
    Q_INVOKABLE void requestPermissions() { ZYR_ASSERT_MAIN_THREAD(); emit permissionsChanged(true); }
    Q_INVOKABLE bool hasPermissions() const { ZYR_ASSERT_MAIN_THREAD(); return true; }

    bool isInitialized() const { ZYR_ASSERT_MAIN_THREAD(); return m_initialized; }
    QSystemTrayIcon* trayIcon() const { ZYR_ASSERT_MAIN_THREAD(); return m_trayIcon; }
    QString pendingRequestId() const { ZYR_ASSERT_MAIN_THREAD(); return m_pendingRequestId; }
    QString pendingProposalId() const { ZYR_ASSERT_MAIN_THREAD(); return m_pendingProposalId; }
    // The message of an approval notification.
    static QString approvalMessage(const QString& dAppName, const QString& method, const QVariantMap& params);
    static QSystemTrayIcon::MessageIcon iconForType(const QString& type);
    // What a click on a shown notification does.
    void onMessageClicked();
    // The balloon last shown (title and message), for checks where no tray exists.
    QString lastShownTitle() const { ZYR_ASSERT_MAIN_THREAD(); return m_lastTitle; }

signals:
    void approvalNotificationClicked(const QString& requestId);
    void proposalNotificationClicked(const QString& proposalId);
    void notificationClicked();
    void permissionsChanged(bool granted);
    void notificationsEnabledChanged();
    void soundEnabledChanged();

private:
    explicit ZyrPlatformNotifier(QObject* parent);
    void setupTray(const QString& appIcon);
    void showDesktop(const QString& title, const QString& message, QSystemTrayIcon::MessageIcon icon);

    static ZyrPlatformNotifier* s_instance;
    bool m_initialized = false;
    bool m_notificationsEnabled = true;
    bool m_soundEnabled = true;
    QString m_pendingRequestId;
    QString m_pendingProposalId;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QMenu* m_trayMenu = nullptr;
    QString m_lastTitle;
};

}  // namespace Zyr
