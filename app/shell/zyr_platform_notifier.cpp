// Tray icon and desktop notifications; see zyr_platform_notifier.h.
#include "app/shell/zyr_platform_notifier.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_image_file.h"
#include "app/core/zyr_private_files.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QMenu>
#include <QSettings>
#include <QWindow>

namespace Zyr {

// Shows tray messages for the wallet and turns a click on one into a signal telling what was
// clicked. The public show methods check the enabled flag, remember the request or proposal id if
// they have one, and pass the text to showDesktop, which stays silent while a window is active. A
// click brings the window forward and then uses up one remembered id. The single instance is made
// on first use, and initialize builds the tray; showDesktop builds it later if there was none.
// Both user preferences are read at construction and written back when they change.
ZyrPlatformNotifier* ZyrPlatformNotifier::s_instance = nullptr;

namespace {
const char TAG[] = "[PlatformNotifier]";

// The interface's text for `text`, marked with QT_TRANSLATE_NOOP in the catalogues' context
// "ZyrPlatformNotifier". The class's own tr() would look it up as "Zyr::ZyrPlatformNotifier", a context the catalogues
// never get from this file, and its words stayed English in every language.
QString s_tr(const char* text) { return QCoreApplication::translate("ZyrPlatformNotifier", text); }

// Null when no window exists yet or any more, so both callers check the result.
QWindow* s_firstWindow()
{
    const auto windows = QGuiApplication::topLevelWindows();
    return windows.isEmpty() ? nullptr : windows.first();
}

// The tray icon a caller names: compiled in (":/..."), or a file read through the one reader,
// small as an icon is. A null icon for anything else.
QIcon s_iconOf(const QString& path)
{
    QImage image;
    // A ":/" path is read from the compiled-in resources without limits; any other path is treated
    // as a file on disk and must fit the limits below.
    if (path.startsWith(QLatin1String(":/"))) {
        image = QImage::fromData(Zyr::PrivateFiles::readResource(path));
    } else {
        Zyr::ImageFiles::Limits limits;
        // 4 * 1024 * 1024 is 4,194,304 bytes of file, and the pixel limit is 4,000,000, which is
        // what an image of 2000 by 2000 has. The second limit matters because a small compressed
        // file can unpack into a very large image.
        limits.maxBytes = 4LL * 1024 * 1024;
        limits.maxPixels = 4LL * 1000 * 1000;
        const Zyr::ImageFiles::Result read = Zyr::ImageFiles::readImage(path, limits);
        if (read.outcome != Zyr::ImageFiles::Outcome::Read)
            qWarning().noquote() << TAG << Zyr::ImageFiles::refusalText(read, path, limits);
        image = read.image;
    }
    // A null icon tells setupTray to fall back to the built-in one.
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
}  // namespace

// The application object becomes the parent and deletes the notifier at the end, so it must exist
// before the first call. Callers must not delete what they get.
ZyrPlatformNotifier* ZyrPlatformNotifier::instance()
{
    if (!s_instance)
        s_instance = new ZyrPlatformNotifier(QCoreApplication::instance());
    return s_instance;
}

ZyrPlatformNotifier::ZyrPlatformNotifier(QObject* parent) : QObject(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
    // A default QSettings finds its store by the organization and application names, which
    // therefore have to be set before the first instance() call. With nothing stored yet, both
    // preferences start as true.
    QSettings native;
    m_notificationsEnabled = native.value(QLatin1String(SettingsKeys::NOTIFICATIONS_ENABLED), true).toBool();
    m_soundEnabled = native.value(QLatin1String(SettingsKeys::NOTIFICATIONS_SOUND), true).toBool();
    qInfo() << TAG << "Created, notifications:" << m_notificationsEnabled << "sound:" << m_soundEnabled;
}

// The menu has no parent and the tray icon does not own it, so it must be deleted here. The icon
// goes first, since it still refers to the menu. Both pointers are null if no tray was ever built,
// and deleting null does nothing.
ZyrPlatformNotifier::~ZyrPlatformNotifier()
{
    if (m_trayIcon)
        m_trayIcon->hide();
    delete m_trayIcon;
    delete m_trayMenu;
    if (s_instance == this)
        s_instance = nullptr;
}

// Only the first call has an effect; a later one is ignored even if it names another icon. The
// flag is set also when the system had no tray, and showDesktop then tries setupTray again by
// itself.
void ZyrPlatformNotifier::initialize(const QString& appIcon)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_initialized) {
        qDebug() << TAG << "Already initialized";
        return;
    }
    qInfo() << TAG << "Initializing...";
    setupTray(appIcon);
    m_initialized = true;
    qInfo() << TAG << "Initialized successfully";
}

void ZyrPlatformNotifier::setupTray(const QString& appIcon)
{
    // Returning here leaves m_trayIcon null, which is how showDesktop knows that there is still no
    // tray.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qWarning() << TAG << "System tray not available on this platform";
        return;
    }
    // The icon is chosen in steps: the caller's path or, if that is empty, the window icon, and
    // then the compiled-in application icon if the first choice came out null.
    QIcon icon = appIcon.isEmpty() ? QGuiApplication::windowIcon() : s_iconOf(appIcon);
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/icons/app_icon.png"));
    if (icon.isNull())
        qWarning() << TAG << "No icon available for tray";

    m_trayIcon = new QSystemTrayIcon(icon, this);
    m_trayMenu = new QMenu;
    connect(m_trayMenu->addAction(s_tr(QT_TRANSLATE_NOOP("ZyrPlatformNotifier", "Show Wallet"))), &QAction::triggered,
            this, &ZyrPlatformNotifier::bringToForeground);
    m_trayMenu->addSeparator();
    QAction* enable = m_trayMenu->addAction(s_tr(QT_TRANSLATE_NOOP("ZyrPlatformNotifier", "Enable Notifications")));
    enable->setCheckable(true);
    // Set before toggled is connected, so showing the stored state does not count as a change by
    // the user.
    enable->setChecked(m_notificationsEnabled);
    connect(enable, &QAction::toggled, this, &ZyrPlatformNotifier::setNotificationsEnabled);
    m_trayMenu->addSeparator();
    connect(m_trayMenu->addAction(s_tr(QT_TRANSLATE_NOOP("ZyrPlatformNotifier", "Quit"))), &QAction::triggered, qApp,
            &QCoreApplication::quit);
    m_trayIcon->setContextMenu(m_trayMenu);
    m_trayIcon->setToolTip(s_tr(QT_TRANSLATE_NOOP("ZyrPlatformNotifier", "Vorteline Wallet")));
    connect(m_trayIcon, &QSystemTrayIcon::messageClicked, this, &ZyrPlatformNotifier::onMessageClicked);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as the right click that opens the menu, do not raise the window.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            bringToForeground();
    });
    m_trayIcon->show();
    qInfo() << TAG << "Desktop tray icon initialized";
}

// The common end of every notification. One active window of the application is enough to suppress
// the message, since the user is already looking at the wallet.
void ZyrPlatformNotifier::showDesktop(const QString& title, const QString& message, QSystemTrayIcon::MessageIcon icon)
{
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->isActive()) {
            qDebug() << TAG << "App is in foreground, skipping notification (UI is visible)";
            return;
        }
    }
    // Covers a message that comes before initialize, and a system whose tray appeared only after
    // it. If there is still no tray, the message is dropped with a warning.
    if (!m_trayIcon) {
        qWarning() << TAG << "Tray icon not initialized, initializing now";
        setupTray(QString());
        if (!m_trayIcon) {
            qWarning() << TAG << "Failed to initialize tray icon";
            return;
        }
    }
    // The time is in milliseconds, so 10 seconds; the desktop may apply its own duration instead.
    m_trayIcon->showMessage(title, message, icon, 10000);
    m_lastTitle = title;
    qDebug() << TAG << "Desktop notification shown:" << title;
}

// The match is exact and case-sensitive: "warning" gives the warning icon, while "Warning", an
// empty string or any unknown type gives the information icon.
QSystemTrayIcon::MessageIcon ZyrPlatformNotifier::iconForType(const QString& type)
{
    if (type == QLatin1String("warning"))
        return QSystemTrayIcon::Warning;
    if (type == QLatin1String("error"))
        return QSystemTrayIcon::Critical;
    return QSystemTrayIcon::Information;
}

void ZyrPlatformNotifier::showNotification(const QString& title, const QString& message, const QString& type)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_notificationsEnabled)
        return;
    qDebug() << TAG << "Showing notification:" << title << "-" << message;
    showDesktop(title, message, iconForType(type));
}

// Builds the body text. "Wallet" and "send" give "Wallet requests approval for 'send'", and an
// "amount" of 5 in params adds the line "Amount: 5". A key that is present with an empty value
// still adds its line. Both names go in through one arg call, so a "%2" inside the dApp name is
// not taken for a placeholder.
QString ZyrPlatformNotifier::approvalMessage(const QString& dAppName, const QString& method, const QVariantMap& params)
{
    QString message =
        s_tr(QT_TRANSLATE_NOOP("ZyrPlatformNotifier", "%1 requests approval for '%2'")).arg(dAppName, method);
    if (params.contains(QStringLiteral("network")))
        message += QStringLiteral("\nNetwork: %1").arg(params.value(QStringLiteral("network")).toString());
    if (params.contains(QStringLiteral("amount")))
        message += QStringLiteral("\nAmount: %1").arg(params.value(QStringLiteral("amount")).toString());
    return message;
}

void ZyrPlatformNotifier::showApprovalRequired(const QString& dAppName, const QString& method,
                                               const QString& requestId, const QVariantMap& params)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_notificationsEnabled) {
        qDebug() << TAG << "Notifications disabled, skipping approval notification";
        return;
    }
    // Stored before the message is shown, so a click finds it. There is one slot for requests: a
    // newer request replaces the id of the older one, and an empty id clears it.
    m_pendingRequestId = requestId;
    qInfo() << TAG << "Showing approval notification for" << dAppName << method;
    showDesktop(s_tr(QT_TRANSLATE_NOOP("ZyrPlatformNotifier", "Approval Required")),
                approvalMessage(dAppName, method, params), QSystemTrayIcon::Warning);
    alertWindow();
}

void ZyrPlatformNotifier::showSessionProposal(const QString& dAppName, const QString& dAppUrl,
                                              const QString& proposalId)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_notificationsEnabled)
        return;
    // Kept apart from the request id, so a proposal and a request can wait at the same time.
    m_pendingProposalId = proposalId;
    qInfo() << TAG << "Showing session proposal notification for" << dAppName;
    showDesktop(s_tr(QT_TRANSLATE_NOOP("ZyrPlatformNotifier", "Connection Request")),
                s_tr(QT_TRANSLATE_NOOP("ZyrPlatformNotifier", "%1 wants to connect\n%2")).arg(dAppName, dAppUrl),
                QSystemTrayIcon::Information);
    alertWindow();
}

// A tray click does not say which message it belongs to, so the remembered ids decide, requests
// before proposals. With both waiting, the first click reports the request and the second the
// proposal; a third ends in notificationClicked.
void ZyrPlatformNotifier::onMessageClicked()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << TAG << "Tray message clicked";
    bringToForeground();
    if (!m_pendingRequestId.isEmpty()) {
        // The id is taken out before the signal, so a slot that shows a new request at once does
        // not have its id wiped afterwards.
        const QString id = std::exchange(m_pendingRequestId, QString());
        emit approvalNotificationClicked(id);
    } else if (!m_pendingProposalId.isEmpty()) {
        const QString id = std::exchange(m_pendingProposalId, QString());
        emit proposalNotificationClicked(id);
    } else {
        emit notificationClicked();
    }
}

void ZyrPlatformNotifier::bringToForeground()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << TAG << "Bringing app to foreground";
    QWindow* window = s_firstWindow();
    if (!window) {
        qWarning() << TAG << "No windows to bring to foreground";
        return;
    }
    // A minimized window has to be restored first, as activating and raising do not do that by
    // themselves.
    if (window->windowState() & Qt::WindowMinimized)
        window->showNormal();
    window->requestActivate();
    window->raise();
}

void ZyrPlatformNotifier::alertWindow()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << TAG << "Alerting window";
    // Zero means the alert lasts until the window becomes active.
    if (QWindow* window = s_firstWindow())
        window->alert(0);
}

// Forgets both ids, so a click that follows ends in notificationClicked.
void ZyrPlatformNotifier::clearAllNotifications()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << TAG << "Clearing all notifications";
    m_pendingRequestId.clear();
    m_pendingProposalId.clear();
}

void ZyrPlatformNotifier::setNotificationsEnabled(bool enabled)
{
    ZYR_ASSERT_MAIN_THREAD();
    // An unchanged value is neither written nor signalled, which also ends any loop between a
    // bound control and this setter.
    if (enabled == m_notificationsEnabled)
        return;
    m_notificationsEnabled = enabled;
    QSettings().setValue(QLatin1String(SettingsKeys::NOTIFICATIONS_ENABLED), enabled);
    emit notificationsEnabledChanged();
    qInfo() << TAG << "Notifications" << (enabled ? "enabled" : "disabled");
}

// Follows the same steps as setNotificationsEnabled: compare, store in memory, save, then signal.
// The saved value is what the constructor reads in the next run.
void ZyrPlatformNotifier::setSoundEnabled(bool enabled)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (enabled == m_soundEnabled)
        return;
    m_soundEnabled = enabled;
    QSettings().setValue(QLatin1String(SettingsKeys::NOTIFICATIONS_SOUND), enabled);
    emit soundEnabledChanged();
}

}  // namespace Zyr
