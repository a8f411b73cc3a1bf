// The console's completion object ("commandHelperController"): carries the help dictionary
// from its builder (stored in dictionary.bin) to the completion queries, fetches the node's
// help texts when nothing is stored or the node's version differs from the stored one, and
// gathers the live values completion offers for placeholders: wallets, networks, certificate
// names, token tickers and addresses per wallet and network, chains and mempool tickers.
//
// A stored dictionary is checked against the node: the version alone is asked for when the
// object starts, and a differing version rebuilds the dictionary. When the node could not
// answer (no dictionary yet, or no version), typing in the console asks again, at most once a
// minute. At most one help request is pending; a refusal or 30 s without a reply frees the way
// for the next.
//
// Main thread only; command answers come back on the main thread and are dropped once the
// object is gone. Made once by the application in local or remote mode.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QTimer;
class ZyrDataManager;
class ZyrHelpDictionaryBuilder;
class ZyrHelpDictionaryQueries;
struct ZyrCommandResult;

class ZyrCommandHelperController : public QObject {
    Q_OBJECT
public:
    static constexpr int kRequestTimeoutMs = 30000;
    static constexpr qint64 kRetryAfterMs = 60000;

    // `dataManager` is borrowed and may be null. `dictionaryPath` empty: the wallet's own file.
    ZyrCommandHelperController(ZyrDataManager* dataManager, QObject* parent, const QString& dictionaryPath = {});
    ~ZyrCommandHelperController() override;

    void collectData();
    bool isDictionary() const;
    void loadDictionary();
    void requestHelpDictionary();
    // The help command's answer as its JSON text (plain text and other shapes are logged).
    void onHelpDictionaryReceived(const QVariant& reply);
    bool requestInFlight() const { ZYR_ASSERT_MAIN_THREAD(); return m_requestInFlight; }
    // How long a help request may stay unanswered (kRequestTimeoutMs unless a test says less).
    void setRequestTimeoutMs(int ms);
    // How long after an ask a keystroke may ask again (kRetryAfterMs unless a test says less).
    void setRetryAfterMs(qint64 ms) { ZYR_ASSERT_MAIN_THREAD(); m_retryAfterMs = ms; }

    ZyrHelpDictionaryBuilder* serviceController() const { ZYR_ASSERT_MAIN_THREAD(); return m_serviceController; }
    const ZyrHelpDictionaryQueries& queries() const { ZYR_ASSERT_MAIN_THREAD(); return *m_helpDictionaryController; }
    // The completion data object last handed to the queries.
    const QJsonObject& completionData() const { ZYR_ASSERT_MAIN_THREAD(); return m_lastData; }

    // Tests: the node's two certificate folders; empty values restore the defaults.
    static void setCertFoldersForTests(const QString& shareCa, const QString& defaultCa);

public slots:
    void refreshData();
    void tryListGetting(const QString& text, int cursorPosition);

signals:
    void helpListGeted(QStringList list);

private:
    void requestVersionCheck();
    void onVersionReceived(const ZyrCommandResult& result);
    void finishRequest();

    std::unique_ptr<ZyrHelpDictionaryQueries> m_helpDictionaryController;
    ZyrHelpDictionaryBuilder* m_serviceController;
    QPointer<ZyrDataManager> m_dataManager;
    QJsonObject m_chainsByNetwork;
    QJsonObject m_mempoolTokensByNetwork;
    bool m_requestInFlight = false;
    bool m_versionConfirmed = false;
    QTimer* m_requestTimer;
    qint64 m_lastAskMs = 0;  // the one clock's monotonic reading of the last ask; 0: none yet
    qint64 m_retryAfterMs = kRetryAfterMs;
    QJsonObject m_lastData;
};
