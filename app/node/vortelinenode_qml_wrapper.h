// The QML object of the local node, published on the engine as "vortelineNodeWrapper": caches whether the node is
// installed and running, refreshed in the background every 5000 ms, so QML bindings never
// wait on the node's programs. The version and service state it will also carry come with
// the settings screen.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

class QQmlEngine;

class VortelineNodeQmlWrapper : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool nodeInstalled READ nodeInstalled NOTIFY nodeInstalledChange)
    Q_PROPERTY(bool nodeRunning READ nodeRunning NOTIFY nodeRunningChange)
public:
    explicit VortelineNodeQmlWrapper(QQmlEngine* engine, QObject* parent = nullptr);
    ~VortelineNodeQmlWrapper() override;

    bool nodeInstalled() const { return m_installed; }
    bool nodeRunning() const { return m_running; }
    // Starts one background refresh now (also done every 5000 ms).
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void configCommand(const QString& command);

signals:
    void nodeInstalledChange();
    void nodeRunningChange();

private:
    QTimer m_timer;
    QFutureWatcher<QPair<bool, bool>> m_watcher;
    bool m_installed = false;
    bool m_running = false;
};
