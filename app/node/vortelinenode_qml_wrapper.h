// The QML object of the node the wallet works with, published on the engine as
// "vortelineNodeWrapper": whether it is installed, its service loaded and running, and its
// version, refreshed in the background every 5000 ms and right after each service command
// (the running state read afresh each time, never from the node interface's kept reading),
// so QML bindings never wait on the node's programs; and the service commands (start,
// stop, enable, disable).
//
// The node is the local one in local mode, else the remote node at the current RPC
// address, chosen anew at every refresh and command. A refresh runs on the global thread
// pool, at most one at a time (ticks during one are skipped); its result is applied on
// this object's thread, each changed value with its own signal, then
// signalServiceLoadedChange once when anything changed. The cached values are touched on
// this object's (main) thread only; the busy flag is the only shared state.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <string>

class QQmlEngine;

class VortelineNodeQmlWrapper : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool nodeInstalled READ nodeInstalled NOTIFY nodeInstalledChange)
    Q_PROPERTY(bool nodeServiceLoaded READ nodeServiceLoaded NOTIFY nodeServiceLoadedChange)
    Q_PROPERTY(bool nodeRunning READ nodeRunning NOTIFY nodeRunningChange)
    Q_PROPERTY(QString nodeVersion READ nodeVersion NOTIFY nodeVersionChange)
public:
    static constexpr int kRefreshMs = 5000;

    explicit VortelineNodeQmlWrapper(QQmlEngine* engine, QObject* parent = nullptr);
    ~VortelineNodeQmlWrapper() override;

    Q_INVOKABLE bool nodeInstalled() const { return m_installed; }
    Q_INVOKABLE bool nodeServiceLoaded() const { return m_serviceLoaded; }
    Q_INVOKABLE bool nodeRunning() const { return m_running; }
    Q_INVOKABLE QString nodeVersion() const { return m_version; }
    Q_INVOKABLE void enableNodeService();
    Q_INVOKABLE void disableNodeService();
    Q_INVOKABLE void startNode();
    Q_INVOKABLE void stopNode();

    // Runs the node's configuration tool with `args` in the background; the output is
    // not read, and a refresh follows once the tool ends.
    void configCommand(const std::string& args);
    // One refresh tick now; asked while one is in flight, one more follows it (its reading
    // may predate what the caller changed, such as a service command that just ended).
    void refresh();
    bool refreshBusy() const { return m_busy.load(); }

signals:
    void nodeInstalledChange();
    void nodeServiceLoadedChange();
    void nodeRunningChange();
    void nodeVersionChange();
    void signalServiceLoadedChange();

private:
    void applyResult(bool installed, bool serviceLoaded, bool running, const QString& version);

    QTimer* m_timer = nullptr;
    bool m_installed = false;
    bool m_serviceLoaded = false;
    bool m_running = false;
    QString m_version;
    std::atomic<bool> m_busy{false};
    bool m_refreshAgain = false;  // main thread
};
