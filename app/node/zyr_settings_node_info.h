// The settings module's link to the node: which installer address to offer, the wiring
// of its version timers and of the service controller's data-removal result, and the
// handling of node-information replies ({"activeNode": bool} sets the node-started state;
// otherwise "result" or "error" becomes a request-result signal).
//
// The settings module owns one and forwards its property and signals; the version check,
// the version time-out and the end of clearing node data stay the module's own, handed
// in as callbacks. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>

// Where the node installers are downloaded from (the settings module's installer locator).
class ZyrNodeInstallerAddresses {
public:
    virtual ~ZyrNodeInstallerAddresses() = default;
    // The installer of one node version.
    virtual QString getUrl(const QString& version) = 0;
    // The current download.
    virtual QString getUrlForDownload() = 0;
};

class ZyrSettingsNodeInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isNodeStarted READ isNodeStarted NOTIFY isNodeStartedChanged)
public:
    struct Handlers {
        std::function<void(const QVariant&)> clearDataResult;  // the module's resultCrearData
        std::function<void(bool)> checkNodeVersion;            // called with false: automatic check
        std::function<void()> timeoutVersionInfo;
    };

    // A node-information answer, read from its value (a map, as the service controller's
    // routed signals carry it): {"activeNode": bool}, else {"result": text}, else
    // {"error": text}; a member of another kind reads as false or empty.
    struct Reply {
        enum Kind { None, ActiveNode, Result, Error } kind = None;
        bool active = false;
        QString text;
    };
    static Reply readReply(const QVariant& rcvData);

    explicit ZyrSettingsNodeInfo(QObject* parent = nullptr);

    // The installer locator; not owned, may be null (no address then).
    void setInstallerAddresses(ZyrNodeInstallerAddresses* addresses) { ZYR_ASSERT_MAIN_THREAD(); m_addresses = addresses; }
    // With a version, that version's installer; with none, the current download.
    QString getNodeUrl(const QString& version) const;

    // Connects the service controller's rcvRemoveResult(QVariant) and both timers to the
    // handlers. Once, after the modules controller finished initialising.
    void initConnect(QObject* serviceController, Handlers handlers);

    QTimer& versionCheckTimer() { ZYR_ASSERT_MAIN_THREAD(); return m_versionCheckTimer; }
    QTimer& versionReplyTimer() { ZYR_ASSERT_MAIN_THREAD(); return m_versionReplyTimer; }
    bool isNodeStarted() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeStarted; }

signals:
    void isNodeStartedChanged();
    void resultNodeRequest(const QString& result);
    void errorNodeRequest(const QString& error);

private slots:
    void nodeInfoRcv(const QVariant& rcvData);
    void onRemoveResult(const QVariant& result);

private:
    QTimer m_versionCheckTimer;
    QTimer m_versionReplyTimer;
    ZyrNodeInstallerAddresses* m_addresses = nullptr;
    Handlers m_handlers;
    bool m_nodeStarted = false;
};
