// The certificates screen's module ("certificatesModule"). It owns the certificate list
// (ZyrGenericModel<ZyrCertificateItem>), publishes its filter as "certificatesModel" and the
// seed-phrase words as "certSeedManager", and turns each request of the screen into a
// certificate command sent through the screens' command client: user actions in the UI
// session, its own refreshes in the System session.
//
// While statusProcessing is true it watches the certificate directories of the current node
// mode (local: the node's private and shared ones, then the wallet's; otherwise the wallet's
// two) and re-reads the list when one changes: at once, and once more after the directories
// have been quiet for 5 s, then not again until the next change. A node-mode change empties
// the list until the next list request.
//
// Each reply leaves through its result signal as a map of the command's reply
// ({"result": {"status", "errorMessage", "data"}}, or {"error", "errorCode"} for a refusal of
// the dispatcher), never as its text. Main thread only; replies after the module is gone are dropped.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/core/zyr_clock_now.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/json_value.h"
#include "app/ui/certificates/zyr_certificate_item.h"

#include <QDateTime>
#include <QPair>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

class QFileSystemWatcher;
class QTimer;
class ZyrCertificatesProxyModel;
class ZyrHashManager;
struct ZyrCommandResult;

class ZyrModuleCertificates : public ZyrAbstractModule {
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 5000;

    explicit ZyrModuleCertificates(ZyrModuleHost* controller);
    ~ZyrModuleCertificates() override;

    Q_INVOKABLE void createCertificate(QVariantMap data);
    // "Now" for the form's rules of time (an expiry at least a day ahead, today's creation
    // date): the one clock's wall reading in milliseconds since the epoch.
    Q_INVOKABLE double nowMs() const { ZYR_ASSERT_MAIN_THREAD(); return double(ZyrClock::msecsSinceEpoch()); }
    Q_INVOKABLE void copyCertificate(const QString& path, const QString& distPath);
    Q_INVOKABLE void removeCertificate(const QString& path);
    Q_INVOKABLE void exportCertificate(const QString& path);
    Q_INVOKABLE void exportCertificateToDirectory(const QString& certFilePath, const QString& destinationDir);
    Q_INVOKABLE void getCertificateList();
    Q_INVOKABLE void dumpCertificate(const QVariantMap& params);
    // No command of these names exists: the dispatcher's refusal comes back as the result.
    Q_INVOKABLE void generateCsr();
    Q_INVOKABLE void signCsr();
    // Refuses (with errorMessageSignal) an empty name or one any listed certificate has.
    Q_INVOKABLE bool dataCheck(const QVariantMap& params);

    void setStatusProcessing(bool processing) override;

    ZyrCertificatesModel* certificateModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_model; }
    ZyrCertificatesProxyModel* filterModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_proxy; }
    ZyrHashManager* seedManager() const { ZYR_ASSERT_MAIN_THREAD(); return m_seed; }
    // The directories listed and watched in the current node mode, in order.
    static QStringList certificateDirectories();
    QStringList watchedDirectories() const;

    // Record building; no side effects.
    static ZyrCertificateItem createCertificateItem(const QVariantMap& entry);
    static void updateCertificateItemWithDetails(ZyrCertificateItem& item, const QVariantMap& details);
    static QString determinePrivacy(qint64 accessKeyType);
    static QString determineOwnership(const QString& directory);
    // Cleaned paths ("/" separators, "." and ".." resolved, no trailing separator) compared;
    // letter case is ignored only on systems whose file systems ignore it (Windows, macOS).
    static bool arePathsEqual(const QString& a, const QString& b);
    // (certificate name, local path) of a ".vcert" path or "file:" URL; both empty otherwise.
    static QPair<QString, QString> parsePath(const QString& path);

signals:
    void createCertificateResult(QVariant rcvData);
    void copyCertificateResult(QVariant rcvData);
    void removeCertificateResult(QVariant rcvData);
    void exportCertificateResult(QVariant rcvData);
    void getCertificateListResult(QVariant rcvData);
    void generateCsrResult(QVariant rcvData);
    void signCsrResult(QVariant rcvData);
    void errorMessageSignal(QString message);
    void dumUpdated(QString filePath);

private slots:
    void onWatchedDirectoryChanged(const QString& path);
    void onTimerCheckCertList();
    void clearData();

private:
    enum class Session { UI, System };
    void run(const QString& command, const QVariantMap& params, Session session, void (ZyrModuleCertificates::*signal)(QVariant));
    void executeGetCertificateList(Session session);
    // The command's reply as a value (a text answer is read once there).
    void mergeList(const ZyrJsonValue& reply);
    void mergeDetails(const ZyrJsonValue& reply);
    bool checkedPath(const QPair<QString, QString>& parsed, const char* tag);
    void startWatcher();
    void stopWatcher();

    ZyrCertificatesModel* m_model = nullptr;
    ZyrCertificatesProxyModel* m_proxy = nullptr;
    ZyrHashManager* m_seed = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_timer = nullptr;
    QDateTime m_lastChange;
    bool m_refreshPending = false;  // a change was seen and the quiet refresh is still due
};
